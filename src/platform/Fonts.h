#pragma once
// The Windows faces the forms and reports name ("ＭＳ Ｐゴシック", "ＭＳ ゴシック", "ＭＳ 明朝" and their
// ASCII names) do not exist here. The IPA fonts are metric-compatible with them, so text measured for
// a report or a grid wraps at the same places.

// Registers the IPA fonts as substitutes for the Windows faces with QFont::insertSubstitution.
// Call once after the QApplication exists (the program at start, report tests in their set-up);
// calling it again does no harm.
void InstallFontSubstitutions();
