#include "data/Customercdef.h"

#include "data/Settings.h"
#include "platform/Text.h"

#include <QDate>

#include <cstdint>
#include <cstdio>
#include <exception>

// Constant initialisation: the table exists before any dynamic initialiser of any unit runs, so the
// start-up order (customer list, then columns, then postal table) holds whatever order the linker
// picks for the units.
constinit typColumnDef CustomerColumns[CustomerColumnCount] = {
    {0, 1, u"顧客番号", u"顧客番号", ColumnKindText, 55},
    {1, 2, u"登録日", u"登録日", ColumnKindDate, 70},
    {2, 3, u"お名前", u"お名前", ColumnKindText, 90},
    {3, 4, u"敬称", u"敬称", ColumnKindText, 35},
    {4, 5, u"フリガナ", u"フリガナ", ColumnKindText, 64},
    {5, -1, u"摘要", u"摘要", ColumnKindText, 64},
    {6, 6, u"性別", u"性別", ColumnKindText, 35},
    {7, 7, u"血液型", u"血液型", ColumnKindText, 35},
    {8, 8, u"生年", u"生年", ColumnKindText, 35},
    {9, 9, u"誕生日", u"誕生日", ColumnKindText, 35},
    {10, 10, u"重要度", u"重要度", ColumnKindText, 35},
    {11, 11, u"勤務先名", u"勤務先名", ColumnKindText, 90},
    {12, -1, u"所属部署", u"所属部署", ColumnKindText, 55},
    {13, 12, u"役職", u"役職", ColumnKindText, 35},
    {14, 13, u"郵便番号", u"郵便番号", ColumnKindText, 60},
    {15, 14, u"住所", u"住所", ColumnKindText, 180},
    {16, -1, u"住所２", u"住所２", ColumnKindText, 180},
    {17, 15, u"電話番号", u"電話番号", ColumnKindText, 80},
    {18, -1, u"ＦＡＸ番号", u"ＦＡＸ番号", ColumnKindText, 90},
    {19, 16, u"ｅメール", u"ｅメール", ColumnKindText, 120},
    {20, -1, u"URL", u"URL", ColumnKindText, 160},
    {21, -1, u"写真", u"写真", ColumnKindText, 64},
    {22, -1, u"備考", u"備考", ColumnKindText, 64},
};

namespace
{

// printf's "%.Nd" for the number parts: at least `digits` digits, a "-" in front of them.
QString ZeroPadded(int value, int digits)
{
    const std::int64_t wide = value;
    QString text = QString::number(wide < 0 ? -wide : wide);
    if (text.size() < digits)
        text.prepend(QString(digits - text.size(), QChar(u'0')));
    if (wide < 0)
        text.prepend(QChar(u'-'));
    return text;
}

// printf's "%0Nd": the sign counts towards the width ("%04d" of -5 is "-005").
QString ZeroFilled(int value, int width)
{
    QString text = QString::number(value);
    const qsizetype signs = value < 0 ? 1 : 0;
    if (text.size() < width)
        text.insert(signs, QString(width - text.size(), QChar(u'0')));
    return text;
}

// One run of ASCII digits with the blanks around it; false when there is none or it is too long.
bool ScanNumber(QStringView text, qsizetype& pos, int& value, int& digitCount)
{
    while (pos < text.size() && IsTrimmedCodeUnit(text[pos]))
        ++pos;
    const qsizetype start = pos;
    std::int64_t v = 0;
    while (pos < text.size() && text[pos] >= u'0' && text[pos] <= u'9') {
        v = v * 10 + (text[pos].unicode() - u'0');
        if (v > 99999)
            return false;
        ++pos;
    }
    digitCount = static_cast<int>(pos - start);
    if (digitCount == 0)
        return false;
    while (pos < text.size() && IsTrimmedCodeUnit(text[pos]))
        ++pos;
    value = static_cast<int>(v);
    return true;
}

const QString& SignPartKey()
{
    static const QString key = QStringLiteral("顧客番号_記号部");
    return key;
}
const QString& SerialKey()
{
    static const QString key = QStringLiteral("顧客番号_連番部");
    return key;
}

bool customerDataStarted = false;

} // namespace

int StrToIntDef(QStringView text, int fallback)
{
    qsizetype pos = 0;
    while (pos < text.size() && text[pos] == u' ')
        ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == u'-' || text[pos] == u'+')) {
        negative = text[pos] == u'-';
        ++pos;
    }
    if (pos == text.size())
        return fallback;
    std::int64_t value = 0;
    for (; pos < text.size(); ++pos) {
        const char16_t c = text[pos].unicode();
        if (c < u'0' || c > u'9')
            return fallback;
        value = value * 10 + (c - u'0');
        if (value > 2147483648LL)
            return fallback;
    }
    if (negative)
        value = -value;
    if (value > 2147483647LL)
        return fallback;
    return static_cast<int>(value);
}

void typCustomerData::ComposeNumber(const QString& signPart, int serial, int branch)
{
    QString number = signPart.left(10);
    number += QChar(u'-');
    number += ZeroPadded(serial, 4);
    if (branch != 0) {
        number += QChar(u'-');
        number += ZeroPadded(branch, 3);
    }
    Number = number;
}

bool typCustomerData::SplitNumber(QString& signPart, QString& serial, QString& branch) const
{
    const qsizetype first = Number.indexOf(QChar(u'-'));
    if (first < 0)
        return false;
    const qsizetype second = Number.indexOf(QChar(u'-'), first + 1);
    signPart = Number.left(first);
    if (second < 0) {
        serial = Number.mid(first + 1);
        branch.clear();
    } else {
        serial = Number.mid(first + 1, second - first - 1);
        branch = Number.mid(second + 1);
    }
    return true;
}

QString typCustomerData::GetFieldText(int fieldIndex) const
{
    switch (fieldIndex) {
    case 0: return Number;
    case 1: return RegDate;
    case 2: return Name;
    case 3: return Honorific;
    case 4: return Reading;
    case 5: return Summary;
    case 6: return IntFieldText(Sex);
    case 7: return IntFieldText(BloodType);
    case 8: return IntFieldText(BirthYear);
    case 9: return Birthday;
    case 10: return IntFieldText(Importance);
    case 11: return Company;
    case 12: return Department;
    case 13: return Post;
    case 14: return ZipCode;
    case 15: return Address;
    case 16: return Address2;
    case 17: return Phone;
    case 18: return Fax;
    case 19: return EMail;
    case 20: return Url;
    case 21: return Photo;
    case 22: return Remarks;
    default: return QString();
    }
}

bool typCustomerData::GetRegDate(int& year, int& month, int& day) const
{
    return ParseDate(RegDate, year, month, day);
}

QString IntFieldText(int value)
{
    if (value == UnsetInt)
        return QString();
    return QString::number(value);
}

QString FormatThousands(int value)
{
    const QString digits = IntFieldText(value);
    const qsizetype n = digits.size();
    QString out;
    out.reserve(n + n / 3);
    for (qsizetype i = 0; i < n; ++i) {
        out += digits[i];
        if (n - i > 3 && (n - i - 1) % 3 == 0 && digits[i] != u'-')
            out += QChar(u',');
    }
    return out;
}

QString ReplaceAll(const QString& source, const QString& search, const QString& replacement)
{
    // QString::replace with an empty search text would insert the replacement between every character.
    return search.isEmpty() ? source : QString(source).replace(search, replacement);
}

// The system's short date format is "yyyy/MM/dd": numbers in year, month, day order separated by "/",
// blanks allowed around them. Two numbers are month and day of the current year; a year written with
// one or two digits is the one from fifty years before the current year to 49 years after it.
bool ParseDate(const QString& text, int& year, int& month, int& day)
{
    int parts[3] = {0, 0, 0};
    int digitCounts[3] = {0, 0, 0};
    int count = 0;
    qsizetype pos = 0;
    const QStringView view(text);
    for (;;) {
        if (count == 3 || !ScanNumber(view, pos, parts[count], digitCounts[count]))
            return false;
        ++count;
        if (pos == view.size())
            break;
        if (view[pos] != u'/')
            return false;
        ++pos;
    }
    if (count < 2)
        return false;

    const int currentYear = QDate::currentDate().year();
    int y = currentYear;
    int m = parts[0];
    int d = parts[1];
    if (count == 3) {
        y = parts[0];
        m = parts[1];
        d = parts[2];
        if (digitCounts[0] <= 2) {
            const int windowStart = currentYear - 50;
            y += windowStart / 100 * 100;
            if (y < windowStart)
                y += 100;
        }
    }
    if (y < 1 || y > 9999 || !QDate::isValid(y, m, d))
        return false;
    year = y;
    month = m;
    day = d;
    return true;
}

QString FormatDate(int year, int month, int day)
{
    return ZeroFilled(year, 4) + QChar(u'/') + ZeroFilled(month, 2) + QChar(u'/') + ZeroFilled(day, 2);
}

// ---------------------------------------------------------------------------------------------------
// The customer register

CustomerListCL Customers;

CustomerListCL::CustomerListCL()
    : SignPart(QStringLiteral("00"))
    , Cursor(Records.end())
{
}

void CustomerListCL::ReadNumberingState()
{
    // Both keys in one read of the settings file.
    const std::vector<QString> values = ReadSettings({{SignPartKey(), QString()}, {SerialKey(), QString()}});
    const QString& sign = values[0];
    const QString& serial = values[1];
    if (sign.isEmpty()) {
        SignPart = QStringLiteral("00");
        LastSerial = 0;
    } else {
        SignPart = sign;
        LastSerial = StrToIntDef(serial, 0);
    }
}

bool CustomerListCL::WriteNumberingState(QString* error) const
{
    return WriteSettings({{SignPartKey(), SignPart}, {SerialKey(), QString::number(LastSerial)}}, error);
}

typCustomerData* CustomerListCL::FindCustomer(const QString& number)
{
    const auto it = Records.find(number);
    return it == Records.end() ? nullptr : &it->second;
}

typCustomerData* CustomerListCL::FindByParts(const QString& signPart, int serial, int branch)
{
    typCustomerData probe;
    probe.ComposeNumber(signPart, serial, branch);
    return FindCustomer(probe.Number);
}

int CustomerListCL::PutCustomer(const typCustomerData& record)
{
    auto [it, inserted] = Records.try_emplace(record.Number);
    it->second = record;
    (void)inserted;
    // The position is counted by walking; walking from both ends at once keeps the usual cases (a new
    // highest number, a load in file order) constant-time instead of quadratic over a whole load.
    int fromFront = 0;
    int fromBack = 0;
    auto front = Records.begin();
    auto back = std::next(it);
    for (;;) {
        if (front == it)
            return fromFront;
        if (back == Records.end())
            return static_cast<int>(Records.size()) - 1 - fromBack;
        ++front;
        ++fromFront;
        ++back;
        ++fromBack;
    }
}

bool CustomerListCL::EraseCustomer(const QString& number)
{
    const auto it = Records.find(number);
    if (it == Records.end())
        return false;
    // Erasing the record under the cursor would leave the cursor dangling.
    if (Cursor == it)
        ++Cursor;
    Records.erase(it);
    return true;
}

bool CustomerListCL::FirstCustomer()
{
    Cursor = Records.begin();
    return Cursor != Records.end();
}

typCustomerData* CustomerListCL::NextCustomer()
{
    if (Cursor == Records.end())
        return nullptr;
    typCustomerData* record = &Cursor->second;
    ++Cursor;
    return record;
}

void CustomerListCL::NextFreeNumber(QString& signPart, int& serial) const
{
    signPart.clear();
    serial = 0;
    // Checked before adding one: a settings file may hold the largest int there is.
    if (LastSerial >= 9999)
        return;
    for (int s = LastSerial + 1; s <= 9999; ++s) {
        // The whole sign part, not cut to ten characters as ComposeNumber would.
        QString number = SignPart;
        number += QChar(u'-');
        number += QStringLiteral("%1").arg(s, 4, 10, QChar(u'0'));
        if (Records.find(number) == Records.end()) {
            signPart = SignPart;
            serial = s;
            return;
        }
    }
}

void CustomerListCL::SetNumberSeed(const QString& signPart, int serial)
{
    SignPart = signPart;
    LastSerial = serial;
}

int CustomerListCL::GetCount() const
{
    return static_cast<int>(Records.size());
}

void CustomerListCL::ClearCustomers()
{
    Records.clear();
    Cursor = Records.end();
}

void CustomerListCL::ResetFileState()
{
    ClearCustomers();
    LoadFailed = false;
    LoadFailedPath.clear();
    LoadFailedReason.clear();
    KnownUnwritable = false;
    SaveErrorPath.clear();
    SaveErrorReason.clear();
    LoadNotices.clear();
}

// ---------------------------------------------------------------------------------------------------
// Start-up and exit of the data layer

void StartCustomerData()
{
    if (customerDataStarted)
        return;
    // The order the register has always had: the customer list (which reads the settings file), the
    // column table (constant, already in place), the empty postal-code table.
    Customers.ClearCustomers();
    Customers.ResetFileState();
    Customers.ReadNumberingState();
    ZipTable.clear();
    customerDataStarted = true;
}

void EndCustomerData()
{
    if (!customerDataStarted)
        return;
    customerDataStarted = false;
    ZipTable.clear();
    try {
        QString error;
        if (!Customers.WriteNumberingState(&error))
            std::fprintf(stderr, "ledgora: the customer-number state could not be saved: %s\n",
                         error.toUtf8().constData());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ledgora: the customer-number state could not be saved: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "ledgora: the customer-number state could not be saved\n");
    }
    Customers.ClearCustomers();
}
