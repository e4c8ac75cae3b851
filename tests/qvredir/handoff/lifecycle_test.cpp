// Loading and unloading the library module.
#include "handoff/qvredir.h"
#include "handoff/shared_state.h"
#include "library_fixture.h"
#include "platform/faults.h"
#include "platform/modules.h"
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

TEST_F(LifecycleTest, ExportsAreFoundByNameAndOrdinal) {
    EXPECT_EQ(GetProcAddress(library, "FaxDispatch"), reinterpret_cast<FARPROC>(FAXDISPATCH));
    EXPECT_EQ(GetProcAddress(library, MAKEINTRESOURCE(19)),
              reinterpret_cast<FARPROC>(REGISTERDISPATCH));
    EXPECT_EQ(GetProcAddress(library, MAKEINTRESOURCE(1)), reinterpret_cast<FARPROC>(WEP));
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
