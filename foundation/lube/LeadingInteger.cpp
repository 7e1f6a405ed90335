#include "foundation/lube/LeadingInteger.h"

namespace lube
{

int64_t readLeadingInteger (const juce::String& text, int64_t lowest, int64_t highest) noexcept
{
    auto p = text.getCharPointer();
    while (*p == ' ' || (*p >= 9 && *p <= 13))
        ++p;

    bool negative = false;
    if (*p == '-' || *p == '+')
    {
        negative = *p == '-';
        ++p;
    }

    // Accumulated towards the sign's limit, digit by digit, stopping there.
    int64_t result = 0;
    for (; *p >= '0' && *p <= '9'; ++p)
    {
        const auto digit = static_cast<int64_t> (*p - '0');

        if (negative)
        {
            if (result < (lowest + digit) / 10)
                return lowest;
            result = result * 10 - digit;
        }
        else
        {
            if (result > (highest - digit) / 10)
                return highest;
            result = result * 10 + digit;
        }
    }

    return juce::jlimit (lowest, highest, result);
}

} // namespace lube
