#pragma once
// A message presenter for tests: records every box and answers from a script. Installs itself on
// construction and puts the previous presenter back on destruction.

#include "data/MessagePresenter.h"

#include <deque>
#include <vector>

class RecordingPresenter final : public MessagePresenter
{
public:
    struct Box {
        QObject* owner = nullptr;
        MessageKind kind = MessageKind::Info;
        MessageIcon icon = MessageIcon::Information;
        MessageButtons buttons = MessageButtons::Ok;
        QString caption;
        QString text;
        int defaultButton = 0;
        QString checkBoxText; // empty when the box had no check box
    };

    RecordingPresenter();
    ~RecordingPresenter() override;
    RecordingPresenter(const RecordingPresenter&) = delete;
    RecordingPresenter& operator=(const RecordingPresenter&) = delete;

    // Queues the platform results (IdOk, IdYes, IdNo, IdCancel) of the next boxes, in order. A box
    // with no queued answer gets its first button (OK or Yes), as Enter would choose.
    void Answer(std::initializer_list<int> results);

    // Queues whether the user ticks the check box of the next boxes that have one, in order; a box with
    // none queued is left unticked.
    void Tick(std::initializer_list<bool> ticks);

    int Present(const MessageRequest& request) override;

    std::vector<Box> boxes;

private:
    std::deque<int> answers_;
    std::deque<bool> ticks_;
    MessagePresenter* previous_ = nullptr;
};
