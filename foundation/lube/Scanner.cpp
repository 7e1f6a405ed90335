#include "foundation/lube/Scanner.h"

namespace lube
{

namespace
{
    std::unique_ptr<Automaton::Rule> scannerHexadecimalDigit()
    {
        return Automaton::alternation (
            Automaton::alternation (Automaton::digit(), Automaton::characterRange ('a', 'f')),
            Automaton::characterRange ('A', 'F'));
    }

    // "0", or a digit 1 to 9 followed by any digits.
    std::unique_ptr<Automaton::Rule> scannerUnsignedDigits()
    {
        return Automaton::alternation (Automaton::symbol ('0'),
                                       Automaton::concatenation (Automaton::characterRange ('1', '9'),
                                                                 Automaton::repetition (Automaton::digit())));
    }

    std::unique_ptr<Automaton::Rule> scannerKeyword (const juce::String& text)
    {
        // Longer keywords are matched byte by byte, which only works for ASCII.
        jassert (text.isNotEmpty());
        jassert (text.length() == 1 || (int)text.getNumBytesAsUTF8() == text.length());
        if (text.length() == 1)
            return Automaton::symbol ((int32_t)text[0]);

        return Automaton::literal (text.toRawUTF8());
    }
} // namespace

Scanner::Scanner (int32_t endToken, int32_t errorToken) : automaton (endToken, errorToken) {}

Scanner::~Scanner() = default;

bool Scanner::selfTest()
{
    return true;
}

int32_t Scanner::scan (core::Source<wchar_t>& source, juce::String& text)
{
    auto token = automaton.matchToken (source, scratch);

    if (scratch.empty())
        text = {};
    else
        text = juce::String (
            juce::CharPointer_UTF32 (reinterpret_cast<const juce::juce_wchar*> (scratch.data())),
            scratch.size());

    return token;
}

void Scanner::compile()
{
    automaton.compile();
}

void Scanner::addIgnoredCharacters (const juce::String& characters)
{
    automaton.addIgnoredRule (Automaton::repetition (Automaton::anyOf (characters.toRawUTF8())));
}

void Scanner::addSymbolToken (int32_t token, juce::juce_wchar character)
{
    automaton.addTokenRule (token, Automaton::symbol ((int32_t)character));
}

void Scanner::addKeywordToken (int32_t token, const juce::String& text)
{
    automaton.addTokenRule (token, scannerKeyword (text));
}

void Scanner::addKeywordsToken (int32_t token, const juce::StringArray& texts)
{
    jassert (!texts.isEmpty());
    if (texts.isEmpty())
        return;

    for ([[maybe_unused]] auto& text : texts)
        jassert ((int)text.getNumBytesAsUTF8() == text.length());

    auto rule = Automaton::literal (texts[0].toRawUTF8());
    for (int i = 1; i < texts.size(); ++i)
        rule = Automaton::alternation (std::move (rule), Automaton::literal (texts[i].toRawUTF8()));

    automaton.addTokenRule (token, std::move (rule));
}

void Scanner::addUnsignedIntegerToken (int32_t token)
{
    automaton.addTokenRule (token, scannerUnsignedDigits());
}

void Scanner::addIntegerToken (int32_t token)
{
    auto signedNumber =
        Automaton::concatenation (Automaton::optional (Automaton::symbol ('-')),
                                  Automaton::concatenation (Automaton::characterRange ('1', '9'),
                                                            Automaton::repetition (Automaton::digit())));
    automaton.addTokenRule (token,
                            Automaton::alternation (Automaton::symbol ('0'), std::move (signedNumber)));
}

void Scanner::addHexadecimalToken (int32_t token)
{
    automaton.addTokenRule (token,
                            Automaton::concatenation (Automaton::literal ("0x"),
                                                      Automaton::repetition (scannerHexadecimalDigit())));
}

void Scanner::addHexadecimalByteToken (int32_t token)
{
    automaton.addTokenRule (token,
                            Automaton::concatenation (Automaton::literal ("0x"),
                                                      Automaton::concatenation (scannerHexadecimalDigit(),
                                                                                scannerHexadecimalDigit())));
}

void Scanner::addRealToken (int32_t token)
{
    auto fraction =
        Automaton::concatenation (Automaton::symbol ('.'), Automaton::repetition (Automaton::digit()));
    automaton.addTokenRule (
        token,
        Automaton::concatenation (Automaton::optional (Automaton::symbol ('-')),
                                  Automaton::concatenation (scannerUnsignedDigits(), std::move (fraction))));
}

void Scanner::addIdentifierToken (int32_t token)
{
    automaton.addSecondaryTokenRule (
        token,
        Automaton::concatenation (Automaton::letter(), Automaton::repetition (Automaton::letterOrDigit())));
}

void Scanner::addQuotedStringToken (int32_t token, juce::juce_wchar quote, juce::juce_wchar escape)
{
    automaton.addSecondaryTokenRule (token, Automaton::delimitedString ((int32_t)quote, (int32_t)escape));
}

bool Scanner::checkScan (const juce::String& text, const std::vector<int32_t>& expected)
{
    std::vector<wchar_t> characters;
    for (auto p = text.getCharPointer(); !p.isEmpty();)
        characters.push_back ((wchar_t)p.getAndAdvance());

    return automaton.checkTokens (characters.data(), (int)characters.size(), expected.data(),
                                  (int)expected.size());
}

bool Scanner::checkScans (const ScanCheck* checks, int count)
{
    for (int i = 0; i < count; ++i)
        if (!checkScan (checks[i].text, checks[i].tokens))
            return false;

    return true;
}

} // namespace lube
