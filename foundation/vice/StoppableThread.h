#pragma once

#include "foundation/vice/StoppableObject.h"

#include <juce_core/juce_core.h>

namespace vice
{

/** The stop token of a juce::Thread: its should-exit flag. Does not own the thread and must not outlive
    it; built on the worker's stack and passed by pointer. */
class StoppableThread final : public StoppableObject
{
public:
    /** Wraps the thread, which is not owned. Any thread. */
    explicit StoppableThread (juce::Thread* thread) noexcept;

    /** The thread's should-exit flag. Any thread. */
    bool shouldStop() override;

    /** Raises the thread's should-exit flag; does not wait for the thread. Any thread. */
    void requestStop() override;

private:
    juce::Thread* thread;
};

} // namespace vice
