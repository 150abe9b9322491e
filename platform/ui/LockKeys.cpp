/*
 * Answers from a reader set by SetLockKeyReader if there is one, and otherwise asks the X server
 * for the keyboard indicator of the key's name.
 */
#include "platform/ui/LockKeys.h"

#include "platform/core/StandardIds.h"

#include <QGuiApplication>

#include <X11/XKBlib.h>

namespace {

std::function<bool(UINT)>& Reader()
{
    // Built on first use, so a reader can be set even during static initialisation.
    static std::function<bool(UINT)> reader;
    return reader;
}

const char* IndicatorName(UINT nIndicatorID)
{
    switch (nIndicatorID) {
    case ID_INDICATOR_CAPS: return "Caps Lock";
    case ID_INDICATOR_NUM: return "Num Lock";
    case ID_INDICATOR_SCRL: return "Scroll Lock";
    default: return nullptr;
    }
}

bool ReadKeyboard(UINT nIndicatorID)
{
    const char* name = IndicatorName(nIndicatorID);
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 ? x11->display() : nullptr;
    // An unknown id, or a program not running on X11, reads as off.
    if (!name || !display)
        return false;
    Bool on = False;
    // True looks up existing atoms only: an unknown name gives 0.
    const Atom indicator = XInternAtom(display, name, True);
    return indicator != 0 && XkbGetNamedIndicator(display, indicator, nullptr, &on, nullptr, nullptr) && on;
}

} // namespace

bool IsLockKeyOn(UINT nIndicatorID)
{
    return Reader() ? Reader()(nIndicatorID) : ReadKeyboard(nIndicatorID);
}

void SetLockKeyReader(std::function<bool(UINT)> reader)
{
    Reader() = std::move(reader);
}
