#include "sharing/CodeExchange.h"

#include "sharing/WebRequests.h"

#include <juce_events/juce_events.h>

namespace remote_media
{

CodeExchange::CodeExchange() : pool (std::make_unique<task::JoiningThreadPool> (1)) {}

CodeExchange::~CodeExchange()
{
    *alive = false;
    stop = true;
    // Waits for the running exchange itself, whose requests the stop ends at once: the pool's own destructor
    // would give up on it and kill it.
    pool->removeAllJobs (true, -1);
}

void CodeExchange::start (AuthInfo& token, const juce::String& code, std::function<void()> done)
{
    ++pending;
    pool->addJob (
        [this, &token, code, done = std::move (done), alive = alive]
        {
            const ScopedRequestStop stoppable (stop);
            token.exchangeCode (code);
            // The flag is read and cleared on the message thread only: a posted end finds it cleared
            // once this object has gone.
            juce::MessageManager::callAsync (
                [this, done, alive]
                {
                    if (!*alive)
                        return;
                    --pending;
                    if (done)
                        done();
                });
        });
}

} // namespace remote_media
