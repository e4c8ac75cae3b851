// Buttons: push buttons (default or not), automatic check boxes with the
// text right or left of the box, and group boxes. A push button or check
// box clicked with the mouse takes the focus; a click, the Space key or the
// button's mnemonic sends BN_CLICKED, after a check box has toggled.
// BM_SETCHECK changes the check without a notification. A group box only
// frames and labels.
#include "../user_internal.h"
#include "builtin_classes.h"
#include "platform/desktop.h"

namespace user {
namespace {

class Button final : public Control {
  public:
    explicit Button(Window& window) : Control(window.handle), window_(window) {}

    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
        case WM_GETDLGCODE:
            if (isGroupBox()) {
                return DLGC_STATIC;
            }
            if (isCheckBox()) {
                return DLGC_BUTTON;
            }
            return DLGC_BUTTON |
                   (kind() == BS_DEFPUSHBUTTON ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
        case WM_LBUTTONDOWN:
            if (!isGroupBox()) {
                SetFocus(self());
                pressed_ = true;
            }
            return 0;
        case WM_LBUTTONUP:
            if (pressed_) {
                pressed_ = false;
                click();
            }
            return 0;
        case WM_QV_CLICK:
            if (isCheckBox()) {
                SetFocus(self());
            }
            click();
            return 0;
        case WM_KEYDOWN:
            if (wParam == VK_SPACE && !isGroupBox()) {
                click();
            }
            return 0;
        case BM_GETCHECK:
            return check_;
        case BM_SETCHECK:
            if (isCheckBox()) {
                check_ = wParam != 0 ? 1 : 0;
            }
            return 0;
        case BM_SETSTYLE:
            window_.style = (window_.style & ~BS_TYPEMASK) | (wParam & BS_TYPEMASK);
            return 0;
        default:
            return DefWindowProc(self(), message, wParam, lParam);
        }
    }

    void describe(platform::ui::WindowView& view) const override {
        using platform::ui::WindowKind;
        view.kind = isGroupBox()   ? WindowKind::GroupBox
                    : isCheckBox() ? WindowKind::CheckBox
                                   : WindowKind::PushButton;
        view.checked = check_ != 0;
    }

  private:
    DWORD kind() const { return window_.style & BS_TYPEMASK; }
    bool isCheckBox() const { return kind() == BS_AUTOCHECKBOX; }
    bool isGroupBox() const { return kind() == BS_GROUPBOX; }

    void click() {
        if (isGroupBox()) {
            return;
        }
        if (isCheckBox()) {
            check_ = check_ != 0 ? 0 : 1;
        }
        notifyParent(BN_CLICKED);
    }

    Window& window_;
    UINT check_ = 0;
    bool pressed_ = false;
};

} // namespace

std::unique_ptr<Control> makeButton(Window& window) {
    return std::make_unique<Button>(window);
}

} // namespace user
