// The library's one shared state. Every exported entry point, dialog
// procedure and internal routine of the library reads and writes these
// items directly; there is one instance per loaded library, shared by every
// program part in the session (drivers, client programs, dialogs).
//
// A pointer item that is null is "none". Buffers are moveable global memory
// blocks, locked when allocated; see global_block.h.
#pragma once

#include "phonebook/records.h"
#include "qvredir/qvredir.h"
#include "win/types.h"
#include "win/user.h"

struct PhoneBookHandle;

constexpr WORD EmbedBufferSize = JobCommandBufferSize;
constexpr WORD CoverTextBufferSize = 1024;
constexpr WORD ScratchTextSize = 128;
constexpr WORD JobNameSize = JobNameBufferSize;
constexpr WORD SpoolThroughUnidrv = 0xFFFF;
constexpr BYTE NoSavedCapture = 0xFF;

enum PhoneBookKindValue : WORD {
    PhoneBookGeneral = 0,
    PhoneBookPersonal = 1,
    PhoneBookSystem = 2,
};

struct ScheduledDateTime {
    WORD Year;
    BYTE Month;
    BYTE Day;
    BYTE DayOfWeek;
    BYTE Hour;
    BYTE Minute;
    BYTE Second;
    BYTE Hundredths;
};

struct SharedState {
    PhoneBookHandle* CurrentPhoneBook;
    char* EmbedBuffer;      // EmbedBufferSize bytes of command text
    DWORD* DestinationList; // word 0: count | capacity << 16; then ID | group << 16
    PersonRecord* PokedDestinations;
    INT PokedCount;
    char* CoverTextBuffer; // CoverTextBufferSize bytes
    char ScratchText[ScratchTextSize];
    char JobName[JobNameSize];
    LPVOID JobDevice;
    WORD JobPort;     // the driver's port number: 1 = LPT1, 0 = none
    WORD SpoolTarget; // spool job handle, or SpoolThroughUnidrv
    WORD CanEditPhoneBook;
    WORD PhoneBookKind;
    WORD RedirectDisabled;
    WORD HighPriority;
    WORD UsePersonName;
    INT AutoSaveCounter;
    ScheduledDateTime ScheduledTime;
    char UserName[48];
    // The entry a child dialog made or picked, for the addressing dialog to
    // select: its list text, and its ID where the dialog knows it (0: the
    // entry is found by its text).
    char NewEntryName[64];
    WORD NewEntryId;
    char SystemPhoneBookPath[128];
    char PersonalPhoneBookPath[128];
    WORD CaptureActive;
    BYTE SavedCaptureConnection; // NoSavedCapture: none
    BYTE SavedCaptureQueue[4];   // queue object ID in NetWare byte order
    HWND FaxDialogWindow;
    HOOKPROC PreviousFilterHook;
    WORD ManualEntry;
    INT ShownEntryIndex; // -1: no entry is shown
    DWORD HelpContext;
    HINSTANCE LibraryInstance;
    char SettingsSection[16];
    char SettingsFile[16];
    char EditCaption[16];
    char UpdateCaption[16];
};

extern SharedState Shared;

// Releases the waiting job's buffers and closes the current phonebook.
// Leaves CoverTextBuffer, the capture items and the text items alone.
void FreeJobBuffers();
