#pragma once
// Fonts of the designed windows. The Japanese Windows families are mapped to installed fonts by the
// program's font substitution; here they are only named. A designed height of -n means a character
// height of n pixels.
#include <QFont>
#include <QString>

inline QFont FormFont(const QString& family, int pixelHeight, bool bold = false)
{
    QFont font(family);
    font.setPixelSize(pixelHeight);
    font.setBold(bold);
    return font;
}

// ＭＳ Ｐゴシック, the font of most forms.
inline QFont PGothicFont(int pixelHeight = 12)
{
    return FormFont(QStringLiteral("ＭＳ Ｐゴシック"), pixelHeight);
}
