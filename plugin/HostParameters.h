#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** One mixer column's host parameters, in the order the host lists them: volume, high, mid and low EQ,
    filter. The shell owns the parameter objects; the handles live as long as it does. */
struct ColumnHostParameters
{
    juce::AudioParameterFloat* volume = nullptr;
    juce::AudioParameterFloat* eqHi = nullptr;
    juce::AudioParameterFloat* eqMid = nullptr;
    juce::AudioParameterFloat* eqLow = nullptr;
    juce::AudioParameterFloat* filter = nullptr;
};

/** The video effect's host parameters: on/off, X and Y. The shell owns the parameter objects. */
struct VideoHostParameters
{
    juce::AudioParameterFloat* videoFxOnOff = nullptr;
    juce::AudioParameterFloat* videoFxX = nullptr;
    juce::AudioParameterFloat* videoFxY = nullptr;
};
