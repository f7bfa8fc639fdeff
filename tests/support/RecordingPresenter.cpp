/*
 * Records each message box and answers it from the queued results and ticks, standing in as the
 * global presenter while it lives.
 */
#include "RecordingPresenter.h"

RecordingPresenter::RecordingPresenter() : previous_(SetMessagePresenter(this)) {}

RecordingPresenter::~RecordingPresenter()
{
    SetMessagePresenter(previous_);
}

void RecordingPresenter::Answer(std::initializer_list<int> results)
{
    answers_.insert(answers_.end(), results.begin(), results.end());
}

void RecordingPresenter::Tick(std::initializer_list<bool> ticks)
{
    ticks_.insert(ticks_.end(), ticks.begin(), ticks.end());
}

int RecordingPresenter::Present(const MessageRequest& request)
{
    boxes.push_back({request.owner, request.kind, request.icon, request.buttons, request.caption, request.text,
                     request.defaultButton, request.checkBoxText});
    // A tick is used only by a box that has check-box text and a place to write the state; other
    // boxes leave the tick queue alone.
    if (request.checked && !request.checkBoxText.isEmpty() && !ticks_.empty()) {
        *request.checked = ticks_.front();
        ticks_.pop_front();
    }
    if (!answers_.empty()) {
        const int r = answers_.front();
        answers_.pop_front();
        return r;
    }
    // An unscripted box takes its default button; failing that, IdOk for Ok and OkCancel boxes and
    // IdYes for the rest.
    if (request.defaultButton != 0)
        return request.defaultButton;
    return request.buttons == MessageButtons::Ok || request.buttons == MessageButtons::OkCancel ? IdOk : IdYes;
}
