// A phonebook keeps its names as bytes of the OEM code page they were
// written in (OEM= in [CodePages] of workstation.ini): once that setting
// changes, their letters outside ASCII read as other ones. The host
// remembers the OEM
// code page it last ran with in the home (qvfax.state) and warns once
// when it has changed while a phonebook of the settings exists.
#pragma once

#include "qvfax/host/library_settings.h"

namespace qvfax {

// After the library's settings are known. A warning on stderr; the code
// page now in use is remembered (a home that cannot keep it is left so).
void noticeCodePageChange(const LibrarySettings& settings);

} // namespace qvfax
