#include "windows/Program.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QMainWindow>
#include <QTranslator>

int RunProgram(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Standard buttons and dialogs speak Japanese, as on the users' Windows systems.
    QTranslator qtTranslator;
    if (qtTranslator.load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTranslator);

    QMainWindow mainWindow;
    mainWindow.setWindowTitle(QStringLiteral("Tallyhold フリー版"));
    mainWindow.show();
    return app.exec();
}
