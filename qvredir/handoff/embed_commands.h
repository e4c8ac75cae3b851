// The command stream that the fax server reads from a print job. Each
// command is ESC, "[", a capital letter and an argument text that runs to
// the next ESC; commands are written back to back with no separator.
//
// A recipient is the group: name (left out when empty), billing code (only
// when there is one), dial string (always), end of recipient.
#pragma once

#include "phonebook/records.h"
#include "qvredir/local_area.h"
#include "qvredir/qvredir.h"
#include "win/types.h"

#define ESC "\x1b"
constexpr const char* NameCommand = ESC "[N%s";
constexpr const char* BillingCommand = ESC "[B%s";
constexpr const char* DialCommand = ESC "[D%s";
constexpr const char* EndOfRecipientCommand = ESC "[R";
constexpr const char* SenderCommand = ESC "[S%s";
constexpr const char* CoverTextCommand = ESC "[C%s";
constexpr const char* MessageCoverTextCommand = ESC "[Q%s";
constexpr const char* ScheduleCommand = ESC "[T%02d/%02d/%02d %02d:%02d";
constexpr const char* ScheduleTextCommand = ESC "[T%s";
constexpr const char* PriorityCommand = HighPriorityCommand;
#undef ESC

// Formats in the manner of wvsprintf (so a command is at most 1023
// characters) and appends the result to the text in EmbedBuffer, which must
// exist. A command that does not fit whole into the room left is left out,
// so the waiting text never ends in half a command.
void AppendEmbed(LPCSTR format, ...);
// Formats into EmbedBuffer from its first byte and writes the text into the
// job through SpoolTarget. Only after the waiting text has been written.
void WriteJobText(LPCSTR format, ...);
// A command whose argument comes from a user or another program (a name,
// a billing code, a dial string, a sender, a schedule or cover text): the
// argument goes in with every ESC left out, so that no text ever starts a
// command of its own; the other characters (the CR LF of a cover text)
// stay. Only command text registered for a job keeps its ESCs.
void AppendCommand(LPCSTR format, LPCSTR argument);
void WriteCommand(LPCSTR format, LPCSTR argument);
// Writes text of the given length into the job through SpoolTarget.
void WriteJobBytes(LPCSTR text, WORD length);
// Writes one recipient group for the person.
void EmitPersonDestination(const PersonRecord* person, const LocalArea& localArea);
// Leaves the number to dial for the person (PersonDialString) in
// ScratchText.
void ComposeDialString(const PersonRecord* person, const LocalArea& localArea);
