#pragma once
// Hands an e-mail to the user's own mail program: a mailto URL with the address, the subject and the
// body, opened through the program's opener. The program sends nothing itself; the mail program
// shows a new message for the user to edit and send.

#include <QString>
#include <QStringView>

#include <cstdint>
#include <string>

// One message. A new one has every text empty.
struct typSendMailData
{
    QString ToName; // not read by the sender
    QString ToAddress;
    QString Extra1; // Extra1 to Extra6 are not read by the sender
    QString Extra2;
    QString Extra3;
    QString Extra4;
    QString Extra5;
    QString Extra6;
    QString Subject;
    QString Body; // lines separated by CR LF
    std::uint8_t Flag = 0;
};

// The text as UTF-8 (a surrogate pair as its one character, a lone surrogate as U+FFFD), every byte
// but an ASCII letter or digit written as "%" and two upper-case hexadecimal digits.
QString PercentEncodeUtf8(QStringView text);

// Every UTF-16 code unit but an ASCII letter or digit written as "%" and its value in upper-case
// hexadecimal, two digits at least.
QString PercentEncodeUtf16(QStringView text);

// An e-mail address for a mailto URL: as PercentEncodeUtf8, but "@", ".", "-", "_" and "+" stay, so
// that an address never adds a field ("?", "&", "#") or a second recipient to the URL.
QString PercentEncodeMailAddress(QStringView address);

// "mailto:" + the encoded address + "?subject=" + the encoded subject + "&body=" + the encoded body;
// the subject and body fields are there also when they are empty.
QString MailtoUrl(const typSendMailData& message);

// Opens MailtoUrl(message) through the installed opener (platform/Opener.h). Every visible, enabled
// top-level window of the application is disabled meanwhile and enabled again afterwards, also when
// an exception passes through; the widget that had the keyboard focus gets it back. Returns the
// opener's result: true when the URL was handed over.
bool SendMailByMailto(const typSendMailData& message);

// A Simple MAPI recipient descriptor, kept as a plain record of this program.
struct MapiRecipDesc
{
    std::uint32_t ulReserved = 0;
    std::uint32_t ulRecipClass = 0;
    std::string lpszName;    // code page
    std::string lpszAddress; // code page
    std::uint32_t ulEIDSize = 0;
    const void* lpEntryID = nullptr;
};

// Resets the descriptor and fills in the recipient class, the name and the address (a null text
// gives an empty one); it carries no entry identifier.
void MakeMapiRecipient(MapiRecipDesc& descriptor, std::uint32_t recipClass, const char* name, const char* address);
