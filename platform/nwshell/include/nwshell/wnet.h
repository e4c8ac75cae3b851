// The network part of USER: the connection name behind a local device.
// Only LPT devices have network connections on this workstation: a device
// captured to a print queue is connected to "SERVER/QUEUE".
#pragma once

#include "nwshell/shell.h"
#include "win/types.h"

constexpr UINT WN_SUCCESS = 0;
constexpr UINT WN_BAD_POINTER = 1;
constexpr UINT WN_MORE_DATA = 2;
constexpr UINT WN_NET_ERROR = 3;
constexpr UINT WN_BAD_LOCALNAME = 4;
constexpr UINT WN_NOT_CONNECTED = 5;

// localName "LPT1" to "LPT3" (a ":" after it is allowed, no regard to
// case). On entry *size is the size of remoteName; on WN_SUCCESS it holds
// the NUL-terminated connection name and *size its length with the NUL;
// WN_MORE_DATA sets *size to the size needed.
NWSHELL_EXPORT UINT WNetGetConnection(LPCSTR localName, LPSTR remoteName, UINT* size);
