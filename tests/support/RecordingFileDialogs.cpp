/*
 * Records each file-dialog request and answers it from scripted queues, installing itself as the
 * global dialog service for its lifetime.
 */
#include "RecordingFileDialogs.h"

RecordingFileDialogs::RecordingFileDialogs() : previous_(SetFileDialogService(this)) {}

RecordingFileDialogs::~RecordingFileDialogs()
{
    SetFileDialogService(previous_);
}

QString RecordingFileDialogs::Next(const FileDialogRequest& request)
{
    requests.push_back(request);
    // Answers are taken front first; with none left the result is a null string, which counts as a
    // cancel.
    return answers.isEmpty() ? QString() : answers.takeFirst();
}

QString RecordingFileDialogs::SaveFileName(const FileDialogRequest& request)
{
    return Next(request);
}

QString RecordingFileDialogs::OpenFileName(const FileDialogRequest& request)
{
    return Next(request);
}

QString RecordingFileDialogs::SaveFileNameWithFilter(const FileDialogRequest& request, int& filterIndex)
{
    // With no scripted filter left, filterIndex keeps the value the caller passed in.
    if (!filterAnswers.empty()) {
        filterIndex = filterAnswers.front();
        filterAnswers.erase(filterAnswers.begin());
    }
    return SaveFileName(request);
}
