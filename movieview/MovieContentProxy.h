#pragma once

#include "movieview/MovieContentListener.h"

#include <juce_events/juce_events.h>

#include <mutex>

namespace maquillage
{

/** Watches one player's status for the content listeners of its player state: the player's thread posts
    each status here, and the listeners hear them on the message thread, in the order they came. */
class MovieContentProxy : private juce::AsyncUpdater
{
public:
    /** Ready to play. */
    static constexpr const char* kReadyToPlay = "AVPlayerStatusReadyToPlay";
    /** The movie cannot be played. */
    static constexpr const char* kFailed = "AVPlayerStatusFailed";

    /** A proxy telling the listeners (not owned; the array lives as long as the proxy). Message thread. */
    explicit MovieContentProxy (const juce::Array<MovieContentListener*>& listeners);

    /** Statuses not yet told are dropped. Message thread. */
    ~MovieContentProxy() override;

    /** Passes the status on to the message thread. Any thread but the audio thread. */
    void statusChanged (const juce::String& status);

private:
    void handleAsyncUpdate() override;

    const juce::Array<MovieContentListener*>& listeners;
    std::mutex lock;
    juce::StringArray pending;

    JUCE_DECLARE_NON_COPYABLE (MovieContentProxy)
};

} // namespace maquillage
