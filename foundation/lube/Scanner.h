#pragma once

#include "foundation/lube/Automaton.h"

#include <juce_core/juce_core.h>

#include <vector>

namespace lube
{

/** The base of every lexical scanner: owns an automaton and offers one function per kind of token, so
    that a concrete scanner is a constructor adding its rules with its own token ids. Keywords, symbols
    and numbers are primary rules in the order they are added; identifiers and quoted strings are
    secondary, so a keyword beats an identifier of the same text while a longer identifier beats a
    keyword it begins with. Scanning writes the automaton's marks: one thread at a time, no lock. */
class Scanner
{
public:
    /** A text and the token ids it must scan to, for checkScan and checkScans. Scanning thread. */
    struct ScanCheck
    {
        /** A check of the text with no expected ids yet. Scanning thread. */
        explicit ScanCheck (const juce::String& textToScan) : text (textToScan) {}

        /** Appends an expected id; returns the record so that ids can be chained. Scanning thread. */
        ScanCheck& operator<< (int32_t token)
        {
            tokens.push_back (token);
            return *this;
        }

        juce::String text;
        std::vector<int32_t> tokens;

    private:
        JUCE_LEAK_DETECTOR (ScanCheck)
    };

    /** A scanner without rules returning these ids at the end of the input and on unrecognisable text. Any
        thread. */
    Scanner (int32_t endToken, int32_t errorToken);
    virtual ~Scanner();

    /** A diagnostic of the scanner's own rules; the base has none and answers true. Scanning thread. */
    virtual bool selfTest();

    /** Recognises the next token of the source; text receives its characters. Scanning thread. */
    int32_t scan (core::Source<wchar_t>& source, juce::String& text);

    /** Compiles the rules now rather than at the first scan, so a shared scanner is complete before
        it is handed out. Scanning thread. */
    void compile();

    /** Skips runs of any of these characters between tokens. Scanning thread. */
    void addIgnoredCharacters (const juce::String& characters);

    /** One character. Scanning thread. */
    void addSymbolToken (int32_t token, juce::juce_wchar character);

    /** An exact text; texts longer than one character must be ASCII. Scanning thread. */
    void addKeywordToken (int32_t token, const juce::String& text);

    /** Any one of several exact texts (at least one; ASCII). Scanning thread. */
    void addKeywordsToken (int32_t token, const juce::StringArray& texts);

    /** "0", or a digit 1 to 9 followed by any digits. Scanning thread. */
    void addUnsignedIntegerToken (int32_t token);

    /** "0", or an optional "-" followed by a digit 1 to 9 and any digits. Scanning thread. */
    void addIntegerToken (int32_t token);

    /** "0x" followed by any number (zero included) of hexadecimal digits. Scanning thread. */
    void addHexadecimalToken (int32_t token);

    /** "0x" followed by exactly two hexadecimal digits. Scanning thread. */
    void addHexadecimalByteToken (int32_t token);

    /** An optional "-", "0" or a digit 1 to 9 and any digits, ".", then any digits. Scanning thread. */
    void addRealToken (int32_t token);

    /** Secondary: a letter followed by any letters and digits. Scanning thread. */
    void addIdentifierToken (int32_t token);

    /** Secondary: a quoted text in which the escape character precedes a quote or another escape. Scanning
        thread. */
    void addQuotedStringToken (int32_t token, juce::juce_wchar quote, juce::juce_wchar escape);

    /** True when the text scans to exactly the expected ids, in order. Scanning thread. */
    bool checkScan (const juce::String& text, const std::vector<int32_t>& expected);

    /** checkScan on each record in order; false at the first failure. Scanning thread. */
    bool checkScans (const ScanCheck* checks, int count);

    /** The automaton, for its printing and checking operations. Scanning thread. */
    Automaton& getAutomaton() noexcept { return automaton; }

private:
    Automaton automaton;
    std::vector<wchar_t> scratch;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Scanner)
};

} // namespace lube
