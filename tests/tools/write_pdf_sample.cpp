// Writes one fixed PDF through the program's PDF writer: Japanese and Latin text in several fonts,
// alignments and a box narrower than its text, lines, a rectangle and a second page of a custom size.
// The 64-bit and the 32-bit build each write it, and tools/compare-builds.sh compares the two.
#include "output/Nspdf.h"
#include "platform/Cp932.h"

#include <QString>
#include <cstdio>

namespace {

std::string Sjis(const char* utf8)
{
    return ToCodePage(QString::fromUtf8(utf8));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: write_pdf_sample <file.pdf>\n");
        return 2;
    }
    nsPDFDocument pdf;
    if (!pdf.NewDocument() || !pdf.AddPage(nsPdfPage::A4, 1, 0, 0) || !pdf.SetDesignSize(1123, 794))
        return 1;
    pdf.DrawTextBox({48, 52, 1075, 74}, Sjis("MS-Gothic"), -40, 2, 1, Sjis("顧客一覧表"), 0);
    pdf.DrawTextBox({48, 100, 400, 160}, Sjis("MS-PGothic"), -12, 0, 0,
                    Sjis("東京都千代田区千代田1-1\r\n山田　太郎　様\r\nTEL 03-1234-5678"), 0);
    pdf.DrawTextBox({420, 100, 600, 160}, Sjis("MS-Mincho"), -14, 1, 0, Sjis("右寄せ ABC 123"), 2);
    pdf.DrawTextBox({620, 100, 650, 200}, Sjis("MS-PMincho"), -12, 0, 0, Sjis("狭い枠に入らない長い住所"), 0);
    pdf.DrawTextBox({700, 100, 1000, 130}, Sjis("MS-Gothic,Bold"), -16, 2, 1, Sjis("（1/3）"), 0);
    pdf.DrawLine({48, 200, 1075, 200});
    pdf.SetLineWidth(1.5f);
    pdf.DrawRectangle({48, 220, 500, 400});
    if (!pdf.AddPage(nsPdfPage::Custom, 0, 100, 148) || !pdf.SetDesignSize(378, 559))
        return 1;
    pdf.DrawTextBox({20, 20, 200, 60}, Sjis("MS-Mincho"), -18, 0, 0, Sjis("はがき　〒100-0001"), 0);
    QString error;
    if (!pdf.SaveToFile(QString::fromLocal8Bit(argv[1]), &error)) {
        std::fprintf(stderr, "%s\n", error.toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
