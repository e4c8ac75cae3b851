// The batch desktop; see batch_desktop.h.
#include "desktops/batch_desktop.h"

#include <iostream>

#include "desktops/ansi_code_page.h"

namespace desktops {

namespace ui = platform::ui;

bool BatchDesktop::supplyInput(HWND dialog) {
    const AnsiCodePage codePage = AnsiCodePage::ofWorkstation();
    const ui::WindowView box = ui::describeWindow(dialog);
    if (!box.isMessageBox) {
        report_ << "qvfax: the dialog \"" << codePage.toUtf8(box.text)
                << "\" needs a user; it was cancelled\n";
        return false;
    }
    for (HWND child : ui::childWindows(dialog)) {
        const ui::WindowView part = ui::describeWindow(child);
        if (part.kind == ui::WindowKind::StaticText) {
            report_ << codePage.toUtf8(box.text) << ": " << codePage.toUtf8(part.text) << "\n";
        }
    }
    report_.flush();
    ui::pressKey(VK_RETURN, ui::NoModifier, '\r');
    return true;
}

void installBatchDesktop() {
    static BatchDesktop desktop(std::cerr);
    ui::installDesktop(&desktop);
}

} // namespace desktops
