/*
 * Runs the forms' file dialogs through whichever FileDialogService is installed, and turns their
 * "description|pattern" filters into Qt's notation on the way. TFileDialog::Run packs its fields
 * into a request and asks the service. It copies the path and filter back only when a file was
 * chosen, and reports a cancel at once when no service is installed. The Qt service shows one
 * modal, non-native QFileDialog per call, with set column widths and an icon provider that judges
 * entries by name and kind alone.
 */
#include "platform/FileDialogs.h"

#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QHeaderView>
#include <QTreeView>
#include <QStringList>

namespace {

// Not owned; SetFileDialogService swaps it and returns the one it replaced, so a test can put that
// one back.
FileDialogService* g_service = nullptr;

class NameOnlyIconProvider final : public QFileIconProvider
{
public:
    QIcon icon(const QFileInfo& info) const override
    {
        return QFileIconProvider::icon(info.isDir() ? QAbstractFileIconProvider::Folder
                                                    : QAbstractFileIconProvider::File);
    }
    QString type(const QFileInfo& info) const override
    {
        if (info.isDir())
            return QStringLiteral("フォルダー");
        const QString suffix = info.suffix();
        return suffix.isEmpty() ? QStringLiteral("ファイル") : suffix.toUpper() + QStringLiteral(" ファイル");
    }
};

// One modal QFileDialog; "" when cancelled. *filterIndex (when given) receives the chosen filter.
QString RunQtDialog(const FileDialogRequest& request, QFileDialog::AcceptMode mode, int* filterIndex = nullptr)
{
    QFileDialog dialog(request.Owner ? request.Owner->window() : nullptr, request.Title);
    // The icon provider and the "treeView" columns set below belong to Qt's own widgets, which a
    // native dialog would not use.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setIconProvider(FileDialogIconProvider());
    // Room for the name, size, type and date columns: the detail view's columns are given widths
    // that hold a size, a type name and a date with time; the name takes the rest.
    dialog.resize(820, 480);
    // Without a child of that name the columns keep Qt's widths; column 0, the name, stretches to
    // take the rest.
    if (auto* details = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        QHeaderView* header = details->header();
        header->setStretchLastSection(false);
        header->resizeSection(1, 90);
        header->resizeSection(2, 110);
        header->resizeSection(3, 150);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
    }
    // OverwritePrompt is off unless a form sets it, so a save replaces an existing file without
    // asking.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.OverwritePrompt);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!request.DefaultExt.isEmpty())
        dialog.setDefaultSuffix(request.DefaultExt);
    const QString filter = ToQtNameFilter(request.Filter);
    if (!filter.isEmpty())
        dialog.setNameFilter(filter);
    const QStringList filters = dialog.nameFilters();
    // FilterIndex counts from 1; with "A|*.a|B|*.b" an index of 2 selects "B (*.b)", and 0 or one
    // past the end leaves Qt's first filter shown.
    if (request.FilterIndex >= 1 && request.FilterIndex <= filters.size())
        dialog.selectNameFilter(filters.at(request.FilterIndex - 1));
    if (!request.FileName.isEmpty())
        dialog.selectFile(request.FileName);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    // Written only when the selected filter is one of the list, so otherwise the caller's value
    // stands.
    if (filterIndex && filters.contains(dialog.selectedNameFilter()))
        *filterIndex = static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
    const QStringList chosen = dialog.selectedFiles();
    return chosen.isEmpty() ? QString() : chosen.first();
}

} // namespace

FileDialogService::~FileDialogService() = default;

QAbstractFileIconProvider* FileDialogIconProvider()
{
    static NameOnlyIconProvider provider;
    return &provider;
}

QString QtFileDialogService::SaveFileName(const FileDialogRequest& request)
{
    return RunQtDialog(request, QFileDialog::AcceptSave);
}

// This base version cannot tell which filter was chosen, so filterIndex stays as the caller passed
// it.
QString FileDialogService::SaveFileNameWithFilter(const FileDialogRequest& request, int&)
{
    return SaveFileName(request);
}

QString QtFileDialogService::SaveFileNameWithFilter(const FileDialogRequest& request, int& filterIndex)
{
    return RunQtDialog(request, QFileDialog::AcceptSave, &filterIndex);
}

QString QtFileDialogService::OpenFileName(const FileDialogRequest& request)
{
    return RunQtDialog(request, QFileDialog::AcceptOpen);
}

FileDialogService* SetFileDialogService(FileDialogService* service)
{
    FileDialogService* previous = g_service;
    g_service = service;
    return previous;
}

QString ToQtNameFilter(const QString& filter)
{
    const QStringList parts = filter.split(u'|');
    QStringList filters;
    // Even positions hold descriptions and the next position its pattern; a trailing description
    // without a pattern is kept as it stands.
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        const QString& name = parts[i];
        const QString pattern = i + 1 < parts.size() ? parts[i + 1] : QString();
        if (name.isEmpty() && pattern.isEmpty())
            continue;
        // Qt reads the patterns from the parentheses at the end of the description.
        if (pattern.isEmpty() || name.endsWith(u'(' + pattern + u')')) {
            filters << name;
            continue;
        }
        // A description that shows patterns of its own in parentheses at its end gets the real ones
        // in their place, so the list does not show two sets of parentheses.
        QString shown = name;
        const qsizetype open = shown.lastIndexOf(u'(');
        // "Text(*.txt)|*.txt;*.log" gives "Text (*.txt *.log)"; open > 0 keeps a description that
        // is nothing but parentheses whole.
        if (shown.endsWith(u')') && open > 0)
            shown = shown.left(open).trimmed();
        filters << shown + QStringLiteral(" (") + QString(pattern).replace(u';', u' ') + u')';
    }
    return filters.join(QStringLiteral(";;"));
}

bool TFileDialog::Run(QWidget* owner, bool save)
{
    if (!g_service)
        return false;
    FileDialogRequest request{owner, Title, Filter, DefaultExt, FileName};
    request.FilterIndex = FilterIndex;
    request.OverwritePrompt = OverwritePrompt;
    // Starts from the current index, so an open dialog, or a service that reports no filter,
    // leaves FilterIndex unchanged.
    int chosenFilter = FilterIndex;
    const QString chosen =
        save ? g_service->SaveFileNameWithFilter(request, chosenFilter) : g_service->OpenFileName(request);
    if (chosen.isEmpty())
        return false;
    FileName = chosen;
    FilterIndex = chosenFilter;
    return true;
}
