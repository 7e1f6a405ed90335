#include "foundation/task/MessageThreadFlag.h"

#include "foundation/vice/HeldModifierKeys.h"

#include <algorithm>
#include <vector>

namespace task
{

// The one timer that serves every flag. It runs only while a flag exists, so an idle program is not woken.
class MessageThreadFlag::Poller : private juce::Timer
{
public:
    static Poller& get()
    {
        static Poller poller;
        return poller;
    }

    void add (MessageThreadFlag* flag)
    {
        flags.push_back (flag);

        if (!isTimerRunning())
            startTimer (kPollMilliseconds);
    }

    void remove (MessageThreadFlag* flag)
    {
        // A handler may delete flags while the poll walks the list: the slot is emptied and compacted after.
        std::replace (flags.begin(), flags.end(), flag, static_cast<MessageThreadFlag*> (nullptr));

        if (!polling)
            compact();
    }

    /** What each tick does, at once (nothing inside a poll). */
    void pollNow()
    {
        if (!polling)
            timerCallback();
    }

private:
    Poller() = default;
    ~Poller() override { stopTimer(); }

    void timerCallback() override
    {
        // Other threads read the held modifier keys from a copy this tick keeps fresh.
        vice::HeldModifierKeys::renew();

        // A raise made after the take is seen by this walk or the next one.
        if (!anyRaised.exchange (false, std::memory_order_acquire))
            return;

        polling = true;

        // By index: a handler may add flags, which grows the list.
        for (size_t i = 0; i < flags.size(); ++i)
            if (auto* flag = flags[i])
                flag->deliverNow();

        polling = false;
        compact();
    }

    void compact()
    {
        flags.erase (std::remove (flags.begin(), flags.end(), nullptr), flags.end());

        if (flags.empty())
            stopTimer();
    }

    std::vector<MessageThreadFlag*> flags;
    bool polling = false;
};

MessageThreadFlag::MessageThreadFlag (std::function<void()> handlerToRun) : handler (std::move (handlerToRun))
{
    Poller::get().add (this);
}

MessageThreadFlag::~MessageThreadFlag()
{
    Poller::get().remove (this);
}

void MessageThreadFlag::deliverAllNow()
{
    Poller::get().pollNow();
}

void MessageThreadFlag::deliverNow()
{
    if (raised.exchange (false, std::memory_order_acq_rel) && handler != nullptr)
        handler();
}

} // namespace task
