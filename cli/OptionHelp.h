#pragma once
// What --help prints and the manual page's OPTIONS section, both made from the table of long
// options (cli/LongOptions.h).
#include <string>

// The text of dapplix --help.
std::string HeadlessUsage();

// The long options in the manual page's markup, from the ".SH OPTIONS" line to the end of the last.
std::string ManualPageOptions();

// The synopsis of a run without a window in the manual page's markup.
std::string ManualPageSynopsis();
