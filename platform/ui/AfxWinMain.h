#pragma once
// The platform's entry: runs the one application object (InitInstance, then its event loop).

// Keeps Qt's notes about the session's runtime folder (a session without a desktop has none) from
// the user: nothing they can act on. Other messages go where they went before.
void AfxQuietAboutTheRuntimeFolder();

// Whether a window can be shown: an X server that answers, a Wayland display, or a Qt platform
// plugin asked for by name that needs neither.
bool AfxHasDisplay();

// Creates the Qt application, names the application object, runs InitInstance and, if that
// succeeds, the event loop; returns the process's exit status. On a platform where no window is
// seen (offscreen, minimal) the messages go to standard error.
int AfxWinMain(int argc, char* argv[]);
