// A pseudo-terminal for the terminal desktop's tests: the desktop reads
// and writes the slave side through stdio streams; the test writes keys
// to the master side, and a reader thread keeps what the desktop sent so
// that its writes never block. The terminal speaks UTF-8: the locale the
// environment names for the program is C.UTF-8 while it lives. Also the
// pieces of xterm input the tests send: mouse reports and the screen as
// curses holds it.
#pragma once

#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "desktops/cell_renderer.h"

class PtyTerminal {
  public:
    PtyTerminal(int columns, int rows, bool readOutput = true);
    ~PtyTerminal();
    PtyTerminal(const PtyTerminal&) = delete;
    PtyTerminal& operator=(const PtyTerminal&) = delete;

    std::FILE* input() const { return input_; }
    std::FILE* output() const { return output_; }
    int master() const { return master_; }
    int slave() const { return slave_; }
    int columns() const { return columns_; }
    int rows() const { return rows_; }

    // Bytes as the terminal sends them when keys are pressed.
    void send(const std::string& bytes);
    // A new window size, told to the program as a terminal tells it.
    void resize(int columns, int rows);
    // Hangs the terminal up: the desktop's next read finds the end.
    void hangUp();
    // What the desktop wrote so far.
    std::string written();
    // Whether the desktop wrote `wanted`, waiting a while for the reader to
    // take in what was written before.
    bool hasWritten(const std::string& wanted);

  private:
    int master_ = -1;
    int slave_ = -1;
    int stop_[2] = {-1, -1};
    std::FILE* input_ = nullptr;
    std::FILE* output_ = nullptr;
    int columns_;
    int rows_;
    std::optional<std::string> localeBefore_; // $LC_ALL
    std::mutex mutex_;
    std::condition_variable grown_;
    std::string written_;
    std::thread reader_;
};

// An xterm (SGR) report of a left click at cell (x, y): button 0 with
// Shift (4) and Ctrl (16) added, pressed and released; twice for a double
// click.
std::string clickAt(int x, int y, unsigned modifiers = 0, bool twice = false);
// An xterm (SGR) report of the mouse wheel turned up or down over cell (x, y).
std::string wheelAt(int x, int y, bool down);
// The cell where `text` starts in the picture, the first from the top (the
// last with `last`); {-1, -1} when it is not there.
desktops::CellPoint find(const desktops::CellGrid& picture, const std::string& text,
                         bool last = false);

// The screen as curses last sent it to the terminal: characters (as the
// bytes of the workstation's ANSI code page, "?" for a character it
// lacks), the attributes of one cell, where the cursor stands.
desktops::CellGrid shownScreen();
unsigned long shownLook(int x, int y);
desktops::CellPoint shownCursor();
