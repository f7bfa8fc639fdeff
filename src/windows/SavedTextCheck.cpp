#include "windows/SavedTextCheck.h"

#include "data/MessageBoxes.h"
#include "platform/Cp932.h"

#include <QWidget>

#include <utility>

UnsavableText FirstUnsavableText(std::span<const SavedText> texts)
{
    for (size_t i = 0; i < texts.size(); ++i) {
        std::u32string refused = CharactersCodePageCannotHold(texts[i].text);
        if (!refused.empty())
            return {static_cast<qsizetype>(i), std::move(refused)};
    }
    return {};
}

QString FieldNameOfCaption(QStringView caption)
{
    QStringView name = caption.trimmed();
    for (bool stripped = true; stripped;) {
        stripped = false;
        if (name.endsWith(u':') || name.endsWith(u'：')) {
            name = name.chopped(1).trimmed();
            stripped = true;
        }
        for (const auto& [open, close] : {std::pair{u'(', u')'}, std::pair{u'（', u'）'}}) {
            const qsizetype at = name.endsWith(close) ? name.lastIndexOf(open) : -1;
            // A caption that is nothing but a parenthesised text keeps it: it is the name.
            if (at > 0) {
                name = name.first(at).trimmed();
                stripped = true;
            }
        }
    }
    return name.toString();
}

namespace {

// Whether a character is named by its code point alone because drawn by itself it shows nothing the
// user could find in the field: controls, format characters (the tag characters, zero-width spaces
// and joiners, direction marks), lone surrogates, private use (a look only some fonts give, differing
// from font to font) and unassigned code points; spaces and line or paragraph separators, which show
// as a blank or break the box's line; and marks that take no room of their own, which draw on the
// character before them (here the box's "、" or "：") or, as the variation selectors, not at all.
bool hasNoLookOfItsOwn(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_PrivateUse:
    case QChar::Other_NotAssigned:
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
    case QChar::Mark_NonSpacing:
    case QChar::Mark_Enclosing:
        return true;
    default:
        return false;
    }
}

// A character the user can see is shown with its code point as well: the box's font may lack it and
// draw an empty box. The names are joined by "、", since code points run together ("U+E0001U+E007F")
// would read as one. "、", "（" and "）" are characters the code page holds, so none of them is ever
// one of the named characters.
QString namedCharacters(std::u32string_view characters)
{
    QString names;
    for (const char32_t c : characters) {
        if (!names.isEmpty())
            names += u'、';
        const QString code = QStringLiteral("U+") + QString::number(c, 16).toUpper().rightJustified(4, u'0');
        if (hasNoLookOfItsOwn(c)) {
            names += code;
        } else {
            names += QStringView(QChar::fromUcs4(c));
            names += u'（' + code + u'）';
        }
    }
    return names;
}

} // namespace

QString UnsavableTextMessage(const QString& label, std::u32string_view characters)
{
    return label + QStringLiteral("に保存できない文字が含まれています：") + namedCharacters(characters) +
           QStringLiteral("\n別の文字に置き換えてください。");
}

bool AllTextsCanBeSaved(QWidget* owner, std::span<const SavedText> texts)
{
    const UnsavableText found = FirstUnsavableText(texts);
    if (found.index < 0)
        return true;
    const SavedText& text = texts[static_cast<size_t>(found.index)];
    // The characters go in as an argument: a "%" among them is text, not a format.
    ShowErrorW(owner, u"%s", UnsavableTextMessage(text.label, found.characters));
    if (text.field)
        text.field->setFocus(Qt::OtherFocusReason);
    return false;
}
