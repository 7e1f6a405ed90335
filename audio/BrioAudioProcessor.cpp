/*
 * Keeps the parameter values and the channel naming that the engine's processors share. A value is
 * written along one of two paths: setParameter compares, stores and broadcasts a change, while
 * storeParameterValue only stores. Channel queries for either direction go through the matching
 * Bus, which checks its indices and falls back to a generated name. Parameter indices are not
 * checked, so they must come from addParameter.
 */
#include "audio/BrioAudioProcessor.h"

namespace brio
{

// A negative count is taken as 0. An odd last channel has a name but no pair flag: 5 channels give
// 5 names and 2 flags, so channel 4 is never part of a pair.
BrioAudioProcessor::Bus::Bus (const juce::String& busName, int numChannels)
    : name (busName), stereoPairs (static_cast<size_t> (std::max (numChannels, 0) / 2), false),
      channelNames (static_cast<size_t> (std::max (numChannels, 0)))
{
}

bool BrioAudioProcessor::Bus::isStereoPair (int channel) const
{
    const auto pair = static_cast<size_t> (channel / 2);
    // The sign test is needed because integer division rounds towards zero: channel -1 gives pair
    // 0 and would otherwise report that pair's flag.
    return channel >= 0 && pair < stereoPairs.size() && stereoPairs[pair];
}

juce::String BrioAudioProcessor::Bus::channelName (int channel) const
{
    // A name that was set wins over the generated one, even for a channel in a stereo pair.
    if (channel >= 0 && static_cast<size_t> (channel) < channelNames.size() &&
        channelNames[static_cast<size_t> (channel)].isNotEmpty())
        return channelNames[static_cast<size_t> (channel)];

    if (isStereoPair (channel))
    {
        // Both channels of a pair get the same text, counted from 1: channels 2 and 3 give pair 1
        // and "IN3/4". Unpaired channels count from 0, so channel 2 alone is "IN2".
        const int pair = channel / 2;
        return name + juce::String (2 * pair + 1) + "/" + juce::String (2 * pair + 2);
    }

    return name + juce::String (channel);
}

BrioAudioProcessor::BrioAudioProcessor (const juce::String& processorName, int numInputChannels,
                                        int numOutputChannels)
    : inputBus ("IN", numInputChannels), outputBus ("OUT", numOutputChannels), name (processorName)
{
    setPlayConfigDetails (numInputChannels, numOutputChannels, 0.0, 0);
}

BrioAudioProcessor::~BrioAudioProcessor() = default;

int BrioAudioProcessor::addParameter (float defaultValue, const juce::String& parameterName)
{
    // The record holds an atomic and can be neither copied nor moved, so it is built in place. The
    // first parameter gets index 0.
    parameters.emplace_back (defaultValue, parameterName);
    return static_cast<int> (parameters.size()) - 1;
}

float BrioAudioProcessor::getParameterValue (int index)
{
    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
    return getParameter (index);
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE
}

void BrioAudioProcessor::storeParameterValue (int index, float newValue) noexcept
{
    // Relaxed order makes the value itself whole but publishes no other data written beside it.
    parameters[static_cast<size_t> (index)].value.store (newValue, std::memory_order_relaxed);
}

void BrioAudioProcessor::setChannelName (bool input, int channel, const juce::String& channelName)
{
    auto& names = (input ? inputBus : outputBus).channelNames;
    // An index outside the bus is ignored.
    if (channel >= 0 && static_cast<size_t> (channel) < names.size())
        names[static_cast<size_t> (channel)] = channelName;
}

void BrioAudioProcessor::setStereoPair (bool input, int pair, bool isPair)
{
    // The index counts pairs, not channels: 1 means channels 2 and 3.
    auto& pairs = (input ? inputBus : outputBus).stereoPairs;
    if (pair >= 0 && static_cast<size_t> (pair) < pairs.size())
        pairs[static_cast<size_t> (pair)] = isPair;
}

const juce::String BrioAudioProcessor::getName() const
{
    return name;
}

int BrioAudioProcessor::getNumParameters()
{
    return static_cast<int> (parameters.size());
}

const juce::String BrioAudioProcessor::getParameterName (int index)
{
    return parameters[static_cast<size_t> (index)].name;
}

float BrioAudioProcessor::getParameter (int index)
{
    return parameters[static_cast<size_t> (index)].value.load (std::memory_order_relaxed);
}

const juce::String BrioAudioProcessor::getParameterText (int index)
{
    return juce::String (getParameter (index));
}

void BrioAudioProcessor::setParameter (int index, float newValue)
{
    auto& stored = parameters[static_cast<size_t> (index)].value;
    const float old = stored.load (std::memory_order_relaxed);

    // NaN on either side counts as a change.
    if (old == newValue)
        return;

    // The value is stored before the message goes out, so a listener that reads the parameter in
    // its callback finds the new one.
    stored.store (newValue, std::memory_order_relaxed);
    sendChangeMessage();
}

bool BrioAudioProcessor::isParameterAutomatable (int) const
{
    return false;
}

const juce::String BrioAudioProcessor::getInputChannelName (int index) const
{
    return inputBus.channelName (index);
}

const juce::String BrioAudioProcessor::getOutputChannelName (int index) const
{
    return outputBus.channelName (index);
}

bool BrioAudioProcessor::isInputChannelStereoPair (int index) const
{
    return inputBus.isStereoPair (index);
}

bool BrioAudioProcessor::isOutputChannelStereoPair (int index) const
{
    return outputBus.isStereoPair (index);
}

} // namespace brio
