#pragma once

#include "audio/LoopSeamRenderer.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

namespace brio
{

/** Reads a media reader block by block, like juce::AudioFormatReaderSource. With smoothing switched on it
    fades the media in over its first samples and out over its last, looping or not; it is off unless
    switched on, since a pad's media keeps its attack and its loop's seams are the looping source's
    (LoopingAudioSource). A reader of length 0 plays silence. Audio thread, or under the session lock,
    except where said. */
class SmoothingAudioFormatReaderSource : public juce::AudioFormatReaderSource
{
public:
    /** The fade length at the media's start and end, in samples. */
    static constexpr int mediaFadeLength = 256;

    /** Reads the reader, deleting it on destruction when deleteReaderWhenDeleted is true. Any thread. */
    SmoothingAudioFormatReaderSource (juce::AudioFormatReader* mediaReader, bool deleteReaderWhenDeleted);

    /** Deletes the renderer, then the reader when owned. Not while the audio thread plays this source. */
    ~SmoothingAudioFormatReaderSource() override;

    /** Reads and smooths the next block; whatever the media cannot give is silence. Audio thread: no
        locks or allocation, but the reader's own reads. */
    void getNextAudioBlock (const juce::AudioSourceChannelInfo& info) override;

    /** Switches the fades at the media's start and end on or off (off at construction). Audio thread, or
        under the session lock. */
    void setSmoothing (bool on) noexcept { smoothingOn = on; }

    /** Moves the next play position. Audio thread, or under the session lock. */
    void setNextReadPosition (juce::int64 newPosition) override;

    /** The next play position, folded into the media while looping. Audio thread, or under the lock. */
    juce::int64 getNextReadPosition() const override;

private:
    void smooth (const juce::AudioSourceChannelInfo& info, int numSamples, juce::int64 position);

    juce::int64 nextPlayPosition = 0;
    bool smoothingOn = false;
    std::unique_ptr<LoopSeamRenderer> seamRenderer;

    JUCE_DECLARE_NON_COPYABLE (SmoothingAudioFormatReaderSource)
};

} // namespace brio
