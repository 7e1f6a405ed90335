/*
 * Tests texts against a criterion and converts that criterion to and from its text form. Matching
 * prepares the pattern and the text alike, then lets the operator choose the comparison. Parsing
 * decides entirely by look-ahead and consumes tokens only once the whole form is recognised, so a
 * caller can try another alternative on the same stream after a failure.
 */
#include "foundation/lube/TextSearch.h"

#include "foundation/lube/TokenStream.h"
#include "foundation/lube/ValueScanner.h"

#include "foundation/vice/TextHelpers.h"

namespace lube
{

namespace text_search_detail
{
    // Indexed by the operator's value, so the order must follow the enum from equals (0) to
    // endsWith (3).
    const char* const operatorMarks[] = {"*=", "*^", "*/", "*$"};

    int operatorOfToken (int32_t token)
    {
        switch (token)
        {
        case ValueScanner::StarEquals:
            return TextSearch::equals;
        case ValueScanner::StarCaret:
            return TextSearch::startsWith;
        case ValueScanner::StarSlash:
            return TextSearch::contains;
        case ValueScanner::StarDollar:
            return TextSearch::endsWith;
        default:
            return TextSearch::none;
        }
    }
} // namespace text_search_detail

// An operator outside 0 to 3 is stored as none, which keeps the index into operatorMarks within
// bounds.
TextSearch::TextSearch (const juce::String& patternToFind, int operatorToApply, bool isCaseSensitive,
                        bool isWhitespaceSignificant)
    : caseSensitive (isCaseSensitive), whitespaceSignificant (isWhitespaceSignificant),
      searchOperator (operatorToApply >= equals && operatorToApply <= endsWith ? operatorToApply : none),
      pattern (patternToFind)
{
}

bool TextSearch::matches (const juce::String& text) const
{
    const auto p = whitespaceSignificant ? pattern : vice::collapseWhitespace (pattern);
    const auto t = whitespaceSignificant ? text : vice::collapseWhitespace (text);

    // Tested before the operator, so an empty pattern matches even when no operator is set.
    if (p.isEmpty())
        return true;

    switch (searchOperator)
    {
    case equals:
        return caseSensitive ? t == p : t.equalsIgnoreCase (p);
    case startsWith:
        return caseSensitive ? t.startsWith (p) : t.startsWithIgnoreCase (p);
    case contains:
        return caseSensitive ? t.contains (p) : t.containsIgnoreCase (p);
    case endsWith:
        return caseSensitive ? t.endsWith (p) : t.endsWithIgnoreCase (p);
    default:
        return false;
    }
}

juce::String TextSearch::toString() const
{
    juce::String text;

    if (isValid())
        text << text_search_detail::operatorMarks[searchOperator];

    if (whitespaceSignificant)
        text << "_";

    if (caseSensitive)
        text << "-";

    return text + vice::quote (pattern, '"', '\\');
}

bool TextSearch::parse (TokenStream& tokens)
{
    const int parsedOperator = text_search_detail::operatorOfToken (tokens.lookAhead (1));
    if (parsedOperator == none)
        return false;

    // Everything is looked at before anything is consumed, so a failure leaves stream and criterion alone.
    int next = 2;
    // From here next is the position of the token being examined; each flag found moves it on by
    // one.
    const bool parsedWhitespace = tokens.lookAhead (next) == ValueScanner::Underscore;
    if (parsedWhitespace)
        ++next;

    const bool parsedCase = tokens.lookAhead (next) == ValueScanner::Minus;
    if (parsedCase)
        ++next;

    const auto patternToken = tokens.lookAhead (next);
    if (patternToken != ValueScanner::QuotedString && patternToken != ValueScanner::Identifier)
        return false;

    juce::String text;
    for (int i = 0; i < next; ++i)
        tokens.nextToken (text);

    searchOperator = parsedOperator;
    whitespaceSignificant = parsedWhitespace;
    caseSensitive = parsedCase;
    // An identifier has no quotes or escapes to remove, so it is taken unchanged.
    pattern = patternToken == ValueScanner::QuotedString ? vice::unquote (text, '"', '\\') : text;
    return true;
}

} // namespace lube
