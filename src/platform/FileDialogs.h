#pragma once
// File dialogs as the forms use them (the class library's TSaveDialog and TOpenDialog): a filter in
// the forms' notation "description|pattern|description|pattern", a default extension added to a name
// typed without one, and the chosen file name read back after Execute.
//
// The dialogs are shown through one installed service, so that tests script the user's choice. The
// program installs Qt's own file dialog; with no service installed every dialog counts as cancelled,
// so a test can never wait on a dialog nobody sees.

#include <QString>

class QAbstractFileIconProvider;
class QWidget;

// What a dialog is asked: the fields of the dialog component.
struct FileDialogRequest
{
    QWidget* Owner = nullptr;
    QString Title;      // empty: the dialog's own caption
    QString Filter;     // "PDFファイル(*.pdf)|*.pdf"
    QString DefaultExt; // without the dot: "pdf"
    QString FileName;   // proposed name (and folder)
    // Ask before replacing an existing file (the component's overwrite-prompt option, off unless a
    // form sets it): the save dialogs of the export and of pictures replace a file without a question.
    bool OverwritePrompt = false;
    int FilterIndex = 1; // the filter shown first, 1-based as the forms count
};

class FileDialogService
{
public:
    virtual ~FileDialogService();
    // The chosen file's full path, or "" when the user cancelled.
    virtual QString SaveFileName(const FileDialogRequest& request) = 0;
    virtual QString OpenFileName(const FileDialogRequest& request) = 0;
    // SaveFileName that also reports the filter chosen when the dialog closed (1-based); a service
    // that does not know it leaves filterIndex as the request gave it.
    virtual QString SaveFileNameWithFilter(const FileDialogRequest& request, int& filterIndex);
};

// Qt's own (not the desktop's) modal file dialog, with the filter turned into Qt's notation.
class QtFileDialogService final : public FileDialogService
{
public:
    QString SaveFileName(const FileDialogRequest& request) override;
    QString OpenFileName(const FileDialogRequest& request) override;
    QString SaveFileNameWithFilter(const FileDialogRequest& request, int& filterIndex) override;
};

// The icons and type names the program's file dialogs show for the files they list: taken from the
// name and the kind of entry alone, never from a file's contents (Qt's own provider reads a file to
// guess its type, and a device file such as /proc/kmsg never answers, which hung the dialog).
QAbstractFileIconProvider* FileDialogIconProvider();

// Installs the service the dialogs use (not owned); returns the previous one.
FileDialogService* SetFileDialogService(FileDialogService* service);

// The forms' notation as a Qt name filter: "PDFファイル(*.pdf)|*.pdf" gives "PDFファイル(*.pdf)",
// "CSV|*.csv" gives "CSV (*.csv)"; pairs are joined by ";;". A description without its pattern is
// kept as it stands.
QString ToQtNameFilter(const QString& filter);

// The fields that the save and the open dialog share: set them, Execute, read FileName back.
class TFileDialog
{
public:
    QString Title;
    QString Filter;
    QString DefaultExt;
    QString FileName;
    bool OverwritePrompt = false; // see FileDialogRequest
    int FilterIndex = 1;          // in: the filter shown first; out: the filter chosen (1-based)

protected:
    // Shows the dialog with FileName as the proposal; true, with FileName set to the chosen path, when
    // the user chose a file; false (FileName untouched) when cancelled.
    bool Run(QWidget* owner, bool save);
};

// A save dialog.
class TSaveDialog : public TFileDialog
{
public:
    bool Execute(QWidget* owner) { return Run(owner, true); }
};

// A dialog for choosing an existing file to read.
class TOpenDialog : public TFileDialog
{
public:
    bool Execute(QWidget* owner) { return Run(owner, false); }
};
