// A terminal desktop ended by a signal while a dialog waits still gives
// the terminal back: the modes it had and the normal screen, and the
// process ends by the signal as it would have without the desktop.
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <string>

#include <gtest/gtest.h>

#include "desktops/terminal_desktop.h"
#include "platform/desktop.h"
#include "pty_terminal.h"
#include "temp_workstation.h"
#include "terminal_program.h"
#include "test_dialog_module.h"

namespace {

TEST(TerminalRestore, AFatalSignalGivesTheTerminalBackFirst) {
    unsetenv("LINES");
    unsetenv("COLUMNS");
    PtyTerminal pty(80, 30, false);
    struct termios before {};
    ASSERT_EQ(tcgetattr(pty.slave(), &before), 0);
    ASSERT_NE(before.c_lflag & ICANON, 0u);

    // Made here, not in the child: the child ends by the signal without
    // removing what it made, and this process removes the home afterwards.
    TempWorkstation workstation;
    const HINSTANCE module = testdialog::load();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        alarm(30);
        desktops::TerminalDesktop desktop(pty.input(), pty.output(), "xterm");
        platform::ui::installDesktop(&desktop);
        testdialog::run(module);
        _exit(3); // the dialog ended without the signal
    }
    std::string shown;
    const bool dialogShown = readTerminalUntil(pty.master(), shown, "Test Dialog");
    struct termios during {};
    tcgetattr(pty.slave(), &during);
    kill(child, SIGTERM);
    const std::size_t atSignal = shown.size();
    int status = 0;
    waitpid(child, &status, 0);
    readTerminalUntil(pty.master(), shown, "", 0, 1000);

    ASSERT_TRUE(dialogShown) << shown;
    EXPECT_EQ(during.c_lflag & (ICANON | ECHO), 0u);
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << status;
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
    struct termios after {};
    ASSERT_EQ(tcgetattr(pty.slave(), &after), 0);
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    EXPECT_EQ(after.c_iflag, before.c_iflag);
    // Mouse reports off and the normal screen back (xterm's rmcup).
    const std::string leaving = shown.substr(atSignal);
    EXPECT_NE(leaving.find("\033[?1000l"), std::string::npos);
    EXPECT_NE(leaving.find("\033[?1049l"), std::string::npos);
}

} // namespace
