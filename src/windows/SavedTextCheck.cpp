#include "windows/SavedTextCheck.h"

#include "data/MessageBoxes.h"
#include "platform/Cp932.h"

#include <QWidget>

#include <utility>

UnsavableText FirstUnsavableText(std::span<const SavedText> texts)
{
    for (size_t i = 0; i < texts.size(); ++i) {
        QString refused = CharactersCodePageCannotHold(texts[i].text);
        if (!refused.isEmpty())
            return {static_cast<qsizetype>(i), refused};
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

QString UnsavableTextMessage(const QString& label, const QString& characters)
{
    return label + QStringLiteral("に保存できない文字が含まれています：") + characters +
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
