/*
 * Hands skin texts to the guarded XML parser; the logging variant also reports a failed parse on
 * the developer console, and the caller still has to handle the null root.
 */
#include "skin/layout/SkinDocumentParser.h"

#include "skin/layout/DeveloperConsole.h"

namespace maquillage
{

std::unique_ptr<juce::XmlElement> SkinDocumentParser::parse (const juce::String& text, juce::String& error)
{
    return vice::GuardedXmlParser::parse (text, error);
}

std::unique_ptr<juce::XmlElement> SkinDocumentParser::parseAndLog (const juce::String& text,
                                                                   const juce::String& name)
{
    juce::String error;
    auto root = parse (text, error);

    if (root == nullptr)
        DeveloperConsole::logLine (name + ", " + error, 4);

    return root;
}

} // namespace maquillage
