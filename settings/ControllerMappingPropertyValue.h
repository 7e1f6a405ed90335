#pragma once

#include "settings/MonomorphicPropertyValue.h"

#include <juce_core/juce_core.h>

namespace settings
{

/** The custom payload of the settings that remember how one controller is attached: its MIDI input and
    output, whether each direction is in use, the forced flag and the controller description. Stored and
    compared through its one-line text form
    "in:A out:B useIn:1 useOut:0 forced:1 controllerId:7", which older files wrote with " 14bits:" in
    place of " forced:". Names are written as they are: a name holding a key text such as " out:" does not
    read back as written. There are no setters: a changed mapping is a new value. One thread at a time. */
class ControllerMappingPropertyValue : public MonomorphicPropertyValue<ControllerMappingPropertyValue>
{
public:
    static constexpr const char* typeName = "ControllerMapping";

    /** A mapping with no devices, controller 0 and every flag false. Any thread. */
    ControllerMappingPropertyValue() = default;

    /** A mapping with the given fields. Any thread. */
    ControllerMappingPropertyValue (const juce::String& inputName, const juce::String& outputName,
                                    int controllerId, bool useIn, bool useOut, bool forced);

    /** A new copy of all six fields, owned by the caller. Owner's thread. */
    CustomPropertyValue* clone() const override;

    /** Reads the fields the text reaches, keys matched without regard to case; fields the text does not
        reach keep their content, and a text without "in:" changes nothing. Owner's thread. */
    void fromString (const juce::String& text) override;

    /** The text form, flags as "1" or "0" and the id in decimal. Owner's thread. */
    juce::String toString() const override;

    /** The process-wide mapping with empty names, id 0 and every flag false. Any thread. */
    const CustomPropertyValue& getEmptyValue() const override;

    /** The MIDI input's device name. Owner's thread. */
    const juce::String& getInputName() const noexcept { return inputName; }
    /** The MIDI output's device name. Owner's thread. */
    const juce::String& getOutputName() const noexcept { return outputName; }
    /** The controller description's id; 0 for none. Owner's thread. */
    int getControllerId() const noexcept { return controllerId; }
    /** True when the input is in use. Owner's thread. */
    bool isInputUsed() const noexcept { return useIn; }
    /** True when the output is in use. Owner's thread. */
    bool isOutputUsed() const noexcept { return useOut; }
    /** The flag the MIDI settings hand to the controller mapping. Owner's thread. */
    bool isForced() const noexcept { return forced; }

private:
    juce::String inputName;
    juce::String outputName;
    int controllerId = 0;
    bool useIn = false;
    bool useOut = false;
    bool forced = false;

    JUCE_LEAK_DETECTOR (ControllerMappingPropertyValue)
};

} // namespace settings
