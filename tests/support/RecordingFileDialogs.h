#pragma once
// A file-dialog service for tests: records every request and answers from a script. Installs itself on
// construction and puts the previous service back on destruction.

#include "platform/FileDialogs.h"

#include <QStringList>
#include <vector>

class RecordingFileDialogs final : public FileDialogService
{
public:
    RecordingFileDialogs();
    ~RecordingFileDialogs() override;
    RecordingFileDialogs(const RecordingFileDialogs&) = delete;
    RecordingFileDialogs& operator=(const RecordingFileDialogs&) = delete;

    QString SaveFileName(const FileDialogRequest& request) override;
    QString OpenFileName(const FileDialogRequest& request) override;
    QString SaveFileNameWithFilter(const FileDialogRequest& request, int& filterIndex) override;

    // The chosen paths of the next dialogs, in order; "" cancels. A dialog with no answer left cancels.
    QStringList answers;
    // The filters chosen in the next save dialogs, in order; with none left the shown filter stays.
    std::vector<int> filterAnswers;
    std::vector<FileDialogRequest> requests; // every dialog shown, in order

private:
    QString Next(const FileDialogRequest& request);
    FileDialogService* previous_ = nullptr;
};
