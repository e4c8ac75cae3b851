// LoadLibrary, FreeLibrary, GetModuleHandle and GetProcAddress over the
// built-in test modules: start-up order, the local heap, reference counts,
// failures that undo a load, and the end of the session.
#include <optional>

#include <gtest/gtest.h>

#include "platform/modules.h"
#include "platform/session.h"
#include "temp_workstation.h"
#include "test_modules.h"
#include "win/kernel.h"

namespace {

using Events = std::vector<std::string>;

class LoadLibraryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        registerTestModules();
        moduleEvents.clear();
    }
    std::optional<TempWorkstation> workstation{std::in_place};
};

TEST_F(LoadLibraryTest, StartsAModuleOnceAndCallsWepAtTheLastFree) {
    const HINSTANCE first = LoadLibrary("TESTMOD");
    ASSERT_GE(first, 32);
    EXPECT_EQ(moduleEvents, Events({"init TESTMOD heap=8192 locked"}));
    EXPECT_FALSE(platform::modules::dataSegmentLocked(first)); // its start-up unlocked it
    EXPECT_EQ(GetModuleHandle("testmod"), first);

    EXPECT_EQ(LoadLibrary("TestMod.dll"), first);
    FreeLibrary(first);
    EXPECT_EQ(moduleEvents.size(), 1u) << "still referenced: no WEP yet";
    EXPECT_EQ(GetModuleHandle("TESTMOD"), first);

    FreeLibrary(first);
    EXPECT_EQ(moduleEvents, Events({"init TESTMOD heap=8192 locked", "wep TESTMOD 0"}));
    EXPECT_EQ(GetModuleHandle("TESTMOD"), 0);
    EXPECT_EQ(GetProcAddress(first, "FNDATEPROC"), nullptr);
    FreeLibrary(first); // a stale handle is ignored
    EXPECT_EQ(moduleEvents.size(), 2u);
}

TEST_F(LoadLibraryTest, ModuleWithoutHeapGetsNoneAndItsDefinitionsExitRoutine) {
    const HINSTANCE module = LoadLibrary("NOHEAP");
    ASSERT_GE(module, 32);
    EXPECT_FALSE(platform::modules::dataSegmentLocked(module));
    FreeLibrary(module);
    EXPECT_EQ(moduleEvents, Events({"init NOHEAP heap=0", "wep NOHEAP 0"}));
}

TEST_F(LoadLibraryTest, ImportsStartFirstAndAreFreedWithTheirModule) {
    const HINSTANCE dependent = LoadLibrary("DEPENDENT");
    ASSERT_GE(dependent, 32);
    const HINSTANCE testmod = GetModuleHandle("TESTMOD");
    const HINSTANCE noheap = GetModuleHandle("NOHEAP");
    EXPECT_GE(testmod, 32);
    EXPECT_GE(noheap, 32);
    EXPECT_NE(testmod, dependent);
    EXPECT_NE(noheap, testmod);
    EXPECT_EQ(moduleEvents, Events({"init TESTMOD heap=8192 locked", "init NOHEAP heap=0",
                                    "init DEPENDENT heap=0"}));
    moduleEvents.clear();
    FreeLibrary(dependent);
    EXPECT_EQ(moduleEvents, Events({"wep DEPENDENT 0", "wep NOHEAP 0", "wep TESTMOD 0"}));
}

TEST_F(LoadLibraryTest, ImportStaysWhileTheProgramStillHoldsIt) {
    const HINSTANCE testmod = LoadLibrary("TESTMOD");
    const HINSTANCE dependent = LoadLibrary("DEPENDENT");
    ASSERT_GE(dependent, 32);
    FreeLibrary(dependent);
    EXPECT_EQ(GetModuleHandle("TESTMOD"), testmod);
    EXPECT_EQ(moduleEvents.back(), "wep NOHEAP 0");
}

TEST_F(LoadLibraryTest, FailedStartUpUndoesTheLoad) {
    struct Failure {
        const char* module;
        bool failHeap;
        Events events;
    };
    const Failure failures[] = {
        // The initialisation returns 0: its import is freed again, no WEP of its own.
        {"FAILINIT",
         false,
         {"init TESTMOD heap=8192 locked", "init FAILINIT heap=1024 locked", "wep TESTMOD 0"}},
        // The local heap cannot be set up: the initialisation never runs.
        {"TESTMOD", true, {}},
        {"BADIMPORT", false, {}},
        {"CYCLEA", false, {}},
        {"MISSING", false, {}},
    };
    for (const auto& failure : failures) {
        moduleEvents.clear();
        platform::modules::failLocalInit(failure.failHeap);
        EXPECT_LT(LoadLibrary(failure.module), 32) << failure.module;
        platform::modules::failLocalInit(false);
        EXPECT_EQ(moduleEvents, failure.events) << failure.module;
        EXPECT_EQ(GetModuleHandle(failure.module), 0) << failure.module;
        EXPECT_EQ(GetModuleHandle("TESTMOD"), 0) << failure.module;
        EXPECT_EQ(GetModuleHandle("CYCLEB"), 0) << failure.module;
    }
}

TEST_F(LoadLibraryTest, RefusesNamesThatAreNoPlainModuleNames) {
    const LPCSTR names[] = {"",
                            "../TESTMOD",
                            "C:\\WINDOWS\\TESTMOD.DLL",
                            "lib/testmod",
                            "TESTMOD.",
                            "TESTMOD.LONG",
                            "TEST MOD",
                            nullptr};
    for (LPCSTR name : names) {
        EXPECT_LT(LoadLibrary(name), 32) << (name != nullptr ? name : "null");
        EXPECT_EQ(GetModuleHandle(name), 0);
    }
    EXPECT_TRUE(moduleEvents.empty());
}

TEST_F(LoadLibraryTest, FindsExportsByOrdinalOrByNameWithoutRegardToCase) {
    const HINSTANCE module = LoadLibrary("TESTMOD");
    ASSERT_GE(module, 32);
    const auto dateProc = reinterpret_cast<FARPROC>(testDateProc);
    struct Lookup {
        LPCSTR name;
        FARPROC expected;
    };
    const Lookup lookups[] = {
        {"FNDATEPROC", dateProc}, {"fnDateProc", dateProc},
        {"fndateproc", dateProc}, {MAKEINTRESOURCE(2), dateProc},
        {"NOPROC", nullptr},      {MAKEINTRESOURCE(3), nullptr},
        {"FNDATE", nullptr},      {MAKEINTRESOURCE(99), nullptr},
    };
    for (const auto& lookup : lookups) {
        EXPECT_EQ(GetProcAddress(module, lookup.name), lookup.expected);
    }
    EXPECT_NE(GetProcAddress(module, "wep"), nullptr);
    EXPECT_EQ(GetProcAddress(0, "FNDATEPROC"), nullptr);
    EXPECT_EQ(GetProcAddress(module, nullptr), nullptr);
}

TEST_F(LoadLibraryTest, EndOfSessionUnloadsEveryModule) {
    const HINSTANCE testmod = LoadLibrary("TESTMOD");
    LoadLibrary("TESTMOD");
    ASSERT_GE(LoadLibrary("DEPENDENT"), 32);
    moduleEvents.clear();
    workstation.reset();
    EXPECT_EQ(moduleEvents, Events({"wep DEPENDENT 0", "wep NOHEAP 0", "wep TESTMOD 0"}));
    EXPECT_EQ(GetModuleHandle("TESTMOD"), 0);
    EXPECT_EQ(GetProcAddress(testmod, "FNDATEPROC"), nullptr);

    workstation.emplace(); // a new session loads afresh
    EXPECT_GE(LoadLibrary("TESTMOD"), 32);
    EXPECT_EQ(moduleEvents.back(), "init TESTMOD heap=8192 locked");
}

} // namespace
