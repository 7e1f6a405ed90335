/*
 * Decodes, splits, quotes, classifies and pads texts, largely as short steps over juce::String and
 * juce::StringArray. Bytes take one path: a leading UTF-8 mark is dropped, decodeUTF8Bounded
 * builds the text, and splitLines cuts it up when lines are wanted. splitLines and splitText
 * append to the caller's array, but their clean-up runs over the whole array, so entries that were
 * there before are affected too. The functions keep no changing state of their own; randomLetters
 * draws on JUCE's shared generator.
 */
#include "foundation/vice/TextHelpers.h"

#include <cmath>
#include <cstring>
#include <cwctype>
#include <limits>

namespace vice
{

namespace text_helpers_detail
{
    constexpr unsigned char utf8Mark[] = {0xef, 0xbb, 0xbf};

    bool startsWithUTF8Mark (const void* data, size_t size) noexcept
    {
        // The null and size tests must come first, because memcmp reads three bytes
        // unconditionally.
        return data != nullptr && size >= 3 && std::memcmp (data, utf8Mark, 3) == 0;
    }

    // JUCE's UTF-8 decoder peeks at the bytes a lead byte announces even past the end of the range it is
    // given. Decoding from a copy followed by zero bytes keeps malformed input inside our own memory: a
    // zero never continues a sequence, so decoding stops at the padding.
    juce::String decodeUTF8Bounded (const char* data, size_t size)
    {
        if (data == nullptr || size == 0)
            return {};

        // The true argument zero-fills the buffer, so the four bytes behind the copied data are
        // the padding the decoder stops at.
        juce::HeapBlock<char> padded (size + 4, true);
        std::memcpy (padded.get(), data, size);
        // The end pointer sits at size, not at the end of the buffer, which keeps the padding out
        // of the text.
        return juce::String (juce::CharPointer_UTF8 (padded.get()),
                             juce::CharPointer_UTF8 (padded.get() + size));
    }

    using CharPointer = juce::String::CharPointerType;

    // Adds one piece more than there are separators: "a,b," cut at "," gives "a", "b" and an empty
    // piece, and an empty text gives one empty piece.
    void splitAtCharacters (const juce::String& text, juce::StringArray& pieces,
                            const juce::String& separators)
    {
        auto pieceStart = text.getCharPointer();

        for (auto p = pieceStart; !p.isEmpty();)
        {
            // Remembered before p advances, so that the piece ends in front of the separator while
            // the next one starts behind it.
            const auto here = p;

            if (separators.containsChar (p.getAndAdvance()))
            {
                pieces.add (juce::String (pieceStart, here));
                pieceStart = p;
            }
        }

        pieces.add (juce::String (pieceStart));
    }

    // Clamps the range, then tests its characters until one fails. For "ab1" with start 1 and end
    // -1 it tests indexes 1 and 2; with start 5, first becomes 3, nothing is tested and the result
    // is true.
    template <typename Predicate>
    bool allInRange (const juce::String& text, int start, int end, Predicate predicate)
    {
        const int length = text.length();
        const int first = juce::jlimit (0, length, start);
        const int last = (end < 0 || end > length) ? length : end;
        // Character indexes are not byte offsets in UTF-8, so the pointer walks to the first
        // character instead of jumping there.
        auto p = text.getCharPointer() + first;

        for (int i = first; i < last; ++i)
            if (!predicate (p.getAndAdvance()))
                return false;

        return true;
    }

    // Counts divisions by ten, starting at 1 so that 0 has one digit; the largest uint32_t,
    // 4294967295, gives 10.
    int decimalDigitsOf (uint32_t value) noexcept
    {
        int digits = 1;

        while (value >= 10)
        {
            value /= 10;
            ++digits;
        }

        return digits;
    }

    // Quote-aware splitting for texts such as string-list settings: separators outside double quotes end a
    // token, even an empty one. A quote left open at the end of the text still ends the token there, losing
    // only the opening quote, so a hand-edited text never drops what follows it.
    int tokenizeStrippingQuotes (juce::StringArray& strings, const juce::String& text)
    {
        // Without this exit the end-of-text branch below would add one empty token for an empty
        // text.
        if (text.isEmpty())
            return 0;

        int count = 0;
        bool insideQuotes = false;
        bool tokenHasQuote = false;
        auto tokenStart = text.getCharPointer();
        auto openingQuote = tokenStart;

        for (auto p = tokenStart;;)
        {
            // Marks the position of c itself, since p has already moved on when a token is cut; p
            // never advances past the terminator.
            const auto here = p;
            const bool atEnd = p.isEmpty();
            const auto c = atEnd ? juce::juce_wchar (0) : p.getAndAdvance();

            // Inside quotes only a closing quote matters. The end of the text falls through, so
            // that an unclosed quote still yields its token.
            if (insideQuotes && !atEnd)
            {
                if (c == '"')
                    insideQuotes = false;

                continue;
            }

            if (atEnd || c == ' ' || c == '\n' || c == '\r' || c == '\t')
            {
                juce::String token;

                // For the text a "b c the second token starts at the quote and is still open at
                // the end: the part before the quote is empty, the part after it is b c, and that
                // becomes the token.
                if (insideQuotes)
                    token = juce::String (tokenStart, openingQuote) + juce::String (openingQuote + 1, here);
                else if (tokenHasQuote)
                    token = juce::String (tokenStart, here).dropLastCharacters (1).substring (1);
                else
                    token = juce::String (tokenStart, here);

                strings.add (token);
                ++count;

                // The check comes after the token is added, so a text ending in a separator yields
                // a final empty token.
                if (atEnd)
                    break;

                tokenStart = p;
                tokenHasQuote = false;
            }
            else if (c == '"')
            {
                insideQuotes = true;
                tokenHasQuote = true;
                openingQuote = here;
            }
        }

        return count;
    }
} // namespace text_helpers_detail

bool removeUTF8BOM (juce::MemoryBlock& block)
{
    if (!text_helpers_detail::startsWithUTF8Mark (block.getData(), block.getSize()))
        return false;

    block.removeSection (0, 3);
    return true;
}

// Moves only the caller's pointer and size and copies nothing; both stay as they were when there
// is no mark.
bool skipUTF8BOM (const char*& data, size_t& size) noexcept
{
    if (!text_helpers_detail::startsWithUTF8Mark (data, size))
        return false;

    data += 3;
    size -= 3;
    return true;
}

// Null data passes through: the mark test fails on it and decodeUTF8Bounded returns the empty
// text.
juce::String stringFromUTF8WithoutBOM (const void* data, size_t size)
{
    auto bytes = static_cast<const char*> (data);
    skipUTF8BOM (bytes, size);
    return text_helpers_detail::decodeUTF8Bounded (bytes, size);
}

juce::String readStreamAsString (juce::InputStream& stream)
{
    juce::MemoryBlock block;
    stream.readIntoMemoryBlock (block);
    removeUTF8BOM (block);
    return text_helpers_detail::decodeUTF8Bounded (static_cast<const char*> (block.getData()),
                                                   block.getSize());
}

// Trimming and dropping empty lines also removes the empty piece that splitLines finds inside each
// CR LF pair.
void linesFromUTF8 (const void* data, size_t size, juce::StringArray& lines)
{
    splitLines (stringFromUTF8WithoutBOM (data, size), lines, true, false);
}

void readLines (juce::InputStream& stream, juce::StringArray& lines)
{
    splitLines (readStreamAsString (stream), lines, true, false);
}

void splitLines (const juce::String& text, juce::StringArray& lines, bool trimLines, bool keepEmpty)
{
    text_helpers_detail::splitAtCharacters (text, lines, "\n\r");

    if (trimLines)
        lines.trim();

    // The true argument counts strings of white space as empty, which matters when trimLines is
    // off.
    if (!keepEmpty)
        lines.removeEmptyStrings (true);
}

void splitText (const juce::String& text, juce::StringArray& strings, const juce::String& separators,
                bool keepEmpty)
{
    text_helpers_detail::splitAtCharacters (text, strings, separators);

    if (!keepEmpty)
        strings.removeEmptyStrings (true);
}

int tokenize (juce::StringArray& strings, const juce::String& text, bool stripQuotes, bool plain)
{
    // plain has an effect only when stripQuotes is set. On this branch the flag merely keeps
    // quoted strings together and leaves their quote characters in place.
    if (!stripQuotes || plain)
        return strings.addTokens (text, stripQuotes);

    return text_helpers_detail::tokenizeStrippingQuotes (strings, text);
}

juce::String toSingleLine (const juce::String& text)
{
    // replaceCharacters pairs characters by position, so the second string needs one space for
    // each character of the first. A CR LF pair becomes two spaces.
    return text.replaceCharacters ("\n\r", "  ");
}

juce::String collapseWhitespace (const juce::String& text)
{
    juce::String result;
    // The result is never longer than the text, because a run of white space shrinks to a single
    // one-byte space, so this one allocation is enough.
    result.preallocateBytes (text.getNumBytesAsUTF8());
    bool inRun = false;

    for (auto p = text.getCharPointer(); !p.isEmpty();)
    {
        const auto c = p.getAndAdvance();

        if (juce::CharacterFunctions::isWhitespace (c))
        {
            // Only the first character of a run writes the space; a tab, a line feed and a space
            // between "a" and "b" give "a b".
            if (!inRun)
                result << ' ';

            inRun = true;
        }
        else
        {
            result << juce::String::charToString (c);
            inRun = false;
        }
    }

    return result;
}

juce::String quote (const juce::String& text, juce::juce_wchar quoteCharacter,
                    juce::juce_wchar escapeCharacter)
{
    const auto q = juce::String::charToString (quoteCharacter);
    const auto e = juce::String::charToString (escapeCharacter);
    return q + text.replace (e, e + e).replace (q, e + q) + q;
}

juce::String unquote (const juce::String& text, juce::juce_wchar quoteCharacter,
                      juce::juce_wchar escapeCharacter)
{
    const auto q = juce::String::charToString (quoteCharacter);
    const auto e = juce::String::charToString (escapeCharacter);
    // The outer characters are dropped without checking what they are, and a text shorter than two
    // characters gives the empty text. "a\"b" loses its ends and then turns \" into ", giving a"b.
    return text.substring (1, text.length() - 1).replace (e + q, q).replace (e + e, e);
}

juce::String trimCharactersAtEnd (const juce::String& text, const juce::String& characters)
{
    return text.trimCharactersAtEnd (characters);
}

bool isLetterOrDigit (juce::juce_wchar character) noexcept
{
    // iswalnum answers by the C library's current locale, so the result for characters beyond
    // ASCII can depend on it.
    return std::iswalnum (static_cast<wint_t> (character)) != 0;
}

bool isNameCharacter (juce::juce_wchar character) noexcept
{
    return isLetterOrDigit (character) || character == '_' || character == '-';
}

bool isLetterOrDigitRange (const juce::String& text, int start, int end)
{
    return text_helpers_detail::allInRange (text, start, end, isLetterOrDigit);
}

bool isNameCharacterRange (const juce::String& text, int start, int end)
{
    return text_helpers_detail::allInRange (text, start, end, isNameCharacter);
}

bool isIdentifier (const juce::String& text)
{
    // The emptiness test guards text[0]. For a single letter the range from 1 is empty and counts
    // as true.
    return text.isNotEmpty() && std::iswalpha (static_cast<wint_t> (text[0])) != 0 &&
           isLetterOrDigitRange (text, 1, -1);
}

bool isName (const juce::String& text)
{
    return text.isNotEmpty() && std::iswalpha (static_cast<wint_t> (text[0])) != 0 &&
           isNameCharacterRange (text, 1, -1);
}

juce::String zeroPadding (int number, int width)
{
    static const juce::String zeros ("0000000000000000");
    // For 42 and width 5 this is 5 - 2 = 3, giving "000". As unsigned, -1 is 4294967295 and counts
    // ten digits.
    const int missing = width - text_helpers_detail::decimalDigitsOf (static_cast<uint32_t> (number));
    // The cap matches the 16 characters that zeros holds.
    return missing > 0 ? zeros.substring (0, juce::jmin (missing, 16)) : juce::String();
}

juce::String zeroPadded (int number, int width)
{
    // Taken as unsigned a negative number has ten digits; it is never padded, whatever the width.
    return (number < 0 ? juce::String() : zeroPadding (number, width)) + juce::String (number);
}

juce::String zeroPadded (double number, int width)
{
    constexpr double lowest = std::numeric_limits<int>::min();
    constexpr double highest = std::numeric_limits<int>::max();
    // Converting a double outside the int range is undefined, hence the clamp; NaN is replaced
    // first because comparisons in a clamp do not catch it. -0.5 truncates to 0, so width 3 gives
    // "000".
    const double clamped = std::isnan (number) ? 0.0 : juce::jlimit (lowest, highest, number);
    return zeroPadded (static_cast<int> (clamped), width);
}

juce::String randomLetters()
{
    auto& random = juce::Random::getSystemRandom();
    // nextInt excludes its limit: 20 adds 0 to 19 letters, and 25 below gives offsets 0 to 24.
    const int count = 10 + random.nextInt (20);
    juce::String result;

    for (int i = 0; i < count; ++i)
        result << juce::String::charToString (static_cast<juce::juce_wchar> ('a' + random.nextInt (25)));

    return result;
}

void swapStrings (juce::StringArray& strings, int first, int second)
{
    if (juce::isPositiveAndBelow (first, strings.size()) && juce::isPositiveAndBelow (second, strings.size()))
        strings.getReference (first).swapWith (strings.getReference (second));
}

void reverseStrings (juce::StringArray& strings)
{
    // The indexes meet in the middle, so an odd middle entry stays put; an empty array starts with
    // j at -1 and skips the loop.
    for (int i = 0, j = strings.size() - 1; i < j; ++i, --j)
        swapStrings (strings, i, j);
}

bool isEmpty (const juce::StringArray& strings) noexcept
{
    return strings.isEmpty();
}

int countOccurrences (const juce::StringArray& strings, const juce::String& text)
{
    int count = 0;

    for (const auto& s : strings)
        if (s == text)
            ++count;

    return count;
}

// remove must not be the same array as result, because it is read after result has been
// overwritten.
void withoutStrings (juce::StringArray& result, const juce::StringArray& source,
                     const juce::StringArray& remove)
{
    result = source;

    for (const auto& s : remove)
        result.removeString (s, false);
}

} // namespace vice
