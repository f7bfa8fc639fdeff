#pragma once
// libharu, the PDF library, is linked into the 64-bit program and loaded from its shared library file
// when the 32-bit program starts (the build switch LEDGORA_HPDF_RUNTIME). The PDF writer calls the
// library's functions the same way in both.

#include <QString>

// The file the program loads the library from ("libhpdf-2.3.0.so"); empty when the library is linked.
// In a build with LEDGORA_TEST_HOOKS, the test-only variable LEDGORA_TEST_PDF_LIBRARY names another file.
QString PdfLibraryFileName();

// Makes the library ready: opens its file and looks up every function the PDF writer calls, once.
// Returns true when the library is linked in, or was loaded. Returns false, with a message naming the
// file (and the function) in *error when given, when the file or one of the functions is missing.
bool LoadPdfLibrary(QString* error = nullptr);
