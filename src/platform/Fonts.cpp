#include "platform/Fonts.h"

#include <QFont>
#include <QString>
#include <QStringList>

void InstallFontSubstitutions()
{
    struct Pair
    {
        const char* windowsFace;
        const char* ipaFace;
    };
    static const Pair pairs[] = {
        {"ＭＳ Ｐゴシック", "IPAPGothic"}, {"MS PGothic", "IPAPGothic"}, {"ＭＳ ゴシック", "IPAGothic"},
        {"MS Gothic", "IPAGothic"},       {"ＭＳ 明朝", "IPAMincho"},     {"MS Mincho", "IPAMincho"},
        {"ＭＳ Ｐ明朝", "IPAPMincho"},     {"MS PMincho", "IPAPMincho"},
    };
    for (const Pair& p : pairs) {
        const QString face = QString::fromUtf8(p.windowsFace);
        const QString ipa = QString::fromUtf8(p.ipaFace);
        // insertSubstitution appends (lower-cased); keep the list free of repeats when called again.
        if (!QFont::substitutes(face).contains(ipa, Qt::CaseInsensitive))
            QFont::insertSubstitution(face, ipa);
    }
}
