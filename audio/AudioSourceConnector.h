#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>

namespace brio
{

/** Stands in a source chain for another audio source and forwards every call to it, so the source
    behind it can be exchanged while the chain plays. The exchange takes no lock: setSource prepares the
    new source and publishes it with one release store, and the audio thread takes it at the start of its
    next block. The block under way finishes with the old source, so its owner may free it only after the
    audio thread has started its next block (or while holding the lock the audio thread takes for its
    blocks). The connector never releases or deletes the sources connected to it, and never holds null:
    with nothing connected it plays the silent source. */
class AudioSourceConnector : public juce::AudioSource
{
public:
    /** Connects the silent source. Any thread. */
    AudioSourceConnector();

    /** Releases the connected source and leaves only the silent source connected. Not while the audio
        thread plays the connector. */
    ~AudioSourceConnector() override;

    /** Connects the source (null: the silent source), prepared first when prepare is true and the
        connector knows its sample rate; the audio thread plays it from its next block. The replaced
        source is neither released nor deleted. The thread that exchanges media, never the audio thread. */
    void setSource (juce::AudioSource* newSource, bool prepare);

    /** Stores the block size and rate and prepares the connected source. Message thread, or under the
        session lock. */
    void prepareToPlay (int samplesPerBlockExpected, double sampleRate) override;

    /** Releases the connected source and forgets the rate. Message thread, or under the session lock. */
    void releaseResources() override;

    /** Takes a newly connected source, then plays the current one. Audio thread: no locks or allocation. */
    void getNextAudioBlock (const juce::AudioSourceChannelInfo& info) override;

private:
    std::atomic<juce::AudioSource*> currentSource;
    std::atomic<juce::AudioSource*> connectedSource{nullptr};
    int samplesPerBlockExpected = 0;
    double sampleRate = 0.0;

    JUCE_DECLARE_NON_COPYABLE (AudioSourceConnector)
};

} // namespace brio
