#pragma once
// The platform's entry: runs the one application object (InitInstance, then its event loop).

#include "platform/core/Result.h"

#include <string>
#include <vector>

// Whether a window can be shown, or why not in one line for the user. The Qt platform is
// the one -platform or QT_QPA_PLATFORM names (Qt's default without), and it must be installed;
// offscreen and minimal show no window; X needs a server that answers at the display -display or
// DISPLAY names; Wayland needs WAYLAND_DISPLAY. The connection to an X server that answered stays
// open until AfxWinMain's Qt has its own, so that the server does not reset between the two.
Result<void, std::string> WindowCanBeShown(int argc, char* argv[]);

// The arguments the program reads itself, after its name: Qt's own options and their values
// (-platform NAME, -display NAME, -reverse, -style=NAME, ...) taken out before "--", as Qt takes
// them out when it starts.
std::vector<std::string> ProgramArguments(int argc, char* argv[]);

// Makes Qt start on its offscreen platform, for a run that needs no window: the platform option
// and X11's options (-display NAME, -geometry WxH, ...) are taken out of the arguments before "--".
void RunWithoutWindow(int& argc, char* argv[]);

// The folders the per-user settings go under, by the XDG rules: where HOME is unset or empty it
// becomes the home the password database gives the user, and a relative XDG_CONFIG_HOME is
// ignored (unset).
void SettleSettingsFolders();

// Qt's font resolution (QT_FONT_DPI) no lower than 72, one pixel a point: below it the menu bar's
// and status bar's text shrinks to nothing.
void ClampFontResolution();

// Creates the Qt application, names the application object, runs InitInstance and, if that
// succeeds, the event loop; returns the process's exit status. On a platform where no window is
// seen (offscreen, minimal) the messages go to standard error.
int AfxWinMain(int argc, char* argv[]);
