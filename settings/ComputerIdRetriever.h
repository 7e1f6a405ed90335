#pragma once

#include <juce_core/juce_core.h>

namespace machine
{

/** The thread that computes the machine identity once at start-up, so that no caller waits for the
    system queries. Deleting it waits for a computation under way. */
class ComputerIdRetriever : public juce::Thread
{
public:
    /** Names the thread "ComputerIdRetriever"; it starts when asked. Main thread. */
    ComputerIdRetriever();

    /** Waits for the computation to end. Main thread. */
    ~ComputerIdRetriever() override;

    /** Computes and caches the identity. Its own thread. */
    void run() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ComputerIdRetriever)
};

} // namespace machine
