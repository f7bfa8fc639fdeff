/*
 * Reads and writes the program's settings file in two sections: single general keys through the
 * Read/Write functions, and the forty postcard print positions through LoadPostCardPos and
 * SavePostCardPos. Every call opens a fresh IniFile on SettingsFilePath(), so nothing is cached
 * between calls. PostCardKeys ties each "PASTCARD" key name and default text to a member pointer
 * of typPostCardPos. Loading and saving both walk that table, so the key order, the file order and
 * the record's fields stay in step without any per-field code.
 */
#include "data/Settings.h"

#include "platform/ExeDir.h"
#include "platform/IniFile.h"
#include "platform/Numbers.h"

#include <utility>
#include <vector>

namespace {

QString generalSection()
{
    return QStringLiteral("設定");
}

QString postCardSection()
{
    return QStringLiteral("PASTCARD");
}

} // namespace

// Expands to two keys per item: LEDGORA_POS(PTOZIP1, "44.0", "12.9") gives {"PTOZIP1_X", "44.0",
// &typPostCardPos::PTOZIP1_X} and {"PTOZIP1_Y", "12.9", &typPostCardPos::PTOZIP1_Y}.
#define LEDGORA_POS(name, x, y) \
    PostCardKey{#name "_X", x, &typPostCardPos::name##_X}, PostCardKey { #name "_Y", y, &typPostCardPos::name##_Y }

// Twenty macro uses make the 40 entries the array size demands; an X key always comes right before
// its Y key.
const std::array<PostCardKey, 40> PostCardKeys = {
    LEDGORA_POS(PTOZIP1, "44.0", "12.9"),      LEDGORA_POS(PTOZIP2, "51.0", "12.9"),
    LEDGORA_POS(PTOZIP3, "58.0", "12.9"),      LEDGORA_POS(PTOZIP4, "66.0", "12.9"),
    LEDGORA_POS(PTOZIP5, "73.0", "12.9"),      LEDGORA_POS(PTOZIP6, "80.0", "12.9"),
    LEDGORA_POS(PTOZIP7, "87.0", "12.9"),      LEDGORA_POS(PTOADDRESS, "27.0", "37.2"),
    LEDGORA_POS(PTOCOMPANY, "27.0", "56.3"),   LEDGORA_POS(PTONAME, "27.0", "65.3"),
    LEDGORA_POS(PFROMADDRESS1, "5.6", "99.1"), LEDGORA_POS(PFROMADDRESS2, "6.8", "104.7"),
    LEDGORA_POS(PFROMNAME, "5.6", "112.6"),    LEDGORA_POS(PFROMZIP1, "6.2", "123.0"),
    LEDGORA_POS(PFROMZIP2, "10.1", "123.0"),   LEDGORA_POS(PFROMZIP3, "14.4", "123.0"),
    LEDGORA_POS(PFROMZIP4, "19.1", "123.0"),   LEDGORA_POS(PFROMZIP5, "23.1", "123.0"),
    LEDGORA_POS(PFROMZIP6, "27.3", "123.0"),   LEDGORA_POS(PFROMZIP7, "31.2", "123.0"),
};

#undef LEDGORA_POS

// The one shared instance; nothing here fills it, callers pass it to LoadPostCardPos.
typPostCardPos PostCardPos;

QString SettingsFilePath()
{
    return GetExeDir() + QStringLiteral("/ledgora.ini");
}

QString ReadSetting(const QString& key, const QString& defaultValue)
{
    return IniFile(SettingsFilePath()).ReadString(generalSection(), key, defaultValue);
}

std::vector<QString> ReadSettings(const std::vector<std::pair<QString, QString>>& keys)
{
    return IniFile(SettingsFilePath()).ReadStrings(generalSection(), keys);
}

void WriteSetting(const QString& key, const QString& value)
{
    IniFile(SettingsFilePath()).WriteString(generalSection(), key, value);
}

// Goes through WriteSettings so a single key gets the same whole-file replacement and returns the
// reason instead of throwing.
bool TryWriteSetting(const QString& key, const QString& value, QString* error)
{
    return WriteSettings({{key, value}}, error);
}

bool WriteSettings(const std::vector<std::pair<QString, QString>>& values, QString* error)
{
    return IniFile(SettingsFilePath()).WriteStrings(generalSection(), values, error);
}

void LoadPostCardPos(typPostCardPos& record)
{
    std::vector<std::pair<QString, QString>> keys;
    // The key list is built in PostCardKeys order; ReadStrings answers in that same order, which
    // the index loop below relies on.
    keys.reserve(PostCardKeys.size());
    for (const auto& key : PostCardKeys)
        keys.emplace_back(QString::fromLatin1(key.name), QString::fromLatin1(key.defaultText));
    // One read of the file for all forty keys.
    const std::vector<QString> texts = IniFile(SettingsFilePath()).ReadStrings(postCardSection(), keys);
    // texts[i] belongs to PostCardKeys[i], so the member pointer stores each value into its own
    // field.
    for (size_t i = 0; i < PostCardKeys.size(); ++i)
        record.*PostCardKeys[i].field = ParseDouble(QStringView(texts[i]));
}

void SavePostCardPos(const typPostCardPos& record)
{
    std::vector<std::pair<QString, QString>> values;
    values.reserve(PostCardKeys.size());
    // Six decimals per value, e.g. 5.6 is written as "5.600000"; the file is rewritten only when a
    // text differs from the stored one.
    for (const auto& key : PostCardKeys)
        values.emplace_back(QString::fromLatin1(key.name), FormatFixedW(record.*key.field, 6));
    IniFile ini(SettingsFilePath());
    QString error;
    // Unlike WriteSettings, a refused write becomes an IniFileError carrying the file name and the
    // reason.
    if (!ini.WriteStrings(postCardSection(), values, &error))
        throw IniFileError(ini.FileName(), error);
}
