#pragma once

#include "sharing/AuthInfo.h"

#include "foundation/task/JoiningThreadPool.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>
#include <memory>

namespace remote_media
{

/** Trades authorisation codes for grants on a thread of its own, one after the other, so that the message
    thread never waits for a token host; each end is told on the message thread. Message thread. */
class CodeExchange
{
public:
    CodeExchange();
    /** Drops the codes not yet sent, stops the one being traded (its requests end at once) and waits for
        its thread; ends not yet told are then never told. */
    ~CodeExchange();

    /** Trades the code with the token (which must outlive this object) on the exchange's thread; `done`
        (when given) runs on the message thread once the token holds what came back. */
    void start (AuthInfo& token, const juce::String& code, std::function<void()> done);

    /** Whether a code is being traded or its end is still to be told. */
    bool isBusy() const noexcept { return pending > 0; }

private:
    std::shared_ptr<bool> alive = std::make_shared<bool> (true);
    int pending = 0;
    std::atomic<bool> stop{false};
    std::unique_ptr<task::JoiningThreadPool> pool;

    JUCE_DECLARE_NON_COPYABLE (CodeExchange)
};

} // namespace remote_media
