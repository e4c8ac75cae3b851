// The terminal behind the terminal desktop: curses started on it the first
// time it is entered (in the encoding of the locale the environment names),
// suspended (endwin) when left and resumed on the next entry. Each entry
// reads the workstation's ANSI code page again for the text that crosses.
// While it is held, a fatal signal first gives the terminal back: the
// modes it had before are set again and the sequences that leave
// full-screen mode are written (see terminal_restore.cpp).
#pragma once

#include <cstdio>
#include <map>
#include <string>
#include <utility>

#include "terminal_characters.h"

struct screen;
struct termios;

namespace desktops {

class TerminalScreen {
  public:
    TerminalScreen(std::FILE* input, std::FILE* output, const char* type);
    ~TerminalScreen();
    TerminalScreen(const TerminalScreen&) = delete;
    TerminalScreen& operator=(const TerminalScreen&) = delete;

    // Takes the terminal (full screen, keys one by one, no echo, mouse);
    // false with the error when curses cannot run on it.
    bool enter(std::string& error);
    // Gives the terminal back as it was; nothing when it is not held.
    void leave();
    bool held() const { return held_; }
    // The characters of the code page, as of the last entry.
    const AnsiCharacters& characters() const { return characters_; }
    // Whether the terminal shows colours, and the colour pair of a
    // foreground and a background (curses colours, -1 for the terminal's
    // own), made the first time it is asked for; 0 (the terminal's own
    // colours) when the terminal has no colours or no pair is left.
    bool hasColours() const { return colours_; }
    short colourPair(short foreground, short background);

    // Whether terminfo knows the terminal type (null: $TERM) of output
    // `fd`; false with the error when not.
    static bool knowsType(const char* type, int fd, std::string& error);

  private:
    void configure();

    std::FILE* input_;
    std::FILE* output_;
    std::string type_;
    bool hasType_;
    struct screen* screen_ = nullptr;
    bool held_ = false;
    bool colours_ = false;
    std::map<std::pair<short, short>, short> pairs_;
    AnsiCharacters characters_;
};

// Arms the restoration of terminal `fd` to `modes` on a fatal signal,
// writing `leaveSequence` first; disarmRestore() takes it back.
void armRestore(int fd, const struct termios& modes, const std::string& leaveSequence);
void disarmRestore();

} // namespace desktops
