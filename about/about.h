// The About window: opened from the main window's menu entry "Informazioni".
#pragma once

namespace velistra {

// Shows the single About window, modeless and without an owner; loads it
// afresh when it is not open.
void ShowAboutWindow();

}  // namespace velistra
