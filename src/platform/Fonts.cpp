#include "platform/Fonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QStringList>

namespace
{

// How a stand-in is known to draw like the Windows face.
enum class Design {
    FixedKana,        // measured: digits half an em, kana an em each
    ProportionalKana, // measured: digits half an em, kana narrower than an em (the P and UI faces)
    SameWidths,       // made to the Windows face's widths, glyph for glyph: taken by name
};

struct WindowsFace
{
    const char* names[2]; // the Japanese and the ASCII spelling (MS UI Gothic and Arial have only the one)
    Design design;
    const char* candidates[3];
};

// Candidates in order of preference. The Ume faces are drawn to the Windows metrics; the IPA faces
// are kept as a last resort for machines without them (their proportional digits are wider).
// Liberation Sans has Arial's widths; without it fontconfig would give Arial whatever sans face the
// locale prefers (a wide Japanese one under a Japanese locale).
constexpr WindowsFace kFaces[] = {
    {{"ＭＳ Ｐゴシック", "MS PGothic"}, Design::ProportionalKana, {"Ume P Gothic", "IPAPGothic", nullptr}},
    {{"MS UI Gothic", nullptr}, Design::ProportionalKana, {"Ume UI Gothic", "Ume P Gothic", "IPAPGothic"}},
    {{"ＭＳ ゴシック", "MS Gothic"}, Design::FixedKana, {"Ume Gothic", "IPAGothic", nullptr}},
    {{"ＭＳ 明朝", "MS Mincho"}, Design::FixedKana, {"IPAMincho", "Ume Mincho", nullptr}},
    {{"ＭＳ Ｐ明朝", "MS PMincho"}, Design::ProportionalKana, {"Ume P Mincho", "IPAPMincho", nullptr}},
    {{"Arial", nullptr}, Design::SameWidths, {"Liberation Sans", nullptr, nullptr}},
};

const WindowsFace* FindFace(const QString& name)
{
    for (const WindowsFace& face : kFaces) {
        for (const char* n : face.names) {
            if (n && name.compare(QString::fromUtf8(n), Qt::CaseInsensitive) == 0)
                return &face;
        }
    }
    return nullptr;
}

// Whether the face draws like the Windows face, measured at a size where rounding cannot hide a
// difference: every digit half an em wide; three kana an em each for a fixed-pitch face and less for a
// proportional one. (Latin letters of the proportional Windows faces are proportional too.)
bool HasWindowsMetrics(const QString& family, Design design)
{
    if (design == Design::SameWidths)
        return true;
    constexpr int em = 24;
    QFont font(family);
    font.setPixelSize(em);
    font.setStyleStrategy(QFont::NoFontMerging);
    const QFontMetrics metrics(font);
    const int halfEm = em / 2;
    for (char16_t digit = u'0'; digit <= u'9'; ++digit) {
        if (metrics.horizontalAdvance(QChar(digit)) != halfEm)
            return false;
    }
    const int kana = metrics.horizontalAdvance(QStringLiteral(u"あいう"));
    return design == Design::ProportionalKana ? kana < 3 * em : kana == 3 * em;
}

// The family under which the font database lists the installed face called `name`, or "" when no
// installed face has that name. A face has a name in each language it was made for ("Ume P Gothic" and
// "梅Pゴシック"); the database lists it under the one of the running locale and knows the others as
// aliases of it, so a candidate is looked for by alias and substituted by the listed name.
QString InstalledFamily(const QString& name)
{
    // The list first: it fills the database, and hasFamily finds aliases only in a filled one.
    const QStringList families = QFontDatabase::families();
    if (!QFontDatabase::hasFamily(name))
        return QString();
    QFont font(name);
    font.setStyleStrategy(QFont::NoFontMerging);
    const QString family = QFontInfo(font).family();
    return families.contains(family) ? family : QString();
}

} // namespace

QString StandInFace(const QString& windowsFace)
{
    const WindowsFace* face = FindFace(windowsFace);
    if (!face)
        return QString();
    QString firstInstalled;
    for (const char* candidate : face->candidates) {
        if (!candidate)
            break;
        const QString family = InstalledFamily(QString::fromUtf8(candidate));
        if (family.isEmpty())
            continue;
        if (HasWindowsMetrics(family, face->design))
            return family;
        if (firstInstalled.isEmpty())
            firstInstalled = family;
    }
    return firstInstalled;
}

void InstallFontSubstitutions()
{
    for (const WindowsFace& face : kFaces) {
        const QString standIn = StandInFace(QString::fromUtf8(face.names[0]));
        if (standIn.isEmpty())
            continue;
        for (const char* n : face.names) {
            if (!n)
                continue;
            const QString name = QString::fromUtf8(n);
            // insertSubstitution appends: a second call must not leave an earlier choice in front.
            QFont::removeSubstitutions(name);
            QFont::insertSubstitution(name, standIn);
        }
    }
}
