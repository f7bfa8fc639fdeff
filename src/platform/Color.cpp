/*
 * Converts the 0x00BBGGRR values to Qt colours and back. System colours are read from the
 * application's active palette at each call, so they follow palette changes.
 */
#include "platform/Color.h"

#include <QGuiApplication>
#include <QPalette>

namespace {

QPalette::ColorRole SystemRole(std::uint32_t index)
{
    // Maps the system colour indexes the header defines to palette roles; any other index,
    // including clWindow's 0x05, falls to Base.
    switch (index) {
    case 0x08:
        return QPalette::WindowText;
    case 0x0D:
        return QPalette::Highlight;
    case 0x0E:
        return QPalette::HighlightedText;
    case 0x0F:
        return QPalette::Button;
    case 0x10:
        return QPalette::Dark;
    case 0x11:
        return QPalette::PlaceholderText;
    default:
        return QPalette::Base;
    }
}

} // namespace

QColor ToQColor(TColor c)
{
    if ((c >> 24) == 0xFF) {
        QColor system = QGuiApplication::palette().color(QPalette::Active, SystemRole(c & 0xFF));
        system.setAlpha(255);
        return system;
    }
    // For example, 0x00FF8000 gives red 0x00, green 0x80, blue 0xFF. A flag in the highest byte is
    // dropped, and FromQColor drops alpha.
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

TColor FromQColor(const QColor& c)
{
    return TColor(c.red()) | (TColor(c.green()) << 8) | (TColor(c.blue()) << 16);
}
