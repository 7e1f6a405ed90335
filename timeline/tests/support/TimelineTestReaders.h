#pragma once

// Readers and a thumbnail-owning timeline for the widget's tests and benchmarks (header only).

#include "timeline/StylableAudioTimelineComponent.h"

#include <atomic>
#include <functional>
#include <memory>

namespace timeline_test
{

inline std::atomic<int>& liveReaders()
{
    static std::atomic<int> count{0};
    return count;
}

/** A stereo float reader of a function of the frame, counting live instances. */
class SignalReader : public juce::AudioFormatReader
{
public:
    SignalReader (std::function<float (juce::int64)> sampleAt, juce::int64 frames, double rate = 44100.0)
        : juce::AudioFormatReader (nullptr, "Timeline test signal"), sample (std::move (sampleAt))
    {
        sampleRate = rate;
        bitsPerSample = 32;
        lengthInSamples = frames;
        numChannels = 2;
        usesFloatingPointData = true;
        ++liveReaders();
    }

    ~SignalReader() override { --liveReaders(); }

    bool readSamples (int* const* dest, int numDest, int offset, juce::int64 start, int count) override
    {
        for (int c = 0; c < numDest; ++c)
        {
            if (dest[c] == nullptr)
                continue;
            auto* out = reinterpret_cast<float*> (dest[c]) + offset;
            for (int i = 0; i < count; ++i)
            {
                const auto at = start + i;
                out[i] = at >= 0 && at < lengthInSamples ? sample (at) : 0.0f;
            }
        }
        return true;
    }

private:
    std::function<float (juce::int64)> sample;
};

/** Loud in the first quarter of the frames, silent after. */
inline SignalReader* makeFrontLoadedReader (juce::int64 frames)
{
    return new SignalReader (
        [frames] (juce::int64 i) { return i < frames / 4 ? ((i / 50) % 2 ? 0.9f : -0.9f) : 0.0f; }, frames);
}

/** A timeline that owns its thumbnail and its readers, as the widget's subclasses do, and counts loads. */
class OwningTimeline : public maquillage::StylableAudioTimelineComponent
{
public:
    OwningTimeline()
    {
        formats.registerBasicFormats();
        ownedThumbnail = std::make_unique<juce::AudioThumbnail> (512, formats, getThumbnailCache());
        thumbnail = ownedThumbnail.get();
        thumbnail->addChangeListener (this);
    }

    ~OwningTimeline() override
    {
        {
            const juce::ScopedLock images (imageLock);
            const juce::ScopedLock readers (readerLock);
            releaseReader (&pendingReader);
            releaseReader (&currentReader);
        }
        thumbnail->removeChangeListener (this);
        thumbnail = nullptr;
    }

    /** Hands a reader over as the widget's protocol asks. */
    void handOver (juce::AudioFormatReader* reader)
    {
        const juce::ScopedLock images (imageLock);
        const juce::ScopedLock readers (readerLock);
        releaseReader (&pendingReader);
        pendingReader = reader;
        length = reader != nullptr ? (double)reader->lengthInSamples / reader->sampleRate * 1000.0 : 0.0;
        triggerAsyncUpdate();
    }

    /** Pretends a source of that length is loaded. */
    void setLoadedLength (double ms) { length = ms; }

    bool isThumbnailComplete() const { return thumbnail->isFullyLoaded() && thumbnail->getNumChannels() > 0; }

    int loads = 0;

    bool getOption1() const { return option1; }
    bool getAlternate() const { return alternateRendering; }

protected:
    void loadSource() override { ++loads; }

    void releaseReader (juce::AudioFormatReader** slot) override
    {
        if (*slot == nullptr)
            return;
        thumbnail->setReader (nullptr, thumbnailHash++);
        delete *slot;
        *slot = nullptr;
    }

private:
    juce::AudioFormatManager formats;
    std::unique_ptr<juce::AudioThumbnail> ownedThumbnail;
};

} // namespace timeline_test
