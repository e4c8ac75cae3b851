// GDI print spooling: a job is opened on a printer port or a file, written
// in pieces and closed; a closed job goes to wherever the port leads, or to
// its file.
#pragma once

#include "win/export.h"
#include "win/types.h"

constexpr HPJOB SP_ERROR = -1;

// output: a port, "LPT1:" to "LPT3:" (the colon may be left out), or the
// DOS path of a file that the closed job replaces.
QVWIN_EXPORT HPJOB OpenJob(LPCSTR output, LPCSTR documentName, HDC dc);
QVWIN_EXPORT INT WriteSpool(HPJOB job, LPCSTR data, INT count);
QVWIN_EXPORT INT CloseJob(HPJOB job);
QVWIN_EXPORT INT DeleteJob(HPJOB job, INT flags);
