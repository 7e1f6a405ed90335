/*
 * Splits control texts into tokens and converts token texts into numbers. The constructor
 * registers the rules for punctuation, keywords, numbers and identifiers, then compiles them once.
 * Readers work on a token stream over the scanner: the accept functions look ahead and consume
 * only on a match, so a reader can try one form after another on the same stream. The
 * number-reading ones pass the consumed text to the value functions, which bring numbers out of
 * range to a limit instead of reporting an error.
 */
#include "control/ControlScanner.h"

#include "foundation/lube/Automaton.h"

#include <charconv>
#include <limits>

namespace control
{

namespace
{
    using ScannerRule = std::unique_ptr<lube::Automaton::Rule>;

    // "0", or a digit 1 to 9 followed by any digits.
    ScannerRule controlScannerUnsignedDigits()
    {
        using A = lube::Automaton;
        // A zero takes no further digits, so "0" and "120" match whole while "007" does not.
        return A::alternation (A::symbol ('0'),
                               A::concatenation (A::characterRange ('1', '9'), A::repetition (A::digit())));
    }

    // Numbers in exponent notation, as six-digit printing writes magnitudes below 0.0001 or from 1000000
    // up: an optional "-", the integral digits, optionally "." and digits, then "e" or "E", an optional
    // sign and at least one digit ("1e+06", "-2.5e-07"). They share the real-number token.
    ScannerRule controlScannerExponentNumber()
    {
        using A = lube::Automaton;
        // The integral digits are required but digits after the point are not: "1.e5" matches,
        // ".5e3" does not.
        auto mantissa = A::concatenation (
            A::optional (A::symbol ('-')),
            A::concatenation (controlScannerUnsignedDigits(),
                              A::optional (A::concatenation (A::symbol ('.'), A::repetition (A::digit())))));
        auto exponent = A::concatenation (
            A::anyOf ("eE"), A::concatenation (A::optional (A::anyOf ("+-")),
                                               A::concatenation (A::digit(), A::repetition (A::digit()))));
        // The exponent is not optional, so "0.5" does not match here and is left to the scanner's
        // own real-number rule.
        return A::concatenation (std::move (mantissa), std::move (exponent));
    }
} // namespace

ControlScanner::ControlScanner() : lube::Scanner (Token::end, Token::error)
{
    addIgnoredCharacters (" \t\n");

    addSymbolToken (Token::dot, '.');
    addSymbolToken (Token::at, '@');
    addSymbolToken (Token::star, '*');
    addSymbolToken (Token::tilde, '~');
    addSymbolToken (Token::quote, '"');
    addKeywordToken (Token::openParenthesis, "(");
    addKeywordToken (Token::closeParenthesis, ")");
    addSymbolToken (Token::openBracket, '[');
    addSymbolToken (Token::closeBracket, ']');
    addSymbolToken (Token::openBrace, '{');
    addSymbolToken (Token::closeBrace, '}');
    addKeywordToken (Token::dotBrace, ".{");
    addKeywordToken (Token::dotBracket, ".[");
    addKeywordToken (Token::assign, ".=");
    addKeywordToken (Token::equals, "==");

    // The position in this list gives the token number: "nil" gets 16, "app" 17, and so on up to
    // "ctl" with 25. Reordering the names breaks the link to the channel types, and an eleventh
    // name would take 26, which is trueKeyword.
    const char* channelKeywords[] = {"nil", "app", "cat", "cmd", "mod", "reg", "fam", "dev", "grp", "ctl"};
    int32_t keyword = Token::firstChannelKeyword;
    for (auto* k : channelKeywords)
        addKeywordToken (keyword++, k);

    addKeywordToken (Token::trueKeyword, "true");
    addKeywordToken (Token::falseKeyword, "false");
    addKeywordToken (Token::thKeyword, "th");

    addIntegerToken (Token::integer);
    addHexadecimalToken (Token::hexadecimal);
    addRealToken (Token::real);
    // A second rule under the same token number, so readers test for Token::real alone, whichever
    // way the number is written.
    getAutomaton().addTokenRule (Token::real, controlScannerExponentNumber());
    addIdentifierToken (Token::identifier);

    // Complete before the first reading, so that nothing is built while texts are read.
    compile();
}

ControlScanner::~ControlScanner() = default;

bool ControlScanner::accept (lube::TokenStream& tokens, int32_t token)
{
    if (tokens.lookAhead (1) != token)
        return false;

    juce::String ignored;
    tokens.nextToken (ignored);
    return true;
}

bool ControlScanner::accept (lube::TokenStream& tokens, int32_t first, int32_t second)
{
    // Both tokens are checked before either is consumed, so a match of the first alone leaves the
    // stream in place for the next attempt.
    if (tokens.lookAhead (1) != first || tokens.lookAhead (2) != second)
        return false;

    juce::String ignored;
    tokens.nextToken (ignored);
    tokens.nextToken (ignored);
    return true;
}

bool ControlScanner::acceptNumber (lube::TokenStream& tokens, double& out, bool allowInteger)
{
    auto next = tokens.lookAhead (1);
    // A hexadecimal token is refused even when integers are allowed.
    if (next != Token::real && !(allowInteger && next == Token::integer))
        return false;

    juce::String text;
    tokens.nextToken (text);
    // An integer token is converted here too: "3" becomes 3.0, and one beyond 64 bits is rounded
    // to a double, not saturated as in acceptInteger.
    out = realValue (text);
    return true;
}

bool ControlScanner::acceptInteger (lube::TokenStream& tokens, int64_t& out)
{
    if (tokens.lookAhead (1) != Token::integer)
        return false;

    juce::String text;
    tokens.nextToken (text);
    out = decimalValue (text);
    return true;
}

int64_t ControlScanner::decimalValue (const juce::String& text) noexcept
{
    auto p = text.getCharPointer();
    bool negative = *p == '-';
    if (negative)
        ++p;

    // Accumulated as a negative number, which reaches the lowest 64-bit value, and saturated.
    constexpr auto lowest = std::numeric_limits<int64_t>::min();
    int64_t value = 0;
    for (; juce::CharacterFunctions::isDigit (*p); ++p)
    {
        auto digit = (int64_t)(*p - '0');
        // The limit is tested before multiplying, since signed overflow is undefined. With
        // -922337203685477580 so far, a digit 8 gives exactly the lowest value, while a 9 falls
        // below the limit of -922337203685477579 and saturates. Once at the lowest value, further
        // digits leave it there.
        value = value < (lowest + digit) / 10 ? lowest : value * 10 - digit;
    }

    if (negative)
        return value;
    // The lowest value has no positive counterpart, so negating it would overflow;
    // 9223372036854775808 and anything larger become the maximum.
    return value == lowest ? std::numeric_limits<int64_t>::max() : -value;
}

uint64_t ControlScanner::hexadecimalValue (const juce::String& text) noexcept
{
    auto p = text.getCharPointer();
    if (*p == '0' && (p[1] == 'x' || p[1] == 'X'))
        p += 2;

    uint64_t value = 0;
    for (; juce::CharacterFunctions::getHexDigitValue (*p) >= 0; ++p)
    {
        // Above 0x0FFFFFFFFFFFFFFF the top four bits are in use and the shift would drop them.
        // Sixteen F digits still fit; a seventeenth digit saturates.
        if (value > (std::numeric_limits<uint64_t>::max() >> 4))
            return std::numeric_limits<uint64_t>::max();
        value = (value << 4) | (uint64_t)juce::CharacterFunctions::getHexDigitValue (*p);
    }
    return value;
}

double ControlScanner::realValue (const juce::String& text) noexcept
{
    // Number tokens are ASCII, and from_chars reads them the same way in every locale.
    auto* begin = text.toRawUTF8();
    auto* end = begin + text.getNumBytesAsUTF8();
    double value = 0.0;
    // When the text holds no number, from_chars leaves the value untouched and the result is 0.0.
    if (std::from_chars (begin, end, value).ec != std::errc::result_out_of_range)
        return value;

    // Beyond the doubles: a negative exponent means too small (zero), else too large (infinity).
    auto sign = *begin == '-' ? -1.0 : 1.0;
    auto exponent = text.indexOfAnyOf ("eE");
    bool tiny = exponent >= 0 && text[exponent + 1] == '-';
    return sign * (tiny ? 0.0 : std::numeric_limits<double>::infinity());
}

ControlScanner& getControlScanner()
{
    thread_local ControlScanner scanner;
    return scanner;
}

} // namespace control
