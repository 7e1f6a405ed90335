#include "settings/ProgramVersion.h"

#include "settings/ProductFeatures.h"

#include <limits>

namespace program_version_detail
{
// Leading white space, an optional sign and decimal digits; 0 when the text does not start with a
// number. Values beyond the int range are clamped rather than wrapped.
int leadingInteger (const juce::String& text)
{
    auto p = text.getCharPointer().findEndOfWhitespace();
    bool negative = false;

    if (*p == '-' || *p == '+')
    {
        negative = *p == '-';
        ++p;
    }

    int64_t value = 0;

    while (juce::CharacterFunctions::isDigit (*p))
    {
        value = juce::jmin<int64_t> (value * 10 + (*p - '0'), int64_t (std::numeric_limits<int>::max()) + 1);
        ++p;
    }

    value = negative ? -value : value;
    return static_cast<int> (
        juce::jlimit<int64_t> (std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), value));
}
} // namespace program_version_detail

ProgramVersion::ProgramVersion (int majorNumber, int minorNumber, int buildNumber,
                                const juce::String& stageText)
    : major (majorNumber), minor (minorNumber), build (buildNumber), stage (stageText)
{
}

ProgramVersion::ProgramVersion (const juce::String& versionText)
{
    parse (versionText);
}

ProgramVersion& ProgramVersion::operator= (const juce::String& versionText)
{
    parse (versionText);
    return *this;
}

void ProgramVersion::parse (const juce::String& versionText)
{
    using program_version_detail::leadingInteger;

    major = minor = build = 0;
    stage = {};

    const auto tokens = juce::StringArray::fromTokens (versionText, ".", "");

    if (tokens.size() > 0)
        major = leadingInteger (tokens[0]);

    if (tokens.size() > 1)
        minor = leadingInteger (tokens[1]);

    if (tokens.size() > 2)
        build = leadingInteger (tokens[2]);

    if (tokens.size() > 3)
    {
        switch (leadingInteger (tokens[3]))
        {
        case 0:
            stage = "Alpha";
            break;
        case 1:
            stage = "Beta";
            break;
        case 2:
            stage = "RC";
            break;
        default:
            stage = "Release";
            break;
        }
    }

    if (tokens.size() > 4)
        stage << juce::String (leadingInteger (tokens[4]));
}

juce::String ProgramVersion::toString (bool withStage, bool numericStage, bool withArchitecture) const
{
    juce::String text;
    text << major << "." << minor << "." << build;

    if (withStage)
    {
        if (numericStage)
            text << "." << numericStageCode();
        else
            text << " " << stageName (true);
    }

    if (withArchitecture && !getProductFeatures().cordelRequirements)
        text << " (64bits)";

    return text;
}

juce::String ProgramVersion::stageName (bool asStored) const
{
    switch (recogniseStage())
    {
    case Stage::alpha:
        return asStored ? stage : juce::String ("Alpha");
    case Stage::beta:
        return asStored ? stage : juce::String ("Beta");
    case Stage::releaseCandidate:
        return asStored ? stage : juce::String ("RC");
    case Stage::release:
    case Stage::unknown:
        break;
    }

    return {};
}

juce::String ProgramVersion::numericStageCode() const
{
    const auto withNumber = [this] (const char* code)
    {
        const int number = stageNumber();
        return number > 0 ? juce::String (code) + "." + juce::String (number) : juce::String (code);
    };

    switch (recogniseStage())
    {
    case Stage::alpha:
        return withNumber ("0");
    case Stage::beta:
        return withNumber ("1");
    case Stage::releaseCandidate:
        return withNumber ("2");
    case Stage::release:
        return "3";
    case Stage::unknown:
        break;
    }

    return {};
}

bool ProgramVersion::isAlpha() const
{
    return stage.contains ("Alpha");
}

bool ProgramVersion::isBeta() const
{
    return stage.contains ("Beta") || stage.contains ("Preview");
}

bool ProgramVersion::isReleaseCandidate() const
{
    return stage.contains ("RC");
}

bool ProgramVersion::isRelease() const
{
    return stage.contains ("Release");
}

bool ProgramVersion::operator== (const ProgramVersion& other) const noexcept
{
    return major == other.major && minor == other.minor && build == other.build;
}

ProgramVersion::Stage ProgramVersion::recogniseStage() const
{
    if (isAlpha())
        return Stage::alpha;

    if (isBeta())
        return Stage::beta;

    if (isReleaseCandidate())
        return Stage::releaseCandidate;

    if (isRelease())
        return Stage::release;

    return Stage::unknown;
}

int ProgramVersion::stageNumber() const
{
    int digitsStart = stage.length();

    while (digitsStart > 0 && juce::CharacterFunctions::isDigit (stage[digitsStart - 1]))
        --digitsStart;

    if (digitsStart == stage.length())
        return 0;

    const bool negative = digitsStart > 0 && stage[digitsStart - 1] == '-';
    const int number = program_version_detail::leadingInteger (stage.substring (digitsStart));
    return negative ? -number : number;
}
