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

    /** The mappings as the side's element, or none. Message thread. */
    virtual std::unique_ptr<juce::XmlElement> writeMappings (AliasTranslator& translator) = 0;

    /** Tries the mappings set aside by readMappings again; each that resolves now is added and marked with
        the stamp. Message thread. */
    virtual void retryUnresolvedMappings (int stamp, AliasTranslator& translator) = 0;

    /** Removes every mapping. Message thread. */
    virtual void clearMappings() = 0;
};

} // namespace control
