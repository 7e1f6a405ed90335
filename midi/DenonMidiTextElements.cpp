#include "midi/DenonMidiTextElements.h"
#include "midi/DisplayCodeTables.h"

#include <type_traits>

namespace midi
{

namespace
{
    template <typename Character> std::map<int32_t, Character> buildTable()
    {
        const auto& codes = std::is_base_of_v<DenonHC4500_MidiCharacter, Character>
                                ? DisplayCodeTables::hc4500()
                                : DisplayCodeTables::s3700();
        std::map<int32_t, Character> table;
        for (const auto& [codePoint, code] : codes)
            table.emplace (codePoint, Character (Character::bytesOfCode (code)));
        return table;
    }
} // namespace

template <typename Character> const std::map<int32_t, Character>& DeckTextEncoder<Character>::getTable()
{
    static const std::map<int32_t, Character> table = buildTable<Character>();
    return table;
}

template class DeckTextEncoder<DenonHC4500_1_MidiCharacter>;
template class DeckTextEncoder<DenonHC4500_2_MidiCharacter>;
template class DeckTextEncoder<DenonS3700_1_MidiCharacter>;
template class DeckTextEncoder<DenonS3700_2_MidiCharacter>;

// Each encoder builds its deck's table when it is made; function-local statics make both one-time.
DenonHC4500_1MidiTextElement::DenonHC4500_1MidiTextElement()
{
    getTable();
}
DenonHC4500_2MidiTextElement::DenonHC4500_2MidiTextElement()
{
    getTable();
}
DenonS3700_1MidiTextElement::DenonS3700_1MidiTextElement()
{
    getTable();
}
DenonS3700_2MidiTextElement::DenonS3700_2MidiTextElement()
{
    getTable();
}

DenonHC4500_1MidiTextElement* DenonHC4500_1MidiTextElement::getInstance()
{
    static auto* const instance = new DenonHC4500_1MidiTextElement();
    return instance;
}

DenonHC4500_2MidiTextElement* DenonHC4500_2MidiTextElement::getInstance()
{
    static auto* const instance = new DenonHC4500_2MidiTextElement();
    return instance;
}

DenonS3700_1MidiTextElement* DenonS3700_1MidiTextElement::getInstance()
{
    static auto* const instance = new DenonS3700_1MidiTextElement();
    return instance;
}

DenonS3700_2MidiTextElement* DenonS3700_2MidiTextElement::getInstance()
{
    static auto* const instance = new DenonS3700_2MidiTextElement();
    return instance;
}

MidiTextElement* MidiTextElement::forKind (const juce::String& kind)
{
    if (kind == "DENONS3700_1")
        return DenonS3700_1MidiTextElement::getInstance();
    if (kind == "DENONS3700_2")
        return DenonS3700_2MidiTextElement::getInstance();
    if (kind == "DENONHC4500_1")
        return DenonHC4500_1MidiTextElement::getInstance();
    if (kind == "DENONHC4500_2")
        return DenonHC4500_2MidiTextElement::getInstance();
    return nullptr;
}

} // namespace midi
