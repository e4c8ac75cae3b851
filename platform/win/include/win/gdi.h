// GDI print spooling: a job is opened on a printer port or a file, written
// in pieces and closed; a closed job goes to wherever the port leads, or to
// its file.
#pragma once

#include "win/types.h"

constexpr HPJOB SP_ERROR = -1;

// output: a port, "LPT1:" to "LPT3:" (the colon may be left out), or the
// DOS path of a file that the closed job replaces.
HPJOB OpenJob(LPCSTR output, LPCSTR documentName, HDC dc);
INT WriteSpool(HPJOB job, LPCSTR data, INT count);
INT CloseJob(HPJOB job);
INT DeleteJob(HPJOB job, INT flags);
