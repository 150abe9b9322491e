#pragma once
// The platform's entry: runs the one application object (InitInstance, then its event loop).

// Whether a window can be shown: a display, or a Qt platform plugin asked for by name.
bool AfxHasDisplay();

// Creates the Qt application, names the application object, runs InitInstance and, if that
// succeeds, the event loop; returns the process's exit status.
int AfxWinMain(int argc, char* argv[]);
