/*
 * Builds the token table for the text form of values and checks it against sample texts. The
 * constructor registers ignored characters, fixed texts, time words, booleans, numbers, strings
 * and identifiers with the base scanner, then compiles them. That order matters, as tokens have to
 * be registered before the compile. The shared instance goes through the same constructor, so its
 * callers get a compiled table.
 */
#include "foundation/lube/ValueScanner.h"

#include <iterator>

namespace lube
{

ValueScanner::ValueScanner() : Scanner (End, Error)
{
    addIgnoredCharacters (" \t\n");

    struct Keyword
    {
        Token id;
        const char* text;
    };

    // Each row pairs an id with its text, so row order need not follow the numbers: the # brackets
    // come before the # braces here, though their ids are higher.
    static const Keyword keywords[] = {
        // The first column of the language's table, then the second.
        {Comma, ","},
        {Backquote, "`"},
        {Hash, "#"},
        {At, "@"},
        {Semicolon, ";"},
        {Equals, "="},
        {OpenBracket, "["},
        {CloseBracket, "]"},
        {OpenBrace, "{"},
        {CloseBrace, "}"},
        {DotOpenBracket, ".["},
        {DotCloseBracket, ".]"},
        {DotOpenBrace, ".{"},
        {DotCloseBrace, ".}"},
        {AtOpenBracket, "@["},
        {AtCloseBracket, "@]"},
        {AtOpenBrace, "@{"},
        {AtCloseBrace, "@}"},
        {HashOpenBracket, "#["},
        {HashCloseBracket, "#]"},
        {HashOpenBrace, "#{"},
        {HashCloseBrace, "#}"},
        {PercentOpenBracket, "%["},
        {PercentCloseBracket, "%]"},
        {PercentOpenBrace, "%{"},
        {PercentCloseBrace, "%}"},
        {NotEqual, "!="},
        {EqualEqual, "=="},
        {Greater, ">"},
        {GreaterOrEqual, ">="},
        {Less, "<"},
        {LessOrEqual, "<="},
        {StarEquals, "*="},
        {StarCaret, "*^"},
        {StarSlash, "*/"},
        {StarDollar, "*$"},
        {StarStar, "**"},
        {StarDot, "*."},
        {StarTilde, "*~"},
        {Underscore, "_"},
        {Minus, "-"},
        {LetterN, "n"},
        {Past, "past"},
        {Now, "now"},
        {Next, "next"},
    };

    for (auto& keyword : keywords)
        addKeywordToken (keyword.id, keyword.text);

    // All the spellings in a list give the same id, so a reader of tokens can't tell "Y" from
    // "years".
    addKeywordsToken (Years, {"Y", "years"});
    addKeywordsToken (Months, {"M", "months", "month"});
    addKeywordsToken (Weeks, {"W", "weeks", "week"});
    addKeywordsToken (Days, {"D", "days", "day"});
    addKeywordsToken (Hours, {"h", "hours", "hour"});
    addKeywordsToken (Minutes, {"m", "minutes", "minute"});
    addKeywordsToken (Seconds, {"s", "seconds", "second"});
    addKeywordsToken (Milliseconds, {"ms", "milliseconds", "millisecond"});

    addKeywordToken (True, "true");
    addKeywordToken (False, "false");

    addIntegerToken (Integer);
    addHexadecimalToken (Hexadecimal);
    addRealToken (Real);

    addQuotedStringToken (QuotedString, '"', '\\');
    // Words overlap with identifiers: the self-test expects "true" to give True, yet "name" to
    // give Identifier rather than LetterN for its first letter.
    addIdentifierToken (Identifier);

    // Compiled at once, so the shared instance is complete before anyone scans with it.
    compile();
}

ValueScanner::~ValueScanner() = default;

bool ValueScanner::selfTest()
{
    // Each row chains the expected ids after its text, closing with End. In "5-3" the sign belongs
    // to the second number, giving Integer Integer without a Minus, while the lone "-" after "*^"
    // is Minus. "3days" needs no space to split into Integer and Days, and "&" stands for text
    // outside the table, giving Error.
    const ScanCheck checks[] = {
        ScanCheck ("@42 #7") << At << Integer << Hash << Integer << End,
        ScanCheck ("true false") << True << False << End,
        ScanCheck ("\"a\\\"b\" name") << QuotedString << Identifier << End,
        ScanCheck ("past 3days 1.5s") << Past << Integer << Days << Real << Seconds << End,
        ScanCheck ("0x1f -0.5 5-3") << Hexadecimal << Real << Integer << Integer << End,
        ScanCheck ("*= *^- .[1] &") << StarEquals << StarCaret << Minus << DotOpenBracket << Integer
                                    << CloseBracket << Error << End,
    };

    return checkScans (checks, (int)std::size (checks));
}

ValueScanner& ValueScanner::getInstance()
{
    // Initialised once under the run time's own guard; destroyed at exit.
    static ValueScanner instance;
    return instance;
}

} // namespace lube
