// Scroll bars (vertical): a click on the up arrow sends the parent
// WM_VSCROLL with SB_LINEUP, on the down arrow SB_LINEDOWN, each followed
// by SB_ENDSCROLL; the Up and Down keys do the same while the bar has the
// focus. lParam is MAKELONG(position, the bar's window). Where the arrows
// lie on a bar of each size is the cell geometry's (scrollArrowAt), so the
// desktops draw and aim them alike.
#include "../user_internal.h"
#include "builtin_classes.h"
#include "platform/cell_geometry.h"
#include "platform/desktop.h"

namespace user {
using namespace platform::cells;
namespace {

class ScrollBar final : public Control {
  public:
    explicit ScrollBar(Window& window) : Control(window.handle), window_(window) {}

    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
        case WM_GETDLGCODE:
            return DLGC_WANTARROWS;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: // a quick second click on an arrow steps again
            switch (scrollArrowAt(window_.rect, lParam)) {
            case ScrollArrow::Up:
                scroll(SB_LINEUP);
                break;
            case ScrollArrow::Down:
                scroll(SB_LINEDOWN);
                break;
            case ScrollArrow::None:
                break;
            }
            return 0;
        case WM_KEYDOWN:
            if (wParam == VK_UP) {
                scroll(SB_LINEUP);
            } else if (wParam == VK_DOWN) {
                scroll(SB_LINEDOWN);
            }
            return 0;
        default:
            return DefWindowProc(self(), message, wParam, lParam);
        }
    }

    void describe(platform::ui::WindowView& view) const override {
        view.kind = platform::ui::WindowKind::ScrollBar;
    }

  private:
    void scroll(WPARAM code) const {
        if (window_.parent == 0) {
            return;
        }
        SendMessage(window_.parent, WM_VSCROLL, code, MAKELONG(0, self()));
        SendMessage(window_.parent, WM_VSCROLL, SB_ENDSCROLL, MAKELONG(0, self()));
    }

    Window& window_;
};

} // namespace

std::unique_ptr<Control> makeScrollBar(Window& window) {
    return std::make_unique<ScrollBar>(window);
}

} // namespace user
