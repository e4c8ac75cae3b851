// Pieces of the script desktop shared between its files: the words of a
// line, the context a line runs in, the tables of verbs, key names, and the
// words of error messages.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "desktops/script_desktop.h"

namespace desktops::script {

// A word of a script line: a run of characters up to a blank, or a text in
// double quotes with its escapes resolved.
struct Word {
    std::string text;
    bool quoted = false;
    // A bare word that reads `bare` (a quoted "key" is no verb).
    bool is(const std::string& bare) const { return !quoted && text == bare; }
};

struct ScriptLine {
    int number;
    std::vector<Word> words; // never empty
};

// Splits one line into words. False with the reason when a quote is not
// closed or an escape is unknown.
bool splitLine(const std::string& text, std::vector<Word>& words, std::string& error);

// One line as it runs: its words, the dialog that waits for input (0 once
// the last dialog has closed), and what its handler may ask of the
// desktop. Texts cross between the script (UTF-8) and the windows (the
// workstation's ANSI code page) here.
class Context {
  public:
    Context(ScriptDesktop& desktop, const ScriptLine& line, HWND dialog)
        : desktop_(desktop), line_(line), dialog_(dialog) {}

    const std::vector<Word>& words() const { return line_.words; }
    HWND dialog() const { return dialog_; }
    // The dialog an expectation looks at: the one that waits, else the
    // topmost one running (0 when none runs).
    HWND topDialog() const;

    // Stops the run with an error naming this line (the first error is the
    // one kept); always false.
    bool fail(const std::string& message) const;
    std::string shown(const std::string& ansi) const;
    std::vector<std::string> shown(const std::vector<std::string>& ansi) const;
    // The ANSI form of a script text; fails the line for a text the code
    // page cannot hold.
    std::optional<std::string> ansiOf(const std::string& utf8) const;
    // Beeps since the script was loaded.
    int beeps() const;
    void dump() const;

  private:
    ScriptDesktop& desktop_;
    const ScriptLine& line_;
    HWND dialog_;
};

// A verb and its handler, which checks the line's shape and runs it.
using Handler = bool (*)(const Context& context);
struct Verb {
    const char* word;
    Handler handler;
};
// The actions, named by the first word of a line: each gives the dialog the
// input of one user action. The expectations, named by the word after
// "expect": each checks the dialogs or what the platform observed.
std::span<const Verb> actions();
std::span<const Verb> expectations();
const Verb* findVerb(std::span<const Verb> verbs, const Word& word);

struct KeyPress {
    WPARAM key;
    unsigned modifiers;
    char character;
};
// "Enter", "Shift+Tab", "Alt+Down", "F1", "Ctrl+Insert", "a" ...
std::optional<KeyPress> parseKey(const std::string& name);

std::optional<INT> parseId(const Word& word);
std::optional<bool> parseBool(const Word& word);
std::string quoted(const std::string& text);
std::string quotedList(const std::vector<std::string>& texts);
// A word as the script wrote it (a text in its quotes).
std::string written(const Word& word);
// "found" and the words of a line from `first` on, as written; "found
// nothing" when the line ends before them.
std::string foundFrom(const std::vector<Word>& words, std::size_t first);

} // namespace desktops::script
