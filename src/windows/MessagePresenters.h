#pragma once
// The program's two message presenters (data/MessagePresenter.h).
//
// Environment (end-to-end tests only; read only in a build with LEDGORA_TEST_HOOKS):
//   LEDGORA_TEST_LOG      a file name: instead of showing boxes, append one UTF-8 line per box,
//                         "<kind>\t<caption>\t<text>" with kind as KindName gives it and "\", LF, CR
//                         and TAB in caption and text escaped as "\\", "\n", "\r", "\t".
//   LEDGORA_TEST_ANSWERS  the answers to the boxes in order, comma-separated: "yes", "no", "cancel",
//                         "ok", or the message functions' own codes 0 (Yes), 1 (No), 2 (Cancel).
//                         An OK box takes one answer whatever it says. When the list is used up, or
//                         not given, every box is answered Yes (OK).

#include "data/MessagePresenter.h"

#include <QStringList>
#include <memory>

// Shows a QMessageBox: the request's icon, buttons and caption, plain text, the first button as the
// default, modal to the owner's window. Button labels come from the installed Qt translation.
class QMessageBoxPresenter final : public MessagePresenter
{
public:
    int Present(const MessageRequest& request) override;
};

#if LEDGORA_TEST_HOOKS
// Writes each box to the test log and answers from a list.
class TestLogPresenter final : public MessagePresenter
{
public:
    explicit TestLogPresenter(QStringList answers);
    int Present(const MessageRequest& request) override;

private:
    QStringList answers_;
    qsizetype next_ = 0;
};
#endif

// The presenter the program installs: a QMessageBoxPresenter, or a TestLogPresenter when
// LEDGORA_TEST_LOG is set in a build with the test hooks. Installs it (SetMessagePresenter) and returns
// it; the caller keeps it alive for as long as boxes may be shown.
std::unique_ptr<MessagePresenter> InstallProgramMessagePresenter();
