/*
 * Keeps the installed recorder in one atomic pointer; the release store pairs with the acquire
 * load, so a thread that sees the pointer also sees the recorder's construction.
 */
#include "control/FeedbackRecorder.h"

#include <atomic>

namespace control
{

namespace
{
    std::atomic<FeedbackRecorder*> installedFeedbackRecorder{nullptr};
} // namespace

FeedbackRecorder* FeedbackRecorder::getCurrent() noexcept
{
    return installedFeedbackRecorder.load (std::memory_order_acquire);
}

void FeedbackRecorder::setCurrent (FeedbackRecorder* recorder) noexcept
{
    installedFeedbackRecorder.store (recorder, std::memory_order_release);
}

} // namespace control
