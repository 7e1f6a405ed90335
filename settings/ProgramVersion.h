#pragma once

#include <juce_core/juce_core.h>

/** A program version: major, minor and build numbers with a release-stage text ("Alpha", "Beta",
    "Preview", "RC" or "Release", optionally followed by a number, as in "Beta2"). A plain value: one
    thread at a time. */
class ProgramVersion
{
public:
    /** 0.0.0 with an empty stage. Any thread. */
    ProgramVersion() = default;

    /** The given numbers and stage. Any thread. */
    ProgramVersion (int major, int minor, int build, const juce::String& stage);

    /** The version a text gives (see parse). Any thread. */
    ProgramVersion (const juce::String& versionText);

    /** Replaces this version by the one a text gives (see parse). Any thread. */
    ProgramVersion& operator= (const juce::String& versionText);

    /** Reads "major.minor.build.stageCode.stageNumber": missing numbers are 0, stage code 0 is "Alpha",
        1 "Beta", 2 "RC", any other "Release", and the stage number is appended to the stage. A text
        without digits gives 0.0.0 with an empty stage. Any thread. */
    void parse (const juce::String& versionText);

    /** "major.minor.build", then with a stage "." and the numeric stage code or " " and the stage name,
        then " (64bits)" with the architecture unless the product's CordelRequirements feature is on.
        Any thread. */
    juce::String toString (bool withStage, bool numericStage, bool withArchitecture) const;

    /** The stage text itself (asStored) or its plain name ("Alpha", "Beta", "RC"); empty for a release
        or an unknown stage. Any thread. */
    juce::String stageName (bool asStored) const;

    /** "0", "1" or "2" for alpha, beta and release-candidate stages (followed by "." and the stage number
        when it is above 0), "3" for a release, empty for an unknown stage. Any thread. */
    juce::String numericStageCode() const;

    /** True when the stage text contains "Alpha". Any thread. */
    bool isAlpha() const;

    /** True when the stage text contains "Beta" or "Preview". Any thread. */
    bool isBeta() const;

    /** True when the stage text contains "RC". Any thread. */
    bool isReleaseCandidate() const;

    /** True when the stage text contains "Release". Any thread. */
    bool isRelease() const;

    /** Equal numbers; the stage is not compared. Any thread. */
    bool operator== (const ProgramVersion& other) const noexcept;
    bool operator!= (const ProgramVersion& other) const noexcept { return !operator== (other); }

    /** The second number. Any thread. */
    int getMinor() const noexcept { return minor; }

    /** The third number. Any thread. */
    int getBuild() const noexcept { return build; }

private:
    enum class Stage
    {
        alpha,
        beta,
        releaseCandidate,
        release,
        unknown
    };

    Stage recogniseStage() const;
    int stageNumber() const;

    int major = 0;
    int minor = 0;
    int build = 0;
    juce::String stage;

    JUCE_LEAK_DETECTOR (ProgramVersion)
};
