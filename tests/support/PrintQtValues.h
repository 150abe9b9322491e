#pragma once
// Failing checks show Qt's points, sizes, rectangles, colours, characters, key sequences, images and
// objects (actions, menus, windows) by what they hold, not as bytes or addresses. Colours print as
// RGB(r, g, b), with the alpha when not opaque.
#include "tests/support/PrintQString.h"

#include <QChar>
#include <QColor>
#include <QImage>
#include <QKeySequence>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <concepts>
#include <iomanip>
#include <ostream>
#include <sstream>

// A Qt object (an action, a menu, a window) by its class and what it shows, not by its address.
template <typename T>
requires std::derived_from<T, QObject>
void PrintTo(T* object, std::ostream* out)
{
    if (!object) {
        *out << "no " << T::staticMetaObject.className();
        return;
    }
    *out << object->metaObject()->className();
    for (const char* shown : { "text", "title", "windowTitle", "objectName" }) {
        const QString value = object->property(shown).toString();
        if (!value.isEmpty()) {
            *out << " \"" << value.toStdString() << '"';
            return;
        }
    }
}

inline void PrintTo(const QPoint& point, std::ostream* out)
{
    *out << "QPoint(" << point.x() << ", " << point.y() << ')';
}

inline void PrintTo(const QSize& size, std::ostream* out)
{
    *out << "QSize(" << size.width() << ", " << size.height() << ')';
}

inline void PrintTo(const QRect& rect, std::ostream* out)
{
    *out << "QRect(" << rect.x() << ", " << rect.y() << ", " << rect.width() << " x " << rect.height() << ')';
}

inline void PrintTo(const QColor& colour, std::ostream* out)
{
    if (!colour.isValid()) {
        *out << "no colour";
        return;
    }
    *out << "RGB(" << colour.red() << ", " << colour.green() << ", " << colour.blue() << ')';
    if (colour.alpha() != 255)
        *out << " alpha " << colour.alpha();
}

inline void PrintTo(QChar character, std::ostream* out)
{
    std::ostringstream code;
    code << std::hex << std::uppercase << std::setw(4) << std::setfill('0') << unsigned(character.unicode());
    *out << "U+" << code.str() << " '" << QString(character).toStdString() << '\'';
}

inline void PrintTo(const QKeySequence& keys, std::ostream* out)
{
    *out << "QKeySequence(\"" << keys.toString().toStdString() << "\")";
}

// An image by its size and format: its pixels are the test's to compare and report.
inline void PrintTo(const QImage& image, std::ostream* out)
{
    if (image.isNull())
        *out << "a null QImage";
    else
        *out << "QImage " << image.width() << 'x' << image.height() << ", format " << image.format() << ", "
             << image.devicePixelRatio() << " device pixels a pixel";
}
