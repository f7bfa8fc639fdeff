#pragma once
// The settings file ledgora.ini in the program's folder: section "設定" for the general keys and
// section "PASTCARD" for the forty postcard positions. No cache: every read reads the file, every
// write that changes it writes it at once; a write of the values already stored writes nothing (see
// platform/IniFile.h for the file's rules).

#include <QString>

#include <array>
#include <utility>
#include <vector>

class IniFileError; // platform/IniFile.h: what a refused write raises

// GetExeDir() + "/ledgora.ini".
QString SettingsFilePath();

// The value of key in section "設定"; defaultValue when the file or the key does not exist. A key that
// is present with an empty value gives "".
QString ReadSetting(const QString& key, const QString& defaultValue);

// The values of several keys of section "設定" in one read of the file, in the order given; each pair
// is a key and its default value.
std::vector<QString> ReadSettings(const std::vector<std::pair<QString, QString>>& keys);

// Writes key=value into section "設定", creating the file, the section or the key as needed.
// Throws IniFileError when the file cannot be written; the file is then unchanged.
void WriteSetting(const QString& key, const QString& value);

// The same without the exception: false with the reason (platform/FileErrors.h) in *error when the
// file cannot be written.
bool TryWriteSetting(const QString& key, const QString& value, QString* error = nullptr);

// Writes several keys of section "設定" in one replacement of the file: all of them or none. False with
// the reason in *error when the file cannot be written; it is then unchanged.
bool WriteSettings(const std::vector<std::pair<QString, QString>>& values, QString* error = nullptr);

// Print positions on the postcard, in millimetres: the left edge (_X) and top edge (_Y) of each item.
struct typPostCardPos {
    double PTOZIP1_X = 0, PTOZIP1_Y = 0, PTOZIP2_X = 0, PTOZIP2_Y = 0, PTOZIP3_X = 0, PTOZIP3_Y = 0;
    double PTOZIP4_X = 0, PTOZIP4_Y = 0, PTOZIP5_X = 0, PTOZIP5_Y = 0, PTOZIP6_X = 0, PTOZIP6_Y = 0;
    double PTOZIP7_X = 0, PTOZIP7_Y = 0;
    double PTOADDRESS_X = 0, PTOADDRESS_Y = 0, PTOCOMPANY_X = 0, PTOCOMPANY_Y = 0, PTONAME_X = 0, PTONAME_Y = 0;
    double PFROMADDRESS1_X = 0, PFROMADDRESS1_Y = 0, PFROMADDRESS2_X = 0, PFROMADDRESS2_Y = 0;
    double PFROMNAME_X = 0, PFROMNAME_Y = 0;
    double PFROMZIP1_X = 0, PFROMZIP1_Y = 0, PFROMZIP2_X = 0, PFROMZIP2_Y = 0, PFROMZIP3_X = 0, PFROMZIP3_Y = 0;
    double PFROMZIP4_X = 0, PFROMZIP4_Y = 0, PFROMZIP5_X = 0, PFROMZIP5_Y = 0, PFROMZIP6_X = 0, PFROMZIP6_Y = 0;
    double PFROMZIP7_X = 0, PFROMZIP7_Y = 0;

    bool operator==(const typPostCardPos&) const = default;
};

// One "PASTCARD" key: its name, its default text, and the field it fills. PostCardKeys lists all 40
// in the record's (and the file's) order.
struct PostCardKey {
    const char* name;
    const char* defaultText;
    double typPostCardPos::*field;
};
extern const std::array<PostCardKey, 40> PostCardKeys;

// The positions the postcard report uses; all zeros until the position dialog loads them.
extern typPostCardPos PostCardPos;

// Fills all 40 fields from section "PASTCARD": a missing key gives its default, a value that does not
// begin with a number gives 0 (wcstod rules).
void LoadPostCardPos(typPostCardPos& record);

// Writes all 40 fields into section "PASTCARD", each with six decimals ("44.000000"), in one
// replacement of the file. Throws IniFileError when the file cannot be written; it is then unchanged.
void SavePostCardPos(const typPostCardPos& record);
