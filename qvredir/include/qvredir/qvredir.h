// The exported interface of QVREDIR: the job entry points that the fax
// printer drivers and client programs call, the library's exit routine
// and trace entry, and the fax queue capture. Every name here is exported
// from the module under its upper-case name with C linkage.
#pragma once

#include "win/types.h"

#define QVREDIR_EXPORT __attribute__((visibility("default")))

// What FAXDLGLAUNCH answers: how the addressing dialog ended (the IDs of its
// Fax Document, Cancel and Print Document buttons, LaunchFax also when the
// job was addressed beforehand), or that no dialog could be created.
constexpr INT LaunchFax = 1;
constexpr INT LaunchCancelled = 2;
constexpr INT LaunchPrintDocument = 212;
constexpr INT LaunchNoDialog = -1;

// An ID list of REGISTERDISPATCH holds at most this many IDs: with its
// first word it fits one block below 64 KB.
constexpr WORD MostRegisteredIds = 0xFFFF / sizeof(DWORD) - 1;

extern "C" {

// Start of a print job: shows the addressing dialog unless something is
// registered. One of the Launch answers above.
QVREDIR_EXPORT INT FAXDLGLAUNCH(LPCSTR callerName, LPVOID device, LPCSTR jobName, WORD port);
// The driver writes the job: every waiting command and recipient goes into
// it and is released. Always 1.
QVREDIR_EXPORT INT FAXDISPATCH(LPCSTR callerName, LPVOID device, LPCSTR jobName, WORD port);
// Addresses the next job with command text and/or a list of phonebook IDs
// (word 0: count | capacity << 16, then ID | group mark << 16). 1 when
// something was registered.
QVREDIR_EXPORT INT REGISTERDISPATCH(LPCSTR jobName, LPCSTR commandText, const DWORD* idList);
// Adds a recipient (kind 0 name and number, kind 1 a PersonRecord) or a
// command (2 sender, 3 schedule, 4 cover text) to the next job.
QVREDIR_EXPORT INT DDEPOKEDESTINATION(LPCVOID data, WORD kind);

// Points an LPT device (the network shell's number, 0 = LPT1; only the low
// byte is used) at the preferred fax queue of the FaxQueue setting, after
// noting its present capture. 1 when the device is now captured to the fax
// queue (CaptureActive), 0 when not: capturing is switched off, no usable
// queue is configured, its server is not attached, or the network refused.
QVREDIR_EXPORT INT BEGINCAPTURE(WORD device);
// Ends the fax capture begun by BEGINCAPTURE on the same device and gives
// the device its noted capture back.
QVREDIR_EXPORT void RESTORECAPTURE(WORD device);

QVREDIR_EXPORT INT WEP(INT exitType);
QVREDIR_EXPORT void _PRINTF_DEBUG(LPCSTR format, ...);

} // extern "C"

// Kinds of DDEPOKEDESTINATION.
enum PokeKind : WORD {
    PokeNameAndNumber = 0,
    PokePersonRecord = 1,
    PokeSender = 2,
    PokeSchedule = 3,
    PokeCoverText = 4,
};
// A kind 0 poke: the name field, then the number from this offset on.
constexpr WORD PokeNumberOffset = 39;
// The command of a job sent with high priority, as the addressing dialog
// writes it and as a client program may register it.
constexpr const char* HighPriorityCommand = "\x1b[P255";

// What one job holds, NUL included: the command text waiting for it (the
// registered text and every command poked after it), the job name, and one
// poked command as formatted (ESC "[", its letter and its text).
constexpr WORD JobCommandBufferSize = 1536;
constexpr WORD JobNameBufferSize = 160;
constexpr WORD PokedCommandSize = 1024;
// The PostScript fax driver names itself so; its spool job handle is the
// word at this offset of its device record.
constexpr const char* PostScriptDriverName = "QVPS";
constexpr WORD PostScriptJobHandleOffset = 20;
