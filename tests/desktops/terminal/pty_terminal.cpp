// The pseudo-terminal of the terminal desktop's tests; see pty_terminal.h.
#include "pty_terminal.h"

#include <iconv.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>

#include <gtest/gtest.h>

#include "platform/session.h"

// After the platform's headers: curses defines TRUE and FALSE as macros.
#include <curses.h>

PtyTerminal::PtyTerminal(int columns, int rows, bool readOutput) : columns_(columns), rows_(rows) {
    if (const char* locale = std::getenv("LC_ALL")) {
        localeBefore_ = locale;
    }
    setenv("LC_ALL", "C.UTF-8", 1);
    struct winsize size {};
    size.ws_col = static_cast<unsigned short>(columns);
    size.ws_row = static_cast<unsigned short>(rows);
    if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0 || ::pipe(stop_) != 0) {
        ADD_FAILURE() << "openpty failed";
        return;
    }
    input_ = fdopen(dup(slave_), "r");
    output_ = fdopen(dup(slave_), "w");
    if (readOutput) {
        reader_ = std::thread([this] {
            char buffer[4096];
            while (true) {
                struct pollfd ready[2] = {{master_, POLLIN, 0}, {stop_[0], POLLIN, 0}};
                if (::poll(ready, 2, -1) < 0 || ready[1].revents != 0) {
                    break;
                }
                const ssize_t n = ::read(master_, buffer, sizeof buffer);
                if (n <= 0) {
                    break;
                }
                std::lock_guard<std::mutex> lock(mutex_);
                written_.append(buffer, static_cast<std::size_t>(n));
                grown_.notify_all();
            }
        });
    }
}

PtyTerminal::~PtyTerminal() {
    hangUp();
    if (input_ != nullptr) {
        std::fclose(input_);
    }
    if (output_ != nullptr) {
        std::fclose(output_);
    }
    ::close(slave_);
    ::close(stop_[0]);
    ::close(stop_[1]);
    if (localeBefore_) {
        setenv("LC_ALL", localeBefore_->c_str(), 1);
    } else {
        unsetenv("LC_ALL");
    }
}

void PtyTerminal::hangUp() {
    if (reader_.joinable()) {
        const char stop = 0;
        [[maybe_unused]] const ssize_t ignored = ::write(stop_[1], &stop, 1);
        reader_.join();
    }
    if (master_ >= 0) {
        ::close(master_);
        master_ = -1;
    }
}

void PtyTerminal::send(const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::write(master_, bytes.data() + sent, bytes.size() - sent);
        ASSERT_GT(n, 0) << "writing to the terminal failed";
        sent += static_cast<std::size_t>(n);
    }
}

void PtyTerminal::resize(int columns, int rows) {
    columns_ = columns;
    rows_ = rows;
    struct winsize size {};
    size.ws_col = static_cast<unsigned short>(columns);
    size.ws_row = static_cast<unsigned short>(rows);
    ioctl(slave_, TIOCSWINSZ, &size);
    // The slave is no controlling terminal of ours, so the kernel tells
    // no one: tell curses as the kernel would.
    std::raise(SIGWINCH);
}

std::string PtyTerminal::written() {
    std::lock_guard<std::mutex> lock(mutex_);
    return written_;
}

bool PtyTerminal::hasWritten(const std::string& wanted) {
    std::unique_lock<std::mutex> lock(mutex_);
    return grown_.wait_for(lock, std::chrono::seconds(10),
                           [&] { return written_.find(wanted) != std::string::npos; });
}

std::string clickAt(int x, int y, unsigned modifiers, bool twice) {
    const std::string at =
        std::to_string(modifiers) + ";" + std::to_string(x + 1) + ";" + std::to_string(y + 1);
    const std::string once = "\033[<" + at + "M\033[<" + at + "m";
    return twice ? once + once : once;
}

std::string wheelAt(int x, int y, bool down) {
    return "\033[<" + std::to_string(down ? 65 : 64) + ";" + std::to_string(x + 1) + ";" +
           std::to_string(y + 1) + "M";
}

desktops::CellPoint find(const desktops::CellGrid& picture, const std::string& text, bool last) {
    desktops::CellPoint found{-1, -1};
    for (int y = 0; y < picture.height(); ++y) {
        std::string row;
        for (int x = 0; x < picture.width(); ++x) {
            row += picture.at(x, y).character;
        }
        const std::size_t at = row.find(text);
        if (at != std::string::npos) {
            found = {static_cast<int>(at), y};
            if (!last) {
                break;
            }
        }
    }
    return found;
}

namespace {

// The byte of `character` in the workstation's ANSI code page, by iconv.
char ansiByteOf(wchar_t character) {
    if (character < 128) {
        return static_cast<char>(character);
    }
    const std::string codePage = "CP" + platform::workstationSetting("CodePages", "ANSI", "1252");
    const iconv_t converter = iconv_open(codePage.c_str(), "WCHAR_T");
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        ADD_FAILURE() << "iconv does not know " << codePage;
        return '?';
    }
    char* in = reinterpret_cast<char*>(&character);
    std::size_t inLeft = sizeof character;
    char byte = '?';
    char* out = &byte;
    std::size_t outLeft = 1;
    iconv(converter, &in, &inLeft, &out, &outLeft);
    iconv_close(converter);
    return inLeft == 0 ? byte : '?';
}

} // namespace

desktops::CellGrid shownScreen() {
    WINDOW* copy = dupwin(curscr);
    int rows = 0;
    int columns = 0;
    getmaxyx(copy, rows, columns);
    desktops::CellGrid grid(columns, rows);
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < columns; ++x) {
            cchar_t cell{};
            wchar_t text[CCHARW_MAX + 1] = {};
            attr_t attributes = 0;
            short pair = 0;
            mvwin_wch(copy, y, x, &cell);
            getcchar(&cell, text, &attributes, &pair, nullptr);
            grid.put(x, y, ansiByteOf(text[0]));
        }
    }
    delwin(copy);
    return grid;
}

unsigned long shownLook(int x, int y) {
    WINDOW* copy = dupwin(curscr);
    const chtype look = mvwinch(copy, y, x);
    delwin(copy);
    return look & A_ATTRIBUTES;
}

desktops::CellPoint shownCursor() {
    return {getcurx(curscr), getcury(curscr)};
}
