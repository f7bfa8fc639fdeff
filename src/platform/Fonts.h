#pragma once
// The Windows faces the forms and reports name ("ＭＳ Ｐゴシック", "MS UI Gothic", "ＭＳ ゴシック",
// "ＭＳ 明朝", "ＭＳ Ｐ明朝" and their other spellings, and "Arial") do not exist here. Layouts were
// measured in pixels against them: grid columns, status panels, report columns and postcard boxes hold
// what they were designed to hold only when the face standing in draws digits and Latin letters half
// an em wide (6 pixels at 12), as the Windows faces do, and, for the proportional faces, kana narrower
// than an em. So the stand-in of each Japanese face is chosen by measuring the installed candidates,
// not by name alone; Arial's is the face made to its widths (Liberation Sans).
#include <QString>

// Registers the stand-in of every Windows face with QFont::insertSubstitution, replacing any earlier
// substitution of that name. Call once after the QApplication exists (the program at start, tests
// that measure or render text in their set-up); calling it again does no harm.
void InstallFontSubstitutions();

// The installed face standing in for a Windows face: the first candidate whose metrics match the
// Windows face's design, else the first installed candidate; empty when the name is not a Windows
// face the program knows or no candidate is installed. Candidates are found under any of their names,
// and the face is given by the family name the font database lists it under, which follows the
// locale ("Ume P Gothic", or "梅Pゴシック" under a Japanese one). Needs a QApplication.
QString StandInFace(const QString& windowsFace);
