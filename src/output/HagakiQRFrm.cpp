#include "output/HagakiQRFrm.h"

#include "data/Customercdef.h"
#include "data/Settings.h"
#include "platform/report/ReportFit.h"
#include "platform/Text.h"

#include <QFontMetrics>
#include <QLabel>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

THagakiQRForm* HagakiQRForm = nullptr;

namespace {

TQRFont PGothic(int height)
{
    return TQRFont{QStringLiteral("ＭＳ Ｐゴシック"), height};
}

// A label at its designed place, sized in the report's millimetres (or to its text when autoSize).
TQRLabel* MakeLabel(TQRBand* band, const char* name, int fontHeight, TAlignment alignment, bool autoSize)
{
    auto* label = new TQRLabel(band);
    label->Name = QString::fromLatin1(name);
    label->Font = PGothic(fontHeight);
    label->Alignment = alignment;
    label->AutoSize = autoSize;
    const TQuickRep& report = *band->ParentReport();
    label->Height = QFontMetrics(label->Font.ToQFont(report.Zoom)).height();
    return label;
}

void SizeInMM(TQRPrintable* control, double width, double height)
{
    const TQuickRep& report = *control->ParentReport();
    control->Width = report.ToPixels(width);
    control->Height = report.ToPixels(height);
}

// The seven postal-code boxes "Zip<group>1Label" .. "Zip<group>7Label", each of the same size.
void MakeZipBoxes(TQRBand* band, char group, const std::array<TQRLabel**, 7>& boxes, int fontHeight,
                  TAlignment alignment, double widthMM, double heightMM)
{
    for (size_t i = 0; i < boxes.size(); ++i) {
        const std::string name = std::string("Zip") + group + std::to_string(i + 1) + "Label";
        *boxes[i] = MakeLabel(band, name.c_str(), fontHeight, alignment, false);
        SizeInMM(*boxes[i], widthMM, heightMM);
    }
}

// The class library's TStrings::Text setter: a new line at every CR LF, lone LF or lone CR.
QStringList MemoLines(const QString& text)
{
    QStringList lines;
    QString line;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\r' || c == u'\n') {
            lines.append(line);
            line.clear();
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
        } else {
            line.append(c);
        }
    }
    if (!line.isEmpty())
        lines.append(line);
    return lines;
}

} // namespace

THagakiQRForm::THagakiQRForm(QObject* owner) : QObject(owner), WLabel(std::make_unique<QLabel>())
{
    TQuickRep& rep = HagakiQuickRep;
    rep.PaperSize = qrPaper::Custom;
    rep.PaperWidth = 100.0;
    rep.PaperLength = 148.0;
    rep.Orientation = poPortrait;
    rep.TopMargin = rep.BottomMargin = rep.LeftMargin = rep.RightMargin = 0.0;
    rep.Units = TQRUnit::MM;
    rep.Zoom = 94.0;
    rep.Font = PGothic(-12);
    rep.PrintIfEmpty = true;
    rep.ReportTitle = QStringLiteral("はがきの宛名印刷");
    rep.BeforePrint = [this](TQuickRep& r) { HagakiQuickRepBeforePrint(r); };
    rep.OnNeedData = [this](TQuickRep& r, bool& more) { HagakiQuickRepNeedData(r, more); };

    TitleBand1 = rep.AddBand(rbTitle);
    TitleBand1->Height = rep.Height();
    WLabel->setFont(rep.Font.ToQFont());

    MakeZipBoxes(TitleBand1, '0',
                 {&Zip01Label, &Zip02Label, &Zip03Label, &Zip04Label, &Zip05Label, &Zip06Label, &Zip07Label}, -24,
                 taCenter, 5.7, 8.0);

    AddressMemo = new TQRMemo(TitleBand1);
    AddressMemo->Name = QStringLiteral("AddressMemo");
    AddressMemo->Font = PGothic(-19);
    AddressMemo->Alignment = taLeftJustify;
    SizeInMM(AddressMemo, 68.0, 30.0);
    AddressFont_ = AddressMemo->Font;

    CompanyLabel = MakeLabel(TitleBand1, "CompanyLabel", -16, taLeftJustify, true);
    NameLabel = MakeLabel(TitleBand1, "NameLabel", -24, taLeftJustify, true);
    MyAddress1Label = MakeLabel(TitleBand1, "MyAddress1Label", -17, taLeftJustify, true);
    MyAddress2Label = MakeLabel(TitleBand1, "MyAddress2Label", -17, taLeftJustify, true);
    MyNameLabel = MakeLabel(TitleBand1, "MyNameLabel", -24, taLeftJustify, true);
    for (size_t i = 0; TQRLabel* label : {CompanyLabel, NameLabel, MyAddress1Label, MyAddress2Label, MyNameLabel})
        SelfSizedLabels_[i++] = {label, label->Font};

    MakeZipBoxes(TitleBand1, '1',
                 {&Zip11Label, &Zip12Label, &Zip13Label, &Zip14Label, &Zip15Label, &Zip16Label, &Zip17Label}, -20,
                 taLeftJustify, 4.0, 6.5);
}

THagakiQRForm::~THagakiQRForm() = default;

void THagakiQRForm::HagakiQuickRepBeforePrint(TQuickRep& report)
{
    const typPostCardPos& pos = PostCardPos;
    const auto place = [&report](TQRPrintable* item, double left, double top) {
        item->Left = report.ToPixels(left);
        item->Top = report.ToPixels(top);
    };
    // One top for all seven boxes of a postal code.
    const auto placeBoxes = [&](const ZipBoxes& boxes, const std::array<double, 7>& lefts, double top) {
        for (size_t i = 0; i < boxes.size(); ++i)
            place(boxes[i], lefts[i], top);
    };
    placeBoxes(
        RecipientZipBoxes(),
        {pos.PTOZIP1_X, pos.PTOZIP2_X, pos.PTOZIP3_X, pos.PTOZIP4_X, pos.PTOZIP5_X, pos.PTOZIP6_X, pos.PTOZIP7_X},
        pos.PTOZIP1_Y);
    place(AddressMemo, pos.PTOADDRESS_X, pos.PTOADDRESS_Y);
    place(CompanyLabel, pos.PTOCOMPANY_X, pos.PTOCOMPANY_Y);
    place(NameLabel, pos.PTONAME_X, pos.PTONAME_Y);
    place(MyAddress1Label, pos.PFROMADDRESS1_X, pos.PFROMADDRESS1_Y);
    place(MyAddress2Label, pos.PFROMADDRESS2_X, pos.PFROMADDRESS2_Y);
    place(MyNameLabel, pos.PFROMNAME_X, pos.PFROMNAME_Y);
    placeBoxes(SenderZipBoxes(),
               {pos.PFROMZIP1_X, pos.PFROMZIP2_X, pos.PFROMZIP3_X, pos.PFROMZIP4_X, pos.PFROMZIP5_X, pos.PFROMZIP6_X,
                pos.PFROMZIP7_X},
               pos.PFROMZIP1_Y);
    FitToCard(report);
}

void THagakiQRForm::FitToCard(const TQuickRep& report)
{
    // A label that sizes itself to its text ends at the card's right edge.
    const int cardRight = report.Width() - TitleBand1->Left;
    for (const auto& [label, designed] : SelfSizedLabels_)
        QRFitLabelToWidth(*label, designed, cardRight - label->Left, report.Zoom);

    // The address lies inside the memo and above the first line printed under it.
    int room = AddressMemo->Height;
    const TQRLabel* below = CompanyLabel->Caption.isEmpty() ? NameLabel : CompanyLabel;
    if (below->Top > AddressMemo->Top)
        room = std::min(room, below->Top - AddressMemo->Top);
    QStringList lines = DesignedAddressLines_;
    int linesHeight = AddressFont_.Height; // the font `lines` were cut in
    const auto fits = [&](const TQRFont& font, bool tight) {
        if (font.Height != linesHeight) {
            WLabel->setFont(font.ToQFont(report.Zoom));
            lines = AddressLines(Address_, Address2_);
            linesHeight = font.Height;
        }
        const QStringList painted = QRPaintedLines(lines, font, AddressMemo->Width, AddressMemo->WordWrap, report.Zoom);
        return QRLinesFitBox(painted, font, AddressMemo->Width, room, report.Zoom, tight);
    };
    AddressMemo->Font = QRFitLines(AddressFont_, report.Zoom, AddressMemo->TightLines, fits);
    AddressMemo->Lines = lines;
    WLabel->setFont(AddressMemo->Font.ToQFont(report.Zoom));
}

void THagakiQRForm::HagakiQuickRepNeedData(TQuickRep&, bool& moreData)
{
    moreData = false;
}

namespace {

// Ends up to this many characters past a line's start are tried one by one, so that a line of
// ordinary text (at most about 60 characters fit in the memo, 4-pixel "!" the narrowest) breaks at
// the first end too wide whatever the script's shaping does. Past it the search gallops.
constexpr size_t kEndsTriedInTurn = 64;

// The first end in (start, n] whose piece from start is too wide, or n + 1 when the rest fits.
// Past the first kEndsTriedInTurn ends the search doubles the piece until it is too wide, then halves
// the gap: each try measures a piece at most twice the line, so a line of L characters costs about
// L log L, not the L squared of trying every end. This finds the first too-wide end as long as a
// piece never gets narrower when a character is appended, which holds for the texts a customer file
// can hold (kana, kanji, Latin, kerned pairs, and zero-width control characters); contextual shaping
// (Arabic) can break it, and then only lines longer than kEndsTriedInTurn may end elsewhere.
template <typename TooWide> size_t FirstTooWideEnd(size_t start, size_t n, const TooWide& tooWide)
{
    const size_t lastTried = n - start < kEndsTriedInTurn ? n : start + kEndsTriedInTurn;
    for (size_t end = start + 1; end <= lastTried; ++end) {
        if (tooWide(start, end))
            return end;
    }
    size_t fits = lastTried; // the piece start..fits is narrower than the width
    size_t wide = 0;         // and start..wide, once found, is not
    for (size_t length = kEndsTriedInTurn;; length *= 2) {
        if (fits == n)
            return n + 1;
        const size_t end = n - fits < length ? n : fits + length;
        if (tooWide(start, end)) {
            wide = end;
            break;
        }
        fits = end;
    }
    while (wide - fits > 1) {
        const size_t middle = fits + (wide - fits) / 2;
        (tooWide(start, middle) ? wide : fits) = middle;
    }
    return wide;
}

} // namespace

void THagakiQRForm::WrapAddress(QStringList& lines, const QString& text, int width) const
{
    lines.clear();
    const QFontMetrics metrics(WLabel->font());
    // Where each character starts (a surrogate pair is one character), and the end of the text.
    std::vector<qsizetype> starts;
    for (qsizetype i = 0; i < text.size();) {
        starts.push_back(i);
        i += (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) ? 2 : 1;
    }
    const size_t n = starts.size();
    starts.push_back(text.size());
    const auto piece = [&](size_t from, size_t to) { return text.mid(starts[from], starts[to] - starts[from]); };
    // The whole piece is measured, never a sum of its characters: kerning and shaping make them differ.
    const auto tooWide = [&](size_t from, size_t to) { return metrics.horizontalAdvance(piece(from, to)) >= width; };

    for (size_t start = 0; start < n;) {
        const size_t wide = FirstTooWideEnd(start, n, tooWide);
        if (wide > n) {
            lines.append(piece(start, n));
            break;
        }
        // The line ends before the character that made it too wide; a character wider than the memo on
        // its own still makes a line, so that every line holds at least one.
        const size_t end = wide - 1 > start ? wide - 1 : start + 1;
        lines.append(piece(start, end));
        start = end;
    }
}

QStringList THagakiQRForm::AddressLines(const QString& address, const QString& address2) const
{
    QStringList lines;
    if (QFontMetrics(WLabel->font()).horizontalAdvance(address) < AddressMemo->Width) {
        lines.append(address);
    } else {
        QStringList cut;
        WrapAddress(cut, address, AddressMemo->Width);
        lines = MemoLines(Trim(cut.join(QStringLiteral("\r\n"))));
    }
    if (!address2.isEmpty())
        lines.append(address2);
    return lines;
}

THagakiQRForm::ZipBoxes THagakiQRForm::RecipientZipBoxes() const
{
    return {Zip01Label, Zip02Label, Zip03Label, Zip04Label, Zip05Label, Zip06Label, Zip07Label};
}

THagakiQRForm::ZipBoxes THagakiQRForm::SenderZipBoxes() const
{
    return {Zip11Label, Zip12Label, Zip13Label, Zip14Label, Zip15Label, Zip16Label, Zip17Label};
}

void THagakiQRForm::FillZipBoxes(const ZipBoxes& boxes, const QString& code)
{
    for (TQRLabel* label : boxes)
        label->Caption.clear();
    size_t g = 0;
    for (const QChar c : Trim(code)) {
        if (c < u'0' || c > u'9')
            continue; // hyphens, blanks and full-width digits have no box
        if (g == boxes.size())
            break;
        boxes[g++]->Caption = QString(c);
    }
}

void THagakiQRForm::FillPostcard(const typCustomerData& record, const typHagakiSender& sender)
{
    FillZipBoxes(RecipientZipBoxes(), record.ZipCode);

    // The address is measured in the memo's font as the report prints it; the page's layout draws it
    // smaller when it does not fit there.
    for (const auto& [label, designed] : SelfSizedLabels_)
        label->Font = designed;
    AddressMemo->Font = AddressFont_;
    AddressMemo->TightLines = false;
    WLabel->setFont(AddressMemo->Font.ToQFont(HagakiQuickRep.Zoom));
    Address_ = record.Address;
    Address2_ = Trim(record.Address2);
    DesignedAddressLines_ = AddressLines(Address_, Address2_);
    AddressMemo->Lines = DesignedAddressLines_;

    CompanyLabel->Caption = Trim(record.Company + u' ' + record.Post);
    NameLabel->Caption = Trim(record.Name) + u'\u3000' + record.Honorific;

    MyAddress1Label->Caption = sender.Address1;
    MyAddress2Label->Caption = sender.Address2;
    MyNameLabel->Caption = sender.Name;
    FillZipBoxes(SenderZipBoxes(), sender.ZipCode);
}
