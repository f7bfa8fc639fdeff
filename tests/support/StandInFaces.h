#pragma once
// The report tests that hold in either face run twice: with the machine's fonts, where the Ume faces
// stand in for the Windows ones, and with tests/fixtures/fonts-without-ume.conf as the fontconfig
// file (CTest sets FONTCONFIG_FILE), where the IPA faces do, as on a machine without the Ume fonts.
#include <QString>
#include <QtGlobal>

// Whether this run has the Ume faces rejected.
inline bool WithoutUmeFaces()
{
    return qEnvironmentVariable("FONTCONFIG_FILE").endsWith(QStringLiteral("fonts-without-ume.conf"));
}
