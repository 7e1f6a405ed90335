#pragma once

namespace midi
{

// The circuit documents of the trigger, toggler and relative presets.
struct MidiTriggerDocuments
{
    static const char* const trigger;
    static const char* const triggerNote;
    static const char* const triggerButton;
    static const char* const triggerFaderKnob;
    static const char* const togglerButton;
    static const char* const togglerFaderKnob;
    static const char* const relativeInteger;
};

} // namespace midi
