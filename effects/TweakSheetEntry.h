#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>

namespace fx
{

/** One built-in preset of a catalogue: its ".fts" bytes (not owned), its name and how the slot plays it.
    A plain record. */
struct TweakSheetEntry
{
    /** The preset's ".fts" bytes. */
    const uint8_t* data = nullptr;
    /** The number of bytes. */
    int32_t size = 0;
    /** The name, at most 24 characters and always ending with a zero. */
    std::array<char, 25> name{};
    /** 1 when the preset is heard only while the slot's value is active. */
    uint8_t attributeA = 0;
    /** Unused by the built-in presets (0). */
    uint8_t attributeB = 0;
    /** 1 when the preset is offered. */
    uint8_t available = 0;
    /** How many of the slot's two values the preset uses (1 or 2). */
    int32_t variant = 0;

    /** An entry over `bytes`, named `text` cut to 24 characters. Any thread. */
    static TweakSheetEntry make (const uint8_t* bytes, int32_t byteCount, const char* text,
                                 uint8_t heardWhileActive, uint8_t offered, int32_t values) noexcept;

    /** The name as text. Any thread. */
    juce::String getName() const { return juce::String::fromUTF8 (name.data()); }

    /** The process-wide entry of no data named "invalid". Any thread. */
    static const TweakSheetEntry& invalid() noexcept;
};

} // namespace fx
