#pragma once
// An opener for tests: records every target and answers with a set result. Installs itself on
// construction and puts the previous opener back on destruction.

#include "platform/Opener.h"

#include <QStringList>

class RecordingOpener final : public Opener
{
public:
    RecordingOpener();
    ~RecordingOpener() override;
    RecordingOpener(const RecordingOpener&) = delete;
    RecordingOpener& operator=(const RecordingOpener&) = delete;

    bool Open(const QString& target) override;

    QStringList opened;  // every target, in order
    bool result = true;  // what Open answers
private:
    Opener* previous_ = nullptr;
};
