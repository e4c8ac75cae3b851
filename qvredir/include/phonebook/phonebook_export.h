// The phonebook store is a shared library of its own (libqvphonebook.so),
// built with hidden visibility: only what its public headers mark with
// PHONEBOOK_EXPORT is visible to the library module and the host's tools
// that link it, so that a process holds one table of open phonebooks.
#pragma once

#define PHONEBOOK_EXPORT __attribute__((visibility("default")))
