#pragma once
// The customer register's core: the customer record, the column table that ties every record field to
// its column name, grid column and default width, the customer-number format, and the small text and
// date helpers that the windows and the reports share.

#include "data/ZipTable.h"       // typZipData, ZipTable, LoadZipTable, LookupZip
#include "platform/ExeDir.h"    // GetExeDir: every path of the program starts with the program's folder
#include "platform/FileErrors.h" // FileAccess

#include <QString>
#include <QStringView>

#include <map>
#include <vector>

// Marks an integer field (or integer table cell) that holds no value. Not INT_MIN: the most negative
// value plus one, as every stored file expects.
inline constexpr int UnsetInt = -2147483647; // 0x80000001

// Codes of the coded fields: the position of the chosen item in the entry window's lists.
inline constexpr int SexMale = 0;
inline constexpr int SexFemale = 1;
inline constexpr int SexNotStated = 2;
inline constexpr int BloodTypeA = 0;
inline constexpr int BloodTypeB = 1;
inline constexpr int BloodTypeO = 2;
inline constexpr int BloodTypeAB = 3;
inline constexpr int BloodTypeNotStated = 4;
inline constexpr int ImportanceA = 0; // grades A to F are 0 to 5
inline constexpr int ImportanceB = 1;
inline constexpr int ImportanceC = 2;
inline constexpr int ImportanceD = 3;
inline constexpr int ImportanceE = 4;
inline constexpr int ImportanceF = 5;
inline constexpr int ImportanceUndecided = 99;

// One customer. A new record has every text empty and the four integers UnsetInt.
struct typCustomerData
{
    QString Number;     // customer number: sign part "-" serial ["-" branch]; the register's key
    QString Name;
    QString Honorific;
    QString Summary;    // several lines separated by CR LF
    QString Department;
    QString Post;
    QString ZipCode;    // as entered
    QString Address;
    QString Address2;
    QString Phone;
    QString RegDate;    // as entered; the program writes "yyyy/mm/dd"
    QString Photo;      // file name inside PHOTO, empty for none
    QString Remarks;
    int Sex = UnsetInt;
    int BloodType = UnsetInt;
    int BirthYear = UnsetInt;
    QString Birthday;   // "mm/dd" or empty
    int Importance = UnsetInt;
    QString Reading;    // reading of the name in kana
    QString Company;
    QString Fax;
    QString EMail;
    QString Url;

    // Sets Number from its parts: the sign part cut to its first 10 characters (otherwise unchanged),
    // the serial with at least four digits and, when branch is not 0, "-" and the branch with at
    // least three digits ("00-0012", "00-0012-003").
    void ComposeNumber(const QString& signPart, int serial, int branch);

    // Splits Number at its first two "-": the sign part, the serial text and the rest as the branch
    // (empty without a second "-"; further "-" stay in the branch). Numbers of any length. Returns
    // false, leaving the out-parameters untouched, when the number holds no "-".
    bool SplitNumber(QString& signPart, QString& serial, QString& branch) const;

    // The text of the field with this field index (the CustomerColumns position, 0 to 22): texts as
    // stored, the integer fields as IntFieldText. Any other index gives empty text.
    QString GetFieldText(int fieldIndex) const;

    // ParseDate applied to RegDate.
    bool GetRegDate(int& year, int& month, int& day) const;
};

// One column of the customer register.
struct typColumnDef
{
    int FieldIndex;    // position in CustomerColumns, 0 to 22
    int GridCol;       // column of the main grid (1 to 16), or -1 when the grid does not show it
    QStringView Name;  // column name in the customer file, the sort keys and the report
    QStringView Title; // header of the grid column and of the CSV export (the same text as Name)
    int Kind;          // ColumnKindNumeric, ColumnKindText or ColumnKindDate
    int Width;         // default grid width in pixels; the main window replaces it with the saved width
};

inline constexpr int ColumnKindNumeric = 1;
inline constexpr int ColumnKindText = 2;
inline constexpr int ColumnKindDate = 3;
inline constexpr int CustomerColumnCount = 23;

// The 23 columns, one per record field, in field-index order. Filled before any code runs (constant
// initialisation), so it can never be seen half-built.
extern typColumnDef CustomerColumns[CustomerColumnCount];

// The class library's StrToIntDef: leading blanks, an optional sign and decimal digits that fill the
// rest of the text and fit 32 bits; anything else (a full-width digit too) gives fallback.
int StrToIntDef(QStringView text, int fallback);

// An integer as decimal text; empty text for UnsetInt.
QString IntFieldText(int value);

// IntFieldText with "," between groups of three digits ("1,234,567", "-1,234", "-123"); empty text
// for UnsetInt.
QString FormatThousands(int value);

// The source with every occurrence of search replaced, found from left to right without overlap;
// replaced text is not searched again. An empty search text gives the source unchanged.
QString ReplaceAll(const QString& source, const QString& search, const QString& replacement);

// Reads a date written in the system's short date format "yyyy/mm/dd" (also "yy/mm/dd" and "mm/dd",
// the latter in the current year). Returns false, leaving the out-parameters untouched, for empty text
// or anything that is not a valid date.
bool ParseDate(const QString& text, int& year, int& month, int& day);

// "yyyy/mm/dd" ("%04d/%02d/%02d").
QString FormatDate(int year, int month, int day);

// The customer register: every customer, keyed and ordered by customer number (ordinal comparison of
// UTF-16 code units: "00-0010" < "00-0010-001" < "00-0011", "A1-0001" < "a1-0001"), and the numbering
// state from which new numbers are proposed. The program's one register is Customers.
class CustomerListCL
{
public:
    using RecordMap = std::map<QString, typCustomerData>;

    // An empty register with the numbering state "00" and 0. Touches no file: the program reads the
    // numbering state in StartCustomerData, so a register can exist (in tests, in every linked
    // program) without a settings file being read or written.
    CustomerListCL();
    CustomerListCL(const CustomerListCL&) = delete;
    CustomerListCL& operator=(const CustomerListCL&) = delete;

    // Reads the numbering state from section "設定" of the settings file: "顧客番号_記号部" and
    // "顧客番号_連番部". An empty (or missing) sign part gives "00" and 0 whatever the serial says;
    // otherwise the sign part as read and the serial as a decimal integer, 0 when it is not one.
    void ReadNumberingState();

    // Writes the numbering state back to section "設定" (serial as "%i"), both keys in one
    // replacement of the file. Returns false, with a reason in *error when given and the file left as
    // it was, when the file cannot be written.
    bool WriteNumberingState(QString* error = nullptr) const;

    // The record with exactly this number, or nullptr. The pointer stays valid until the record is
    // erased or the register is reloaded; callers may change the record but never its number.
    typCustomerData* FindCustomer(const QString& number);

    // FindCustomer of the number typCustomerData::ComposeNumber makes from the parts.
    typCustomerData* FindByParts(const QString& signPart, int serial, int branch);

    // Copies the record in under its number, replacing a record with the same number. Returns the
    // record's 0-based position in number order.
    int PutCustomer(const typCustomerData& record);

    // Removes the record with this number; false when there is none.
    bool EraseCustomer(const QString& number);

    // Iteration in number order: FirstCustomer, then NextCustomer until it gives nullptr. One
    // iteration at a time; FirstCustomer returns false for an empty register.
    bool FirstCustomer();
    typCustomerData* NextCustomer();

    // Proposes a new number: the first serial after LastSerial, up to 9999, for which no record has
    // the number SignPart "-" serial (four digits; numbers with a branch do not count). Gives an empty
    // sign part and 0 when there is none. Changes nothing.
    void NextFreeNumber(QString& signPart, int& serial) const;

    // Sets the numbering state (after an add, to the number the user actually entered).
    void SetNumberSeed(const QString& signPart, int serial);

    int GetCount() const;

    // Removes every record (and ends any iteration).
    void ClearCustomers();

    // Replaces the register by the customer file's content (DATA/customer.csv, made from
    // DATA/customer.dat when missing; see data/CustomerFile.h for which file wins). Sets LoadFailed
    // when a file exists but cannot be read or is not a register, and KnownUnwritable when the DATA
    // folder refused the customer.csv made at start; reading never depends on writing. What the user
    // must be told goes to LoadNotices. Always true.
    bool LoadCustomers();

    // Writes the register to DATA/customer.csv, then its complemented twin DATA/customer.dat, then
    // deletes customer.csv. Returns true when all of that was done; otherwise SaveErrorPath names the
    // file that was not written (or, after a failed load, the file that was not read) and
    // SaveErrorReason says why, KnownUnwritable is set, and customer.dat is left as it was. Writes
    // nothing when LoadFailed is set. A save that succeeds clears KnownUnwritable.
    bool SaveCustomers();

    QString SignPart;
    int LastSerial = 0;
    RecordMap Records;
    RecordMap::iterator Cursor;

    // Set when the customer file exists but could not be read or is not a register: the register in
    // memory is then not the user's register, and saving it would destroy the file it failed to read.
    // Never save over it in this run. LoadFailedPath names that file, LoadFailedReason says why.
    bool LoadFailed = false;
    QString LoadFailedPath;
    QString LoadFailedReason;

    // Set when this run is known not to be able to write the customer file: the register was not read,
    // the DATA folder refused the customer.csv made at start, or a save failed.
    bool KnownUnwritable = false;

    // Why the last save did not write (see SaveCustomers).
    QString SaveErrorPath;
    QString SaveErrorReason;

    // What loading found that the user must be told at start, in order: a file that could not be
    // read (Access Read) or written (Access Write) with the reason, or, with Warning set, a warning
    // whose text is Reason.
    struct LoadNotice {
        FileAccess Access = FileAccess::Read;
        bool Warning = false;
        QString Path;
        QString Reason;
    };
    std::vector<LoadNotice> LoadNotices;

    // Back to the state before any load: no records, nothing failed, nothing to tell.
    void ResetFileState();
};

// The program's customer register.
extern CustomerListCL Customers;

// The data layer's start-up, run once before any window exists: reads the customer list's numbering
// state from the settings file, then (the column table being constant) empties the postal-code table.
void StartCustomerData();

// The exit actions, in reverse order of start-up: frees the postal-code table, then writes the
// numbering state to the settings file and frees every record. A settings file that cannot be written
// does not stop the program from ending: the failure is reported on stderr and the numbering state of
// this run is lost. Never throws; does nothing unless StartCustomerData ran (and only once).
void EndCustomerData();

// Runs StartCustomerData on construction and EndCustomerData on destruction, so the exit actions run
// however the program entry is left.
class CustomerDataSession
{
public:
    CustomerDataSession() { StartCustomerData(); }
    ~CustomerDataSession() { EndCustomerData(); }
    CustomerDataSession(const CustomerDataSession&) = delete;
    CustomerDataSession& operator=(const CustomerDataSession&) = delete;
};
