#pragma once
// The seam between the message functions (data/MessageBoxes.h) and whatever shows a box: the program
// installs a QMessageBox presenter, tests install a recording one. Qt Core only.

#include <QString>

class QObject;

// The six kinds of box, each with its own icon and buttons, and the box with a "do not show again"
// check box, whose icon and buttons its caller chooses.
enum class MessageKind { Error, Warning, Info, YesNo, YesNoWarning, YesNoCancel, WithCheck };
enum class MessageIcon { Error, Warning, Information };
enum class MessageButtons { Ok, YesNo, YesNoCancel, OkCancel };

MessageIcon IconOf(MessageKind kind);
MessageButtons ButtonsOf(MessageKind kind);
// "error", "warning", "info", "yesno", "yesnowarning", "yesnocancel", "withcheck": the kind in logs.
const char* KindName(MessageKind kind);

// What a box answers, with the values the platform's box returns. The default button is the first
// (OK or Yes) unless the request names another.
enum MessageResult : int { IdOk = 1, IdCancel = 2, IdYes = 6, IdNo = 7 };

struct MessageRequest {
    QObject* owner = nullptr; // the window that asks; the box is modal to it
    MessageKind kind = MessageKind::Info;
    MessageIcon icon = MessageIcon::Information;
    MessageButtons buttons = MessageButtons::Ok;
    QString caption;
    QString text; // plain text, never rich text
    // The button that Enter chooses (IdOk, IdYes, IdNo, IdCancel); 0 for the first button.
    int defaultButton = 0;
    // When not empty, the box shows a check box with this text, unticked; the presenter writes
    // whether the user left it ticked into *checked (which is then not null).
    QString checkBoxText;
    bool* checked = nullptr;
};

class MessagePresenter
{
public:
    virtual ~MessagePresenter();
    // Shows the box modally and returns the button chosen: IdOk for an OK box (also when it is closed),
    // IdYes or IdNo for a yes/no box, IdYes, IdNo or IdCancel (also when closed without a choice) for
    // a yes/no/cancel box, IdOk or IdCancel (also when closed) for an OK/cancel box.
    virtual int Present(const MessageRequest& request) = 0;
};

// Installs the presenter every box goes through (not owned; nullptr goes back to the fallback, which
// writes the message to the Qt log and answers OK, No or Cancel). Returns the previous one.
MessagePresenter* SetMessagePresenter(MessagePresenter* presenter);
MessagePresenter* CurrentMessagePresenter();
