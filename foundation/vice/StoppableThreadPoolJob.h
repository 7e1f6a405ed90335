#pragma once

#include "foundation/vice/StoppableObject.h"

#include <juce_core/juce_core.h>

namespace vice
{

/** The stop token of a juce::ThreadPoolJob: its should-exit flag, raised when the pool removes the job
    with interruption. Does not own the job and must not outlive it. */
class StoppableThreadPoolJob final : public StoppableObject
{
public:
    /** Wraps the job, which is not owned. Any thread. */
    explicit StoppableThreadPoolJob (juce::ThreadPoolJob* job) noexcept;

    /** The job's should-exit flag. Any thread. */
    bool shouldStop() override;

    /** Raises the job's should-exit flag. Any thread. */
    void requestStop() override;

private:
    juce::ThreadPoolJob* job;
};

} // namespace vice
