// Message boxes: a modal dialog of the platform made for each call, with
// the icon of its style, the text, and OK, OK and Cancel, or Yes and No.
// The default button (the first, or the second with MB_DEFBUTTON2) has the
// focus. Esc answers Cancel where there is one, OK in a box with OK alone,
// and does nothing in a Yes/No box. A beep is told to the desktop (and
// counted for tests).
#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

#include "dialog_state.h"
#include "platform/cell_geometry.h"
#include "platform/cell_text.h"
#include "platform/faults.h"
#include "user_internal.h"

namespace user {
namespace {

std::atomic<int> beeps{0};

constexpr WORD StopIcon = 32513;
constexpr WORD QuestionIcon = 32514;
constexpr WORD ExclamationIcon = 32515;

const LPCSTR stopRows[] = {" /XX\\ ", "|STOP|", " \\XX/ "};
const LPCSTR questionRows[] = {" /~~\\ ", "|  ? |", " \\__/ "};
const LPCSTR exclamationRows[] = {"  /\\  ", " /!!\\ ", "/____\\"};
const IconImage stopImage{6, 3, stopRows};
const IconImage questionImage{6, 3, questionRows};
const IconImage exclamationImage{6, 3, exclamationRows};

WORD iconOf(UINT style) {
    switch (style & MB_ICONMASK) {
    case MB_ICONSTOP:
        return StopIcon;
    case MB_ICONQUESTION:
        return QuestionIcon;
    case MB_ICONEXCLAMATION:
        return ExclamationIcon;
    default:
        return 0;
    }
}

struct Answer {
    INT id;
    LPCSTR text;
};

std::vector<Answer> answersOf(UINT style) {
    switch (style & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
    case MB_YESNO:
        return {{IDYES, "&Yes"}, {IDNO, "&No"}};
    default:
        return {{IDOK, "OK"}};
    }
}

BOOL messageBoxProcedure(HWND box, UINT message, WPARAM wParam, LPARAM) {
    DialogState* state = findDialog(box);
    if (state == nullptr) {
        return FALSE;
    }
    const auto answers = answersOf(state->messageBoxStyle);
    if (message == WM_INITDIALOG) {
        const std::size_t second =
            (state->messageBoxStyle & MB_DEFBUTTON2) != 0 && answers.size() > 1 ? 1 : 0;
        SetFocus(GetDlgItem(box, answers[second].id));
        return FALSE;
    }
    if (message != WM_COMMAND) {
        return FALSE;
    }
    const INT id = static_cast<INT>(wParam);
    for (const Answer& answer : answers) {
        if (answer.id == id) {
            EndDialog(box, id);
            return TRUE;
        }
    }
    if (id == IDCANCEL && answers.size() == 1) {
        EndDialog(box, IDOK);
    }
    return TRUE;
}

} // namespace

const IconImage* systemIcon(WORD id) {
    switch (id) {
    case StopIcon:
        return &stopImage;
    case QuestionIcon:
        return &questionImage;
    case ExclamationIcon:
        return &exclamationImage;
    default:
        return nullptr;
    }
}

} // namespace user

namespace {

// The layout of a message box, in dialog units: its text measured on the
// cell grid (a character a column, a line a row), beside the icon when
// there is one, and the buttons centred in one row below. A text too wide
// for the screen is broken into lines at word boundaries, so that the box
// with its frame stays inside the screen's width.
constexpr INT Margin = 12; // left and right of what the box holds
constexpr INT Spacing = 8; // above the text, below it and below the buttons
constexpr INT IconSize = 24;
constexpr INT IconGap = 4; // between the icon and the text
// The text beside an icon is at least as tall as the icon.
constexpr INT IconRows = IconSize / platform::cells::UnitsPerRow;
constexpr INT ButtonWidth = 40;
constexpr INT ButtonHeight = 14;
constexpr INT ButtonGap = 8;
// The widest box, its frame (a column each side) inside the screen.
constexpr INT WidestBox = (platform::cells::ScreenColumns - 2) * platform::cells::UnitsPerColumn;

} // namespace

INT MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT style) {
    using namespace user;
    using platform::cells::UnitsPerColumn;
    using platform::cells::UnitsPerRow;
    const WORD icon = iconOf(style);
    const INT textLeft = icon != 0 ? Margin + IconSize + IconGap : Margin;
    const std::vector<std::string> lines = platform::cells::wrapWords(
        text != nullptr ? text : "", (WidestBox - textLeft - Margin) / UnitsPerColumn);
    std::size_t widest = 0;
    for (const std::string& line : lines) {
        widest = std::max(widest, line.size());
    }
    const INT textWidth = static_cast<INT>(widest * UnitsPerColumn);
    const INT textHeight = static_cast<INT>(
        std::max<std::size_t>(lines.size(), icon != 0 ? IconRows : 1) * UnitsPerRow);
    const auto answers = answersOf(style);
    const INT buttonsWidth =
        static_cast<INT>(answers.size() * ButtonWidth + (answers.size() - 1) * ButtonGap);
    const INT width =
        static_cast<INT>(std::max<INT>(static_cast<INT>(textLeft + textWidth + Margin),
                                       static_cast<INT>(buttonsWidth + 2 * Margin)));
    const INT buttonTop = static_cast<INT>(Spacing + textHeight + Spacing);

    const std::string iconName = "#" + std::to_string(icon);
    std::vector<DialogItemTemplate> items;
    if (icon != 0) {
        items.push_back(
            {"STATIC", iconName.c_str(), -1, SS_ICON, Margin, Spacing, IconSize, IconSize});
    }
    items.push_back({"STATIC", text != nullptr ? text : "", -1, SS_LEFT | SS_NOPREFIX, textLeft,
                     Spacing, textWidth, textHeight});
    const bool second = (style & MB_DEFBUTTON2) != 0 && answers.size() > 1;
    INT left = static_cast<INT>((width - buttonsWidth) / 2);
    for (std::size_t i = 0; i < answers.size(); ++i) {
        const bool isDefault = (i == 1) == second;
        items.push_back({"BUTTON", answers[i].text, answers[i].id,
                         (isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | WS_TABSTOP, left,
                         buttonTop, ButtonWidth, ButtonHeight});
        left = static_cast<INT>(left + ButtonWidth + ButtonGap);
    }
    const DialogTemplate box{
        .name = nullptr,
        .caption = caption != nullptr ? caption : "Error",
        .style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
        .x = 0,
        .y = 0,
        .width = width,
        .height = static_cast<INT>(buttonTop + ButtonHeight + Spacing),
        .fontSize = 8,
        .font = "System",
        .menu = nullptr,
        .items = items.data(),
        .itemCount = items.size(),
    };
    return runDialog(box, 0, owner, messageBoxProcedure, 0, true, style);
}

void MessageBeep(UINT) {
    ++user::beeps;
    if (platform::ui::Desktop* desktop = platform::ui::installedDesktop()) {
        desktop->beep();
    }
}

int platform::observe::beepCount() {
    return user::beeps;
}
