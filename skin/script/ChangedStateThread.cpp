/*
 * Turns notifications of a waiting thread into updates on the message thread, where the manager
 * drains its queue.
 */
#include "skin/script/ChangedStateThread.h"

#include "skin/tree/GuiActionManager.h"

namespace maquillage
{

namespace
{
    bool messageLoopQuitting()
    {
        auto* messages = juce::MessageManager::getInstanceWithoutCreating();
        return messages == nullptr || messages->hasStopMessageBeenSent();
    }
} // namespace

ChangedStateThread::ChangedStateThread (GuiActionManager& owner)
    : juce::Thread ("GuiActionManager::stateChangeThread"), manager (owner)
{
    startThread();
}

ChangedStateThread::~ChangedStateThread()
{
    if (isThreadRunning())
        stopThread (kStopTimeoutMs);

    // Comes after the thread has been stopped, because run could otherwise trigger a new update
    // after the cancel.
    cancelPendingUpdate();
}

void ChangedStateThread::run()
{
    while (!threadShouldExit() && !messageLoopQuitting())
    {
        triggerAsyncUpdate();
        // Sleeps without a time limit until a notification or the stop request wakes it.
        wait (-1);
    }
}

void ChangedStateThread::handleAsyncUpdate()
{
    manager.processPendingStateChanges();
}

} // namespace maquillage
