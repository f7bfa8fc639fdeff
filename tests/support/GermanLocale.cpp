/*
 * Sets a German C locale for the life of a ScopedGermanLocale: the constructor saves the current
 * locale and LOCPATH before trying, and the destructor puts both back.
 */
#include "support/GermanLocale.h"

#include "support/ChildProcess.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <clocale>

namespace {

const char* EnterGermanLocale(const QTemporaryDir& dir)
{
    // Installed locales are tried first, under the usual spellings of the name.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE"})
        if (std::setlocale(LC_ALL, name))
            return name;
    // Without the de_DE locale source localedef has nothing to compile, so no locale is made.
    if (!dir.isValid() || !QFileInfo::exists(QStringLiteral("/usr/share/i18n/locales/de_DE")))
        return nullptr;
    ChildRun localedef;
    localedef.Program = QStringLiteral("localedef");
    localedef.Arguments = {QStringLiteral("-i"), QStringLiteral("de_DE"), QStringLiteral("-f"), QStringLiteral("UTF-8"),
                           dir.filePath(QStringLiteral("de_DE.UTF-8"))};
    if (!RunChild(localedef).Succeeded())
        return nullptr;
    // LOCPATH must name the private folder before setlocale, for the C library to find the
    // compiled locale there.
    qputenv("LOCPATH", QFile::encodeName(dir.path()));
    return std::setlocale(LC_ALL, "de_DE.UTF-8") ? "de_DE.UTF-8" : nullptr;
}

} // namespace

ScopedGermanLocale::ScopedGermanLocale()
    : savedLocale_(std::setlocale(LC_ALL, nullptr)), savedLocPath_(qgetenv("LOCPATH"))
{
    name_ = EnterGermanLocale(dir_);
}

ScopedGermanLocale::~ScopedGermanLocale()
{
    std::setlocale(LC_ALL, savedLocale_.c_str());
    // A null saved value means LOCPATH was unset, so it is removed rather than set to empty.
    if (savedLocPath_.isNull())
        qunsetenv("LOCPATH");
    else
        qputenv("LOCPATH", savedLocPath_);
}
