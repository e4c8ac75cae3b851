// Static controls: text (left, centred, right), an icon from the module's
// resources, and frames (a frame one cell high or wide is drawn as a line).
// They take no focus; their "&" marks are mnemonics for the control after
// them, unless SS_NOPREFIX is set.
#include <cstdlib>

#include "../user_internal.h"
#include "builtin_classes.h"
#include "platform/desktop.h"
#include "win/kernel.h"
#include "win/module.h"

namespace user {
namespace {

class StaticText final : public Control {
  public:
    explicit StaticText(Window& window) : Control(window.handle), window_(window) {}

    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_GETDLGCODE) {
            return DLGC_STATIC;
        }
        return DefWindowProc(self(), message, wParam, lParam);
    }

    void describe(platform::ui::WindowView& view) const override {
        using platform::ui::WindowKind;
        switch (window_.style & SS_TYPEMASK) {
        case SS_ICON:
            view.kind = WindowKind::Icon;
            view.icon = window_.instance == 0 ? systemIcon(INTRESOURCE_ID(iconName()))
                                              : static_cast<const IconImage*>(FindModuleResource(
                                                    window_.instance, RT_ICON, iconName()));
            break;
        case SS_LEFT:
        case SS_CENTER:
        case SS_RIGHT:
            view.kind = WindowKind::StaticText;
            break;
        default:
            view.kind = WindowKind::Frame;
            break;
        }
    }

  private:
    // "#102" names icon 102, as a template gives a numbered resource.
    LPCSTR iconName() const {
        const std::string& text = window_.text;
        if (!text.empty() && text[0] == '#') {
            return MAKEINTRESOURCE(static_cast<WORD>(std::atoi(text.c_str() + 1)));
        }
        return text.c_str();
    }

    Window& window_;
};

} // namespace

std::unique_ptr<Control> makeStatic(Window& window) {
    return std::make_unique<StaticText>(window);
}

} // namespace user
