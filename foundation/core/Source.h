#pragma once

#include <juce_core/juce_core.h>

#include <deque>

namespace core
{

/** A pull source of characters, read forwards once. The push-back store belongs to the consumer: it
    appends a character it read one too many and takes it again from the same end before asking the
    source for new characters. One thread at a time. */
template <typename Char> class Source
{
public:
    virtual ~Source() = default;

    /** Returns the next character and advances past it; call only while hasMore() is true. Reading thread. */
    virtual Char next() = 0;

    /** True while next() can deliver a character. Reading thread. */
    virtual bool hasMore() = 0;

    /** Characters un-read by the consumer, last pushed first read. Reading thread. */
    std::deque<Char> pushedBack;

private:
    JUCE_LEAK_DETECTOR (Source)
};

} // namespace core
