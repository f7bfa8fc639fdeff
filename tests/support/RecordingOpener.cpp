/*
 * Records every target it is asked to open and returns the set result, standing in as the global
 * opener while it lives.
 */
#include "RecordingOpener.h"

RecordingOpener::RecordingOpener() : previous_(SetOpener(this)) {}

RecordingOpener::~RecordingOpener()
{
    SetOpener(previous_);
}

bool RecordingOpener::Open(const QString& target)
{
    opened << target;
    return result;
}
