#pragma once

#include "foundation/lube/CustomCopyableType.h"

#include <juce_core/juce_core.h>

namespace lube
{

/** The single-line text type: a juce::String on the heap whose line feeds and carriage returns become
    spaces when a value takes it. Texts compare code point by code point, are measured and drawn with the
    style's look-and-feel, searched, and written unquoted; they are read from an Identifier or a
    QuotedString token. The other text types derive from it and change the normalisation or the order. */
class StringType : public CustomCopyableType<juce::String>
{
public:
    /** The single-line editor of this type (a lube::TextValueEditor of the widget toolkit). */
    class Editor;

    /** The process-wide instance, created on first use and never destroyed. Any thread. */
    static const StringType& getInstance();

    /** The text as a value converted to this type stores it: here with every line break replaced by a
        space. */
    virtual juce::String normalise (const juce::String& text) const;
    /** The text as a value that already has this type stores it: here trimmed, then with every line break
        replaced by a space. */
    virtual juce::String normaliseInPlace (const juce::String& text) const;
    /** The order of two texts: case-sensitive, by code point. */
    virtual int compareTexts (const juce::String& a, const juce::String& b) const;

    /** The text without the spaces and the characters 9 to 13 at both ends (nothing else counts as white
        space here, whatever the locale). */
    static juce::String trimmed (const juce::String& text);
    /** The first 256 characters (code points) of the text. */
    static juce::String cut (const juce::String& text);
    /** The text with every line feed and carriage return replaced by a space. */
    static juce::String flattened (const juce::String& text);

    /** The held text, or the empty text for data that holds none. */
    static const juce::String& textOf (const ValueData& data) noexcept;
    /** The text of a quoted-string token without its quotes and with its escapes removed. */
    static juce::String unquote (const juce::String& token);

    bool isComparable (const ValueData& data) const override;
    bool canCompare (const ValueData& a, const ValueData& b) const override;
    int32_t compare (const ValueData& a, const ValueData& b) const override;

    /** Editable with the type's text editor, recognised by its class. Message thread. */
    bool isEditable (const ValueData& data) const override;
    [[nodiscard]] ValueEditor* createEditor (const ValueData& data) const override;
    bool acceptsEditor (const ValueData& data, const ValueEditor* editor) const override;

    /** Measured and drawn by the style's look-and-feel. Message thread. */
    bool isPresentable (const ValueData& data) const override;
    void measure (const ValueData& data, SizeRange& size, const Style& style) const override;
    void paint (const ValueData& data, juce::Graphics& g, const juce::Rectangle<int>& area,
                const Style& style) const override;
    int presentationQuery (const ValueData& data) const override;

    /** The text itself. */
    bool isPrettyPrintable (const ValueData& data) const override;
    juce::String prettyPrint (const ValueData& data) const override;

    /** The search applied to the text. */
    bool isSearchable (const ValueData& data) const override;
    bool matches (const ValueData& data, const TextSearch& search) const override;

    /** The text unquoted; parse takes an Identifier's text or a QuotedString without quotes and escapes,
        stored as a String already holding text stores it (trimmed, line breaks become spaces) whatever the
        text type; else false, nothing consumed. */
    bool isSerializable (const ValueData& data) const override;
    juce::String toString (const ValueData& data) const override;
    bool parse (ValueData& data, TokenStream& tokens) const override;

protected:
    StringType() = default;
};

} // namespace lube
