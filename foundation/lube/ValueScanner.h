#pragma once

#include "foundation/lube/Scanner.h"

namespace lube
{

/** The scanner of the text form of typed values: punctuation, bracket pairs with prefixes, comparison
    and text-match operators, time words, boolean words, numbers, identifiers and quoted strings. Texts
    are case-sensitive ("M" is months, "m" minutes). The shared instance is complete before it is handed
    out and never changes; its scans write the automaton's marks, so callers on several threads must
    serialise their scans. */
class ValueScanner : public Scanner
{
public:
    /** The token ids of the value text language. Any thread. */
    enum Token : int32_t
    {
        End = -1,
        Error = -2,
        Comma = 1,
        Backquote = 2,
        Hash = 3,
        At = 4,
        Semicolon = 5,
        Equals = 6,
        OpenBracket = 7,
        CloseBracket = 8,
        OpenBrace = 9,
        CloseBrace = 10,
        DotOpenBracket = 11,
        DotCloseBracket = 12,
        DotOpenBrace = 13,
        DotCloseBrace = 14,
        AtOpenBracket = 15,
        AtCloseBracket = 16,
        AtOpenBrace = 17,
        AtCloseBrace = 18,
        HashOpenBrace = 19,
        HashCloseBrace = 20,
        HashOpenBracket = 21,
        HashCloseBracket = 22,
        PercentOpenBrace = 23,
        PercentCloseBrace = 24,
        PercentOpenBracket = 25,
        PercentCloseBracket = 26,
        NotEqual = 27,
        EqualEqual = 28,
        Greater = 29,
        GreaterOrEqual = 30,
        Less = 31,
        LessOrEqual = 32,
        StarEquals = 33,
        StarCaret = 34,
        StarSlash = 35,
        StarDollar = 36,
        StarStar = 37,
        StarDot = 38,
        StarTilde = 39,
        Underscore = 40,
        Minus = 41,
        LetterN = 42,
        Past = 43,
        Now = 44,
        Next = 45,
        Years = 46,
        Months = 47,
        Weeks = 48,
        Days = 49,
        Hours = 50,
        Minutes = 51,
        Seconds = 52,
        Milliseconds = 53,
        True = 54,
        False = 55,
        Integer = 56,
        Hexadecimal = 57,
        Real = 58,
        Identifier = 59,
        QuotedString = 60
    };

    /** A value scanner with the whole token table, compiled. Any thread. */
    ValueScanner();
    ~ValueScanner() override;

    /** Checks a few texts of every token class against their expected ids. Scanning thread. */
    bool selfTest() override;

    /** The process-wide value scanner, created on first use under a lock, destroyed at exit. Any thread;
        scans through it must be serialised by the callers. */
    static ValueScanner& getInstance();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ValueScanner)
};

} // namespace lube
