// Text between UTF-8, used on the command line and in output, and the
// workstation's ANSI and OEM code pages (workstation.ini [CodePages]).
// The session must be started.
//
// Text going in is checked: a character the code page lacks is refused
// with the field named, unless the field is lossy (--lossy), where it
// becomes "?". Text coming out is shown whole.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "qvfax/host/host.h"

namespace qvfax {

// A text field going into the workstation, as messages name it
// ("--sender", "line 4: last").
struct TextField {
    std::string name;
    bool lossy = false;
    bool offersLossy = true; // whether the refusal may point to --lossy
};

// For text that the fax server or a phonebook file reads in the OEM code
// page and that is converted here (a sender, a cover text).
std::string utf8ToOem(const std::string& text, const TextField& field);
// For ANSI text that the library converts to OEM on its way into a job or
// a phonebook file (names and other person fields): every character must
// be in both code pages.
std::string utf8ToAnsiForOem(const std::string& text, const TextField& field);
// Whether the text is plain (see requirePlainText) and utf8ToAnsiForOem
// gives it back as it is: ASCII that both code pages keep.
bool passesAsAnsiForOem(std::string_view text);
// For ANSI text that stays ANSI (settings, job names, DOS paths).
std::string utf8ToAnsi(const std::string& text, const TextField& field);
// Nothing when the text holds a character the ANSI code page lacks.
std::optional<std::string> strictUtf8ToAnsi(const std::string& text);

// Refuses a text the user gave that holds ESC, which would start a fax
// command of its own in the job, or any other control character (with
// `lineBreaks`, CR, LF and TAB may stand in it, as in a cover text).
// `what` names the option or the CSV line and field. Throws UserError.
void requirePlainText(const std::string& text, const std::string& what, bool lineBreaks = false);

// --lossy of the commands that take text in.
void addLossyFlag(CLI::App& command, bool& lossy);

std::string ansiToUtf8(std::string_view text);
// The same, the text itself when it needs no conversion (ASCII), else
// converted into `converted` (which `text` may view).
std::string_view ansiToUtf8(std::string_view text, std::string& converted);
// Nothing when the text holds a byte the ANSI code page leaves undefined.
std::optional<std::string> strictAnsiToUtf8(const std::string& text);
std::string oemToUtf8(std::string_view text);

// Length of the UTF-8 sequence that starts with this byte (1 for a byte
// that starts none, so a bad byte is taken alone).
std::size_t utf8SequenceLength(unsigned char lead);

// The workstation's OEM code page, as [CodePages] names it ("437").
std::string oemCodePage();

} // namespace qvfax
