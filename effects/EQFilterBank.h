#pragma once

#include "effects/EQAudioProcessorPreset.h"
#include "effects/IIRFilter.h"
#include "audio/BrioAudioProcessor.h"

#include <atomic>
#include <memory>
#include <vector>

namespace brio
{

/** What the equaliser and the kill filter bank share: numChannels × numBands filters (band b of channel c at
    b + c·numBands) made through the back end's filter factory, the preset they read, and one band buffer per
    band between prepareToPlay and releaseResources. */
class EQFilterBank : public BrioAudioProcessor
{
public:
    ~EQFilterBank() override;

    /** Points at another preset (not owned). Caller's thread while not processing. */
    void setPreset (EQAudioProcessorPreset* newPreset) noexcept;

    /** Bypasses every filter. Any thread. */
    void bypassAllFilters() noexcept;

    /** Clears every filter's memory and builds the band buffers (numChannels × samplesPerBlock). Message
     * thread. */
    void prepareToPlay (double sampleRate, int samplesPerBlock) override;

    /** Frees the band buffers. Message thread. */
    void releaseResources() override;

    /** The filter of band b and channel c, or null. Owner's thread. */
    brx::IIRFilter* getFilter (int band, int channel) const noexcept;

    /** Samples the band buffers hold; 0 before prepareToPlay. Any thread. */
    int getPreparedBlockSize() const noexcept { return preparedBlockSize; }

protected:
    EQFilterBank (int numChannels, int numBands, EQAudioProcessorPreset* preset);

    /** The preset in use. Audio thread. */
    EQAudioProcessorPreset* currentPreset() const noexcept { return preset.load (std::memory_order_acquire); }

    /** A new set of numChannels × numBands filters without descriptor. Caller's thread; allocates. */
    std::unique_ptr<brx::IIRFilter*[]> makeFilters() const;

    /** Destroys a set of filters through the factory. */
    void destroyFilters (brx::IIRFilter** set) const noexcept;

    /** Copies channel c of the buffer into every band buffer, then clears it unless flagged clear. */
    void splitIntoBands (juce::AudioBuffer<float>& buffer, int channels, int n) noexcept;

    /** True when a block of silence would give silence and leave the bank as it is: with kills, no band
        waits for its kill fade and the filters of every band not killed are at rest; without, every
        filter is. Audio thread. */
    bool bandsAtRest (bool withKills) const noexcept;

    /** Channels this block can treat: the buffer's, the processor's and the band buffers' least. */
    int usableChannels (const juce::AudioBuffer<float>& buffer) const noexcept;

    const int numChannels;
    const int numBands;
    std::atomic<EQAudioProcessorPreset*> preset;
    std::unique_ptr<brx::IIRFilter*[]> filters;
    std::vector<std::unique_ptr<juce::AudioBuffer<float>>> bandBuffers;
    int preparedBlockSize = 0;
};

} // namespace brio
