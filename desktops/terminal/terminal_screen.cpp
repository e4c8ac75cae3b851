// Taking and giving back the terminal; see terminal_screen.h. curses runs
// on its own screen (newterm), so a failure is an error to report rather
// than an exit, and the terminal can be any pair of streams. Only the
// character type of the locale is taken from the environment, just before
// curses starts: it is what curses encodes and decodes the terminal's
// bytes with.
#include "terminal_screen.h"

#include <curses.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>

namespace desktops {
namespace {

// What full-screen mode set that endwin would undo: attributes, the
// cursor, keypad transmit mode, mouse reporting, the alternate screen.
std::string leaveSequence() {
    std::string sequence;
    auto add = [&sequence](const char* capability) {
        const char* value = tigetstr(capability);
        if (value != nullptr && value != reinterpret_cast<const char*>(-1)) {
            sequence += value;
        }
    };
    add("sgr0");
    add("cnorm");
    add("rmkx");
    const char* mouse = tigetstr("kmous");
    if (mouse != nullptr && mouse != reinterpret_cast<const char*>(-1) &&
        std::string(mouse).starts_with("\033[")) {
        sequence += "\033[?1006l\033[?1002l\033[?1000l";
    }
    add("rmcup");
    return sequence;
}

// Ctrl+C comes as a key while the terminal is held, so that it cancels the
// dialogs instead of ending the program; job control (Ctrl+Z) and the quit
// key stay the terminal's. The modes curses keeps for its next entries are
// these.
void typeInterruptAsKey(int fd) {
    struct termios modes {};
    if (tcgetattr(fd, &modes) == 0) {
        modes.c_cc[VINTR] = _POSIX_VDISABLE;
        tcsetattr(fd, TCSANOW, &modes);
        def_prog_mode();
    }
}

} // namespace

TerminalScreen::TerminalScreen(std::FILE* input, std::FILE* output, const char* type)
    : input_(input), output_(output), type_(type != nullptr ? type : ""),
      hasType_(type != nullptr) {}

TerminalScreen::~TerminalScreen() {
    leave();
    if (screen_ != nullptr) {
        delscreen(screen_);
    }
}

bool TerminalScreen::knowsType(const char* type, int fd, std::string& error) {
    int status = 0;
    if (setupterm(type, fd, &status) != OK) {
        const char* name = type != nullptr ? type : std::getenv("TERM");
        error =
            std::string("the terminal type \"") + (name != nullptr ? name : "") + "\" is not known";
        return false;
    }
    del_curterm(cur_term);
    return true;
}

void TerminalScreen::configure() {
    cbreak();
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    intrflush(stdscr, FALSE);
    // Paint every picture whole even when keys are already waiting: what
    // the person acts on is what the dialog shows.
    typeahead(-1);
    set_escdelay(100);
    mousemask(BUTTON1_CLICKED | BUTTON1_DOUBLE_CLICKED | BUTTON4_PRESSED | BUTTON5_PRESSED,
              nullptr);
    colours_ = has_colors() == TRUE;
    if (colours_) {
        start_color();
        use_default_colors();
    }
    typeInterruptAsKey(fileno(output_));
}

short TerminalScreen::colourPair(short foreground, short background) {
    if (!colours_) {
        return 0;
    }
    const auto key = std::make_pair(foreground, background);
    if (const auto found = pairs_.find(key); found != pairs_.end()) {
        return found->second;
    }
    const auto pair = static_cast<short>(pairs_.size() + 1);
    if (pair >= COLOR_PAIRS || init_pair(pair, foreground, background) != OK) {
        return 0;
    }
    pairs_[key] = pair;
    return pair;
}

bool TerminalScreen::enter(std::string& error) {
    if (held_) {
        return true;
    }
    std::fflush(output_);
    const int fd = fileno(output_);
    struct termios modes {};
    if (tcgetattr(fd, &modes) != 0) {
        error = "the terminal desktop needs a terminal for its output";
        return false;
    }
    if (screen_ == nullptr) {
        // Our handlers go in first, so curses keeps its own for SIGINT and
        // SIGTERM out; the bytes to write are known once terminfo is read.
        armRestore(fd, modes, "");
        std::setlocale(LC_CTYPE, "");
        screen_ = newterm(hasType_ ? type_.c_str() : nullptr, output_, input_);
        if (screen_ == nullptr) {
            disarmRestore();
            const char* term = hasType_ ? type_.c_str() : std::getenv("TERM");
            error = std::string("cannot run the terminal desktop on a terminal of type \"") +
                    (term != nullptr ? term : "") + "\"";
            return false;
        }
        set_term(screen_);
        configure();
    } else {
        set_term(screen_);
        reset_prog_mode();
        clearok(curscr, TRUE);
    }
    characters_ = AnsiCharacters::ofWorkstation();
    armRestore(fd, modes, leaveSequence());
    held_ = true;
    return true;
}

void TerminalScreen::leave() {
    if (!held_) {
        return;
    }
    set_term(screen_);
    endwin();
    disarmRestore();
    held_ = false;
    std::fflush(output_);
}

} // namespace desktops
