// Factories of the built-in controls, one per class (each in its own file).
#pragma once

#include "../window_table.h"

namespace user {

std::unique_ptr<Control> makeButton(Window& window);
std::unique_ptr<Control> makeStatic(Window& window);
std::unique_ptr<Control> makeEdit(Window& window);
std::unique_ptr<Control> makeListBox(Window& window);
std::unique_ptr<Control> makeComboBox(Window& window);
std::unique_ptr<Control> makeScrollBar(Window& window);

} // namespace user
