#pragma once

// One host-visible parameter of the plug-in host as a plain float the test or benchmark reads and writes
// (header only).

#include <juce_audio_processors/juce_audio_processors.h>

namespace video_engine_testing
{

struct HostParameterDouble final : juce::AudioProcessorParameter
{
    explicit HostParameterDouble (float initial = 0.5f) : value (initial) {}
    float getValue() const override { return value; }
    void setValue (float newValue) override { value = newValue; }
    float getDefaultValue() const override { return 0.0f; }
    juce::String getName (int) const override { return "Host"; }
    juce::String getLabel() const override { return {}; }
    float getValueForText (const juce::String& text) const override { return text.getFloatValue(); }

    float value;
};

} // namespace video_engine_testing
