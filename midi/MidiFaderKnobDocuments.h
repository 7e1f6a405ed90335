#pragma once

namespace midi
{

// The circuit documents of the fader, knob and wheel presets.
struct MidiFaderKnobDocuments
{
    static const char* const direct;
    static const char* const holder;
    static const char* const logic;
    static const char* const integerMap;
    static const char* const incDecInteger;
    static const char* const incDecNormal;
    static const char* const pitchWheel;
    static const char* const polarWheel;
};

} // namespace midi
