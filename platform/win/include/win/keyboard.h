// KEYBOARD: conversion between the ANSI (Windows) and OEM (DOS) character
// sets of the workstation. Source and destination may be the same buffer.
#pragma once

#include "win/export.h"
#include "win/types.h"

QVWIN_EXPORT void AnsiToOem(LPCSTR ansi, LPSTR oem);
QVWIN_EXPORT void OemToAnsi(LPCSTR oem, LPSTR ansi);
QVWIN_EXPORT void AnsiToOemBuff(LPCSTR ansi, LPSTR oem, UINT length);
QVWIN_EXPORT void OemToAnsiBuff(LPCSTR oem, LPSTR ansi, UINT length);
