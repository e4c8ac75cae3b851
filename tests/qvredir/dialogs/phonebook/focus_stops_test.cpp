// Every focus stop of every dialog of the library can be seen: the
// addressing dialog and each dialog reached from it (the editor, Add
// Entry, Open, Coverpage Text, Schedule Transmission, Preferences, About,
// Group Entry, the "Create New Group?" question and New Group) is drawn
// as `dump` draws it with the focus on each of its tab stops in turn, and
// each picture marks the control with the focus and has the cursor on it.
#include <set>

#include "desktops/cell_renderer.h"
#include "dialogs/addressing/fax_dialog_ids.h"
#include "phonebook_dialog_fixture.h"
#include "platform/cell_geometry.h"
#include "platform/desktop.h"
#include "qvredir/qvredir.h"

namespace {

namespace ui = platform::ui;
namespace cells = platform::cells;

// Walks the tab stops of each dialog the first time it waits; then, in the
// addressing dialog, opens the next dialog to walk, in a message box
// presses the default button (Yes), and elsewhere cancels.
class FocusWalk final : public ui::Desktop {
  public:
    using Opening = std::function<void(HWND addressing)>;
    explicit FocusWalk(std::vector<Opening> openings) : openings_(std::move(openings)) {}

    bool supplyInput(HWND dialog) override {
        const ui::WindowView view = ui::describeWindow(dialog);
        const std::string name = (view.isMessageBox ? "message box " : "") + view.text;
        if (walked.insert(name).second) {
            walk(dialog, name);
        }
        if (view.isMessageBox) {
            ui::pressKey(VK_RETURN, ui::NoModifier, '\r');
            return true;
        }
        if (view.text != "Quovel Vudododava" || next_ == openings_.size()) {
            return false;
        }
        openings_[next_++](dialog);
        return true;
    }

    std::set<std::string> walked;    // the captions, "message box CAPTION" for those
    std::vector<std::string> unseen; // "dialog: control ID" of each stop not seen

  private:
    void walk(HWND dialog, const std::string& caption) {
        const HWND first = GetNextDlgTabItem(dialog, 0, FALSE);
        HWND stop = first;
        do {
            SetFocus(stop);
            if (!focusShows(dialog, stop)) {
                unseen.push_back(caption + ": control " + std::to_string(GetDlgCtrlID(stop)));
            }
            stop = GetNextDlgTabItem(dialog, stop, FALSE);
        } while (stop != first && stop != 0);
        SetFocus(first);
    }

    // The picture has the cursor inside the control's cells and a focus
    // mark on the cursor's row, on the control or in the cell beside it.
    static bool focusShows(HWND dialog, HWND control) {
        desktops::CellGrid grid(cells::ScreenColumns, cells::ScreenRows);
        desktops::renderScreen(grid);
        const ui::WindowView v = ui::describeWindow(control);
        const desktops::CellPoint origin =
            desktops::clientOrigin(dialog, grid.width(), grid.height());
        const int x = origin.x + cells::columnOf(v.rect.left);
        const int y = origin.y + cells::rowOf(v.rect.top);
        const int width = cells::columnsOf(v.rect);
        const int height = v.kind == ui::WindowKind::ComboBox ? 1 : cells::rowsOf(v.rect);
        for (int row = y; row < y + height; ++row) {
            for (int column = x; column < x + width; ++column) {
                if ((grid.at(column, row).attributes & desktops::Caret) == 0) {
                    continue;
                }
                for (int at = std::max(0, x - 1); at <= std::min(grid.width() - 1, x + width);
                     ++at) {
                    const char shown = grid.at(at, row).character;
                    if (shown == '>' || shown == '<') {
                        return true;
                    }
                }
                return false;
            }
        }
        return false;
    }

    std::vector<Opening> openings_;
    std::size_t next_ = 0;
};

class FocusStopsTest : public PhoneBookDialogTest {};

TEST_F(FocusStopsTest, EveryFocusStopOfEveryDialogCanBeSeen) {
    addPerson("Adams", "Ann", "ACME");
    addGroup("Sales");
    const auto press = [](INT id) {
        return [id](HWND addressing) { ui::click(GetDlgItem(addressing, id), {1, 1}); };
    };
    const auto command = [](UINT id) {
        return [id](HWND addressing) { ui::pickMenuCommand(addressing, true, id); };
    };
    FocusWalk walk({press(IDC_EDIT), press(IDC_ADD), press(IDC_OPEN), press(IDC_EDIT_COVER),
                    press(IDC_SCHEDULE), command(150), command(151), press(IDC_GROUPS),
                    [](HWND addressing) {
                        const HWND list = GetDlgItem(addressing, IDC_DESTINATIONS);
                        ui::click(list, ui::pointOfItem(list, 1)); // Adams, after [Sales]
                    },
                    press(IDC_GROUPS)});
    ui::installDesktop(&walk);
    EXPECT_EQ(FAXDLGLAUNCH("QVPS", nullptr, "letter.txt", 1), LaunchCancelled);
    ui::installDesktop(nullptr);
    EXPECT_EQ(walk.walked, (std::set<std::string>{
                               "Quovel Vudododava", "Edit PhoneBook Information", "Add Entry",
                               "Open", "Coverpage Text", "Schedule Transmission", "Preferences",
                               "About", "Group Entry", "message box New Group", "New Group"}));
    EXPECT_EQ(walk.unseen, std::vector<std::string>{});
}

} // namespace
