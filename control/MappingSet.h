#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace control
{

class AliasTranslator;

/** All mappings of one side of one controller mapping, read from and written to the controller's
    document. The input and output sides derive from it; the circuit side adds the chip (mapping/).
    Message thread. */
class MappingSet
{
public:
    virtual ~MappingSet() = default;

    /** Clears the set, then reads the mappings of the side's element, resolving control aliases through
        the translator; mappings whose alias does not resolve are set aside for a retry. True when the
        reader accepted the element. Message thread. */
    virtual bool readMappings (const juce::XmlElement& element, AliasTranslator& translator) = 0;

    /** What the last readMappings left out or could not apply, one line each, each starting with the
        mapping's place in the element ("mapping 3" and its name when it has one); none when every mapping
        read whole. Message thread. */
    virtual juce::StringArray getReadProblems() const { return {}; }

    /** The mappings as the side's element, or none. Message thread. */
    virtual std::unique_ptr<juce::XmlElement> writeMappings (AliasTranslator& translator) = 0;

    /** Tries the mappings set aside by readMappings again; each that resolves now is added and marked with
        the stamp. Message thread. */
    virtual void retryUnresolvedMappings (int stamp, AliasTranslator& translator) = 0;

    /** Removes every mapping. Message thread. */
    virtual void clearMappings() = 0;
};

/** The place of a "mapping" element in its side's element, for a report: "mapping 3", and its name quoted
    after it when it has one. Any thread. */
inline juce::String describeMappingPlace (int position, const juce::String& name)
{
    auto place = "mapping " + juce::String (position);
    if (name.isNotEmpty())
        place << " " << name.quoted();
    return place;
}

} // namespace control
