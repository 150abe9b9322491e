#pragma once
// Start-up calls of the platform that need no work on Qt: its widgets need no class registration,
// and the program hosts no embedded objects or controls. Each succeeds.
#include "platform/core/Types.h"

inline constexpr DWORD ICC_WIN95_CLASSES = 0x000000FF;

struct INITCOMMONCONTROLSEX {
    DWORD dwSize = 0;
    DWORD dwICC = 0;
};

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* picce);
BOOL AfxOleInit();
void AfxEnableControlContainer();
