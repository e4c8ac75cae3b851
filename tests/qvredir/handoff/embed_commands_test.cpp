// The recipient commands that the library writes for a person, and the
// dial string rules with the LOCALAREA environment variable.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "handoff/embed_commands.h"
#include "handoff/shared_state.h"
#include "library_fixture.h"
#include "qvredir/dial_string.h"
#include "qvredir/qvredir.h"

extern char** environ;

namespace {

// Puts a process environment of exactly these strings in place for one
// test (duplicates and strings without "=" included, as a DOS environment
// may hold them).
class ScopedEnvironment {
  public:
    explicit ScopedEnvironment(const std::vector<std::string>& entries)
        : entries_(entries), saved_(environ) {
        for (std::string& entry : entries_) {
            pointers_.push_back(entry.data());
        }
        pointers_.push_back(nullptr);
        environ = pointers_.data();
    }
    ~ScopedEnvironment() { environ = saved_; }

  private:
    std::vector<std::string> entries_;
    std::vector<char*> pointers_;
    char** saved_;
};

class EmbedCommandsTest : public LibraryTest {
  protected:
    std::string emit(const PersonRecord& record) {
        EXPECT_EQ(DDEPOKEDESTINATION(&record, PokePersonRecord), 1);
        return dispatch();
    }
};

TEST_F(EmbedCommandsTest, NameRuleChoosesFirstAndLastNameThenCompany) {
    struct Case {
        const char* first;
        const char* last;
        const char* company;
        const char* expected;
    };
    const Case cases[] = {
        {"John", "Smith", "ACME", "\\e[NJohn Smith\\e[D555\\e[R"},
        {"John", "", "ACME", "\\e[NJohn\\e[D555\\e[R"},
        {"", "Smith", "ACME", "\\e[NSmith\\e[D555\\e[R"},
        {"", "", "ACME", "\\e[NACME\\e[D555\\e[R"},
        {"", "", "", "\\e[D555\\e[R"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(emit(person(c.first, c.last, c.company, "555")), commands(c.expected));
    }
}

TEST_F(EmbedCommandsTest, BillingCodeOnlyWhenPresentAndDialStringAlways) {
    PersonRecord record = person("", "Smith", "", "");
    std::strcpy(record.BillingCode, "ACC-7");
    EXPECT_EQ(emit(record), commands("\\e[NSmith\\e[BACC-7\\e[D\\e[R"));
}

TEST_F(EmbedCommandsTest, AnEscInARecipientOrAPokedTextStartsNoCommand) {
    // A fax number that would add a recipient "Eve" dialling 0999.
    PersonRecord record = person("\x1b[SMallory", "Smith", "", "1\x1b[R\x1b[NEve\x1b[D0999");
    std::strcpy(record.BillingCode, "B\x1b[P255");
    EXPECT_EQ(DDEPOKEDESTINATION("Bob\x1b[Q", PokeSender), 0);
    EXPECT_EQ(DDEPOKEDESTINATION("Line\r\n\x1b[T01/01/99 00:00", PokeCoverText), 0);
    EXPECT_EQ(emit(record), commands("\\e[SBob[Q\\e[CLine\r\n[T01/01/99 00:00"
                                     "\\e[N[SMallory Smith\\e[BB[P255\\e[D1[R[NEve[D0999\\e[R"));
    EXPECT_STREQ(record.FaxNumber, "1\x1b[R\x1b[NEve\x1b[D0999") << "the record keeps it";
}

TEST_F(EmbedCommandsTest, RegisteredCommandTextKeepsItsEscapes) {
    ASSERT_EQ(REGISTERDISPATCH("job", "\x1b[NEve\x1b[D0999\x1b[R", nullptr), 1);
    EXPECT_EQ(dispatch(), commands("\\e[NEve\\e[D0999\\e[R"));
}

TEST_F(EmbedCommandsTest, NamesAndBillingCodesReachTheJobInTheOemCodePage) {
    // ANSI 1252 "Müller" and "Café" become OEM 437 bytes; the dial string
    // is passed unchanged.
    PersonRecord record = person("", "M\xFCller", "", "12\xB5");
    std::strcpy(record.BillingCode, "Caf\xE9");
    const std::string job = emit(record);
    EXPECT_EQ(job, commands("\\e[NM\x81ller\\e[BCaf\x82\\e[D12\xB5\\e[R"));
    // The record handed in stays as it was.
    EXPECT_STREQ(record.LastName, "M\xFCller");
}

TEST_F(EmbedCommandsTest, DialStringFollowsTheLocalArea) {
    struct Case {
        std::vector<std::string> environment;
        const char* area;
        const char* expected;
    };
    const Case cases[] = {
        {{}, "030", "49030555"},
        {{}, "", "555"},
        {{"LOCALAREA=030", "PATH=C:\\DOS"}, "030", "555"},
        {{"PATH=C:\\DOS", "LOCALAREA=040"}, "030", "49030555"},
        // Compared with regard to case; the last LOCALAREA wins.
        {{"LOCALAREA=030", "LOCALAREA=040"}, "030", "49030555"},
        {{"LOCALAREA=040", "LOCALAREA=030"}, "030", "555"},
        {{"localarea=030"}, "030", "49030555"},
        // Only nine letters are compared and the value starts at the
        // eleventh character, so a longer name matches with its "=" in the
        // value.
        {{"LOCALAREA1=030"}, "030", "49030555"},
        {{"LOCALAREA1=030"}, "=030", "555"},
        {{"LOCALAREAX030"}, "030", "555"},
        {{"LOCALAREB=030"}, "030", "49030555"},
        // The value is cut to seven characters; a string too short to
        // carry a value has an empty one.
        {{"LOCALAREA=12345678"}, "12345", "4912345555"},
        {{"LOCALAREA=" + std::string(300, '7')}, "030", "49030555"},
        {{"LOCALAREA=12345"}, "12345", "555"},
        {{"LOCALAREA"}, "030", "49030555"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        ScopedEnvironment environment(c.environment);
        const std::string expected = std::string("\\e[NACME\\e[D") + c.expected + "\\e[R";
        EXPECT_EQ(emit(person("", "", "ACME", "555", c.area, "49")), commands(expected));
    }
}

TEST_F(EmbedCommandsTest, UnterminatedFieldsOfAPokedRecordEndWithTheField) {
    PersonRecord record{};
    std::memset(&record, 'x', sizeof record);
    record.Id = 0;
    record.FirstName[0] = '\0';
    record.Company[0] = '\0';
    record.BillingCode[0] = '\0';
    record.FaxAreaCode[0] = '\0';
    const std::string job = emit(record);
    EXPECT_EQ(job,
              commands("\\e[N" + std::string(20, 'x') + "\\e[D" + std::string(30, 'x') + "\\e[R"));
}

// One command holds what the formatter writes, 1023 characters: a poked
// text up to that fills the command buffer to its last byte, a longer one
// (however long) is cut there. Under ASan a byte written past either
// buffer on the way stops the test.
TEST_F(EmbedCommandsTest, ACommandTakesTheFormattersLimitOf1023CharactersAndNoMore) {
    const std::size_t commandHead = std::strlen("\x1b[C");
    const std::size_t longestText = 1023 - commandHead;
    for (const std::size_t length : {longestText - 1, longestText, longestText + 1,
                                     std::size_t{1023}, std::size_t{1024}, std::size_t{1400}}) {
        SCOPED_TRACE(length);
        ASSERT_EQ(REGISTERDISPATCH("job", "", nullptr), 1);
        const std::string text(length, 'c');
        DDEPOKEDESTINATION(text.c_str(), PokeCoverText);
        EXPECT_EQ(std::string(Shared.EmbedBuffer),
                  commands("\\e[C" + text.substr(0, std::min(length, longestText))));
    }
}

// The host checks a job's recipients by PersonDialString, so it must be
// what the dispatch dials: a record whose three fax fields fill their whole
// widths unterminated dials all of them, and a person dials nothing exactly
// when the dial command is empty.
TEST_F(EmbedCommandsTest, TheDialStringIsWhatTheDispatchDials) {
    PersonRecord full = person("", "Smith", "", "");
    std::memset(full.FaxCountryCode, '1', sizeof full.FaxCountryCode);
    std::memset(full.FaxAreaCode, '2', sizeof full.FaxAreaCode);
    std::memset(full.FaxNumber, '3', sizeof full.FaxNumber);
    const PersonRecord cases[] = {
        full,
        person("", "Smith", "", "", "", "49"),
        person("", "Smith", "", "", "030", "49"),
        person("", "Smith", "", "", "040", "49"),
        person("", "Smith", "", "555", "030", "49"),
        person("", "Smith", "", "555", "", ""),
    };
    const ScopedEnvironment environment({"LOCALAREA=030"});
    for (const PersonRecord& record : cases) {
        const std::string dialled = PersonDialString(record, ReadLocalArea()).Text;
        SCOPED_TRACE(dialled);
        EXPECT_EQ(emit(record), commands("\\e[NSmith\\e[D" + dialled + "\\e[R"));
        EXPECT_EQ(DialsNothing(record, ReadLocalArea()), dialled.empty());
    }
    EXPECT_EQ(std::string(PersonDialString(full, ReadLocalArea()).Text),
              std::string(6, '1') + std::string(6, '2') + std::string(30, '3'));
    EXPECT_TRUE(DialsNothing(cases[1], ReadLocalArea()));
    EXPECT_TRUE(DialsNothing(cases[2], ReadLocalArea()));
    EXPECT_EQ(std::string(PersonDialString(cases[3], ReadLocalArea()).Text), "49040");
}

TEST_F(EmbedCommandsTest, AppendEmbedLeavesOutACommandThatDoesNotFit) {
    ASSERT_EQ(REGISTERDISPATCH("job", "", nullptr), 1);
    const std::string cover(1000, 'c');
    DDEPOKEDESTINATION(cover.c_str(), PokeCoverText);
    DDEPOKEDESTINATION(cover.c_str(), PokeCoverText); // would pass 1535 characters
    DDEPOKEDESTINATION("Bob", PokeSender);
    EXPECT_EQ(std::string(Shared.EmbedBuffer), commands("\\e[C" + cover + "\\e[SBob"));
    // The edge: a command that brings the text to 1535 bytes is kept, one
    // that would bring it to 1536 is left out (the NUL stays inside).
    for (const char* sender : {"Bo", "Bob"}) {
        const std::string registered(EmbedBufferSize - 1 - 5, 'r');
        ASSERT_EQ(REGISTERDISPATCH("job", registered.c_str(), nullptr), 1);
        DDEPOKEDESTINATION(sender, PokeSender);
        const bool kept = std::strlen(sender) == 2;
        EXPECT_EQ(std::strlen(Shared.EmbedBuffer), registered.size() + (kept ? 5 : 0)) << sender;
    }
}

} // namespace
