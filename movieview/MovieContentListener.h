#pragma once

#include <juce_core/juce_core.h>

namespace maquillage
{

/** Told of the status of an opening movie: "AVPlayerStatusReadyToPlay" once it opened and its first
    picture is decoded, "AVPlayerStatusFailed" when it cannot be played. Message thread. */
class MovieContentListener
{
public:
    /** The movie's new status text. */
    virtual void movieContentStatusChanged (const juce::String& status) = 0;

protected:
    ~MovieContentListener() = default;
};

} // namespace maquillage
