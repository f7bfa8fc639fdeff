#include "output/HagakiQRFrm.h"

#include "data/Customercdef.h"
#include "data/Settings.h"
#include "platform/ExeDir.h"
#include "platform/Fonts.h"

#include "support/PopplerTools.h"
#include "support/StandInFaces.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QPrinter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace {

constexpr double kPointsPerMM = 72.0 / 25.4;

class HagakiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InstallFontSubstitutions();
        ASSERT_TRUE(dir.isValid());
        // No settings file: the positions are the defaults.
        SetExeDirForTests(dir.path());
        LoadPostCardPos(PostCardPos);
        SetExeDirForTests(QString());
    }
    void TearDown() override { PostCardPos = typPostCardPos{}; }

    std::array<QString, 7> Boxes(char group) const
    {
        std::array<QString, 7> captions;
        for (int g = 1; g <= 7; ++g) {
            const QString name = QStringLiteral("Zip%1%2Label").arg(QChar::fromLatin1(group)).arg(g);
            const auto* label = dynamic_cast<const TQRLabel*>(form.HagakiQuickRep.FindControl(name));
            EXPECT_NE(label, nullptr) << name.toStdString();
            if (label)
                captions[static_cast<size_t>(g - 1)] = label->Caption;
        }
        return captions;
    }

    // Prepares the postcard and prints it into a PDF file; returns its path.
    QString Print(const QString& name)
    {
        form.HagakiQuickRep.Prepare();
        const QString path = dir.filePath(name);
        QPrinter printer(QPrinter::HighResolution);
        form.HagakiQuickRep.SetUpPrinter(printer);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        EXPECT_TRUE(form.HagakiQuickRep.PrintPrepared(printer));
        return path;
    }

    // Where the report placed the item with this name on the page, or null.
    const TQRPlacedItem* Placed(const QString& name) const
    {
        for (const TQRPlacedItem& item : form.HagakiQuickRep.Pages().at(0).Items) {
            if (item.Control->Name == name)
                return &item;
        }
        return nullptr;
    }
    // Report pixels (96 per inch at Zoom 94) as millimetres.
    static double MM(int pixels) { return pixels * 25.4 / 96.0 / 0.94; }

    // The first word with this text whose top lies between the two heights (millimetres).
    static std::optional<PdfWord> Word(const std::vector<PdfWord>& words, const QString& text, double fromMM = 0,
                                       double toMM = 148)
    {
        for (const PdfWord& w : words) {
            if (w.Text == text && w.YMin / kPointsPerMM >= fromMM && w.YMin / kPointsPerMM <= toMM)
                return w;
        }
        return std::nullopt;
    }

    QTemporaryDir dir;
    THagakiQRForm form;
};

typCustomerData Recipient()
{
    typCustomerData c;
    c.Number = QStringLiteral("00-0001");
    c.ZipCode = QStringLiteral("123-4567");
    c.Address = QStringLiteral("東京都港区");
    c.Address2 = QStringLiteral("山王ビル");
    c.Company = QStringLiteral("ABC商事");
    c.Post = QStringLiteral("部長");
    c.Name = QStringLiteral(" 山田 ");
    c.Honorific = QStringLiteral("様");
    return c;
}

typHagakiSender Sender()
{
    return {QStringLiteral("350-0000"), QStringLiteral("埼玉県川越市"), QStringLiteral("元町"), QStringLiteral("鈴木")};
}

TEST_F(HagakiTest, PostalCodeDigitsFillTheirBoxesFromTheLeft)
{
    struct Case
    {
        const char* code;
        const char* boxes; // one character per box, "_" for an empty box
    };
    // One form for all cases in turn: each postcard clears what the one before left in the boxes.
    // Hyphens, blanks and full-width digits have no box; digits past the seventh are dropped.
    const Case cases[] = {
        {"123-4567", "1234567"},  {"12", "12_____"},    {"", "_______"},           {" 350-0000 ", "3500000"},
        {"123456789", "1234567"}, {"1 2-3", "123____"}, {"〒100-0001", "1000001"}, {"１２３-4567", "4567___"},
    };
    for (const Case& c : cases) {
        typCustomerData record = Recipient();
        record.ZipCode = QString::fromUtf8(c.code);
        typHagakiSender sender = Sender();
        sender.ZipCode = QString::fromUtf8(c.code);
        form.FillPostcard(record, sender);
        for (char group : {'0', '1'}) {
            const std::array<QString, 7> boxes = Boxes(group);
            for (size_t i = 0; i < 7; ++i) {
                const char want = c.boxes[i];
                EXPECT_EQ(boxes[i], want == '_' ? QString() : QString(QChar::fromLatin1(want)))
                    << c.code << " group " << group << " box " << i + 1;
            }
        }
    }
}

TEST_F(HagakiTest, CompanyAndNameLines)
{
    struct Case
    {
        const char16_t* company;
        const char16_t* post;
        const char16_t* name;
        const char16_t* honorific;
        const char16_t* companyLine;
        const char16_t* nameLine;
    };
    const Case cases[] = {
        {u"ABC商事", u"部長", u" 山田 ", u"様", u"ABC商事 部長", u"山田　様"},
        {u"ABC商事", u"", u"山田", u"", u"ABC商事", u"山田　"}, // the space between them is trimmed away
        {u"", u"部長", u"\t山田\t", u"殿", u"部長", u"山田　殿"},
        {u" ABC ", u" 部長 ", u"　山田　", u" 様", u"ABC   部長", u"　山田　　 様"}, // U+3000 is not trimmed
    };
    for (const Case& c : cases) {
        typCustomerData record = Recipient();
        record.Company = QString::fromUtf16(c.company);
        record.Post = QString::fromUtf16(c.post);
        record.Name = QString::fromUtf16(c.name);
        record.Honorific = QString::fromUtf16(c.honorific);
        form.FillPostcard(record, Sender());
        EXPECT_EQ(form.CompanyLabel->Caption, QString::fromUtf16(c.companyLine));
        EXPECT_EQ(form.NameLabel->Caption, QString::fromUtf16(c.nameLine));
    }
    // The sender's lines are printed as the settings hold them.
    typHagakiSender sender{QString(), QStringLiteral(" 埼玉県 "), QString(), QStringLiteral("鈴木 ")};
    form.FillPostcard(Recipient(), sender);
    EXPECT_EQ(form.MyAddress1Label->Caption, QStringLiteral(" 埼玉県 "));
    EXPECT_EQ(form.MyAddress2Label->Caption, QString());
    EXPECT_EQ(form.MyNameLabel->Caption, QStringLiteral("鈴木 "));
}

TEST_F(HagakiTest, AddressIsCutIntoLinesNarrowerThanTheMemo)
{
    // The memo prints its lines in its font at the report's zoom: measure them the same way.
    const QFontMetrics printed(form.AddressMemo->Font.ToQFont(form.HagakiQuickRep.Zoom));
    const int width = form.AddressMemo->Width;
    const QString longAddress =
        QStringLiteral("北海道札幌市中央区北一条西二丁目三番地四号室五階六七八九十番館ビルディング");
    ASSERT_GE(printed.horizontalAdvance(longAddress), 2 * width); // three lines at least

    typCustomerData record = Recipient();
    record.Address = longAddress + QStringLiteral("  ");
    record.Address2 = QStringLiteral("  山王ビル 3F ");
    form.FillPostcard(record, Sender());
    QStringList lines = form.AddressMemo->Lines;
    ASSERT_GE(lines.size(), 4);
    EXPECT_EQ(lines.takeLast(), QStringLiteral("山王ビル 3F"));
    EXPECT_EQ(lines.join(QString()), longAddress); // the blanks at the end trimmed, nothing else lost
    for (qsizetype i = 0; i < lines.size(); ++i) {
        EXPECT_LT(printed.horizontalAdvance(lines[i]), width) << i;
        // Each line but the last is as long as it can be.
        if (i + 1 < lines.size()) {
            EXPECT_GE(printed.horizontalAdvance(lines[i] + lines[i + 1].left(1)), width) << i;
        }
    }
    // Blanks before a wrapped address go as well.
    record.Address = QStringLiteral("  ") + longAddress;
    form.FillPostcard(record, Sender());
    EXPECT_EQ(form.AddressMemo->Lines.mid(0, form.AddressMemo->Lines.size() - 1).join(QString()), longAddress);

    // A narrower address is one line, as it is.
    record.Address = QStringLiteral(" 東京都港区 ");
    record.Address2 = QStringLiteral("   ");
    form.FillPostcard(record, Sender());
    EXPECT_EQ(form.AddressMemo->Lines, QStringList{QStringLiteral(" 東京都港区 ")});

    // No address: an empty first line, then address 2.
    record.Address.clear();
    record.Address2 = QStringLiteral("山王ビル");
    form.FillPostcard(record, Sender());
    EXPECT_EQ(form.AddressMemo->Lines, (QStringList{QString(), QStringLiteral("山王ビル")}));
}

TEST_F(HagakiTest, TextsThatDoNotFitTheirPlaceOnTheCardAreDrawnSmaller)
{
    const QString longAddress =
        QStringLiteral("北海道札幌市中央区北一条西二丁目三番地四号室五階六七八九十番館ビルディング");
    const QString longSenderAddress = QStringLiteral("埼玉県川越市大字今福一丁目二番地三号川越中央ビルディング五階");
    const QString endlessCompany = QStringLiteral("株式会社").repeated(10);
    using Change = std::function<void(typCustomerData&, typHagakiSender&)>;
    struct Case
    {
        const char* what;
        Change change;      // from Recipient() with address 2 "山王ビル 3F", and Sender()
        QStringList shrunk; // the items drawn smaller than designed; every other keeps its size
    };
    const Case cases[] = {
        {"long address and address 2",
         [&](typCustomerData& r, typHagakiSender&) { r.Address = longAddress; },
         {QStringLiteral("AddressMemo")}},
        // Without a company line the address may reach down to the name line.
        {"long address, no company line",
         [&](typCustomerData& r, typHagakiSender&) {
             r.Address = longAddress;
             r.Company.clear();
             r.Post.clear();
         },
         {}},
        // One form for all cases: a card that fits after one that did not is printed as designed.
        {"everything fits", [](typCustomerData&, typHagakiSender&) {}, {}},
        {"long company and post",
         [](typCustomerData& r, typHagakiSender&) {
             r.Company = QStringLiteral("株式会社ロングネームインターナショナルホールディングス");
             r.Post = QStringLiteral("代表取締役社長");
         },
         {QStringLiteral("CompanyLabel")}},
        {"long name and 様",
         [](typCustomerData& r, typHagakiSender&) { r.Name = QStringLiteral("長谷川ほにゃらら太郎左衛門之介"); },
         {QStringLiteral("NameLabel")}},
        {"long name and 先生",
         [](typCustomerData& r, typHagakiSender&) {
             r.Name = QStringLiteral("勅使河原三郎右衛門之丞");
             r.Honorific = QStringLiteral("先生");
         },
         {QStringLiteral("NameLabel")}},
        {"long sender address",
         [&](typCustomerData&, typHagakiSender& s) { s.Address1 = longSenderAddress; },
         {QStringLiteral("MyAddress1Label")}},
        // Too wide even at 6 points: drawn at 6 points and cut by the card's edge.
        {"company too long for any size",
         [&](typCustomerData& r, typHagakiSender&) {
             r.Company = endlessCompany;
             r.Post.clear();
         },
         {QStringLiteral("CompanyLabel")}},
    };
    const std::pair<const char*, int> designed[] = {{"AddressMemo", -19},     {"CompanyLabel", -16},
                                                    {"NameLabel", -24},       {"MyAddress1Label", -17},
                                                    {"MyAddress2Label", -17}, {"MyNameLabel", -24}};
    const double zoom = form.HagakiQuickRep.Zoom;
    const int cardRight = form.HagakiQuickRep.Width(); // 100 mm
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        typCustomerData record = Recipient();
        record.Address2 = QStringLiteral("山王ビル 3F");
        typHagakiSender sender = Sender();
        c.change(record, sender);
        form.FillPostcard(record, sender);
        form.HagakiQuickRep.Prepare();

        for (const auto& [name, designedHeight] : designed) {
            SCOPED_TRACE(name);
            const TQRPlacedItem* item = Placed(QString::fromLatin1(name));
            ASSERT_NE(item, nullptr);
            const bool shrunk = c.shrunk.contains(QString::fromLatin1(name));
            if (item->Control->ControlKind() == TQRPrintable::Kind::Label) {
                const auto& label = static_cast<const TQRLabel&>(*item->Control);
                const int room = cardRight - item->Rect.left();
                if (!shrunk) {
                    EXPECT_EQ(label.Font.Height, designedHeight);
                } else if (label.Caption == endlessCompany) {
                    EXPECT_EQ(label.Font.Height, -8);
                } else {
                    // The largest size whose caption ends inside the card.
                    EXPECT_GT(label.Font.Height, designedHeight);
                    EXPECT_LE(item->Rect.right() + 1, cardRight);
                    TQRFont larger = label.Font;
                    --larger.Height;
                    EXPECT_GT(QRTextWidth(larger, label.Caption, zoom), room);
                }
                EXPECT_EQ(item->Rect.width(), QRTextWidth(label.Font, label.Caption, zoom));
                continue;
            }
            const auto& memo = static_cast<const TQRMemo&>(*item->Control);
            if (!shrunk) {
                EXPECT_EQ(memo.Font.Height, designedHeight);
                continue;
            }
            // Every line, one line height apart, ends above the company line; nothing is lost.
            EXPECT_GT(memo.Font.Height, designedHeight);
            const QFontMetrics metrics(memo.Font.ToQFont(zoom));
            const TQRPlacedItem* company = Placed(QStringLiteral("CompanyLabel"));
            ASSERT_NE(company, nullptr);
            EXPECT_LE(item->Rect.top() + memo.Lines.size() * metrics.height(), company->Rect.top());
            for (const QString& line : memo.Lines)
                EXPECT_LT(metrics.horizontalAdvance(line), item->Rect.width()) << line.toStdString();
            QStringList lines = memo.Lines;
            EXPECT_EQ(lines.takeLast(), QStringLiteral("山王ビル 3F"));
            EXPECT_EQ(lines.join(QString()), record.Address);
            EXPECT_GE(lines.size(), 3);
        }
    }

    // On paper: address 2 ends above the company line, and the post and the honorific end inside the card.
    typCustomerData record = Recipient();
    record.Address = longAddress;
    record.Address2 = QStringLiteral("山王ビル");
    record.Company = QStringLiteral("株式会社ロングネームインターナショナルホールディングス");
    record.Post = QStringLiteral("代表取締役社長");
    record.Name = QStringLiteral("勅使河原三郎右衛門之丞");
    record.Honorific = QStringLiteral("先生");
    form.FillPostcard(record, Sender());
    const std::vector<PdfWord> words = PdfWords(Print(QStringLiteral("long.pdf")));
    const auto containing = [&](const QString& text) -> const PdfWord* {
        for (const PdfWord& w : words)
            if (w.Text.contains(text))
                return &w;
        return nullptr;
    };
    const PdfWord* second = containing(QStringLiteral("山王ビル"));
    ASSERT_NE(second, nullptr);
    EXPECT_LE(second->YMax / kPointsPerMM, 56.3);
    for (const char16_t* end : {u"社長", u"先生"}) {
        const PdfWord* w = containing(QString::fromUtf16(end));
        ASSERT_NE(w, nullptr) << QString::fromUtf16(end).toStdString();
        EXPECT_LE(w->XMax / kPointsPerMM, 100.0) << QString::fromUtf16(end).toStdString();
    }
}

TEST_F(HagakiTest, WrappingKeepsEveryCharacterWhole)
{
    form.WLabel->setFont(form.AddressMemo->Font.ToQFont(form.HagakiQuickRep.Zoom));
    const QFontMetrics metrics(form.WLabel->font());
    // A character outside the basic plane is a surrogate pair: no line ends inside one.
    const QString rare = QString::fromUtf16(u"\U00020BB7"); // 𠮷
    const QString text = rare.repeated(30);
    const int width = metrics.horizontalAdvance(rare.repeated(4)) + 1;
    QStringList lines;
    form.WrapAddress(lines, text, width);
    EXPECT_EQ(lines.join(QString()), text);
    for (const QString& line : lines) {
        EXPECT_FALSE(line.isEmpty());
        EXPECT_FALSE(line.front().isLowSurrogate());
        EXPECT_FALSE(line.back().isHighSurrogate());
    }

    // A memo narrower than one character: every character on its own line, no empty lines.
    form.WrapAddress(lines, QStringLiteral("東京都"), 3);
    EXPECT_EQ(lines, (QStringList{QStringLiteral("東"), QStringLiteral("京"), QStringLiteral("都")}));

    form.WrapAddress(lines, QString(), 100);
    EXPECT_TRUE(lines.isEmpty());
}

// Cuts text as a wrapping that measures the piece from the line's start at every end would: each line
// ends before the first end whose piece is at least width wide; a character too wide on its own is a
// line; a surrogate pair is one character. Slow (the square of a line's length) but plainly right.
QStringList ReferenceWrap(const QFontMetrics& metrics, const QString& text, int width)
{
    std::vector<qsizetype> starts;
    for (qsizetype i = 0; i < text.size();) {
        starts.push_back(i);
        i += (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) ? 2 : 1;
    }
    const size_t n = starts.size();
    starts.push_back(text.size());
    const auto piece = [&](size_t from, size_t to) { return text.mid(starts[from], starts[to] - starts[from]); };
    QStringList lines;
    size_t start = 0;
    size_t fit = 0;
    for (size_t end = 1; end <= n; ++end) {
        while (start < end && metrics.horizontalAdvance(piece(start, end)) >= width) {
            if (fit <= start)
                fit = start + 1;
            lines.append(piece(start, fit));
            start = fit;
        }
        fit = end;
    }
    if (start < n)
        lines.append(piece(start, n));
    return lines;
}

TEST_F(HagakiTest, WrappingBreaksWhereMeasuringEveryEndWould)
{
    form.WLabel->setFont(form.AddressMemo->Font.ToQFont(form.HagakiQuickRep.Zoom));
    const QFontMetrics metrics(form.WLabel->font());
    const QString address =
        QStringLiteral("北海道札幌市中央区北一条西二丁目三番地四号室五階六七八九十番館ビルディング");
    const auto run = [](char16_t c, qsizetype n) { return QString(QChar(c)).repeated(n); };
    // Lines longer than a few dozen characters come from zero-width runs or a very wide memo; both
    // are in the table, so that both the short and the long lines' search are compared.
    const QString texts[] = {
        address,
        address.repeated(4),
        QStringLiteral("1-2-3 Marunouchi, Chiyoda-ku, Tokyo 100-0005 AVATAR Tower Wolf; office ffi !!!").repeated(3),
        QStringLiteral("ｶﾞｰﾃﾞﾝﾋﾙｽﾞ Garden Hills ガーデンヒルズ３Ｆ 〒100-0001 東京都千代田区千代田1-1").repeated(3),
        QStringLiteral("か\u3099き\u3099く\u3099").repeated(40),           // kana with combining voiced marks
        QStringLiteral("Cafe\u0301 Re\u0301sume\u0301 ").repeated(20),     // Latin with combining acute
        QStringLiteral("e") + run(u'\u0301', 300) + address,               // marks piled on one letter
        run(u'\u000C', 300) + address,                                     // form feeds
        run(u'\u200B', 200) + address + run(u'\uFEFF', 150) + address,     // zero-width space, BOM
        QStringLiteral("東\u200B京\uFEFF都\u000C港\u200D区").repeated(30), // one between every kanji
        run(u'\u000C', 500),                                               // nothing visible at all
        QString::fromUtf16(u"\U00020BB7").repeated(40),                    // 𠮷, surrogate pairs
        QString::fromUtf16(u"\U00020BB7田\U00020BB7野家 abc\U00020BB7").repeated(12),
        QStringLiteral("\u200B") + QString::fromUtf16(u"\U00020BB7") + run(u'\u000C', 100),
        QStringLiteral("東"),
        QString(),
    };
    const int widths[] = {
        0,
        3,                                               // narrower than any character: one a line
        metrics.horizontalAdvance(QStringLiteral("東")), // a kanji alone is not narrower than this
        metrics.horizontalAdvance(QStringLiteral("東")) + 1,
        61,
        form.AddressMemo->Width,
        2000, // over a hundred Latin letters a line
    };
    for (const QString& text : texts) {
        for (const int width : widths) {
            QStringList lines;
            form.WrapAddress(lines, text, width);
            EXPECT_EQ(lines, ReferenceWrap(metrics, text, width))
                << "width " << width << " text " << text.left(20).toStdString() << " (" << text.size() << ")";
        }
    }
    // An invisible run whose length straddles where the search changes its step, ended by a kanji
    // that alone is too wide: the run is one line and the kanji the next.
    const int kanji = metrics.horizontalAdvance(QStringLiteral("東"));
    for (const qsizetype n : {63, 64, 65, 127, 128, 129, 191, 255, 256, 257}) {
        const QString text = run(u'\u000C', n) + QStringLiteral("東");
        QStringList lines;
        form.WrapAddress(lines, text, kanji);
        EXPECT_EQ(lines, ReferenceWrap(metrics, text, kanji)) << n;
    }
}

TEST_F(HagakiTest, LongZeroWidthRunBeforeTheAddressStillWraps)
{
    // A customer file can hold thousands of form feeds before the address; the postcard is still
    // filled, with the address cut as it would be without them.
    const QString address =
        QStringLiteral("北海道札幌市中央区北一条西二丁目三番地四号室五階六七八九十番館ビルディング");
    typCustomerData record = Recipient();
    record.Address = address;
    record.Address2.clear();
    form.FillPostcard(record, Sender());
    const QStringList alone = form.AddressMemo->Lines;
    ASSERT_GE(alone.size(), 3);

    record.Address = QString(QChar(u'\u000C')).repeated(20000) + address;
    form.FillPostcard(record, Sender());
    EXPECT_EQ(form.AddressMemo->Lines, alone);
}

// Whatever face stands in for the Windows one, an address that fits above the company line only at 6
// points lies above it on paper: in the IPA faces, whose lines are wider apart than their size, with its
// lines one font size apart, as the PDF sets them. Seven lines of address (30 full-width characters of
// 8 pixels a line in the 242-pixel memo) and address 2 have the 68 pixels down to the company line.
// (CTest runs this test with the Ume faces and again with the IPA ones; see StandInFaces.h.)
TEST_F(HagakiTest, LongAddressLiesAboveTheCompanyLineInEitherFace)
{
    EXPECT_EQ(QFontInfo(TQRFont{QStringLiteral(u"ＭＳ Ｐゴシック"), -19}.ToQFont()).family(),
              WithoutUmeFaces() ? QStringLiteral("IPAPGothic") : QStringLiteral("Ume P Gothic"));
    typCustomerData record = Recipient();
    record.Address =
        QStringLiteral("北海道札幌市中央区北一条西二丁目三番地四号室五階六七八九十番館ビルディング").repeated(5);
    form.FillPostcard(record, Sender());
    const std::vector<PdfWord> words = PdfWords(Print(QStringLiteral("long.pdf")));

    const TQRPlacedItem* item = Placed(QStringLiteral("AddressMemo"));
    ASSERT_NE(item, nullptr);
    const auto& memo = static_cast<const TQRMemo&>(*item->Control);
    EXPECT_EQ(memo.Font.Height, -9); // 8 pixels at the card's zoom
    ASSERT_EQ(memo.Lines.size(), 8);
    EXPECT_EQ(memo.Lines.mid(0, 7).join(QString()), record.Address);
    EXPECT_EQ(memo.Lines.last(), QStringLiteral("山王ビル"));
    const TQRPlacedItem* company = Placed(QStringLiteral("CompanyLabel"));
    ASSERT_NE(company, nullptr);
    double lastTop = 0;
    for (const QString& line : memo.Lines) {
        SCOPED_TRACE(line.toStdString());
        const auto w = Word(words, line);
        ASSERT_TRUE(w);
        EXPECT_LE(w->YMax / kPointsPerMM, MM(company->Rect.top()));
        EXPECT_GT(w->YMin, lastTop);
        lastTop = w->YMin;
    }
}

TEST_F(HagakiTest, PrintsOnePostcardPageWithEveryItemInItsPlace)
{
    form.FillPostcard(Recipient(), Sender());
    const QString path = Print(QStringLiteral("card.pdf"));
    EXPECT_EQ(form.HagakiQuickRep.PageCount(), 1);

    const std::vector<QSizeF> sizes = PdfPageSizes(path);
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_NEAR(sizes[0].width(), 100 * kPointsPerMM, 1.0);
    EXPECT_NEAR(sizes[0].height(), 148 * kPointsPerMM, 1.0);

    const std::vector<PdfWord> words = PdfWords(path);
    // Each digit stands inside its box: recipient boxes 5.7 mm wide at the default left edges.
    const std::pair<const char*, double> recipient[] = {{"1", 44.0}, {"2", 51.0}, {"3", 58.0}, {"4", 66.0},
                                                        {"5", 73.0}, {"6", 80.0}, {"7", 87.0}};
    for (const auto& [digit, left] : recipient) {
        const auto w = Word(words, QString::fromLatin1(digit), 0, 30);
        ASSERT_TRUE(w) << digit;
        EXPECT_GE(w->XMin / kPointsPerMM, left) << digit;
        EXPECT_LE(w->XMax / kPointsPerMM, left + 5.7) << digit;
        EXPECT_GE(w->YMin / kPointsPerMM, 12.9 - 0.5) << digit;
        EXPECT_LE(w->YMax / kPointsPerMM, 12.9 + 8.0) << digit;
    }
    // The sender's "350-0000" in the small boxes at the bottom left (their digits stand too close for
    // the PDF's words to part them: each box's place is checked where the report placed it).
    QString senderRow;
    for (const PdfWord& w : words) {
        if (w.YMin / kPointsPerMM > 120) {
            senderRow += w.Text;
            EXPECT_GE(w.XMin / kPointsPerMM, 6.2);
            EXPECT_LE(w.XMax / kPointsPerMM, 31.2 + 4.0);
            EXPECT_NEAR(w.YMin / kPointsPerMM, 123.0 + 0.5, 1.0);
        }
    }
    EXPECT_EQ(senderRow, QStringLiteral("3500000"));
    const double senderLeft[] = {6.2, 10.1, 14.4, 19.1, 23.1, 27.3, 31.2};
    for (int i = 0; i < 7; ++i) {
        const TQRPlacedItem* item = Placed(QStringLiteral("Zip1%1Label").arg(i + 1));
        ASSERT_NE(item, nullptr) << i;
        EXPECT_NEAR(MM(item->Rect.left()), senderLeft[i], 0.2) << i;
        EXPECT_NEAR(MM(item->Rect.top()), 123.0, 0.2) << i;
        EXPECT_NEAR(MM(item->Rect.width()), 4.0, 0.2) << i;
    }

    // The texts start at their left edges and tops (the font's leading puts the ink a little lower).
    const std::pair<const char16_t*, std::pair<double, double>> lines[] = {
        {u"東京都港区", {27.0, 37.2}},  {u"ABC商事", {27.0, 56.3}}, {u"山田", {27.0, 65.3}},
        {u"埼玉県川越市", {5.6, 99.1}}, {u"元町", {6.8, 104.7}},    {u"鈴木", {5.6, 112.6}}};
    for (const auto& [text, place] : lines) {
        const auto w = Word(words, QString::fromUtf16(text));
        ASSERT_TRUE(w) << QString::fromUtf16(text).toStdString();
        EXPECT_NEAR(w->XMin / kPointsPerMM, place.first, 0.6) << QString::fromUtf16(text).toStdString();
        EXPECT_NEAR(w->YMin / kPointsPerMM, place.second + 0.5, 1.0) << QString::fromUtf16(text).toStdString();
    }
    // Address 2 is the memo's next line.
    const auto second = Word(words, QStringLiteral("山王ビル"));
    ASSERT_TRUE(second);
    EXPECT_NEAR(second->XMin / kPointsPerMM, 27.0, 0.6);
    EXPECT_NEAR(second->YMin / kPointsPerMM, 37.2 + 5.5, 1.5);
}

TEST_F(HagakiTest, ItemsMoveByTheMillimetresStored)
{
    form.FillPostcard(Recipient(), Sender());
    PostCardPos.PTONAME_X += 10.0;
    PostCardPos.PTONAME_Y -= 20.0;
    PostCardPos.PFROMNAME_X = 50.0;
    PostCardPos.PTOZIP1_Y = 20.0;
    PostCardPos.PTOZIP2_Y = 100.0; // no item uses the other vertical keys of a postal code
    PostCardPos.PTOZIP3_X = 30.0;
    PostCardPos.PFROMZIP1_Y = 130.0;
    PostCardPos.PFROMZIP7_Y = 10.0;
    const std::vector<PdfWord> words = PdfWords(Print(QStringLiteral("moved.pdf")));

    const auto name = Word(words, QStringLiteral("山田"));
    ASSERT_TRUE(name);
    EXPECT_NEAR(name->XMin / kPointsPerMM, 37.0, 0.6);
    EXPECT_NEAR(name->YMin / kPointsPerMM, 45.3 + 0.5, 1.0);
    const auto sender = Word(words, QStringLiteral("鈴木"));
    ASSERT_TRUE(sender);
    EXPECT_NEAR(sender->XMin / kPointsPerMM, 50.0, 0.6);

    for (const char* digit : {"1", "2", "3", "4", "5", "6", "7"}) {
        const auto w = Word(words, QString::fromLatin1(digit), 0, 60);
        ASSERT_TRUE(w) << digit;
        EXPECT_NEAR(w->YMin / kPointsPerMM, 20.0 + 1.0, 1.5) << digit;
    }
    const auto third = Word(words, QStringLiteral("3"), 0, 60);
    ASSERT_TRUE(third);
    EXPECT_GE(third->XMin / kPointsPerMM, 30.0);
    EXPECT_LE(third->XMax / kPointsPerMM, 35.7);

    // One top for all seven sender boxes: the seventh follows PFROMZIP1_Y, not PFROMZIP7_Y.
    for (int i = 1; i <= 7; ++i) {
        const TQRPlacedItem* item = Placed(QStringLiteral("Zip1%1Label").arg(i));
        ASSERT_NE(item, nullptr) << i;
        EXPECT_NEAR(MM(item->Rect.top()), 130.0, 0.2) << i;
    }
}

} // namespace
