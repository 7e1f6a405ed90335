/*
 * Remembers the last value-setting command per control address and compares outgoing states with
 * it. record fills the table, while shouldSend reads it and drops an entry that no longer matches.
 * One file-level mutex guards the table as well as the creation and deletion of the single
 * instance.
 */
#include "control/FeedbackFilter.h"

#include "control/ControlAction.h"
#include "control/ControlState.h"

#include <memory>
#include <mutex>

namespace control
{

namespace
{
    // The mutex exists from program load, so that getInstance and deleteInstance never race on a mutex
    // that is itself being made. It guards the pointer and the filter's table.
    std::mutex feedbackFilterMutex;
    std::unique_ptr<FeedbackFilter> feedbackFilterInstance;
} // namespace

FeedbackFilter& FeedbackFilter::getInstance()
{
    std::lock_guard<std::mutex> lock (feedbackFilterMutex);

    if (feedbackFilterInstance == nullptr)
    {
        feedbackFilterInstance.reset (new FeedbackFilter());
        FeedbackRecorder::setCurrent (feedbackFilterInstance.get());
    }

    return *feedbackFilterInstance;
}

void FeedbackFilter::deleteInstance()
{
    std::lock_guard<std::mutex> lock (feedbackFilterMutex);

    // The recorder pointer is cleared before the filter is deleted, so getCurrent does not return
    // a dangling pointer; a different recorder installed meanwhile stays in place.
    if (feedbackFilterInstance != nullptr && FeedbackRecorder::getCurrent() == feedbackFilterInstance.get())
        FeedbackRecorder::setCurrent (nullptr);

    feedbackFilterInstance.reset();
}

void FeedbackFilter::record (const ControlCommand& command)
{
    const auto type = command.getAction().getType();

    if (type != ControlAction::Types::setNormal && type != ControlAction::Types::setNormalTakeOver &&
        type != ControlAction::Types::setPolar)
        return;

    std::lock_guard<std::mutex> lock (feedbackFilterMutex);
    lastCommands.insert_or_assign (command.getAddress(), command);
}

bool FeedbackFilter::shouldSend (const ControlState& state)
{
    std::lock_guard<std::mutex> lock (feedbackFilterMutex);

    const auto found = lastCommands.find (state.getAddress());

    if (found == lastCommands.end())
        return true;

    // After a recorded 0.5, states of 0.5 are held back repeatedly; 0.7 is sent and erases the
    // record, so a later 0.5 is sent too.
    if (found->second.getAction().getArgumentRef() == state.getValue())
        return false;

    lastCommands.erase (found);
    return true;
}

} // namespace control
