#pragma once

#include "foundation/lube/Serializable.h"

#include <juce_core/juce_core.h>

namespace lube
{

/** A search criterion over texts: an operator, a pattern and two flags (case sensitive, white space
    significant), with a text form in the value language: the operator mark (star and one of "=", "^", "/",
   "$"), "_" when white space is significant, "-" when the search is case sensitive, then the pattern as a
   quoted string. A plain value object: the thread that owns it. */
class TextSearch : public Serializable
{
public:
    /** What the pattern must be of the text. */
    enum Operator
    {
        none = -1,
        equals = 0,
        startsWith = 1,
        contains = 2,
        endsWith = 3
    };

    /** No operator, an empty pattern, both flags false. */
    TextSearch() = default;

    /** The given criterion. */
    TextSearch (const juce::String& pattern, int searchOperator, bool caseSensitive,
                bool whitespaceSignificant);

    /** True when an operator is set. */
    bool isValid() const noexcept { return searchOperator != none; }

    const juce::String& getPattern() const noexcept { return pattern; }
    int getOperator() const noexcept { return searchOperator; }
    bool isCaseSensitive() const noexcept { return caseSensitive; }
    bool isWhitespaceSignificant() const noexcept { return whitespaceSignificant; }

    /** Whether the text matches: unless white space is significant, every run of it in the pattern and
        the text counts as one space; an empty pattern matches every text; else the operator compares,
        ignoring case unless the search is case sensitive (no operator matches nothing). */
    bool matches (const juce::String& text) const;

    /** The text form (see the class). */
    juce::String toString() const override;

    /** Reads an operator mark, "_" and "-" (each optional, in that order) and the pattern (a quoted string
        or an identifier, taken as written). On anything else it answers false and neither consumes a token
        nor changes the criterion. */
    bool parse (TokenStream& tokens) override;

private:
    bool caseSensitive = false;
    bool whitespaceSignificant = false;
    int searchOperator = none;
    juce::String pattern;

    JUCE_LEAK_DETECTOR (TextSearch)
};

} // namespace lube
