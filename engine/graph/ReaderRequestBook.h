#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <map>
#include <memory>

namespace torvane_engine
{

/** The reader requests still awaited by their requesters, each with the stop flag its job polls. A
    delivery is made only for a request still in the book: a cancelled request, or one made by a factory
    that is gone, gives its reader back instead of calling a requester that may no longer exist. Any
    thread, under its own lock. */
class ReaderRequestBook
{
public:
    using StopFlag = std::shared_ptr<std::atomic<bool>>;

    /** Enters a request; when the id is taken, the next free id is used. Returns the id and its flag. */
    std::pair<juce::int64, StopFlag> enter (juce::int64 id)
    {
        const juce::ScopedLock sl (lock);

        while (requests.count (id) != 0)
            ++id;

        auto flag = std::make_shared<std::atomic<bool>> (false);
        requests.emplace (id, flag);
        return {id, flag};
    }

    /** Raises the request's stop flag and forgets it; false for an id not in the book. */
    bool cancel (juce::int64 id)
    {
        const juce::ScopedLock sl (lock);
        auto found = requests.find (id);

        if (found == requests.end())
            return false;

        found->second->store (true);
        requests.erase (found);
        return true;
    }

    /** Forgets the request for its delivery; true when it was still awaited and the book is open. */
    bool take (juce::int64 id)
    {
        const juce::ScopedLock sl (lock);
        return requests.erase (id) != 0 && open;
    }

    /** Stops every request and refuses every later delivery (the factory is going). */
    void close()
    {
        const juce::ScopedLock sl (lock);
        open = false;

        for (auto& request : requests)
            request.second->store (true);

        requests.clear();
    }

    /** Requests still awaited. */
    int size() const
    {
        const juce::ScopedLock sl (lock);
        return static_cast<int> (requests.size());
    }

private:
    juce::CriticalSection lock;
    std::map<juce::int64, StopFlag> requests;
    bool open = true;
};

} // namespace torvane_engine
