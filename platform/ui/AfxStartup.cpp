/*
 * Answers start-up calls at once; a null or wrongly sized structure yields FALSE.
 */
#include "platform/ui/AfxStartup.h"

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* picce)
{
    return picce && picce->dwSize == sizeof(INITCOMMONCONTROLSEX);
}

BOOL AfxOleInit()
{
    return TRUE;
}

void AfxEnableControlContainer() {}
