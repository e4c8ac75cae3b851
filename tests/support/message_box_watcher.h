// A desktop for tests that notes every message box as the user sees it
// (caption, text, icon, buttons) and its owner, then answers it as the
// batch desktop does, with its default button (Enter). Installed for the
// life of the object; any other dialog is cancelled, as no input comes.
#pragma once

#include <string>
#include <vector>

#include "platform/desktop.h"
#include "win/user.h"

class MessageBoxWatcher : public platform::ui::Desktop {
  public:
    struct Seen {
        std::string caption;
        std::string text;
        const IconImage* icon = nullptr; // null: no icon
        std::vector<std::string> buttons;
        HWND owner = 0;
    };

    MessageBoxWatcher() { platform::ui::installDesktop(this); }
    ~MessageBoxWatcher() override { platform::ui::installDesktop(nullptr); }
    MessageBoxWatcher(const MessageBoxWatcher&) = delete;
    MessageBoxWatcher& operator=(const MessageBoxWatcher&) = delete;

    bool supplyInput(HWND dialog) override {
        const platform::ui::WindowView box = platform::ui::describeWindow(dialog);
        if (box.isMessageBox) {
            Seen seen;
            seen.caption = box.text;
            seen.owner = GetParent(dialog);
            for (HWND child : platform::ui::childWindows(dialog)) {
                const platform::ui::WindowView part = platform::ui::describeWindow(child);
                if (part.kind == platform::ui::WindowKind::StaticText) {
                    seen.text += part.text;
                } else if (part.kind == platform::ui::WindowKind::Icon) {
                    seen.icon = part.icon;
                } else if (part.kind == platform::ui::WindowKind::PushButton) {
                    seen.buttons.push_back(part.text);
                }
            }
            shown.push_back(seen);
            platform::ui::pressKey(VK_RETURN, platform::ui::NoModifier, '\r');
            return true;
        }
        return false;
    }

    // The icon a message box of this style shows (MB_ICONEXCLAMATION...),
    // taken from a box shown for the purpose; the box is not kept in `shown`.
    const IconImage* iconOfStyle(UINT style) {
        MessageBox(0, "", nullptr, MB_OK | style);
        const IconImage* icon = shown.empty() ? nullptr : shown.back().icon;
        if (!shown.empty()) {
            shown.pop_back();
        }
        return icon;
    }

    std::vector<Seen> shown;
};
