#pragma once

#include <juce_gui_extra/juce_gui_extra.h>

namespace maquillage
{

/** Colours the texts of the layout debug window's code editor (scripts, styles and the banner) as C-family
    text. Message thread. */
class XmlCodeTokeniser : public juce::CodeTokeniser
{
public:
    /** The token types; entry i of the colour scheme colours type i. */
    enum TokenType
    {
        tokenError = 0,
        tokenComment,
        tokenKeyword,
        tokenIdentifier,
        tokenIntegerLiteral,
        tokenFloatLiteral,
        tokenStringLiteral,
        tokenOperator,
        tokenBracket,
        tokenPunctuation,
        tokenPreprocessor
    };

    /** Skips white space and reads one token; its type. Message thread. */
    int readNextToken (juce::CodeDocument::Iterator& source) override;

    /** The eleven token colours in type order. */
    juce::CodeEditorComponent::ColourScheme getDefaultColourScheme() override;

    /** Whether the word is one of the keywords. Any thread. */
    static bool isKeyword (const juce::String& word);
};

} // namespace maquillage
