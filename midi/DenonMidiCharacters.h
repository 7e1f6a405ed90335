#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <cstdint>

namespace midi
{

/** One character cell's two control changes: the high four bits of the display code go to one controller
    of the cell, the low four bits to another. Six bytes: status, controller, value of the high message,
    then of the low one. A plain value; the controllers are set for a cell by the deck's atPosition. */
template <uint8_t fallbackCode> class DisplayCharacter
{
public:
    /** The device's fallback character, controllers 0xFF until a cell is chosen. */
    DisplayCharacter() noexcept : bytes{0xB0, 0xFF, fallbackCode >> 4, 0xB0, 0xFF, fallbackCode & 0x0F} {}

    /** The six bytes as given. */
    explicit DisplayCharacter (const std::array<uint8_t, 6>& sixBytes) noexcept : bytes (sixBytes) {}

    /** The bytes of two three-byte messages. */
    DisplayCharacter (const juce::MidiMessage& high, const juce::MidiMessage& low) noexcept
    {
        for (int i = 0; i < 3; ++i)
        {
            bytes[size_t (i)] = i < high.getRawDataSize() ? high.getRawData()[i] : 0;
            bytes[size_t (i + 3)] = i < low.getRawDataSize() ? low.getRawData()[i] : 0;
        }
    }

    /** Status 0xB0 and controller 0 in both messages, the halves of the code as values. */
    static std::array<uint8_t, 6> bytesOfCode (uint8_t code) noexcept
    {
        return {0xB0, 0, static_cast<uint8_t> (code >> 4), 0xB0, 0, static_cast<uint8_t> (code & 0x0F)};
    }

    /** Sets both status bytes. */
    void setStatus (uint8_t status) noexcept { bytes[0] = bytes[3] = status; }

    /** The display code the two values carry. */
    uint8_t getCode() const noexcept { return static_cast<uint8_t> ((bytes[2] << 4) | (bytes[5] & 0x0F)); }

    /** The message of the high four bits, time stamp 0. */
    juce::MidiMessage getHighMessage() const noexcept { return {bytes[0], bytes[1], bytes[2], 0.0}; }

    /** The message of the low four bits, time stamp 0. */
    juce::MidiMessage getLowMessage() const noexcept { return {bytes[3], bytes[4], bytes[5], 0.0}; }

    const std::array<uint8_t, 6>& getBytes() const noexcept { return bytes; }

protected:
    void setControllers (uint8_t high, uint8_t low) noexcept
    {
        bytes[1] = high;
        bytes[4] = low;
    }

private:
    std::array<uint8_t, 6> bytes;
};

/** A character of the HC4500's displays; the fallback is display code 0x10. */
class DenonHC4500_MidiCharacter : public DisplayCharacter<0x10>
{
public:
    using DisplayCharacter::DisplayCharacter;
    virtual ~DenonHC4500_MidiCharacter() = default;
    DenonHC4500_MidiCharacter (const DenonHC4500_MidiCharacter&) = default;
    DenonHC4500_MidiCharacter& operator= (const DenonHC4500_MidiCharacter&) = default;

    /** Writes the cell's two controllers (the cell is not range-tested); returns this character. */
    virtual DenonHC4500_MidiCharacter& atPosition (int cell) = 0;
};

/** A character of the S3700's displays; the fallback is display code 0x00. */
class DenonS3700_MidiCharacter : public DisplayCharacter<0x00>
{
public:
    using DisplayCharacter::DisplayCharacter;
    virtual ~DenonS3700_MidiCharacter() = default;
    DenonS3700_MidiCharacter (const DenonS3700_MidiCharacter&) = default;
    DenonS3700_MidiCharacter& operator= (const DenonS3700_MidiCharacter&) = default;

    /** Writes the cell's two controllers (the cell is not range-tested); returns this character. */
    virtual DenonS3700_MidiCharacter& atPosition (int cell) = 0;
};

/** HC4500 deck 1: cells 0 to 11 on controllers 1-5, 7-13 (high) and 33-37, 39-45 (low). */
class DenonHC4500_1_MidiCharacter : public DenonHC4500_MidiCharacter
{
public:
    using DenonHC4500_MidiCharacter::DenonHC4500_MidiCharacter;
    DenonHC4500_1_MidiCharacter& atPosition (int cell) override;
};

/** HC4500 deck 2: cells 0 to 11 on controllers 14-25 (high) and 46-57 (low). */
class DenonHC4500_2_MidiCharacter : public DenonHC4500_MidiCharacter
{
public:
    using DenonHC4500_MidiCharacter::DenonHC4500_MidiCharacter;
    DenonHC4500_2_MidiCharacter& atPosition (int cell) override;
};

/** S3700 deck 1: the HC4500 deck 1 cells, then 88-91 (high) and 92-95 (low). */
class DenonS3700_1_MidiCharacter : public DenonS3700_MidiCharacter
{
public:
    using DenonS3700_MidiCharacter::DenonS3700_MidiCharacter;
    DenonS3700_1_MidiCharacter& atPosition (int cell) override;
};

/** S3700 deck 2: the HC4500 deck 2 cells, then 108-111 (high) and 112, 117, 118, 119 (low). */
class DenonS3700_2_MidiCharacter : public DenonS3700_MidiCharacter
{
public:
    using DenonS3700_MidiCharacter::DenonS3700_MidiCharacter;
    DenonS3700_2_MidiCharacter& atPosition (int cell) override;
};

} // namespace midi
