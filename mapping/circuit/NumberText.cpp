/*
 * Converts between text and numbers by fixed rules that do not follow the user's locale. The typed
 * read overloads lead to readInteger, with the limits of their type, or to readDecimal. Both
 * readers skip blanks and a sign, stop at the first character that does not fit and ignore the
 * rest; a text without digits reads as 0. On failure they return false and leave the caller's
 * value unchanged.
 */
#include "mapping/circuit/NumberText.h"

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <locale>
#include <locale.h>
#include <sstream>

namespace mapping
{

namespace
{

    bool isBlank (char c) noexcept
    {
        // The span from tab to carriage return also covers line feed, vertical tab and form feed.
        return c == ' ' || (c >= '\t' && c <= '\r');
    }

    bool isDigit (char c) noexcept
    {
        return c >= '0' && c <= '9';
    }

    char lower (char c) noexcept
    {
        return (c >= 'A' && c <= 'Z') ? static_cast<char> (c - 'A' + 'a') : c;
    }

    // Skips white space and a sign; true for a minus.
    bool readSign (const char*& p) noexcept
    {
        while (isBlank (*p))
            ++p;

        if (*p == '-')
        {
            ++p;
            return true;
        }

        if (*p == '+')
            ++p;

        return false;
    }

    template <typename T> bool readRanged (const char* text, T& value) noexcept
    {
        int64_t read = 0;
        // The limits are checked before the cast, so "256" or "-1" for an unsigned char is refused
        // rather than wrapped.
        if (!NumberText::readInteger (text, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(),
                                      read))
            return false;

        value = static_cast<T> (read);
        return true;
    }

} // namespace

bool NumberText::readInteger (const char* text, int64_t minimum, int64_t maximum, int64_t& value) noexcept
{
    const char* p = text;
    const bool negative = readSign (p);

    uint64_t magnitude = 0;
    for (; isDigit (*p); ++p)
    {
        const auto digit = static_cast<uint64_t> (*p - '0');
        // Tests before multiplying, since unsigned overflow would wrap unnoticed. After
        // 1844674407370955161 a digit 5 still fits in 64 bits, and a 6 is refused.
        if (magnitude > (std::numeric_limits<uint64_t>::max() - digit) / 10)
            return false;
        magnitude = magnitude * 10 + digit;
    }

    // Zero is settled here because the negative branch computes magnitude - 1, which would wrap.
    if (magnitude == 0)
    {
        if (minimum > 0 || maximum < 0)
            return false;
        value = 0;
        return true;
    }

    if (negative)
    {
        // -minimum computed without overflow, as an unsigned magnitude.
        const uint64_t limit = minimum < 0 ? static_cast<uint64_t> (-(minimum + 1)) + 1 : 0;
        // A minimum of -128 gives the limit 128; a minimum of 0 or more gives 0 and refuses every
        // negative number. The first test must come first: it keeps magnitude - 1 within int64_t
        // for the cast in the second.
        if (magnitude > limit || maximum < -static_cast<int64_t> (magnitude - 1) - 1)
            return false;
        // Reaches the smallest int64_t without forming its positive counterpart, which does not
        // fit.
        value = -static_cast<int64_t> (magnitude - 1) - 1;
        return true;
    }

    // The sign of maximum is tested first, because a negative one cast to unsigned would become a
    // huge limit.
    if (maximum < 0 || magnitude > static_cast<uint64_t> (maximum) ||
        static_cast<int64_t> (magnitude) < minimum)
        return false;

    value = static_cast<int64_t> (magnitude);
    return true;
}

bool NumberText::readDecimal (const char* text, double& value) noexcept
{
    const char* p = text;
    const bool negative = readSign (p);

    // Without this test such words would hold no digits and read as 0. Only three letters are
    // compared, so longer words beginning with them are refused too.
    if ((lower (p[0]) == 'n' && lower (p[1]) == 'a' && lower (p[2]) == 'n') ||
        (lower (p[0]) == 'i' && lower (p[1]) == 'n' && lower (p[2]) == 'f'))
        return false;

    // The significant digits, and the power of ten that scales them to the number read.
    constexpr int maxDigits = 19;
    char digits[maxDigits + 1] = {};
    int numDigits = 0;
    int64_t scale = 0;
    bool pointFound = false;

    for (;; ++p)
    {
        if (isDigit (*p))
        {
            // Leading zeros are not stored, but those after the point still lower the scale:
            // "0.0012" gives the digits 12 and the scale -4.
            if (numDigits == 0 && *p == '0')
            {
                if (pointFound)
                    --scale;
            }
            else if (numDigits < maxDigits)
            {
                digits[numDigits++] = *p;
                if (pointFound)
                    --scale;
            }
            else if (!pointFound)
            {
                // A digit beyond the nineteenth is dropped. Before the point it still counts as a
                // power of ten; after the point it changes nothing.
                ++scale;
            }
        }
        else if (*p == '.' && !pointFound)
        {
            pointFound = true;
        }
        else
        {
            break;
        }
    }

    // Returns before any exponent is looked at, and the sign is lost, so "-0" gives plain 0.
    if (numDigits == 0)
    {
        value = 0.0;
        return true;
    }

    if (lower (*p) == 'e')
    {
        const char* e = p + 1;
        const bool negativeExponent = *e == '-';
        if (*e == '-' || *e == '+')
            ++e;

        // Saturates far beyond the range of doubles, so that no digit string overflows.
        int64_t exponent = 0;
        for (; isDigit (*e); ++e)
            exponent = std::min<int64_t> (exponent * 10 + (*e - '0'), 1000000);

        // "1.5e3" has the digits 15 and the scale -1, which becomes 2: 15e2 is 1500. An "e"
        // without digits adds 0.
        scale += negativeExponent ? -exponent : exponent;
    }

    // A long run of digits can push the sum past the exponent's own cap; this keeps it to seven
    // digits, as both buffers below require.
    scale = std::clamp<int64_t> (scale, -1000000, 1000000);

    // "-", the digits, "e", the sign and at most seven exponent digits.
    char buffer[40];
    char* w = buffer;
    if (negative)
        *w++ = '-';
    for (int i = 0; i < numDigits; ++i)
        *w++ = digits[i];
    *w++ = 'e';
    if (scale < 0)
        *w++ = '-';

    char exponentDigits[8];
    int numExponentDigits = 0;
    // Digits come out lowest first and are copied in reverse below. The count test makes a scale
    // of 0 still write one digit.
    for (auto magnitude = scale < 0 ? -scale : scale; numExponentDigits == 0 || magnitude > 0;
         magnitude /= 10)
        exponentDigits[numExponentDigits++] = static_cast<char> ('0' + magnitude % 10);
    while (numExponentDigits > 0)
        *w++ = exponentDigits[--numExponentDigits];
    *w = 0;

    // Created once, on the first call, and kept for all later ones.
    static const locale_t classic = newlocale (LC_ALL_MASK, "C", static_cast<locale_t> (nullptr));
    const double read = strtod_l (buffer, nullptr, classic);

    // A number too large for a double, such as "1e999", comes back infinite and is refused; one
    // too small, such as "1e-999", reads as 0.
    if (!std::isfinite (read))
        return false;

    value = read;
    return true;
}

juce::String NumberText::writeInteger (int64_t value)
{
    return juce::String (value);
}

juce::String NumberText::writeDecimal (double value)
{
    std::ostringstream stream;
    stream.imbue (std::locale::classic());
    // The stream's default precision keeps six significant digits: 0.1234567 becomes "0.123457"
    // and 1000000 becomes "1e+06", a form that readDecimal accepts.
    stream << value;
    return juce::String (stream.str());
}

bool NumberText::read (const char* text, unsigned char& value) noexcept
{
    return readRanged (text, value);
}

bool NumberText::read (const char* text, unsigned short& value) noexcept
{
    return readRanged (text, value);
}

bool NumberText::read (const char* text, int& value) noexcept
{
    return readRanged (text, value);
}

bool NumberText::read (const char* text, double& value) noexcept
{
    return readDecimal (text, value);
}

} // namespace mapping
