// The library's NetWare operations: each one a request to the workstation
// shell, giving the shell's completion code (0 success) unless said
// otherwise. Object types and IDs are in NetWare's byte order, high byte
// first: a print queue is the type 0x0300, and an ID is four bytes that
// are copied as they come and never interpreted.
#pragma once

#include "win/types.h"

constexpr WORD NwUserType = 0x0100;
constexpr WORD NwGroupType = 0x0200;
constexpr WORD NwPrintQueueType = 0x0300;
constexpr DWORD NwScanFromStart = 0xFFFFFFFF;

constexpr WORD ServerNameSize = 48;
constexpr WORD ServerTableEntries = 8;
constexpr WORD NwObjectNameSize = 48;
constexpr WORD LoginTimeSize = 7;

// The capture flags record of an LPT device and the fields the library
// reads.
constexpr WORD CaptureFlagsSize = 63;
constexpr WORD CaptureConnectionByte = 53;
constexpr WORD CaptureQueueFlagByte = 55;
constexpr WORD CaptureQueueIdByte = 57;
constexpr BYTE CaptureToQueue = 0xFF;

// 8 entries of 48 bytes: entry k is the NUL-terminated name of the server
// on connection k + 1, empty for none. Null when the shell has no table.
LPCSTR NwServerNameTable();
// Requests go to this connection (1 to 8) from now on.
void NwSetPreferredServer(WORD connection);
// Who is logged in at a connection of the server that answers requests;
// connection 0 is the workstation's own. On success: the object ID, the
// name (NwObjectNameSize bytes, NUL-terminated) and the login time.
WORD NwConnectionInfo(WORD connection, BYTE* objectId, LPSTR name, BYTE* loginTime);
// 0 when the member is in the set property of the object.
WORD NwIsGroupMember(WORD objectType, LPCSTR objectName, LPCSTR propertyName, WORD memberType,
                     LPCSTR memberName);
// The next object of the type whose name matches the pattern after
// *objectId (NwScanFromStart to begin). On success *objectId and name
// (NwObjectNameSize bytes) name the object found; pass *objectId on to
// continue the scan.
WORD NwScanObjects(DWORD* objectId, WORD objectType, LPCSTR pattern, LPSTR name);
// The object's ID, or 0 on failure.
DWORD NwObjectId(WORD objectType, LPCSTR name);
// The LPT device's CaptureFlagsSize-byte capture flags. The device is the
// shell's number (0 = LPT1); only its low byte is used, here and below.
WORD NwGetCaptureFlags(WORD device, BYTE* flags);
WORD NwSetCaptureQueue(WORD device, WORD connection, DWORD queueId);
WORD NwStartCapture(WORD device);
WORD NwEndCapture(WORD device);
