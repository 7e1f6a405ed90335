#pragma once

#include "midi/DenonMidiCharacters.h"
#include "midi/MidiSequence.h"
#include "midi/MidiTextElement.h"

#include <map>

namespace midi
{

/** The encoder of one deck: its own code table of the deck's characters, built once with the first
    instance and only read afterwards. */
template <typename Character> class DeckTextEncoder : public MidiTextElement
{
public:
    void encodeText (const juce::String& text, MidiSequence* sequence, int channel) override
    {
        const int cells = getNumCharacters();
        const auto status = statusOf (channel);
        const auto& table = getTable();
        auto characters = text.getCharPointer();
        for (int cell = 0; cell < cells; ++cell)
        {
            const auto codePoint = characters.isEmpty() ? juce::juce_wchar (' ') : characters.getAndAdvance();
            const auto found = table.find (static_cast<int32_t> (codePoint));
            Character character = found != table.end() ? found->second : Character();
            character.setStatus (status);
            character.atPosition (cell);
            sequence->addEvent (MidiEvent (character.getHighMessage(), MidiEvent::Plain), 0);
            sequence->addEvent (MidiEvent (character.getLowMessage(), MidiEvent::Plain), 0);
        }
    }

    void encodeBlank (std::vector<MidiEvent>& events, int channel) override
    {
        const auto status = statusOf (channel);
        const auto& space = getTable().at (0x20);
        for (int cell = 0; cell < getNumCharacters(); ++cell)
        {
            Character character = space;
            character.setStatus (status);
            character.atPosition (cell);
            events.emplace_back (character.getHighMessage(), MidiEvent::Plain);
            events.emplace_back (character.getLowMessage(), MidiEvent::Plain);
        }
    }

    /** The deck's code table, built on the first call (one-time initialisation). Any thread. */
    static const std::map<int32_t, Character>& getTable();

    /** The status byte of the channel: the low 8 bits of channel + 175. */
    static uint8_t statusOf (int channel) noexcept { return static_cast<uint8_t> ((channel + 175) & 0xFF); }
};

/** HC4500 deck 1, "DENONHC4500_1", 12 cells. */
class DenonHC4500_1MidiTextElement : public DeckTextEncoder<DenonHC4500_1_MidiCharacter>
{
public:
    /** The one encoder, made (with its table) on the first call. Any thread. */
    static DenonHC4500_1MidiTextElement* getInstance();
    int getNumCharacters() override { return 12; }
    juce::String getKind() override { return "DENONHC4500_1"; }

private:
    DenonHC4500_1MidiTextElement();
};

/** HC4500 deck 2, "DENONHC4500_2", 12 cells. */
class DenonHC4500_2MidiTextElement : public DeckTextEncoder<DenonHC4500_2_MidiCharacter>
{
public:
    /** The one encoder, made (with its table) on the first call. Any thread. */
    static DenonHC4500_2MidiTextElement* getInstance();
    int getNumCharacters() override { return 12; }
    juce::String getKind() override { return "DENONHC4500_2"; }

private:
    DenonHC4500_2MidiTextElement();
};

/** S3700 deck 1, "DENONS3700_1", 16 cells. */
class DenonS3700_1MidiTextElement : public DeckTextEncoder<DenonS3700_1_MidiCharacter>
{
public:
    /** The one encoder, made (with its table) on the first call. Any thread. */
    static DenonS3700_1MidiTextElement* getInstance();
    int getNumCharacters() override { return 16; }
    juce::String getKind() override { return "DENONS3700_1"; }

private:
    DenonS3700_1MidiTextElement();
};

/** S3700 deck 2, "DENONS3700_2", 16 cells. */
class DenonS3700_2MidiTextElement : public DeckTextEncoder<DenonS3700_2_MidiCharacter>
{
public:
    /** The one encoder, made (with its table) on the first call. Any thread. */
    static DenonS3700_2MidiTextElement* getInstance();
    int getNumCharacters() override { return 16; }
    juce::String getKind() override { return "DENONS3700_2"; }

private:
    DenonS3700_2MidiTextElement();
};

} // namespace midi
