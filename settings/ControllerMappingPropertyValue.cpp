#include "settings/ControllerMappingPropertyValue.h"

namespace settings
{

namespace controller_mapping_text
{
    // The part of the text behind the first occurrence of the key, empty when the key is absent.
    juce::String after (const juce::String& text, const juce::String& key)
    {
        const int index = text.indexOfIgnoreCase (key);
        return index < 0 ? juce::String() : text.substring (index + key.length());
    }

    // The part of the text in front of the first occurrence of the key, the whole text when it is absent.
    juce::String before (const juce::String& text, const juce::String& key)
    {
        const int index = text.indexOfIgnoreCase (key);
        return index < 0 ? text : text.substring (0, index);
    }

    // Only the integer 1 counts as set: "2" and "true" read as false.
    bool flag (const juce::String& text)
    {
        return text.getIntValue() == 1;
    }
} // namespace controller_mapping_text

ControllerMappingPropertyValue::ControllerMappingPropertyValue (const juce::String& input,
                                                                const juce::String& output, int id,
                                                                bool inputUsed, bool outputUsed,
                                                                bool isForcedMapping)
    : inputName (input), outputName (output), controllerId (id), useIn (inputUsed), useOut (outputUsed),
      forced (isForcedMapping)
{
}

CustomPropertyValue* ControllerMappingPropertyValue::clone() const
{
    return new ControllerMappingPropertyValue (*this);
}

void ControllerMappingPropertyValue::fromString (const juce::String& text)
{
    namespace cmt = controller_mapping_text;

    auto rest = cmt::after (text, "in:");
    if (rest.isEmpty())
        return;

    inputName = cmt::before (rest, " out:");
    rest = cmt::after (rest, " out:");
    if (rest.isEmpty())
        return;

    outputName = cmt::before (rest, " useIn:");
    rest = cmt::after (rest, " useIn:");
    if (rest.isEmpty())
        return;

    useIn = cmt::flag (cmt::before (rest, " useOut:"));
    rest = cmt::after (rest, " useOut:");
    if (rest.isEmpty())
        return;

    if (rest.containsIgnoreCase (" 14bits:"))
    {
        // The older form: its 14-bit flag is read past and not kept.
        useOut = cmt::flag (cmt::before (rest, " 14bits:"));
        rest = cmt::after (rest, " 14bits:");
    }
    else
    {
        const juce::String end = rest.containsIgnoreCase (" forced:") ? " forced:" : " controllerId:";
        useOut = cmt::flag (cmt::before (rest, end));
    }

    forced = rest.containsIgnoreCase (" forced:1");

    rest = cmt::after (rest, " controllerId:");
    if (rest.isNotEmpty())
        controllerId = rest.getIntValue();
}

juce::String ControllerMappingPropertyValue::toString() const
{
    return "in:" + inputName + " out:" + outputName + " useIn:" + (useIn ? "1" : "0") +
           " useOut:" + (useOut ? "1" : "0") + " forced:" + (forced ? "1" : "0") +
           " controllerId:" + juce::String (controllerId);
}

const CustomPropertyValue& ControllerMappingPropertyValue::getEmptyValue() const
{
    static const ControllerMappingPropertyValue empty;
    return empty;
}

} // namespace settings
