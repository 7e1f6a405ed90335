/*
 * Splits source text into typed tokens, one for each call of readNextToken. That method looks at
 * the first character past the white space and picks a branch: a number, a word, or a switch over
 * punctuation and operators. The number forms are tried on copies of the iterator, so a failed
 * attempt leaves the real position untouched. No state is kept between calls; the iterator alone
 * carries the progress. Each call made before the end of the text must consume at least one
 * character, or a caller looping over the tokens would stand still.
 */
#include "skin/tools/XmlCodeTokeniser.h"

#include <algorithm>
#include <iterator>

namespace maquillage
{
namespace
{
    using Source = juce::CodeDocument::Iterator;

    bool isDigit (juce::juce_wchar c) noexcept
    {
        return c >= '0' && c <= '9';
    }
    bool isOctalDigit (juce::juce_wchar c) noexcept
    {
        return c >= '0' && c <= '7';
    }
    bool isHexDigit (juce::juce_wchar c) noexcept
    {
        return juce::CharacterFunctions::getHexDigitValue (c) >= 0;
    }

    // The @ is let in so that words such as @interface reach the keyword table in one piece.
    bool isIdentifierStart (juce::juce_wchar c) noexcept
    {
        return juce::CharacterFunctions::isLetter (c) || c == '_' || c == '@';
    }

    // Accepts everything isIdentifierStart accepts, which guarantees that the word loop in
    // readNextToken takes at least the first character.
    bool isIdentifierBody (juce::juce_wchar c) noexcept
    {
        return juce::CharacterFunctions::isLetterOrDigit (c) || c == '_' || c == '@';
    }

    // Returns how many characters were taken, so callers can tell a missing run of digits from a
    // present one. The end of the text reads as 0, which none of the three digit tests accepts, so
    // the loop stops there.
    int skipDigits (Source& source, bool (*accepts) (juce::juce_wchar) noexcept)
    {
        int count = 0;

        while (accepts (source.peekNextChar()))
        {
            source.skip();
            ++count;
        }

        return count;
    }

    // An integer literal ends with at most one suffix and must not run on into a word.
    bool finishInteger (Source& source)
    {
        const auto next = source.peekNextChar();

        if (next == 'L' || next == 'U' || next == 'l' || next == 'u')
            source.skip();

        // Looks behind the optional suffix: "12L" passes, while "12ab" and "12UL" fail because a
        // letter still follows.
        return !juce::CharacterFunctions::isLetterOrDigit (source.peekNextChar());
    }

    // Succeeds only if a point with decimals, an exponent or an f suffix was seen, so plain "12"
    // is left to the integer forms; "1.5e-3f" has all three. On failure the source may already
    // have moved, hence the copy made in readNumber.
    bool readFloat (Source& source)
    {
        auto digits = skipDigits (source, isDigit);
        bool hasPoint = false, hasExponent = false, hasSuffix = false;

        if (source.peekNextChar() == '.')
        {
            // The point is taken only with a digit behind it. For "1." this copy is dropped and
            // the float form fails; readDecimal then matches "1" and leaves the point for the next
            // token.
            auto afterPoint = source;
            afterPoint.skip();
            const auto decimals = skipDigits (afterPoint, isDigit);

            if (decimals > 0)
            {
                source = afterPoint;
                digits += decimals;
                hasPoint = true;
            }
        }

        // With no digit on either side of the point, "." or ".e5" is not a number.
        if (digits == 0)
            return false;

        if (const auto e = source.peekNextChar(); e == 'e' || e == 'E')
        {
            // Tried on a copy as well: in "2.5em" no digit follows the e, so the float ends after
            // "2.5" and "em" becomes the next word.
            auto exponent = source;
            exponent.skip();

            if (const auto sign = exponent.peekNextChar(); sign == '+' || sign == '-')
                exponent.skip();

            if (skipDigits (exponent, isDigit) > 0)
            {
                source = exponent;
                hasExponent = true;
            }
        }

        if (const auto f = source.peekNextChar(); f == 'f' || f == 'F')
        {
            source.skip();
            hasSuffix = true;
        }

        return hasPoint || hasExponent || hasSuffix;
    }

    bool readHex (Source& source)
    {
        if (source.nextChar() != '0')
            return false;

        if (const auto x = source.nextChar(); x != 'x' && x != 'X')
            return false;

        // "0x1FL" passes with two hex digits and one suffix. A bare "0x" fails here and in the
        // later forms too, since the x is a letter.
        return skipDigits (source, isHexDigit) > 0 && finishInteger (source);
    }

    // Needs an octal digit after the leading zero, so "0" alone falls through to readDecimal, and
    // so does "089". Both forms give the same token type.
    bool readOctal (Source& source)
    {
        return source.nextChar() == '0' && skipDigits (source, isOctalDigit) > 0 && finishInteger (source);
    }

    bool readDecimal (Source& source)
    {
        return skipDigits (source, isDigit) > 0 && finishInteger (source);
    }

    // The number forms in order, each from the same start; the source moves only past a match.
    int readNumber (Source& source)
    {
        // The float form must come first: readDecimal would accept the "1" of "1.5" and leave ".5"
        // to become a second literal.
        const std::pair<bool (*) (Source&), int> forms[] = {
            {readFloat, XmlCodeTokeniser::tokenFloatLiteral},
            {readHex, XmlCodeTokeniser::tokenIntegerLiteral},
            {readOctal, XmlCodeTokeniser::tokenIntegerLiteral},
            {readDecimal, XmlCodeTokeniser::tokenIntegerLiteral},
        };

        for (auto& [read, type] : forms)
        {
            auto attempt = source;

            if (read (attempt))
            {
                source = attempt;
                return type;
            }
        }

        // The source has not moved at this point, so the caller decides what to consume.
        return XmlCodeTokeniser::tokenError;
    }

    void skipIf (Source& source, juce::juce_wchar c)
    {
        if (source.peekNextChar() == c)
            source.skip();
    }

    // Starts behind the opening quote. A backslash swallows the character after it, so an escaped
    // quote does not close the string. Line breaks do not end it either, and an unclosed string
    // runs to the end of the text.
    void readString (Source& source, juce::juce_wchar quote)
    {
        for (;;)
        {
            const auto c = source.nextChar();

            if (c == quote || c == 0)
                return;

            if (c == '\\')
                source.skip();
        }
    }

    void readBlockComment (Source& source)
    {
        auto last = juce::juce_wchar (0);

        while (!source.isEOF())
        {
            const auto c = source.nextChar();

            if (last == '*' && c == '/')
                return;

            last = c;
        }
    }

    const char* const keywords[] = {"if",
                                    "do",
                                    "or",
                                    "id",
                                    "for",
                                    "int",
                                    "new",
                                    "try",
                                    "xor",
                                    "and",
                                    "asm",
                                    "not",
                                    "bool",
                                    "void",
                                    "this",
                                    "true",
                                    "long",
                                    "else",
                                    "char",
                                    "enum",
                                    "case",
                                    "goto",
                                    "auto",
                                    "while",
                                    "bitor",
                                    "break",
                                    "catch",
                                    "class",
                                    "compl",
                                    "const",
                                    "false",
                                    "float",
                                    "short",
                                    "throw",
                                    "union",
                                    "using",
                                    "or_eq",
                                    "return",
                                    "struct",
                                    "and_eq",
                                    "bitand",
                                    "delete",
                                    "double",
                                    "extern",
                                    "friend",
                                    "inline",
                                    "not_eq",
                                    "public",
                                    "sizeof",
                                    "static",
                                    "signed",
                                    "switch",
                                    "typeid",
                                    "xor_eq",
                                    "const_cast",
                                    "continue",
                                    "default",
                                    "explicit",
                                    "mutable",
                                    "namespace",
                                    "operator",
                                    "private",
                                    "protected",
                                    "register",
                                    "reinterpret_cast",
                                    "static_cast",
                                    "template",
                                    "typedef",
                                    "typename",
                                    "unsigned",
                                    "virtual",
                                    "volatile",
                                    "@implementation",
                                    "@interface",
                                    "@synthesize",
                                    "@dynamic",
                                    "@public",
                                    "@private",
                                    "@property",
                                    "@protected"};
} // namespace

bool XmlCodeTokeniser::isKeyword (const juce::String& word)
{
    // The bounds match the table, from "if" with 2 characters to "reinterpret_cast" with 16. A
    // shorter or longer keyword added there is not found unless they change too.
    if (word.length() < 2 || word.length() > 16)
        return false;

    return std::any_of (std::begin (keywords), std::end (keywords),
                        [&word] (const char* keyword) { return word == keyword; });
}

int XmlCodeTokeniser::readNextToken (juce::CodeDocument::Iterator& source)
{
    source.skipWhitespace();
    const auto first = source.peekNextChar();

    if (first == 0)
    {
        source.skip();
        return tokenError;
    }

    if (isDigit (first))
    {
        const auto type = readNumber (source);

        // Only one character is dropped: "12ab" gives an error for "1", another for "2", then the
        // identifier "ab".
        if (type == tokenError)
            source.skip();

        return type;
    }

    if (isIdentifierStart (first))
    {
        juce::String word;

        while (isIdentifierBody (source.peekNextChar()))
            word += juce::String::charToString (source.nextChar());

        return isKeyword (word) ? tokenKeyword : tokenIdentifier;
    }

    // A point or a minus starts a number when one follows directly (".5", "-5", "-.5").
    if (first == '.' || first == '-')
    {
        auto number = source;

        if (first == '-')
            number.skip();

        // For a leading point, next is that point itself, so readNumber decides. "-.5" becomes one
        // float literal, while "-x" and a lone "." fall through to the switch.
        if (const auto next = number.peekNextChar(); isDigit (next) || next == '.')
        {
            if (const auto type = readNumber (number); type != tokenError)
            {
                source = number;
                return type;
            }
        }
    }

    // The first character is consumed here, so the cases below peek at the second one.
    source.skip();

    switch (first)
    {
    case '.':
        return tokenPunctuation;
    case ',':
    case ';':
    case ':':
        return tokenPunctuation;
    case '(':
    case ')':
    case '{':
    case '}':
    case '[':
    case ']':
        return tokenBracket;
    case '"':
    case '\'':
        readString (source, first);
        return tokenStringLiteral;
    case '+':
        if (const auto next = source.peekNextChar(); next == '+' || next == '=')
            source.skip();

        return tokenOperator;
    case '-':
        if (const auto next = source.peekNextChar(); next == '-' || next == '=')
            source.skip();

        return tokenOperator;
    case '*':
    case '%':
    case '=':
    case '!':
        skipIf (source, '=');
        return tokenOperator;
    case '/':
    {
        const auto next = source.peekNextChar();

        if (next == '/')
        {
            source.skipToEndOfLine();
            return tokenComment;
        }

        if (next == '*')
        {
            source.skip();
            readBlockComment (source);
            return tokenComment;
        }

        skipIf (source, '=');
        return tokenOperator;
    }
    case '?':
    case '~':
        return tokenOperator;
    case '<':
    case '>':
    case '|':
    case '^':
    case '&':
    {
        // Takes up to three characters: "<", "<=", "<<" and "<<=" are one token each, whereas "<>"
        // is split in two.
        const auto next = source.peekNextChar();

        if (next == '=')
        {
            source.skip();
        }
        else if (next == first)
        {
            source.skip();
            skipIf (source, '=');
        }

        return tokenOperator;
    }
    // Wherever in a line the # stands, the rest of that line becomes part of the token.
    case '#':
        source.skipToEndOfLine();
        return tokenPreprocessor;
    // A character without a branch of its own, such as a backslash, becomes an error token one
    // character long.
    default:
        return tokenError;
    }
}

juce::CodeEditorComponent::ColourScheme XmlCodeTokeniser::getDefaultColourScheme()
{
    // Position ties a colour to its type: tokenKeyword is 2 and so takes the third entry. A new
    // token type needs its entry at the matching place, or the types after it change colour.
    static const std::pair<const char*, juce::uint32> entries[] = {
        {"Error", 0xffcc0000},       {"Comment", 0xff00aa00},          {"Keyword", 0xff0000cc},
        {"Identifier", 0xff000000},  {"Integer literal", 0xff880000},  {"Float literal", 0xff885500},
        {"String", 0xff990099},      {"Operator", 0xff225500},         {"Bracket", 0xff000055},
        {"Punctuation", 0xff004400}, {"Preprocessor Text", 0xff660000}};

    juce::CodeEditorComponent::ColourScheme scheme;

    for (auto& [name, colour] : entries)
        scheme.set (name, juce::Colour (colour));

    return scheme;
}

} // namespace maquillage
