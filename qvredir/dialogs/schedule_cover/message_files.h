// Saved cover texts: message file n is "qv<n>.msg" in the Windows
// directory, holding one cover text in the OEM character set without a
// terminating zero. The files are numbered from 1 upwards in the order
// they were written; none is ever deleted.
#pragma once

#include "handoff/shared_state.h"
#include "win/types.h"

// A message file holds at most this many bytes, as CoverTextBuffer does.
constexpr WORD MessageTextLimit = CoverTextBufferSize - 1;

// The DOS path of message file `number`, into ScratchText. A Windows
// directory of three characters is a drive root ("C:\") and already ends
// in a backslash. FALSE, with ScratchText empty, when the Windows
// directory is longer than 95 characters.
BOOL BuildMessageFileName(INT number);

// Writes the text as message file `number`, replacing one of that number;
// FALSE when the file cannot be created or written.
BOOL SaveMessageFile(INT number, LPCSTR text);

enum class MessageFileRead { Read, CannotOpen, CannotRead };
// Reads message file `number` into `text` (MessageTextLimit + 1 bytes),
// which stays zero-terminated; the text is left zero-filled unless read.
MessageFileRead LoadMessageFile(INT number, LPSTR text);
