#include "plugin/TorvaneShellProcessor.h"

#include "plugin/TorvaneAudioProcessor.h"

#include "foundation/vice/MessageThreadCall.h"
#include "plugin/HeldCancellation.h"

#include <algorithm>
#include <cmath>

namespace
{
juce::AudioParameterFloat* addHostParameter (juce::AudioProcessor& processor, const juce::String& id,
                                             const juce::String& name, float defaultValue)
{
    // Continuous: the plain (minimum, maximum, default) form would step by 0.01 and round every value the
    // instrument writes back.
    auto parameter = std::make_unique<juce::AudioParameterFloat> (
        juce::ParameterID{id, 1}, name, juce::NormalisableRange<float> (0.0f, 1.0f), defaultValue);
    auto* handle = parameter.get();
    processor.addParameter (parameter.release());
    return handle;
}
} // namespace

TorvaneShellProcessor::TorvaneShellProcessor (RealProcessorFactory realProcessorFactory,
                                              const ProductFeatures& features, int startDelayMs)
    : factory (std::move (realProcessorFactory))
{
    const int columns = features.isEnabled ("Selkirt") ? 8 : 10;

    masterVolume = addHostParameter (*this, "masterVolume", "Master Volume", 1.0f);
    columnParameters.reserve ((size_t)columns);
    for (int i = 1; i <= columns; ++i)
    {
        const juce::String number (i);
        ColumnHostParameters column;
        column.volume = addHostParameter (*this, "volume" + number, "Volume " + number, 0.7f);
        column.eqHi = addHostParameter (*this, "eqHi" + number, "Eq Hi " + number, 0.5f);
        column.eqMid = addHostParameter (*this, "eqMid" + number, "Eq Mid " + number, 0.5f);
        column.eqLow = addHostParameter (*this, "eqLow" + number, "Eq Low " + number, 0.5f);
        column.filter = addHostParameter (*this, "filter" + number, "Filter " + number, 0.5f);
        columnParameters.push_back (column);
    }
    videoParameters.videoFxOnOff = addHostParameter (*this, "videoFxOnOff", "Video Fx On/Off", 0.0f);
    videoParameters.videoFxX = addHostParameter (*this, "videoFxX", "Video Fx X", 0.5f);
    videoParameters.videoFxY = addHostParameter (*this, "videoFxY", "Video Fx Y", 0.5f);

    startTimer (startDelayMs);
}

TorvaneShellProcessor::~TorvaneShellProcessor()
{
    // The host may delete the plug-in from its own thread while JUCE's message thread makes the real
    // processor: no new making starts, and one under way ends before the processor goes.
    stopTimer();
    // The program shuts down on the message thread, as it started, whichever thread the host deletes from.
    auto shutDown = [this]
    {
        const juce::ScopedLock making (lock);
        publishedProcessor.store (nullptr, std::memory_order_release);
        realProcessor.reset();
    };
    vice::runOnMessageThread (shutDown);
}

std::unique_ptr<TorvaneAudioProcessor>
TorvaneShellProcessor::createRealProcessor (TorvaneShellProcessor& shell)
{
    return TorvaneAudioProcessor::createWithProgramIfFree (shell);
}

void TorvaneShellProcessor::getHostParameters (juce::AudioParameterFloat*& master,
                                               std::vector<ColumnHostParameters>& columns,
                                               VideoHostParameters& video) const
{
    master = masterVolume;
    columns = columnParameters;
    video = videoParameters;
}

TorvaneAudioProcessor* TorvaneShellProcessor::getRealProcessor() const noexcept
{
    return publishedProcessor.load (std::memory_order_acquire);
}

void TorvaneShellProcessor::prepareToPlay (double sampleRate, int maximumBlockSize)
{
    // A rate that is none (not above 0, not finite) plays nothing, since the engine sizes its buffers by
    // the rate: the shell stays released and silent until a prepare with a rate.
    if (!(sampleRate > 0.0 && std::isfinite (sampleRate)))
    {
        const juce::ScopedLock making (lock);
        releaseResources();
        prepared.store (false, std::memory_order_release); // also before the real processor exists
        return;
    }
    storedSampleRate = sampleRate;
    storedBlockSize = maximumBlockSize;
    stereoScratch.setSize (2, std::max (maximumBlockSize, 0), false, false, true);
    {
        // A real processor being made now is prepared by its maker with these values.
        const juce::ScopedLock making (lock);
        if (auto* real = getRealProcessor())
            real->prepareToPlay (sampleRate, maximumBlockSize);
        prepared.store (true, std::memory_order_release);
    }
}

void TorvaneShellProcessor::releaseResources()
{
    auto* real = getRealProcessor();
    if (real == nullptr || !isPrepared())
        return;
    real->releaseResources();
    prepared.store (false, std::memory_order_release);
}

void TorvaneShellProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    // The LV2 wrapper holds cancellation off around the whole run already; other hosts' wrappers do not.
    callWithCancellationHeldOff (
        [&]
        {
            if (auto* real = getRealProcessor(); real != nullptr && isPrepared())
                playThrough (*real, buffer, midi);
            else
                silenceBlock (buffer, midi);
        });
}

void TorvaneShellProcessor::playThrough (TorvaneAudioProcessor& real, juce::AudioBuffer<float>& buffer,
                                         juce::MidiBuffer& midi) noexcept
{
    const int frames = buffer.getNumSamples();
    const bool inPlace = buffer.getNumChannels() >= 2;
    // A mono input reaches both sides of what the instrument takes in (a take, the meters).
    if (inPlace && getTotalNumInputChannels() == 1)
        buffer.copyFrom (1, 0, buffer, 0, 0, frames);
    // A host block past the prepared size has no room to be played in stereo: it keeps the left side.
    if (getTotalNumOutputChannels() != 1 || (!inPlace && frames > stereoScratch.getNumSamples()))
    {
        real.processBlock (buffer, midi);
        return;
    }

    // A mono output hears both sides of the instrument's stereo mix.
    juce::AudioBuffer<float> stereo (
        inPlace ? buffer.getArrayOfWritePointers() : stereoScratch.getArrayOfWritePointers(), 2, frames);
    if (!inPlace)
    {
        for (int c = 0; c < 2; ++c)
        {
            if (getTotalNumInputChannels() > 0)
                stereo.copyFrom (c, 0, buffer, 0, 0, frames);
            else
                stereo.clear (c, 0, frames);
        }
    }
    real.processBlock (inPlace ? buffer : stereo, midi);
    juce::FloatVectorOperations::add (buffer.getWritePointer (0), stereo.getReadPointer (0),
                                      stereo.getReadPointer (1), frames);
    buffer.applyGain (0, 0, frames, 0.5f);
}

namespace
{
/** The editor JUCE's LV2 helper gets: it asks for one at build time only to learn whether it resizes, and
    that run, without a display, must not start the program. */
class DescriptionEditor final : public juce::AudioProcessorEditor
{
public:
    explicit DescriptionEditor (juce::AudioProcessor& shell) : AudioProcessorEditor (shell)
    {
        setSize (kEditorWidth, kEditorHeight);
    }

    static constexpr int kEditorWidth = 1024, kEditorHeight = 768;
};
} // namespace

bool TorvaneShellProcessor::isDescribingItself()
{
    return juce::File::getSpecialLocation (juce::File::hostApplicationPath).getFileName() ==
           "juce_lv2_helper";
}

juce::AudioProcessorEditor* TorvaneShellProcessor::createEditor()
{
    if (isDescribingItself())
        return new DescriptionEditor (*this);
    if (isTimerRunning())
        stopTimer();
    if (getRealProcessor() == nullptr)
        makeRealProcessor();
    auto* real = getRealProcessor();
    return real != nullptr ? real->createEditor() : nullptr;
}

void TorvaneShellProcessor::timerCallback()
{
    stopTimer();
    makeRealProcessor();
}

void TorvaneShellProcessor::makeRealProcessor()
{
    // The program is made on the message thread, also when the host asks from a thread of its own.
    auto make = [this]
    {
        const juce::ScopedLock making (lock);
        if (realProcessor != nullptr)
            return;
        realProcessor = factory (*this);
        if (realProcessor != nullptr && isPrepared())
            realProcessor->prepareToPlay (storedSampleRate, storedBlockSize);
        // Published only once prepared: the audio thread sees none, or a prepared one.
        publishedProcessor.store (realProcessor.get(), std::memory_order_release);
    };
    vice::runOnMessageThread (make);
}
