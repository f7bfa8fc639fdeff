#pragma once
// A German C locale for the length of a test: printf's "%f" and strtod then use a decimal comma, as
// they would for a German user after Qt's setlocale(LC_ALL, ""). An installed de_DE locale is used
// when there is one, else one compiled with localedef into a private folder (LOCPATH). The previous
// locale and LOCPATH come back on destruction.

#include <QByteArray>
#include <QTemporaryDir>
#include <string>

class ScopedGermanLocale
{
public:
    ScopedGermanLocale();
    ~ScopedGermanLocale();
    ScopedGermanLocale(const ScopedGermanLocale&) = delete;
    ScopedGermanLocale& operator=(const ScopedGermanLocale&) = delete;

    // The name setlocale accepted, or nullptr when no German locale could be made on this machine.
    const char* Name() const { return name_; }

private:
    std::string savedLocale_;
    QByteArray savedLocPath_;
    QTemporaryDir dir_;
    const char* name_ = nullptr;
};
