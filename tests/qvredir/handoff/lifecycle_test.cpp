// Loading and unloading the library module, its exports and strings.
#include <cctype>
#include <cstring>
#include <string>

#include "dialogs/addressing/fax_dialog.h"
#include "dialogs/addressing/help_filter.h"
#include "dialogs/addressing/phonebook_browse.h"
#include "dialogs/preferences/preferences_dialog.h"
#include "dialogs/schedule_cover/cover_dialog.h"
#include "dialogs/schedule_cover/schedule_dialog.h"
#include "handoff/settings.h"
#include "handoff/shared_state.h"
#include "library_fixture.h"
#include "platform/faults.h"
#include "platform/modules.h"
#include "qvredir/qvredir.h"
#include "win/kernel.h"

namespace {

using LifecycleTest = LibraryTest;

TEST_F(LifecycleTest, LoadFillsTheResourceStringsAndNothingElse) {
    EXPECT_STREQ(Shared.SettingsSection, "QVRedir");
    EXPECT_STREQ(Shared.SettingsFile, "quovel.ini");
    EXPECT_STREQ(Shared.EditCaption, "&Edit");
    EXPECT_STREQ(Shared.UpdateCaption, "&Update");
    EXPECT_EQ(Shared.LibraryInstance, library);
    EXPECT_EQ(Shared.EmbedBuffer, nullptr);
    EXPECT_EQ(Shared.HelpContext, 0u);
}

TEST_F(LifecycleTest, LoadTakesTheSavedPersonNameAndPriorityPreferences) {
    struct Case {
        const char* sendToPerson; // null for none saved
        const char* defaultPriority;
        WORD usePersonName;
        WORD highPriority;
    };
    const Case cases[] = {
        {"1", nullptr, 1, 0}, {nullptr, "1", 0, 1}, {"1", "1", 1, 1}, {"0", "0", 0, 0}};
    for (const Case& c : cases) {
        FreeLibrary(library);
        WriteSettingText("SendToPerson", c.sendToPerson);
        WriteSettingText("DefaultPriority", c.defaultPriority);
        Shared.UsePersonName = Shared.HighPriority = 7;
        library = LoadLibrary("QVREDIR");
        EXPECT_EQ(Shared.UsePersonName, c.usePersonName)
            << (c.sendToPerson ? c.sendToPerson : "none");
        EXPECT_EQ(Shared.HighPriority, c.highPriority)
            << (c.defaultPriority ? c.defaultPriority : "none");
    }
}

TEST_F(LifecycleTest, TheStringTableHoldsTheLibrarysTexts) {
    struct Case {
        UINT id;
        const char* text;
    };
    const Case cases[] = {
        {100, "QVRedir"},
        {101, "quovel.ini"},
        {102, "Can't open phonebook!\nCheck the [QVRedir] section of "
              "Quovel.ini!\nPath=SERVER/VOLUME:PATH"},
        {106, "Phonebook Files(*.PBF)|*.PBF|"},
        {107, "&Edit"},
        {108, "&Update"},
        {109, "&Preferences..."},
        {110, "&Help..."},
        {111, "&About..."},
        {113, "Welcome to the Quovel Vudododava.\nIn order to insure error free operation,\n"
              "verify that your preferred fax queue\nis correct."},
        {114, "Welcome"},
        {115, "Create New Group?"},
        {116, "New Group"},
        {117, "Needs a fax number in order to be defined."},
        {118, "Group already exists, please select different name."},
        {119, "Do you want to remove the Group?"},
        {120, "A system phone directory was not installed for user, exit Vudododava and retry "
              "or report to System Administrator."},
        {121, "A system phone directory was not installed for user, please select a System "
              "phone directory."},
        {122, "Select a Personal phone directory."},
        {123, "General"},
        {124, "Personal"},
        {125, "System"},
    };
    for (const Case& c : cases) {
        char text[256] = {};
        EXPECT_EQ(LoadString(library, c.id, text, sizeof text),
                  static_cast<INT>(std::strlen(c.text)))
            << c.id;
        EXPECT_STREQ(text, c.text) << c.id;
    }
}

TEST_F(LifecycleTest, ExportsAreFoundByNameAndOrdinal) {
    // Every export: its name, in any case, and its ordinal find the same
    // procedure (none yet for those whose part is still to come).
    const char* const names[] = {
        "WEP",           "FNEDITPROC",       "FNDATEPROC",       "FNTIMEPROC",
        "FNSCHEDULEDLG", "FNCOVERDLG",       "FAXDLGLAUNCH",     "FAXDISPATCH",
        "FNFAXDLG",      "FNADDDLG",         "FNPHONEBOOKDLG",   "FNGROUPDLG",
        "FNNEWGROUPDLG", "FNPREFERENCESDLG", "FNABOUTDLG",       "_PRINTF_DEBUG",
        "BEGINCAPTURE",  "RESTORECAPTURE",   "REGISTERDISPATCH", "DDEPOKEDESTINATION",
        "FNFILTERFUNC",  "FILEOPENHOOKPROC",
    };
    for (WORD ordinal = 1; ordinal <= 22; ++ordinal) {
        const char* name = names[ordinal - 1];
        std::string mixedCase = name;
        for (std::size_t i = 1; i < mixedCase.size(); i += 2) {
            mixedCase[i] =
                static_cast<char>(std::tolower(static_cast<unsigned char>(mixedCase[i])));
        }
        EXPECT_EQ(GetProcAddress(library, name), GetProcAddress(library, MAKEINTRESOURCE(ordinal)))
            << name;
        EXPECT_EQ(GetProcAddress(library, mixedCase.c_str()), GetProcAddress(library, name))
            << mixedCase;
    }
    struct Case {
        WORD ordinal;
        FARPROC procedure;
    };
    const Case implemented[] = {
        {1, reinterpret_cast<FARPROC>(WEP)},
        {2, reinterpret_cast<FARPROC>(FNEDITPROC)},
        {3, reinterpret_cast<FARPROC>(FNDATEPROC)},
        {4, reinterpret_cast<FARPROC>(FNTIMEPROC)},
        {5, reinterpret_cast<FARPROC>(FNSCHEDULEDLG)},
        {6, reinterpret_cast<FARPROC>(FNCOVERDLG)},
        {7, reinterpret_cast<FARPROC>(FAXDLGLAUNCH)},
        {8, reinterpret_cast<FARPROC>(FAXDISPATCH)},
        {9, reinterpret_cast<FARPROC>(FNFAXDLG)},
        {16, reinterpret_cast<FARPROC>(_PRINTF_DEBUG)},
        {17, reinterpret_cast<FARPROC>(BEGINCAPTURE)},
        {18, reinterpret_cast<FARPROC>(RESTORECAPTURE)},
        {19, reinterpret_cast<FARPROC>(REGISTERDISPATCH)},
        {20, reinterpret_cast<FARPROC>(DDEPOKEDESTINATION)},
        {14, reinterpret_cast<FARPROC>(FNPREFERENCESDLG)},
        {15, reinterpret_cast<FARPROC>(FNABOUTDLG)},
        {21, reinterpret_cast<FARPROC>(FNFILTERFUNC)},
        {22, reinterpret_cast<FARPROC>(FILEOPENHOOKPROC)},
    };
    for (const Case& c : implemented) {
        EXPECT_EQ(GetProcAddress(library, MAKEINTRESOURCE(c.ordinal)), c.procedure) << c.ordinal;
    }
    EXPECT_EQ(GetProcAddress(library, "FaxDispatch"), reinterpret_cast<FARPROC>(FAXDISPATCH));
    EXPECT_EQ(GetProcAddress(library, MAKEINTRESOURCE(23)), nullptr);
}

TEST_F(LifecycleTest, UnloadReleasesTheWaitingJob) {
    const int before = platform::observe::liveGlobalBlocks();
    ASSERT_EQ(REGISTERDISPATCH("job", "\x1b[SBob", nullptr), 1);
    EXPECT_EQ(platform::observe::liveGlobalBlocks(), before + 1);
    FreeLibrary(library);
    library = 0;
    EXPECT_EQ(Shared.EmbedBuffer, nullptr);
    EXPECT_EQ(platform::observe::liveGlobalBlocks(), before);
}

TEST_F(LifecycleTest, AFailedLocalHeapFailsTheLoad) {
    FreeLibrary(library);
    platform::modules::failLocalInit(true);
    HINSTANCE failed = LoadLibrary("QVREDIR");
    platform::modules::failLocalInit(false);
    EXPECT_LT(failed, 32);
    library = LoadLibrary("QVREDIR");
    EXPECT_GE(library, 32);
}

TEST_F(LifecycleTest, FreeJobBuffersWithNothingAllocatedDoesNothing) {
    const int before = platform::observe::liveGlobalBlocks();
    FreeJobBuffers();
    EXPECT_EQ(platform::observe::liveGlobalBlocks(), before);
    EXPECT_EQ(Shared.CurrentPhoneBook, nullptr);
}

} // namespace
