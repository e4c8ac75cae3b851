// The lists of persons and groups the dialogs share, the rights that the
// current phonebook gives, and the selection helpers, on list boxes of
// their own over a phonebook of the workstation.
#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "dialogs/addressing/fax_dialog_ids.h"
#include "dialogs/addressing/phonebook_access.h"
#include "dialogs/addressing/phonebook_browse.h"
#include "dialogs/addressing/phonebook_lists.h"
#include "dialogs/phonebook/group_lists.h"
#include "handoff/settings.h"
#include "handoff/shared_state.h"
#include "library_fixture.h"
#include "phonebook/links.h"
#include "phonebook/store.h"
#include "platform/faults.h"
#include "win/commdlg.h"
#include "win/strings.h"
#include "win/user.h"

namespace {

class PhoneBookListsTest : public LibraryTest {
  protected:
    void SetUp() override {
        LibraryTest::SetUp();
        WriteSettingText("PhoneBookPath", "C:\\WINDOWS");
        WriteSettingText("PhoneBook", "TEAM.PBF");
        Shared.CurrentPhoneBook = CreatePhoneBook("C:\\WINDOWS\\TEAM.PBF");
        ASSERT_NE(Shared.CurrentPhoneBook, nullptr);
        adams = addPerson("Adams", "Ann", "");
        smith = addPerson("smith", "", "");
        acme = addPerson("", "", "ACME");
        sales = addGroup("Sales");
        addGroup(""); // a group without a name shows nowhere
        list =
            CreateWindow("LISTBOX", "", LBS_SORT | LBS_EXTENDEDSEL, 0, 0, 80, 40, 0, 0, 0, nullptr);
    }
    void TearDown() override {
        DestroyWindow(list);
        LibraryTest::TearDown();
    }

    WORD addPerson(const char* last, const char* first, const char* company) {
        PersonRecord record = person(first, last, company, "555");
        EXPECT_EQ(WritePerson(Shared.CurrentPhoneBook, &record), 0);
        return record.Id;
    }
    WORD addGroup(const char* name) {
        GroupRecord group{};
        std::strcpy(group.GroupName, name);
        EXPECT_EQ(WriteGroup(Shared.CurrentPhoneBook, &group), 0);
        return group.Id;
    }
    std::vector<std::string> items() const {
        std::vector<std::string> texts;
        const LRESULT count = SendMessage(list, LB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < count; ++i) {
            char text[64];
            SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
            texts.emplace_back(text);
        }
        return texts;
    }
    // Every line's text and item data.
    static std::vector<std::pair<std::string, DWORD>> lines(HWND box) {
        std::vector<std::pair<std::string, DWORD>> all;
        const LRESULT count = SendMessage(box, LB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < count; ++i) {
            char text[64];
            SendMessage(box, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
            all.emplace_back(text, static_cast<DWORD>(SendMessage(box, LB_GETITEMDATA,
                                                                  static_cast<WPARAM>(i), 0)));
        }
        return all;
    }
    DWORD dataOf(const char* text) const {
        const LRESULT index = SendMessage(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                          reinterpret_cast<LPARAM>(text));
        return static_cast<DWORD>(SendMessage(list, LB_GETITEMDATA, static_cast<WPARAM>(index), 0));
    }

    HWND list = 0;
    WORD adams = 0, smith = 0, acme = 0, sales = 0;
};

TEST_F(PhoneBookListsTest, TheDestinationListHoldsPersonsAndNamedGroupsWithTheirIds) {
    ReloadDestinationList(list);
    EXPECT_EQ(items(), (std::vector<std::string>{"[Sales]", "ACME", "Adams, Ann", "smith"}));
    EXPECT_EQ(dataOf("[Sales]"), sales);
    EXPECT_EQ(dataOf("ACME"), acme);
    EXPECT_EQ(dataOf("Adams, Ann"), adams);
    EXPECT_EQ(dataOf("smith"), smith);
    EXPECT_EQ(SendMessage(list, LB_GETSELCOUNT, 0, 0), 0);
    EXPECT_EQ(SendMessage(list, LB_GETCARETINDEX, 0, 0), 0);

    HWND combo = CreateWindow("COMBOBOX", "", CBS_DROPDOWN | CBS_SORT | CBS_HASSTRINGS, 0, 0, 40,
                              40, 0, 0, 0, nullptr);
    FillGroupList(combo, TRUE, FALSE);
    ASSERT_EQ(SendMessage(combo, CB_GETCOUNT, 0, 0), 1);
    char text[48];
    SendMessage(combo, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(text));
    EXPECT_STREQ(text, "Sales");
    EXPECT_EQ(SendMessage(combo, CB_GETITEMDATA, 0, 0), sales);
    DestroyWindow(combo);
}

// A big phonebook's persons, in no order, with names that repeat or
// differ in letter case alone, fill the list as adding them one by one in
// the phonebook's order would: each sorted in after the lines that do not
// sort after it. The persons and the members of a group are read in one
// operation of the store, its files in large blocks, not a few reads for
// each person.
TEST_F(PhoneBookListsTest, ABigPhoneBookFillsItsListsInOrderFromFewReads) {
    PhoneBookHandle* book = Shared.CurrentPhoneBook;
    std::vector<std::pair<std::string, DWORD>> added = {
        {"Adams, Ann", adams}, {"smith", smith}, {"ACME", acme}};
    std::vector<WORD> members;
    std::mt19937 random(24);
    ASSERT_TRUE(BeginPhoneBookChange(book));
    for (int i = 0; i < 1500; ++i) {
        const std::string last = i % 7 == 0   ? "Smith"
                                 : i % 7 == 1 ? "SMITH"
                                              : "Person " + std::to_string(random() % 2000);
        PersonRecord record = person("", last.c_str(), "", "555");
        ASSERT_EQ(WritePerson(book, &record), 0);
        added.emplace_back(last, record.Id);
        if (i % 3 == 0) {
            members.push_back(record.Id);
        }
    }
    ASSERT_TRUE(EndPhoneBookChange(book, TRUE));
    ASSERT_EQ(AddGroupMembers(book, sales, static_cast<WORD>(members.size()), members.data()),
              members.size());
    WriteSettingInt("LastDestination", static_cast<INT>(added.back().second));

    const auto sorted = [](std::vector<std::pair<std::string, DWORD>> entries) {
        std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
            return lstrcmpi(a.first.c_str(), b.first.c_str()) < 0;
        });
        return entries;
    };
    std::vector<std::pair<std::string, DWORD>> withGroup = added;
    withGroup.emplace_back("[Sales]", sales);
    const int readsBefore = platform::observe::dosReads();
    ReloadDestinationList(list);
    EXPECT_LT(platform::observe::dosReads() - readsBefore, 40);
    const std::vector<std::pair<std::string, DWORD>> expected = sorted(withGroup);
    ASSERT_EQ(lines(list), expected);
    EXPECT_EQ(SendMessage(list, LB_GETSELCOUNT, 0, 0), 0);
    const auto last = std::find(expected.begin(), expected.end(), added.back());
    EXPECT_EQ(SendMessage(list, LB_GETCARETINDEX, 0, 0), last - expected.begin());

    std::vector<std::pair<std::string, DWORD>> inGroup;
    for (const auto& entry : added) {
        if (std::find(members.begin(), members.end(), entry.second) != members.end()) {
            inGroup.push_back(entry);
        }
    }
    const int membersBefore = platform::observe::dosReads();
    FillMemberList(list, sales, TRUE);
    EXPECT_LT(platform::observe::dosReads() - membersBefore, 40);
    EXPECT_EQ(lines(list), sorted(inGroup));

    // Group Entry's Available list: every other person, as filling every
    // person and then deleting the members' lines leaves it.
    HWND allThenRemoved =
        CreateWindow("LISTBOX", "", LBS_SORT | LBS_EXTENDEDSEL, 0, 0, 80, 40, 0, 0, 0, nullptr);
    HWND available =
        CreateWindow("LISTBOX", "", LBS_SORT | LBS_EXTENDEDSEL, 0, 0, 80, 40, 0, 0, 0, nullptr);
    FillPersonList(allThenRemoved, TRUE);
    RemoveMatchingLines(allThenRemoved, list);
    FillAvailableList(available, list);
    std::vector<std::pair<std::string, DWORD>> others;
    for (const auto& entry : added) {
        if (std::find(inGroup.begin(), inGroup.end(), entry) == inGroup.end()) {
            others.push_back(entry);
        }
    }
    EXPECT_EQ(lines(available), sorted(others));
    EXPECT_EQ(lines(allThenRemoved), sorted(others));
    EXPECT_EQ(SendMessage(available, LB_GETCARETINDEX, 0, 0),
              SendMessage(allThenRemoved, LB_GETCARETINDEX, 0, 0));
    EXPECT_EQ(SendMessage(available, LB_GETSELCOUNT, 0, 0), 0);
    DestroyWindow(available);
    DestroyWindow(allThenRemoved);
}

TEST_F(PhoneBookListsTest, TheCaretGoesToTheLastDestinationWhenAnEntryHasIt) {
    struct Case {
        int lastDestination; // -1: Adams's ID
        int caret;
    };
    // An ID that no entry has leaves the caret where the refilled list has it.
    const Case cases[] = {{0, 0}, {-1, 2}, {0x7777, 0}};
    for (const Case& c : cases) {
        const int id = c.lastDestination == -1 ? adams : c.lastDestination;
        WriteSettingInt("LastDestination", static_cast<INT>(id));
        ReloadDestinationList(list);
        EXPECT_EQ(SendMessage(list, LB_GETCARETINDEX, 0, 0), c.caret) << id;
        EXPECT_EQ(SendMessage(list, LB_GETSELCOUNT, 0, 0), 0);
    }
}

TEST_F(PhoneBookListsTest, AListKeepsItsEntriesWhenThePhoneBookDoesNotOpen) {
    ReloadDestinationList(list);
    WriteSettingText("PhoneBookPath", "C:\\NOWHERE");
    testing::internal::CaptureStderr();
    ReloadDestinationList(list);
    const std::string shown = testing::internal::GetCapturedStderr();
    EXPECT_NE(shown.find("Can't open phonebook!"), std::string::npos) << shown;
    EXPECT_EQ(items().size(), 4U);
}

TEST_F(PhoneBookListsTest, TheFirstSelectedIndexIsTheCountWhenNoneIsSelected) {
    ReloadDestinationList(list);
    EXPECT_EQ(FirstSelectedIndex(list), 4);
    SendMessage(list, LB_SETSEL, TRUE, 3);
    EXPECT_EQ(FirstSelectedIndex(list), 3);
    SendMessage(list, LB_SETSEL, TRUE, 1);
    EXPECT_EQ(FirstSelectedIndex(list), 1);
}

TEST_F(PhoneBookListsTest, ANewEntryIsSelectedAloneAndTheSameCaseWins) {
    HWND parent = CreateWindow("STATIC", "", 0, 0, 0, 100, 60, 0, 0, 0, nullptr);
    HWND destinations = CreateWindow("LISTBOX", "", WS_CHILD | LBS_SORT | LBS_EXTENDEDSEL, 0, 0, 80,
                                     40, parent, static_cast<HMENU>(IDC_DESTINATIONS), 0, nullptr);
    for (const char* text : {"[sales]", "Adams, Ann", "[Sales]", "Zed"}) {
        SendMessage(destinations, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    }
    auto selected = [&] {
        std::vector<std::string> texts;
        for (WPARAM i = 0; i < 4; ++i) {
            if (SendMessage(destinations, LB_GETSEL, i, 0) > 0) {
                char text[64];
                SendMessage(destinations, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
                texts.emplace_back(text);
            }
        }
        return texts;
    };
    struct Case {
        const char* name;
        std::vector<std::string> selected;
    };
    // Groups may differ in letter case alone: the one named exactly wins;
    // without one, the first match in the list's search order.
    const Case cases[] = {
        {"[Sales]", {"[Sales]"}},
        {"[sales]", {"[sales]"}},
        {"zed", {"Zed"}},
        {"Nobody", {"Zed"}}, // no match: the selection stays
    };
    for (const Case& c : cases) {
        std::strcpy(Shared.NewEntryName, c.name);
        SelectNewEntry(parent);
        EXPECT_EQ(selected(), c.selected) << c.name;
    }
    DestroyWindow(parent);
}

TEST_F(PhoneBookListsTest, TheEditButtonSwitchesBetweenItsTwoCaptions) {
    struct Case {
        const char* before;
        BOOL update;
        const char* after;
    };
    const Case cases[] = {
        {"&Edit", TRUE, "&Update"},
        {"&Update", FALSE, "&Edit"},
        {"E&dit", FALSE, "&Edit"},
        {"", FALSE, "&Edit"},
    };
    for (const Case& c : cases) {
        HWND button =
            CreateWindow("BUTTON", c.before, BS_PUSHBUTTON, 0, 0, 40, 12, 0, 0, 0, nullptr);
        SetEditButtonMode(button, c.update);
        char caption[16];
        GetWindowText(button, caption, sizeof caption);
        EXPECT_STREQ(caption, c.after) << c.before;
        DestroyWindow(button);
    }
}

TEST_F(PhoneBookListsTest, TheSystemPhoneBookIsEditableOnlyByFaxAdministrators) {
    std::strcpy(Shared.UserName, "NOBODY");
    std::strcpy(Shared.SystemPhoneBookPath, "c:\\windows\\team.pbf");
    std::strcpy(Shared.PersonalPhoneBookPath, "C:\\WINDOWS\\OTHER.PBF");
    EXPECT_TRUE(CheckSystemPhoneBookAccess(0));
    EXPECT_FALSE(Shared.CanEditPhoneBook);
    EXPECT_FALSE(IsPersonalPhoneBook(0));
    EXPECT_TRUE(Shared.CanEditPhoneBook);

    Shared.CanEditPhoneBook = FALSE;
    std::strcpy(Shared.SystemPhoneBookPath, "");
    std::strcpy(Shared.PersonalPhoneBookPath, "C:\\Windows\\Team.pbf");
    EXPECT_FALSE(CheckSystemPhoneBookAccess(0));
    EXPECT_TRUE(Shared.CanEditPhoneBook);
    EXPECT_TRUE(IsPersonalPhoneBook(0));
}

TEST_F(PhoneBookListsTest, TheFileOpenHookBeepsForTheFileListOnly) {
    EXPECT_EQ(FILEOPENHOOKPROC(0, WM_INITDIALOG, 0, 0), 1U);
    EXPECT_EQ(FILEOPENHOOKPROC(0, WM_COMMAND, IDC_FILE_LIST, 0), 1U);
    EXPECT_EQ(FILEOPENHOOKPROC(0, WM_COMMAND, IDOK, 0), 0U);
}

} // namespace
