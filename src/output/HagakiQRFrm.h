#pragma once
// The postcard report: the address side of a Japanese postcard (100 x 148 mm, no margins) for one
// customer. The form is never shown; the postcard command fills its labels from the customer and the
// sender's own details, and the report places every item at the position in millimetres that the
// position dialog stored (PostCardPos) just before the page is laid out.
//
// Sizes of the items (the form gives only their places):
// - recipient's postal-code digits: 5.7 x 8.0 mm each, the boxes printed on Japanese postcards;
// - sender's postal-code digits: 4.0 x 6.5 mm each, the small boxes at the bottom left;
// - the address memo: 68 mm wide (from its default left edge of 27 mm to 5 mm before the card's right
//   edge), which decides where an address is cut into lines, and 30 mm high, room for five lines so
//   that no line of a long address is cut off where the user moved the company line further down;
// - every other label takes the width of its text and the height of its font.
//
// A text that does not fit its place on the card is drawn smaller, one pixel at a time down to 6 points,
// when the page is laid out: the address memo's lines must lie inside its width and above the company
// line's top (the name line's when there is no company line), wrapped again at each size; a label that
// sizes itself to its text must end at the card's right edge. A text that fits keeps its designed size.
#include "platform/report/QuickRep.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <utility>

class QLabel;
struct typCustomerData;

// The sender's lines of a postcard, as the own-company settings hold them.
struct typHagakiSender
{
    QString ZipCode;  // "ZIPNUMBER"
    QString Address1; // "ADDRESS1"
    QString Address2; // "ADDRESS2"
    QString Name;     // "REPRESENT"
};

class THagakiQRForm : public QObject
{
public:
    explicit THagakiQRForm(QObject* owner = nullptr);
    ~THagakiQRForm() override;
    THagakiQRForm(const THagakiQRForm&) = delete;
    THagakiQRForm& operator=(const THagakiQRForm&) = delete;

    // Measures text for the address wrapping; never shown.
    std::unique_ptr<QLabel> WLabel;

    TQuickRep HagakiQuickRep;
    TQRBand* TitleBand1 = nullptr; // covers the page and holds every item

    TQRLabel* Zip01Label = nullptr;
    TQRLabel* Zip02Label = nullptr;
    TQRLabel* Zip03Label = nullptr;
    TQRLabel* Zip04Label = nullptr;
    TQRLabel* Zip05Label = nullptr;
    TQRLabel* Zip06Label = nullptr;
    TQRLabel* Zip07Label = nullptr;
    TQRMemo* AddressMemo = nullptr;
    TQRLabel* CompanyLabel = nullptr;
    TQRLabel* NameLabel = nullptr;
    TQRLabel* MyAddress1Label = nullptr;
    TQRLabel* MyAddress2Label = nullptr;
    TQRLabel* MyNameLabel = nullptr;
    TQRLabel* Zip11Label = nullptr;
    TQRLabel* Zip12Label = nullptr;
    TQRLabel* Zip13Label = nullptr;
    TQRLabel* Zip14Label = nullptr;
    TQRLabel* Zip15Label = nullptr;
    TQRLabel* Zip16Label = nullptr;
    TQRLabel* Zip17Label = nullptr;

    // Fills every item of the postcard: the recipient's postal-code digits, address (cut to the
    // memo's width, then address 2), company and post, name and honorific, and the sender's lines and
    // postal-code digits. The items keep these texts until the next call.
    void FillPostcard(const typCustomerData& record, const typHagakiSender& sender);

    // Cuts text into lines, each the longest run of characters narrower (strictly) than width pixels
    // as WLabel measures it; the last line holds the rest. A character wider than width stands alone
    // on its line; a surrogate pair is never split. An empty text gives no line.
    void WrapAddress(QStringList& lines, const QString& text, int width) const;

    // BeforePrint: every item's left and top from PostCardPos, in the report's millimetres; then every
    // text that does not fit its place there is drawn smaller.
    void HagakiQuickRepBeforePrint(TQuickRep& report);
    // OnNeedData: no data rows; the page is the title band alone.
    void HagakiQuickRepNeedData(TQuickRep& report, bool& moreData);

private:
    using ZipBoxes = std::array<TQRLabel*, 7>;
    // The recipient's seven postal-code boxes, and the sender's, from the left.
    ZipBoxes RecipientZipBoxes() const;
    ZipBoxes SenderZipBoxes() const;
    // Clears the seven boxes, then puts the ASCII digits of the trimmed code into them from the left;
    // every other character is skipped, digits past the seventh are dropped.
    static void FillZipBoxes(const ZipBoxes& boxes, const QString& code);
    // The address memo's lines: the address cut with WrapAddress in WLabel's font unless it is narrower
    // than the memo, then address 2 (already trimmed) when it is not empty.
    QStringList AddressLines(const QString& address, const QString& address2) const;
    // Shrinks the texts that do not fit their places on the laid-out card.
    void FitToCard(const TQuickRep& report);

    // What FillPostcard was given, for laying the address out again in a smaller size.
    QString Address_;
    QString Address2_;
    QStringList DesignedAddressLines_; // the memo's lines in its designed font
    TQRFont AddressFont_;
    // The labels that size themselves to their text, with their designed fonts.
    std::array<std::pair<TQRLabel*, TQRFont>, 5> SelfSizedLabels_{};
};

// Set when the program creates the postcard report form.
extern THagakiQRForm* HagakiQRForm;
