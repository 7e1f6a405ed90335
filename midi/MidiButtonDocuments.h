#pragma once

namespace midi
{

// The circuit documents of the button presets.
struct MidiButtonDocuments
{
    static const char* const directNormal;
    static const char* const directInteger;
    static const char* const directModifier;
    static const char* const modifierToggler;
    static const char* const modifierHolder;
    static const char* const holder;
};

} // namespace midi
