/*
 * Loads libharu at run time when the build asks for it, and gives the rest of the program the
 * library's own function names as forwarders. One X-macro list drives three expansions: a struct
 * of function pointers, the extern "C" forwarders and the dlsym lookups. The program entry
 * normally calls LoadPdfLibrary first, and a forwarder called earlier loads the library itself or
 * ends the process. Without run-time loading, both functions report nothing to load and succeed.
 */
#include "output/PdfLibrary.h"

#if LEDGORA_HPDF_RUNTIME

#include <dlfcn.h>
#include <hpdf.h>

#include <cstdio>
#include <cstdlib>

// Every libharu function the PDF writer calls: return type, name, parameters, arguments. A call of a
// function missing here fails to link in the build that loads the library, so the list cannot fall
// behind the writer.
#define LEDGORA_HPDF_FUNCTIONS(X) \
    X(HPDF_Page, HPDF_AddPage, (HPDF_Doc pdf), (pdf)) \
    X(HPDF_INT, HPDF_Font_GetAscent, (HPDF_Font font), (font)) \
    X(HPDF_INT, HPDF_Font_GetDescent, (HPDF_Font font), (font)) \
    X(HPDF_TextWidth, HPDF_Font_TextWidth, (HPDF_Font font, const HPDF_BYTE* text, HPDF_UINT len), (font, text, len)) \
    X(void, HPDF_Free, (HPDF_Doc pdf), (pdf)) \
    X(HPDF_STATUS, HPDF_GetError, (HPDF_Doc pdf), (pdf)) \
    X(HPDF_Font, HPDF_GetFont, (HPDF_Doc pdf, const char* font_name, const char* encoding_name), (pdf, font_name, encoding_name)) \
    X(HPDF_UINT, HPDF_Image_GetHeight, (HPDF_Image image), (image)) \
    X(HPDF_UINT, HPDF_Image_GetWidth, (HPDF_Image image), (image)) \
    X(HPDF_Image, HPDF_LoadJpegImageFromMem, (HPDF_Doc pdf, const HPDF_BYTE* buffer, HPDF_UINT size), (pdf, buffer, size)) \
    X(HPDF_Doc, HPDF_New, (HPDF_Error_Handler user_error_fn, void* user_data), (user_error_fn, user_data)) \
    X(HPDF_STATUS, HPDF_Page_BeginText, (HPDF_Page page), (page)) \
    X(HPDF_STATUS, HPDF_Page_Clip, (HPDF_Page page), (page)) \
    X(HPDF_STATUS, HPDF_Page_DrawImage, (HPDF_Page page, HPDF_Image image, HPDF_REAL x, HPDF_REAL y, HPDF_REAL width, HPDF_REAL height), (page, image, x, y, width, height)) \
    X(HPDF_STATUS, HPDF_Page_EndPath, (HPDF_Page page), (page)) \
    X(HPDF_STATUS, HPDF_Page_EndText, (HPDF_Page page), (page)) \
    X(HPDF_STATUS, HPDF_Page_GRestore, (HPDF_Page page), (page)) \
    X(HPDF_STATUS, HPDF_Page_GSave, (HPDF_Page page), (page)) \
    X(HPDF_REAL, HPDF_Page_GetHeight, (HPDF_Page page), (page)) \
    X(HPDF_REAL, HPDF_Page_GetWidth, (HPDF_Page page), (page)) \
    X(HPDF_STATUS, HPDF_Page_LineTo, (HPDF_Page page, HPDF_REAL x, HPDF_REAL y), (page, x, y)) \
    X(HPDF_STATUS, HPDF_Page_MoveTo, (HPDF_Page page, HPDF_REAL x, HPDF_REAL y), (page, x, y)) \
    X(HPDF_STATUS, HPDF_Page_Rectangle, (HPDF_Page page, HPDF_REAL x, HPDF_REAL y, HPDF_REAL width, HPDF_REAL height), (page, x, y, width, height)) \
    X(HPDF_STATUS, HPDF_Page_SetFontAndSize, (HPDF_Page page, HPDF_Font font, HPDF_REAL size), (page, font, size)) \
    X(HPDF_STATUS, HPDF_Page_SetHeight, (HPDF_Page page, HPDF_REAL value), (page, value)) \
    X(HPDF_STATUS, HPDF_Page_SetLineWidth, (HPDF_Page page, HPDF_REAL line_width), (page, line_width)) \
    X(HPDF_STATUS, HPDF_Page_SetSize, (HPDF_Page page, HPDF_PageSizes size, HPDF_PageDirection direction), (page, size, direction)) \
    X(HPDF_STATUS, HPDF_Page_SetTextLeading, (HPDF_Page page, HPDF_REAL value), (page, value)) \
    X(HPDF_STATUS, HPDF_Page_SetWidth, (HPDF_Page page, HPDF_REAL value), (page, value)) \
    X(HPDF_STATUS, HPDF_Page_Stroke, (HPDF_Page page), (page)) \
    X(HPDF_STATUS, HPDF_Page_TextOut, (HPDF_Page page, HPDF_REAL xpos, HPDF_REAL ypos, const char* text), (page, xpos, ypos, text)) \
    X(HPDF_STATUS, HPDF_ReadFromStream, (HPDF_Doc pdf, HPDF_BYTE* buf, HPDF_UINT32* size), (pdf, buf, size)) \
    X(void, HPDF_ResetError, (HPDF_Doc pdf), (pdf)) \
    X(HPDF_STATUS, HPDF_ResetStream, (HPDF_Doc pdf), (pdf)) \
    X(HPDF_STATUS, HPDF_SaveToStream, (HPDF_Doc pdf), (pdf)) \
    X(HPDF_STATUS, HPDF_SetCompressionMode, (HPDF_Doc pdf, HPDF_UINT mode), (pdf, mode)) \
    X(HPDF_STATUS, HPDF_UseJPEncodings, (HPDF_Doc pdf), (pdf)) \
    X(HPDF_STATUS, HPDF_UseJPFonts, (HPDF_Doc pdf), (pdf))

namespace {

// Holds one pointer per listed function, each with the library function's signature and each null
// until a lookup succeeds.
struct HpdfFunctions
{
#define LEDGORA_HPDF_POINTER(ret, name, params, args) ret(*name) params = nullptr;
    LEDGORA_HPDF_FUNCTIONS(LEDGORA_HPDF_POINTER)
#undef LEDGORA_HPDF_POINTER
};

HpdfFunctions hpdf;
// This is set only after every pointer was found, so true means every forwarder has a target. Once
// it is set, loading is never tried again.
bool loaded = false;

// The library's functions are only reached after the program entry has loaded it. A test program or
// tool that never called LoadPdfLibrary loads it at its first PDF call; one that cannot has no way on.
const HpdfFunctions& Functions()
{
    // A failed load prints its reason to standard error and aborts, because a forwarder has no
    // library result to return.
    if (!loaded) {
        QString error;
        if (!LoadPdfLibrary(&error)) {
            std::fprintf(stderr, "%s\n", error.toLocal8Bit().constData());
            std::abort();
        }
    }
    return hpdf;
}

} // namespace

// The library's own names, forwarding to the functions looked up in its file.
extern "C" {
// Each forwarder has the library's exact name and signature with C linkage. The writer's calls
// therefore resolve to these definitions and reach the looked-up pointer through Functions().
#define LEDGORA_HPDF_FORWARD(ret, name, params, args) \
    ret name params { return Functions().name args; }
LEDGORA_HPDF_FUNCTIONS(LEDGORA_HPDF_FORWARD)
#undef LEDGORA_HPDF_FORWARD
}

QString PdfLibraryFileName()
{
#if LEDGORA_TEST_HOOKS
    // A non-empty environment variable picks another library file; when it is empty or unset, the
    // built-in name is used.
    const QString chosen = qEnvironmentVariable("LEDGORA_TEST_PDF_LIBRARY");
    if (!chosen.isEmpty())
        return chosen;
#endif
    return QStringLiteral(LEDGORA_HPDF_FILE);
}

bool LoadPdfLibrary(QString* error)
{
    if (loaded)
        return true;
    const QString file = PdfLibraryFileName();
    auto fail = [&](const QString& message) {
        if (error)
            *error = message;
        return false;
    };
    // RTLD_NOW resolves the library's symbols at load, so a broken file fails here rather than at
    // a later call. dlsym on this handle searches the library and its dependencies, so it finds
    // the library's functions and not the forwarders of the same names.
    void* library = ::dlopen(file.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return fail(QStringLiteral("PDFライブラリ[%1]を読み込めません。\n%2")
                        .arg(file, QString::fromLocal8Bit(::dlerror())));
    // The lookups fill a local struct first. When any name is missing, the library is closed while
    // hpdf and loaded stay untouched, so a later call can try again.
    HpdfFunctions found;
#define LEDGORA_HPDF_LOOKUP(ret, name, params, args)                                                   \
    found.name = reinterpret_cast<decltype(found.name)>(::dlsym(library, #name));                   \
    if (!found.name) {                                                                                \
        ::dlclose(library);                                                                           \
        return fail(QStringLiteral("PDFライブラリ[%1]に関数[%2]がありません。").arg(file, QStringLiteral(#name))); \
    }
    LEDGORA_HPDF_FUNCTIONS(LEDGORA_HPDF_LOOKUP)
#undef LEDGORA_HPDF_LOOKUP
    // The library stays loaded until the process ends.
    hpdf = found;
    // hpdf is filled before this is set, so Functions() never sees loaded together with null
    // pointers.
    loaded = true;
    return true;
}

#else

// When libharu is linked directly there is no file to name, so the name is empty and loading
// succeeds without writing to error.
QString PdfLibraryFileName()
{
    return {};
}

bool LoadPdfLibrary(QString*)
{
    return true;
}

#endif
