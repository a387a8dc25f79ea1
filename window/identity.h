#pragma once
// Who the running program is to the desktop: the icon of its windows and the desktop entry that
// names it, so that a task bar shows the installed icon and name.

namespace tarvik::window {

// Needs the application object; the icon comes from the program's own resources.
void SetIdentity();

}  // namespace tarvik::window
