#pragma once
// Whether Caps Lock, Num Lock or Scroll Lock is on, by the indicator id of its status pane.
// Read from the keyboard (XKB on X11); false where the platform cannot tell.
#include "platform/core/Types.h"

#include <functional>

bool IsLockKeyOn(UINT nIndicatorID);
// Replaces the keyboard as the source (tests); an empty reader restores the keyboard.
void SetLockKeyReader(std::function<bool(UINT nIndicatorID)> reader);
