#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>

namespace vice
{

// Byte-order marks. The UTF-8 mark is the three bytes EF BB BF. Malformed UTF-8 never reads past the
// given bytes: a sequence cut short by the end or by a byte that does not continue it decodes to the
// bits gathered so far.

/** Removes a leading UTF-8 mark from the block; true when there was one. Any thread. */
bool removeUTF8BOM (juce::MemoryBlock& block);

/** Steps the pointer and size past a leading UTF-8 mark; true when there was one. Any thread. */
bool skipUTF8BOM (const char*& data, size_t& size) noexcept;

/** Decodes the bytes as UTF-8 after skipping a leading mark; null data gives the empty text. Any thread. */
juce::String stringFromUTF8WithoutBOM (const void* data, size_t size);

/** Reads the whole stream, removes a leading mark and decodes the rest as UTF-8. Any thread. */
juce::String readStreamAsString (juce::InputStream& stream);

/** Decodes the bytes like stringFromUTF8WithoutBOM and appends their trimmed, non-empty lines. Any thread. */
void linesFromUTF8 (const void* data, size_t size, juce::StringArray& lines);

/** Reads the stream like readStreamAsString and appends its trimmed, non-empty lines. Any thread. */
void readLines (juce::InputStream& stream, juce::StringArray& lines);

// Splitting and joining.

/** Splits the text at every line feed and every carriage return (a CR LF pair gives an empty piece
    between them) and appends the pieces; then trims every entry of lines when trimLines is set, and
    removes every empty or white-space-only entry of lines unless keepEmpty. Any thread. */
void splitLines (const juce::String& text, juce::StringArray& lines, bool trimLines, bool keepEmpty);

/** Splits the text at any of the separator characters and appends the pieces, untrimmed; then removes
    every empty or white-space-only entry of strings unless keepEmpty. Any thread. */
void splitText (const juce::String& text, juce::StringArray& strings, const juce::String& separators,
                bool keepEmpty);

/** Appends the tokens of the text and returns how many were appended. With stripQuotes set and plain
    clear: tokens end at every space, line feed, carriage return or tab outside double quotes (two
    separators in a row give an empty token), and a token in which a quote occurred loses its first
    and last characters. Otherwise JUCE's standard tokenizing, keeping quoted strings together when
    stripQuotes is set. Any thread. */
int tokenize (juce::StringArray& strings, const juce::String& text, bool stripQuotes, bool plain);

/** The text with every line feed and carriage return replaced by a space. Any thread. */
juce::String toSingleLine (const juce::String& text);

/** The text with every run of white space replaced by one space, at the ends too. Any thread. */
juce::String collapseWhitespace (const juce::String& text);

/** Doubles every escape character, puts the escape character before every quote character and encloses
    the result in quote characters. Any thread. */
juce::String quote (const juce::String& text, juce::juce_wchar quoteCharacter,
                    juce::juce_wchar escapeCharacter);

/** Reverses quote: drops the first and last characters, then turns every escape-quote pair into the
    quote and every doubled escape character into one. Any thread. */
juce::String unquote (const juce::String& text, juce::juce_wchar quoteCharacter,
                      juce::juce_wchar escapeCharacter);

/** The text without the run of trailing characters that all belong to characters. Any thread. */
juce::String trimCharactersAtEnd (const juce::String& text, const juce::String& characters);

// Character classes: letters and digits of any alphabet, as the C library's wide-character classes
// tell them.

/** True for a letter or digit. Any thread. */
bool isLetterOrDigit (juce::juce_wchar character) noexcept;

/** True for a letter, digit, "_" or "-". Any thread. */
bool isNameCharacter (juce::juce_wchar character) noexcept;

/** True when every character from start up to end (exclusive; -1 for the text's length) is a letter or
    digit; true for an empty range. Indexes outside the text are clamped to it. Any thread. */
bool isLetterOrDigitRange (const juce::String& text, int start, int end);

/** As isLetterOrDigitRange for name characters. Any thread. */
bool isNameCharacterRange (const juce::String& text, int start, int end);

/** True for a non-empty text of a letter followed by letters and digits. Any thread. */
bool isIdentifier (const juce::String& text);

/** True for a non-empty text of a letter followed by letters, digits, "_" and "-". Any thread. */
bool isName (const juce::String& text);

// Numbers and string lists.

/** The "0" characters that pad the number, taken as unsigned, to width digits (at most 16); empty when
    the number already has that many digits. Any thread. */
juce::String zeroPadding (int number, int width);

/** The number in decimal after its zero padding; a negative number is never padded. Any thread. */
juce::String zeroPadded (int number, int width);

/** As zeroPadded for the double truncated toward zero (clamped to the 32-bit range). Any thread. */
juce::String zeroPadded (double number, int width);

/** 10 to 29 random lower-case letters from "a" to "y", from JUCE's system random generator. Any thread. */
juce::String randomLetters();

/** Exchanges two entries; indexes outside the array do nothing. Any thread. */
void swapStrings (juce::StringArray& strings, int first, int second);

/** Reverses the array in place. Any thread. */
void reverseStrings (juce::StringArray& strings);

/** True when the array holds no string. Any thread. */
bool isEmpty (const juce::StringArray& strings) noexcept;

/** The number of entries equal to the text, case-sensitively. Any thread. */
int countOccurrences (const juce::StringArray& strings, const juce::String& text);

/** Makes result a copy of source without any occurrence of the strings of remove (case-sensitive).
    Any thread. */
void withoutStrings (juce::StringArray& result, const juce::StringArray& source,
                     const juce::StringArray& remove);

} // namespace vice
