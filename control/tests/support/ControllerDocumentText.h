#pragma once

#include <juce_core/juce_core.h>

namespace controller_testing
{

/** The text of a controller document: version, kind (none for an empty text), id text and the mappings'
    inner text; extra text goes inside "controller" and "main". */
inline juce::String documentText (const juce::String& kind = "midi", const juce::String& idText = "42",
                                  const juce::String& versionAttributes = "major=\"1\" minor=\"0\"",
                                  const juce::String& mappings = "<input-mappings/><output-mappings/>",
                                  const juce::String& extraInController = "",
                                  const juce::String& extraInMain = "",
                                  const juce::String& properties = "Model=\"Deck\" Manufacturer=\"Maker\"")
{
    const auto kindAttribute = kind.isEmpty() ? juce::String() : " kind=\"" + kind + "\"";
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<main><version " + versionAttributes +
           "/><controller" + kindAttribute + "><id ID=\"" + idText + "\"/><properties " + properties +
           "/><icon/><mappings>" + mappings + "</mappings>" + extraInController + "</controller>" +
           extraInMain + "</main>\n";
}

} // namespace controller_testing
