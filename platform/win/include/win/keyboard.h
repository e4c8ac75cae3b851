// KEYBOARD: conversion between the ANSI (Windows) and OEM (DOS) character
// sets of the workstation. Source and destination may be the same buffer.
#pragma once

#include "win/types.h"

void AnsiToOem(LPCSTR ansi, LPSTR oem);
void OemToAnsi(LPCSTR oem, LPSTR ansi);
void AnsiToOemBuff(LPCSTR ansi, LPSTR oem, UINT length);
void OemToAnsiBuff(LPCSTR oem, LPSTR ansi, UINT length);
