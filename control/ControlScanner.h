#pragma once

#include "foundation/lube/Scanner.h"
#include "foundation/lube/StringTextSource.h"
#include "foundation/lube/TokenStream.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <utility>

namespace control
{

/** The tokenizer of every control text: values, actions, addresses, commands and states. The token
    numbers below are what the readers test; they are shared by all readers of this library. */
class ControlScanner : public lube::Scanner
{
public:
    /** The token numbers of control texts. */
    struct Token
    {
        static constexpr int32_t end = -1;
        static constexpr int32_t error = -2;
        static constexpr int32_t dot = 1;
        static constexpr int32_t at = 2;
        static constexpr int32_t star = 3;
        static constexpr int32_t tilde = 4;
        static constexpr int32_t quote = 5;
        static constexpr int32_t openParenthesis = 6;
        static constexpr int32_t closeParenthesis = 7;
        static constexpr int32_t openBracket = 8;
        static constexpr int32_t closeBracket = 9;
        static constexpr int32_t openBrace = 10;
        static constexpr int32_t closeBrace = 11;
        static constexpr int32_t dotBrace = 12;
        static constexpr int32_t dotBracket = 13;
        static constexpr int32_t assign = 14;
        static constexpr int32_t equals = 15;

        /** "nil" .. "ctl": the keyword of channel type n is firstChannelKeyword + n. */
        static constexpr int32_t firstChannelKeyword = 16;
        static constexpr int32_t nilKeyword = 16;
        static constexpr int32_t ctlKeyword = 25;
        static constexpr int32_t trueKeyword = 26;
        static constexpr int32_t falseKeyword = 27;
        static constexpr int32_t thKeyword = 28;
        static constexpr int32_t integer = 30;
        static constexpr int32_t hexadecimal = 31;

        /** A number with a "." or an exponent ("0.5", "1.", "1e+06", "-2.5e-07"). */
        static constexpr int32_t real = 32;
        static constexpr int32_t identifier = 33;
    };

    /** A scanner with every rule of control texts, compiled. Any thread; then one thread at a time. */
    ControlScanner();
    ~ControlScanner() override;

    /** True when the next token is the one given; then it is consumed. Own stream. */
    static bool accept (lube::TokenStream& tokens, int32_t token);

    /** True when the next two tokens are the ones given; then both are consumed. Own stream. */
    static bool accept (lube::TokenStream& tokens, int32_t first, int32_t second);

    /** Consumes a number token (a real, or a decimal integer when allowed) into the out value; false,
        consuming nothing, when the next token is not one. Own stream. */
    static bool acceptNumber (lube::TokenStream& tokens, double& out, bool allowInteger);

    /** Consumes a decimal-integer token into the out value; false, consuming nothing, when the next token
        is not one. Numbers beyond 64 bits saturate. Own stream. */
    static bool acceptInteger (lube::TokenStream& tokens, int64_t& out);

    /** A decimal number read from a token's text, saturating beyond 64 bits. Any thread. */
    static int64_t decimalValue (const juce::String& text) noexcept;

    /** A hexadecimal number read from a token's text after its "0x", saturating beyond 64 bits. */
    static uint64_t hexadecimalValue (const juce::String& text) noexcept;

    /** A real number read from a token's text in every locale. Any thread. */
    static double realValue (const juce::String& text) noexcept;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ControlScanner)
};

/** The calling thread's control scanner, built at its first request. Scanning writes a scanner's
    matching marks, so every thread reads control texts with a scanner of its own; a token stream over it
    belongs to the calling thread. Any thread. */
ControlScanner& getControlScanner();

/** Runs the reader on a token stream over the whole text, scanned with the calling thread's control
    scanner, and returns what the reader returns. Any thread. */
template <typename Reader> auto readControlText (const juce::String& text, Reader&& reader)
{
    lube::StringTextSource source (text);
    lube::TokenStream tokens (source, getControlScanner());
    return std::forward<Reader> (reader) (tokens);
}

} // namespace control
