// The NetWare workstation shell of the simulated network: the calls a
// Windows program makes through the network driver, one procedure per
// published shell function, with the same inputs, results and completion
// codes. The network itself is described by netware.ini of the workstation
// home and the shell's lasting state by netware.state (see network.h).
//
// Byte order: object types and object IDs are NetWare's, high byte first.
// A type is the 16-bit value whose bytes read 00 then the type number, so
// a print queue (3) is the WORD 0x0300 on our little-endian hosts; an ID
// is four bytes that callers copy as they are and never interpret.
//
// Requests that a file server answers (connection information, bindery)
// go to the preferred connection when one is set, else to the default
// (current) connection of netware.ini.
#pragma once

#include <cstddef>

#include "win/types.h"

// libqvnwshell.so is built with hidden visibility: only what the shell's
// public headers (this one and those beside it) mark with NWSHELL_EXPORT is
// visible to the programs and modules that link it.
#define NWSHELL_EXPORT __attribute__((visibility("default")))

// Completion codes.
constexpr BYTE NW_SUCCESS = 0x00;
constexpr BYTE NW_NO_SUCH_OBJECT = 0xFC;
constexpr BYTE NW_NO_SUCH_PROPERTY = 0xFB;
constexpr BYTE NW_NO_SUCH_MEMBER = 0xEA;
constexpr BYTE NW_FAILURE = 0xFF;

// Bindery object types, in NetWare byte order.
constexpr WORD NW_OT_USER = 0x0100;
constexpr WORD NW_OT_GROUP = 0x0200;
constexpr WORD NW_OT_PRINT_QUEUE = 0x0300;
constexpr WORD NW_OT_WILD = 0xFFFF;

// An object ID as the shell hands it over: four bytes in NetWare order
// held in a DWORD. The scan starts from this one.
constexpr DWORD NW_SCAN_START = 0xFFFFFFFF;

constexpr int NW_MAX_CONNECTIONS = 8;
constexpr int NW_SERVER_NAME_SIZE = 48;
constexpr int NW_OBJECT_NAME_SIZE = 48;
constexpr int NW_LPT_DEVICES = 3; // devices 0 (LPT1) to 2 (LPT3)

// The published capture flags record (63 bytes). Only the fields this
// shell keeps are named; the others read as zero.
struct NwCaptureFlags {
    BYTE status;
    BYTE flags;
    BYTE tabSize;
    BYTE serverPrinter;
    BYTE copies;
    BYTE reserved1[16];
    BYTE localDevice; // 21: the LPT device (0 = LPT1)
    BYTE reserved2[20];
    BYTE lptCaptureFlag; // 42: 0xFF while the device is captured
    BYTE reserved3[10];
    BYTE queueConnection; // 53: connection of the queued job
    BYTE captureInProgress;
    BYTE printQueueFlag; // 55: 0xFF = capture to a print queue
    BYTE printJobValid;
    BYTE printQueueId[4]; // 57..60: the queue's object ID, NetWare order
    BYTE printJobNumber[2];
};
static_assert(sizeof(NwCaptureFlags) == 63);
static_assert(offsetof(NwCaptureFlags, queueConnection) == 53 &&
              offsetof(NwCaptureFlags, printQueueFlag) == 55 &&
              offsetof(NwCaptureFlags, printQueueId) == 57);

struct NwLoginTime {
    BYTE year; // years since 1900, modulo 100
    BYTE month;
    BYTE day;
    BYTE hour;
    BYTE minute;
    BYTE second;
    BYTE dayOfWeek; // 0 Sunday
};
static_assert(sizeof(NwLoginTime) == 7);

struct NwConnectionInformation {
    DWORD objectId;
    WORD objectType;
    char objectName[NW_OBJECT_NAME_SIZE];
    NwLoginTime loginTime;
};

struct NwBinderyObject {
    DWORD objectId;
    WORD objectType;
    char objectName[NW_OBJECT_NAME_SIZE];
};

// EF04h: the shell's table of 8 server names of 48 bytes each; entry k
// names the server on connection k + 1, empty for a free connection. The
// table lives in the shell; null while no session runs.
NWSHELL_EXPORT const char* NwShellServerNameTable();

// F000h: requests go to `connection` (1 to 8) from now on, also in later
// programs; 0, or a connection that is not in use, clears the preference.
NWSHELL_EXPORT void NwShellSetPreferredConnection(BYTE connection);
// The preferred connection, 0 for none.
NWSHELL_EXPORT BYTE NwShellPreferredConnection();

// DCh: the workstation's connection (station) number on the server that
// answers requests; 0 when no server does.
NWSHELL_EXPORT BYTE NwShellConnectionNumber();
// E3h/16h: who is logged in at a connection number of that server.
NWSHELL_EXPORT BYTE NwShellConnectionInformation(BYTE connectionNumber,
                                                 NwConnectionInformation* info);

// E3h/43h: whether the member object is in the set property of the object
// (the GROUP_MEMBERS property of a group). 0 member, NW_NO_SUCH_MEMBER
// not a member, NW_NO_SUCH_OBJECT no such object, NW_NO_SUCH_PROPERTY.
NWSHELL_EXPORT BYTE NwShellIsObjectInSet(WORD objectType, LPCSTR objectName, LPCSTR propertyName,
                                         WORD memberType, LPCSTR memberName);
// E3h/37h: the next object after `lastId` (NW_SCAN_START to begin) whose
// type matches (NW_OT_WILD: any) and whose name matches the pattern ("*"
// any run of characters, "?" one character, no regard to case).
// NW_NO_SUCH_OBJECT once none is left.
NWSHELL_EXPORT BYTE NwShellScanObject(DWORD lastId, WORD objectType, LPCSTR pattern,
                                      NwBinderyObject* found);
// E3h/35h: the ID of an object, by type and name (no regard to case).
NWSHELL_EXPORT BYTE NwShellObjectId(WORD objectType, LPCSTR objectName, DWORD* objectId);

// B8h/02h: the capture flags of an LPT device.
NWSHELL_EXPORT BYTE NwShellGetCaptureFlags(BYTE device, NwCaptureFlags* flags);
// B806h: the device's capture goes to the print queue with this ID on the
// connection from its next start. NW_NO_SUCH_OBJECT for an ID that is not
// a print queue of that server, NW_FAILURE for a free connection.
NWSHELL_EXPORT BYTE NwShellSetCaptureQueue(BYTE device, BYTE connection, DWORD queueId);
// DFh/04h: starts capturing the device to its queue; NW_FAILURE when no
// queue has been set.
NWSHELL_EXPORT BYTE NwShellStartCapture(BYTE device);
// DFh/05h: ends the device's capture and forgets its queue. Ending a
// device that is not captured succeeds.
NWSHELL_EXPORT BYTE NwShellEndCapture(BYTE device);

// NetWare byte order for a host value and back (the same swap).
constexpr DWORD NwSwapId(DWORD value) {
    return ((value & 0xFF) << 24) | ((value & 0xFF00) << 8) | ((value >> 8) & 0xFF00) |
           (value >> 24);
}
