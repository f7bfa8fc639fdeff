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

int RecordingPresenter::Present(const MessageRequest& request)
{
    boxes.push_back({request.owner, request.kind, request.icon, request.buttons, request.caption, request.text});
    if (!answers_.empty()) {
        const int r = answers_.front();
        answers_.pop_front();
        return r;
    }
    return request.buttons == MessageButtons::Ok ? IdOk : IdYes;
}
