/*
 * Tests the building of mailto URLs and the sending of mail through them. MailtoUrl is checked to
 * percent-encode the address, subject and body as UTF-8. PercentEncodeUtf16 is checked to write
 * UTF-16 code units instead, and a new message and a MAPI recipient to start empty.
 * SendMailByMailto is checked to disable every window while an Opener is handed the URL, then
 * restore enabled state and focus, on failure and on an exception alike. WatchingOpener installs
 * itself with SetOpener for its own lifetime, so each test that creates one routes the URL to it.
 */
#include "output/Nssendmail.h"

#include "platform/Opener.h"

#include <QApplication>
#include <QLineEdit>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace {

// Sets only the three fields MailtoUrl reads; every other field keeps its default.
typSendMailData Message(const QString& address, const QString& subject, const QString& body)
{
    typSendMailData m;
    m.ToAddress = address;
    m.Subject = subject;
    m.Body = body;
    return m;
}

TEST(Mailto, UrlFromAddressSubjectAndBody)
{
    const struct
    {
        const char* what;
        typSendMailData message;
        QString url;
    } cases[] = {
        {"two body lines, empty subject",
         Message(QStringLiteral("taro@example.jp"), QString(), QStringLiteral("x\r\ny\r\n")),
         QStringLiteral("mailto:taro@example.jp?subject=&body=x%0D%0Ay%0D%0A")},
        {"empty address", Message(QString(), QString(), QString()), QStringLiteral("mailto:?subject=&body=")},
        {"blank and Japanese", Message(QStringLiteral("a@b.c"), QStringLiteral("a b"), QStringLiteral("あ")),
         QStringLiteral("mailto:a@b.c?subject=a%20b&body=%E3%81%82")},
        {"only letters and digits stay in subject and body",
         Message(QString(), QStringLiteral("Az09-._~"), QStringLiteral("?&=%+")),
         QStringLiteral("mailto:?subject=Az09%2D%2E%5F%7E&body=%3F%26%3D%25%2B")},
        {"a character outside the BMP is one UTF-8 sequence",
         Message(QString(), QString(), QStringLiteral("\U0001F600")),
         QStringLiteral("mailto:?subject=&body=%F0%9F%98%80")},
        {"a lone surrogate becomes U+FFFD", Message(QString(), QString(), QString(QChar(0xD800)) + u'a'),
         QStringLiteral("mailto:?subject=&body=%EF%BF%BDa")},
        // The address keeps "@.-_+" and encodes the rest, so it can add no field and no recipient.
        {"address with URL characters",
         Message(QStringLiteral("a.b-c_d+e@x.jp?cc=evil@x.jp&body=#,"), QString(), QString()),
         QStringLiteral("mailto:a.b-c_d+e@x.jp%3Fcc%3Devil@x.jp%26body%3D%23%2C?subject=&body=")},
        {"address in Japanese", Message(QStringLiteral("山@例.jp"), QString(), QString()),
         QStringLiteral("mailto:%E5%B1%B1@%E4%BE%8B.jp?subject=&body=")},
    };
    // The label goes into the failure message, so a failing case is named and the rest still run.
    for (const auto& c : cases)
        EXPECT_EQ(MailtoUrl(c.message), c.url) << c.what;
}

TEST(Mailto, PercentEncodeUtf16WritesCodeUnits)
{
    // Each code unit is written as its own hex number, so U+00E9 gives %E9 but U+3042 gives %3042,
    // and U+1F600 gives its two surrogate units %D83D%DE00 rather than MailtoUrl's four UTF-8
    // bytes.
    EXPECT_EQ(PercentEncodeUtf16(QStringLiteral("aZ9 -\r\n")), QStringLiteral("aZ9%20%2D%0D%0A"));
    EXPECT_EQ(PercentEncodeUtf16(QStringLiteral("\u00E9\u3042\U0001F600")), QStringLiteral("%E9%3042%D83D%DE00"));
}

TEST(Mailto, NewMessageAndMapiRecipientStartEmpty)
{
    const typSendMailData m;
    for (const QString* text : {&m.ToName, &m.ToAddress, &m.Extra1, &m.Extra2, &m.Extra3, &m.Extra4, &m.Extra5,
                                &m.Extra6, &m.Subject, &m.Body})
        EXPECT_TRUE(text->isEmpty());

    MapiRecipDesc d;
    // Nonzero presets, so the checks below prove MakeMapiRecipient overwrites these fields rather
    // than leaving them alone.
    d.ulReserved = 9;
    d.ulEIDSize = 4;
    d.lpEntryID = &d;
    MakeMapiRecipient(d, 1, "\x8E\x52", nullptr);
    EXPECT_EQ(d.ulReserved, 0u);
    EXPECT_EQ(d.ulRecipClass, 1u);
    EXPECT_EQ(d.lpszName, "\x8E\x52");
    EXPECT_EQ(d.lpszAddress, "");
    EXPECT_EQ(d.ulEIDSize, 0u);
    EXPECT_EQ(d.lpEntryID, nullptr);
}

// An opener that looks at the application's windows while it is handed the URL.
class WatchingOpener final : public Opener
{
public:
    // The previous opener is restored in the destructor, so the substitution ends with the test's
    // scope.
    WatchingOpener() : previous_(SetOpener(this)) {}
    ~WatchingOpener() override { SetOpener(previous_); }
    // Runs watch while SendMailByMailto is still inside the call, which is the only moment the
    // disabled state can be seen.
    bool Open(const QString& target) override
    {
        opened << target;
        if (watch)
            watch();
        return result;
    }
    QStringList opened;
    std::function<void()> watch;
    bool result = true;

private:
    Opener* previous_;
};

TEST(Mailto, WindowsAreDisabledWhileTheMailProgramIsHandedTheUrl)
{
    // Three top-level windows, one already disabled, and focus in a child field; processEvents
    // lets activation and focus take effect before focus is recorded.
    QWidget main;
    auto* field = new QLineEdit(&main);
    QWidget other;
    QWidget alreadyDisabled;
    alreadyDisabled.setEnabled(false);
    for (QWidget* w : {&main, &other, &alreadyDisabled})
        w->show();
    main.activateWindow();
    field->setFocus();
    QApplication::processEvents();
    QWidget* focusBefore = QApplication::focusWidget();
    ASSERT_EQ(focusBefore, field);

    WatchingOpener opener;
    bool allDisabled = false;
    opener.watch = [&] { allDisabled = !main.isEnabled() && !other.isEnabled() && !alreadyDisabled.isEnabled(); };
    // A failed open must still make SendMailByMailto return false and undo the disabling.
    opener.result = false;
    EXPECT_FALSE(SendMailByMailto(Message(QStringLiteral("a@b.c"), QString(), QStringLiteral("x"))));
    EXPECT_EQ(opener.opened, QStringList{QStringLiteral("mailto:a@b.c?subject=&body=x")});
    EXPECT_TRUE(allDisabled);
    EXPECT_TRUE(main.isEnabled());
    EXPECT_TRUE(other.isEnabled());
    EXPECT_FALSE(alreadyDisabled.isEnabled()); // only what was disabled here is enabled again
    EXPECT_EQ(QApplication::focusWidget(), focusBefore);

    // An exception on the way out still leaves the windows usable.
    opener.watch = [] { throw std::runtime_error("shell"); };
    EXPECT_THROW(SendMailByMailto(typSendMailData{}), std::runtime_error);
    EXPECT_TRUE(main.isEnabled());
    EXPECT_TRUE(other.isEnabled());
}

} // namespace
