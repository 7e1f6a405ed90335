#pragma once

#include "audio/AudioCursor.h"

namespace brio
{

class MediaSource;

/** The cursor over a media source's played spans. Without a media source it answers 0 (empty) and
    changes nothing. Audio thread, or under the session lock. */
class PlayerAudioCursor : public AudioCursor
{
public:
    /** Reads the media source's spans (not owned; may be null). Any thread. */
    explicit PlayerAudioCursor (MediaSource* source = nullptr) noexcept : mediaSource (source) {}

    /** Replaces the media source (not owned; may be null). Under the session lock. */
    void setMediaSource (MediaSource* source) noexcept { mediaSource = source; }

    /** The media source, or null. Audio thread, or under the session lock. */
    MediaSource* getMediaSource() const noexcept { return mediaSource; }

    /** Consumes frames from the front of the spans. Audio thread: no locks or allocation. */
    juce::int64 consume (int frames) override;

    /** One zero-length span at the position. Audio thread, or under the session lock. */
    juce::int64 resetTo (juce::int64 position) override;

    /** The media source's collapseSpans. Audio thread, or under the session lock. */
    juce::int64 collapse() override;

    /** True without a media source or spans. Audio thread. */
    bool isEmpty() const override;

private:
    MediaSource* mediaSource;

    JUCE_DECLARE_NON_COPYABLE (PlayerAudioCursor)
};

} // namespace brio
