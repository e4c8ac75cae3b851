// The Universal Printer Driver stand-in: module "UNIDRV", whose export of
// ordinal 300 writes a buffer into the job of a device.
#pragma once

#include "win/types.h"

constexpr WORD UNIDRV_WRITE_ORDINAL = 300;

// The part of a Universal Printer Driver device record that the write
// uses: the spool job that the driver opened for the device.
struct UnidrvDevice {
    char signature[4]; // "UNID"
    HPJOB job;
};

// Ordinal 300: writes `count` bytes into the device's job; the count written,
// or -1 when the device has no job.
using UnidrvWriteProc = INT (*)(LPVOID device, LPCSTR data, WORD count);
