// Module files: lib<name>.so found through $QVFAX_MODULE_PATH, opened,
// started and closed like a built-in module.
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "temp_workstation.h"
#include "win/kernel.h"

namespace {

class ModuleFileTest : public ::testing::Test {
  protected:
    void TearDown() override { unsetenv("QVFAX_MODULE_PATH"); }
    TempWorkstation workstation;
};

TEST_F(ModuleFileTest, IsFoundOnlyInTheModulePath) {
    unsetenv("QVFAX_MODULE_PATH");
    EXPECT_EQ(LoadLibrary("QVMODTEST"), 2);

    const std::string path = std::string("/nonexistent::") + TEST_MODULE_DIR;
    setenv("QVFAX_MODULE_PATH", path.c_str(), 1);
    const HINSTANCE module = LoadLibrary("QvModTest");
    ASSERT_GE(module, 32);
    EXPECT_EQ(GetModuleHandle("QVMODTEST"), module);

    using Answer = INT (*)();
    const auto answer = reinterpret_cast<Answer>(GetProcAddress(module, "answer"));
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer(), 42);
    // Its start-up loaded its own string through the loader of this process.
    using Text = LPCSTR (*)();
    const auto loadedName = reinterpret_cast<Text>(GetProcAddress(module, MAKEINTRESOURCE(2)));
    ASSERT_NE(loadedName, nullptr);
    EXPECT_STREQ(loadedName(), "QVMODTEST");

    FreeLibrary(module);
    EXPECT_EQ(GetModuleHandle("QVMODTEST"), 0);
}

TEST_F(ModuleFileTest, FileWhoseDefinitionNamesAnotherModuleIsRefused) {
    setenv("QVFAX_MODULE_PATH", TEST_MODULE_DIR, 1);
    const HINSTANCE result = LoadLibrary("QVMODWRONG");
    EXPECT_LT(result, 32);
    EXPECT_NE(result, 2) << "the file exists";
    EXPECT_EQ(GetModuleHandle("SOMEOTHER"), 0);
}

} // namespace
