#pragma once
// The photograph folder beside the program and the names of the files in it. Every reader and the
// one writer of photographs build their paths here, so that no stored or composed name can reach a
// file outside the folder.
#include <QString>

// GetExeDir() + "/PHOTO". The program does not create the folder.
QString PhotoFolderPath();

// The full path of a stored photograph name; empty when the name is not a bare file name (empty,
// "." or "..", or holding "/", "\" or a NUL character).
QString PhotoFilePath(const QString& photoName);

// A customer's photograph file name: the number, ".", the picture's type text ("BMP", "JPEG",
// "PNG"). Characters of the number other than ASCII letters, digits, "-" and "_" become "_", so a
// stored number of any form gives a bare name ("AB-0007" gives "AB-0007.JPEG").
QString PhotoFileName(const QString& number, const QString& typeText);

// Whether name is one that PhotoFileName gives: one or more ASCII letters, digits, "-" or "_", ".",
// and "BMP", "JPEG" or "PNG". The program writes no other name into the folder.
bool IsPhotoFileName(const QString& name);
