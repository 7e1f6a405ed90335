#pragma once

#include <juce_events/juce_events.h>

namespace maquillage
{

class GuiActionManager;

/** Wakes the message thread for the control states that the action manager queued off it: each
    notification leads to one asynchronous update, which drains every state queued by then. It holds no
    lock and touches no state itself. */
class ChangedStateThread : public juce::Thread, public juce::AsyncUpdater
{
public:
    /** How long the destructor waits for the thread to end. */
    static constexpr int kStopTimeoutMs = 5000;

    /** Starts the thread "GuiActionManager::stateChangeThread" for the manager (not owned); its first
        turn already asks for a drain. Any thread. */
    explicit ChangedStateThread (GuiActionManager& owner);

    /** Asks the thread to stop, waits for it at most kStopTimeoutMs and drops a pending update. */
    ~ChangedStateThread() override;

    /** Until asked to exit or the message loop is told to quit: asks for an update, then waits for the
        next notification. */
    void run() override;

    /** The owner's processPendingStateChanges. Message thread. */
    void handleAsyncUpdate() override;

private:
    GuiActionManager& manager;

    JUCE_DECLARE_NON_COPYABLE (ChangedStateThread)
};

} // namespace maquillage
