#pragma once
// The check every save of user text to a CP932 file makes first: a character the code page cannot
// hold would otherwise turn into "?" without a word. The first field (in the window's tab order)
// holding such characters is named in an error box, gets the focus, and nothing is saved.
#include <QString>
#include <QStringView>

#include <span>
#include <string>
#include <string_view>

class QWidget;

// One text a save writes as CP932: the name the user knows its field by, the text, and the field.
struct SavedText
{
    QString label;
    QString text;
    QWidget* field = nullptr;
};

// The first text of texts that CP932 cannot hold whole, and the code points of its refused characters
// (each once, in the order they appear). index is -1 and characters empty when every text can be
// saved.
struct UnsavableText
{
    qsizetype index = -1;
    std::u32string characters;
};
UnsavableText FirstUnsavableText(std::span<const SavedText> texts);

// The name of a field from its label's caption: the caption less a trailing colon and a trailing
// parenthesised hint, half- or full-width, in either order ("自社名(屋号)" and "住所（自宅）：" give "自社名"
// and "住所").
QString FieldNameOfCaption(QStringView caption);

// The error box's text for a field and the characters it cannot save, each named so that it can be
// found in the field: a character with a look of its own as itself and its code point
// ("𠮷（U+20BB7）"), one with none by its code point alone ("U+E0001"), the names joined by "、".
QString UnsavableTextMessage(const QString& label, std::u32string_view characters);

// True when every text can be saved. Otherwise shows the error box for the first one that cannot
// (owned by owner), gives its field the focus and returns false: the caller then saves nothing.
bool AllTextsCanBeSaved(QWidget* owner, std::span<const SavedText> texts);
