#pragma once

#include <juce_core/juce_core.h>

namespace maquillage
{

/** One parameter of a skin: a keyword, whose value replaces its name in every document, or a script
    value handed to the skin's scripts. */
struct SkinParameter
{
    juce::String kind;
    juce::String displayName;
    juce::String paramName;
    juce::String defaultParamValue;
    juce::String paramEditorType;
    bool savable = false;
    bool visible = true;
};

/** One value of a preset. */
struct SkinPresetEntry
{
    juce::String kind;
    juce::String paramName;
    juce::String paramValue;
};

/** A named set of parameter values of a skin. */
struct SkinPreset
{
    juce::String presetName;
    juce::String displayName;
    juce::String paramEditorType;
    juce::Array<SkinPresetEntry> entries;
};

/** One skin of a source, as its manifest describes it. Copied by value. */
struct SkinDescription
{
    bool isDefault = false;
    bool fromManifest = false;
    juce::String name;
    juce::String description;
    juce::String version;
    juce::String relativeRootPath;
    juce::String preview;
    juce::Array<SkinParameter> parameters;
    juce::Array<SkinPreset> presets;
};

/** The values of a skin's parameters, keywords first; keys compare without regard to case. */
struct SkinParameterValues
{
    juce::StringPairArray keywordValues{true};
    juce::StringPairArray scriptValues{true};
};

} // namespace maquillage
