#pragma once
// The program's version, as the version record, the About box and --version show it.

inline constexpr const char* kVersionText = "1.0.0.1";
