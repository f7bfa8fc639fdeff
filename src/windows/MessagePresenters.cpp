/*
 * Turns a MessageRequest into an answer code in one of two ways. QMessageBoxPresenter maps the
 * request's icon, button set and default onto a QMessageBox, runs it modally and maps the pressed
 * button back to IdYes, IdNo, IdOk or IdCancel. TestLogPresenter writes each request to the test
 * log and answers from a list it consumes one entry per box. InstallProgramMessagePresenter picks
 * one of them, installs it and returns it to its owner.
 */
#include "windows/MessagePresenters.h"

#if LEDGORA_TEST_HOOKS
#include "platform/TestLog.h"
#endif

#include <QCheckBox>
#include <QMessageBox>
#include <QPushButton>
#include <QWidget>

int QMessageBoxPresenter::Present(const MessageRequest& request)
{
    // The owner may be null or a non-widget object; only a widget gives a parent. Its top-level
    // window is used, so the box is modal to that whole window.
    QWidget* owner = qobject_cast<QWidget*>(request.owner);
    QMessageBox box(owner ? owner->window() : nullptr);
    box.setWindowTitle(request.caption);
    // Plain text keeps a "<" in the message from being read as rich-text markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(request.text);
    switch (request.icon) {
    case MessageIcon::Error:
        box.setIcon(QMessageBox::Critical);
        break;
    case MessageIcon::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case MessageIcon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    }
    // Each escape button matches the value the default branch below returns, so closing the box
    // and pressing Escape give the same code.
    switch (request.buttons) {
    case MessageButtons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        box.setDefaultButton(QMessageBox::Ok);
        box.setEscapeButton(QMessageBox::Ok);
        break;
    case MessageButtons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::No);
        break;
    case MessageButtons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::Cancel);
        break;
    case MessageButtons::OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Ok);
        box.setEscapeButton(QMessageBox::Cancel);
        break;
    }
    // A default named in the request replaces the one the button set chose; any other value keeps
    // it.
    switch (request.defaultButton) {
    case IdOk:
        box.setDefaultButton(QMessageBox::Ok);
        break;
    case IdCancel:
        box.setDefaultButton(QMessageBox::Cancel);
        break;
    case IdYes:
        box.setDefaultButton(QMessageBox::Yes);
        break;
    case IdNo:
        box.setDefaultButton(QMessageBox::No);
        break;
    default:
        break;
    }
    if (!request.checkBoxText.isEmpty())
        box.setCheckBox(new QCheckBox(request.checkBoxText, &box));
    const int chosen = box.exec();
    // The flag is written even when no check box was asked for; it is then false.
    if (request.checked)
        *request.checked = box.checkBox() && box.checkBox()->isChecked();
    switch (chosen) {
    case QMessageBox::Yes:
        return IdYes;
    case QMessageBox::No:
        return IdNo;
    case QMessageBox::Ok:
        return IdOk;
    case QMessageBox::Cancel:
        return IdCancel;
    default:
        // Closed without a button: what Escape would have chosen.
        return request.buttons == MessageButtons::Ok ? IdOk : request.buttons == MessageButtons::YesNo ? IdNo : IdCancel;
    }
}

#if LEDGORA_TEST_HOOKS
// The list is moved in and read from its start.
TestLogPresenter::TestLogPresenter(QStringList answers) : answers_(std::move(answers)) {}

int TestLogPresenter::Present(const MessageRequest& request)
{
    // The box is logged before it is answered, so the log shows it even when the answer is an odd
    // one.
    AppendTestLogLine(QString::fromLatin1(KindName(request.kind)) + u'\t' + EscapeForTestLog(request.caption) +
                      u'\t' + EscapeForTestLog(request.text));
    // One entry is used per box, OK boxes included. Trimming and lower-casing make " No" read as
    // "no".
    const QString answer = next_ < answers_.size() ? answers_[next_++].trimmed().toLower() : QStringLiteral("yes");
    if (request.buttons == MessageButtons::Ok)
        return IdOk;
    // Answers traced through the code: "cancel" on a Yes/No box gives IdNo, on Yes/No/Cancel
    // IdCancel. "no" on OK/Cancel gives IdCancel. Any unrecognised word, such as "ok" on a Yes/No
    // box or the empty entry in "yes,,no", falls through to IdYes or IdOk.
    const bool cancel = answer == QStringLiteral("cancel") || answer == QStringLiteral("2");
    if (request.buttons == MessageButtons::OkCancel)
        return cancel || answer == QStringLiteral("no") || answer == QStringLiteral("1") ? IdCancel : IdOk;
    if (answer == QStringLiteral("no") || answer == QStringLiteral("1"))
        return IdNo;
    if (cancel)
        return request.buttons == MessageButtons::YesNoCancel ? IdCancel : IdNo;
    return IdYes;
}
#endif

std::unique_ptr<MessagePresenter> InstallProgramMessagePresenter()
{
    std::unique_ptr<MessagePresenter> presenter;
#if LEDGORA_TEST_HOOKS
    // The test presenter is used only when a test log path is set.
    if (!TestLogPath().isEmpty()) {
        const QString answers = qEnvironmentVariable("LEDGORA_TEST_ANSWERS");
        presenter = std::make_unique<TestLogPresenter>(answers.isEmpty() ? QStringList() : answers.split(u','));
    }
#endif
    if (!presenter)
        presenter = std::make_unique<QMessageBoxPresenter>();
    // Only the raw pointer is installed; ownership stays with the returned pointer. The caller
    // must install null before it goes.
    SetMessagePresenter(presenter.get());
    return presenter;
}
