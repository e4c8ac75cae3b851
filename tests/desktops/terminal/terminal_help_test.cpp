// The terminal's help window: the topic in a box over the screen with its
// scroll bar, the keys and clicks that scroll it, show the contents or
// close it, and the reason shown when there is no topic.
#include <gtest/gtest.h>

#include "pty_terminal.h"
#include "temp_workstation.h"
#include "terminal_help.h"
#include "win/user.h"

namespace {

namespace ui = platform::ui;
using desktops::HelpOutcome;
using desktops::HelpWindow;
using desktops::TerminalKey;

TerminalKey press(WPARAM key, unsigned modifiers = ui::NoModifier) {
    return {false, key, modifiers, 0};
}
TerminalKey typed(char character) {
    return {true, 0, ui::NoModifier, character};
}

class HelpWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Topic 7: a paragraph wider than the window, then 60 table lines.
        std::string help = "#contents Contents\nEvery topic of the test.\n#7 Steps\n";
        for (int word = 0; word < 30; ++word) {
            help += "words ";
        }
        help += "\n\n";
        for (int step = 1; step <= 60; ++step) {
            help += "  Step " + std::to_string(step) + "\n";
        }
        help += "#8 Other\nMore.\n";
        workstation.writeFile("drive_c/WINDOWS/test.hlp", help);
    }
    static desktops::CellGrid drawn(const HelpWindow& window) {
        desktops::CellGrid screen(80, 24);
        window.draw(screen);
        return screen;
    }
    TempWorkstation workstation;
};

// On 80 x 24 the box is 78 wide and 22 high: 19 rows of text, so a page is
// 18 lines; the paragraph wraps into 3 lines, with 60 table lines and the
// blank between there are 64, the last first line in view is 45.
TEST_F(HelpWindowTest, ShowsTheTopicAndScrollsByLinesAndPages) {
    HelpWindow window({"test.hlp", HELP_CONTEXT, 7});
    window.fit({80, 24});
    desktops::CellGrid screen = drawn(window);
    EXPECT_EQ(find(screen, "+--").x, 1) << screen.text();
    EXPECT_GE(find(screen, " Help: Steps ").x, 0) << screen.text();
    EXPECT_GE(find(screen, "[ Close ]  [ Contents ]").x, 0) << screen.text();
    EXPECT_LT(find(screen, "Step 17 ").x, 0) << "one row short of it";
    const desktops::CellPoint arrow = find(screen, "^|");
    EXPECT_EQ(screen.at(arrow.x, arrow.y + 1).character, '#') << screen.text();
    struct Step {
        TerminalKey key;
        int first;
    };
    for (const Step& step :
         {Step{press(VK_NEXT), 18}, Step{press(VK_DOWN), 19}, Step{press(VK_END), 45},
          Step{press(VK_DOWN), 45}, Step{press(VK_PRIOR), 27}, Step{press(VK_HOME), 0},
          Step{press(VK_UP), 0}}) {
        EXPECT_EQ(window.key(step.key), HelpOutcome::Kept);
        EXPECT_EQ(window.firstLine(), step.first);
    }
    window.key(press(VK_END));
    screen = drawn(window);
    EXPECT_GE(find(screen, "Step 60").x, 0) << screen.text();
    // The thumb at the bottom of the bar, above the down arrow.
    const desktops::CellPoint down = find(screen, "v|", true);
    EXPECT_EQ(screen.at(down.x, down.y - 1).character, '#') << screen.text();
}

TEST_F(HelpWindowTest, KeysAndClicksCloseItOrShowTheContents) {
    HelpWindow window({"test.hlp", HELP_CONTEXT, 7});
    window.fit({80, 24});
    EXPECT_EQ(window.key(typed('x')), HelpOutcome::Unknown);
    EXPECT_EQ(window.key(press(VK_TAB)), HelpOutcome::Unknown);
    for (const TerminalKey& key : {press(VK_ESCAPE), press(VK_RETURN), press(VK_F4, ui::Alt)}) {
        EXPECT_EQ(window.key(key), HelpOutcome::Closed);
    }
    const desktops::CellGrid screen = drawn(window);
    const desktops::CellPoint close = find(screen, "[ Close ]");
    const desktops::CellPoint contents = find(screen, "[ Contents ]");
    EXPECT_EQ(window.click(close.x + 2, close.y), HelpOutcome::Closed);
    EXPECT_EQ(window.click(0, 0), HelpOutcome::Closed) << "beside the window";
    // The bar: its down arrow a line, below the thumb a page.
    const desktops::CellPoint arrow = find(screen, "^|");
    EXPECT_EQ(window.click(arrow.x, arrow.y + 18), HelpOutcome::Kept);
    EXPECT_EQ(window.firstLine(), 1);
    EXPECT_EQ(window.click(arrow.x, arrow.y + 10), HelpOutcome::Kept);
    EXPECT_EQ(window.firstLine(), 19);
    window.wheel(false);
    EXPECT_EQ(window.firstLine(), 16);
    EXPECT_EQ(window.click(contents.x + 2, contents.y), HelpOutcome::Kept);
    EXPECT_EQ(window.title(), "Contents");
    EXPECT_EQ(window.firstLine(), 0);
    const desktops::CellGrid all = drawn(window);
    EXPECT_GE(find(all, "Every topic of the test.").x, 0) << all.text();
    EXPECT_GE(find(all, "Steps").x, 0) << all.text();
    EXPECT_LT(find(all, "[ Contents ]").x, 0) << "the contents have no button to themselves";
    EXPECT_EQ(window.key(typed('c')), HelpOutcome::Unknown);
}

TEST_F(HelpWindowTest, ANarrowScreenWrapsTheTextAndATopicThatIsNotThereSaysSo) {
    HelpWindow window({"test.hlp", HELP_CONTEXT, 8});
    window.fit({30, 10});
    desktops::CellGrid screen(30, 10);
    window.draw(screen);
    EXPECT_GE(find(screen, " Help: Other ").x, 0) << screen.text();
    EXPECT_GE(find(screen, "More.").x, 0) << screen.text();

    HelpWindow missing({"test.hlp", HELP_CONTEXT, 9});
    missing.fit({40, 12});
    desktops::CellGrid small(40, 12);
    missing.draw(small);
    EXPECT_EQ(missing.title(), "Help");
    // "The help file test.hlp has no topic 9." broken to the 33 columns of text.
    EXPECT_GE(find(small, "The help file test.hlp has no").x, 0) << small.text();
    EXPECT_GE(find(small, "topic 9.").x, 0) << small.text();
}

} // namespace
