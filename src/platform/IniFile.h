#pragma once
// The settings file format as the Windows profile functions read and write it, so a ledgora.ini
// written by those functions opens here, and one written here opens with them:
// - CP932 on disk, lines ending in CR LF;
// - "[section]" lines (a "[" line without its "]" still opens the section named by the rest of the
//   line), then "key=value" lines; lines starting with ";" are comments; blanks are space, tab, VT;
// - section and key names match case-insensitively (surrounding blanks ignored): letters that have a
//   case pair in Unicode, the full-width Latin, Greek and Cyrillic letters of CP932 included, match
//   their pair, as the profile functions upper-case names; kana, kanji and the half-width/full-width
//   forms of a letter are different names;
// - a value is trimmed of blanks and of one pair of enclosing quotes (" or '); a key that is present
//   with an empty value reads as "", not as the default; the first of duplicate sections/keys counts;
// - a write rewrites the file at once, keeping every other line byte for byte, replacing the key's
//   line (a key already there keeps its spelling) or adding the key at the end of its section, the
//   section at the end of the file, and the file itself when missing. The new file replaces the old
//   one whole (AtomicFile), never half-written. A CR or LF inside a value is written as a blank, so a
//   value never becomes more than one line. A write after which the file would hold exactly the
//   bytes it holds now writes nothing and succeeds, even where the file could not be written.
// There is no cache: every read call reads the file, every write that changes it writes it.
// Not QSettings: that escapes non-ASCII keys, writes UTF-8 and treats "@" specially.

#include <QString>
#include <stdexcept>
#include <utility>
#include <vector>

// Raised by IniFile::WriteString when the file cannot be written: the file and the reason
// (platform/FileErrors.h), and as what() (UTF-8) the text of the file-error box for them.
class IniFileError : public std::runtime_error
{
public:
    IniFileError(const QString& path, const QString& reason);
    QString Message() const;
    const QString& Path() const { return path_; }
    const QString& Reason() const { return reason_; }

private:
    QString path_;
    QString reason_;
};

class IniFile
{
public:
    explicit IniFile(QString path);

    const QString& FileName() const { return path_; }

    // The value of key in section, or defaultValue when the file, the section or the key is missing.
    QString ReadString(const QString& section, const QString& key, const QString& defaultValue) const;

    // ReadString for several keys of one section (each given with its default) from one read of the
    // file; the values come back in the order of the keys.
    std::vector<QString> ReadStrings(const QString& section,
                                     const std::vector<std::pair<QString, QString>>& keysWithDefaults) const;

    // Writes key=value into section. Throws IniFileError when the file cannot be written (the file is
    // then left as it was).
    void WriteString(const QString& section, const QString& key, const QString& value);

    // Writes several keys of one section in one replacement of the file: all of them or none.
    // Returns false with the reason (platform/FileErrors.h) in *error when the file cannot be written.
    bool WriteStrings(const QString& section, const std::vector<std::pair<QString, QString>>& values,
                      QString* error = nullptr);

private:
    QString path_;
};
