#pragma once

#include "audio/ReversibleAudioSource.h"

namespace brio
{

/** A reversible source playing another one, which answers what this one leaves as it is: the length and
    the direction are the other source's (0 and forwards without one), a change of direction goes to it,
    and looping is switched by the source's own means, not by setLooping. */
class ForwardingReversibleAudioSource : public ReversibleAudioSource
{
public:
    /** The other source's length; 0 without one. Audio thread, or under the session lock. */
    juce::int64 getTotalLength() const override
    {
        const auto* other = getForwardedSource();
        return other != nullptr ? other->getTotalLength() : 0;
    }

    /** The other source's direction; false without one. Audio thread, or under the session lock. */
    bool isReversed() const override
    {
        const auto* other = getForwardedSource();
        return other != nullptr && other->isReversed();
    }

    /** Forwarded to the other source. Audio thread, or under the session lock. */
    void setReversed (bool shouldBeReversed) override
    {
        if (auto* other = getForwardedSource())
            other->setReversed (shouldBeReversed);
    }

    /** Does nothing: looping is switched by the source's own means. */
    void setLooping (bool) override {}

protected:
    /** The source played, or null. Audio thread, or under the session lock. */
    virtual ReversibleAudioSource* getForwardedSource() const noexcept = 0;
};

} // namespace brio
