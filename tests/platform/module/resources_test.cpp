// LoadString and FindModuleResource over the built-in module TESTMOD.
#include <cstring>

#include <gtest/gtest.h>

#include "temp_workstation.h"
#include "test_modules.h"
#include "win/kernel.h"
#include "win/module.h"

namespace {

class ResourcesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        registerTestModules();
        module = LoadLibrary("TESTMOD");
        ASSERT_GE(module, 32);
    }
    TempWorkstation workstation;
    HINSTANCE module = 0;
};

TEST_F(ResourcesTest, LoadStringCopiesAtMostSizeMinusOneCharacters) {
    struct Load {
        UINT id;
        INT size;
        const char* text;
        INT result;
    };
    const Load loads[] = {
        {100, 16, "QVRedir", 7}, {100, 8, "QVRedir", 7}, // exactly room for the text and its NUL
        {100, 7, "QVRedi", 6},   {101, 4, "quo", 3},
        {101, 1, "", 0},         {102, 16, "Needs a fax num", 15},
        {999, 16, "", 0}, // no such string
    };
    for (const auto& load : loads) {
        char buffer[32];
        std::memset(buffer, 'Z', sizeof buffer);
        EXPECT_EQ(LoadString(module, load.id, buffer, load.size), load.result) << load.id;
        EXPECT_STREQ(buffer, load.text) << load.id << " size " << load.size;
        EXPECT_EQ(buffer[load.size], 'Z') << "written past the buffer";
    }
}

TEST_F(ResourcesTest, LoadStringWithoutRoomOrModuleGivesNothing) {
    char buffer[4] = "abc";
    EXPECT_EQ(LoadString(module, 100, buffer, 0), 0);
    EXPECT_STREQ(buffer, "abc");
    EXPECT_EQ(LoadString(module, 100, nullptr, 16), 0);
    EXPECT_EQ(LoadString(0, 100, buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "");
}

TEST_F(ResourcesTest, FindsResourcesByNameWithoutRegardToCaseOrByNumber) {
    struct Find {
        WORD type;
        LPCSTR name;
        LPCVOID expected;
    };
    const Find finds[] = {
        {RT_DIALOG, "FaxDlg", &testDialogTemplate},
        {RT_DIALOG, "FAXDLG", &testDialogTemplate},
        {RT_MENU, "FaxDlg", nullptr}, // same name, other type
        {RT_DIALOG, "FaxDlg2", nullptr},
        {RT_ICON, MAKEINTRESOURCE(102), &testIcon},
        {RT_ICON, "102", nullptr}, // a text name is not a number
        {RT_DIALOG, MAKEINTRESOURCE(0), nullptr},
    };
    for (const auto& find : finds) {
        EXPECT_EQ(FindModuleResource(module, find.type, find.name), find.expected);
    }
    EXPECT_STREQ(
        static_cast<const char*>(FindModuleResource(module, RT_STRING, MAKEINTRESOURCE(101))),
        "quovel.ini");
    EXPECT_EQ(FindModuleResource(0, RT_DIALOG, "FaxDlg"), nullptr);
}

} // namespace
