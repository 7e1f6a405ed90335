#pragma once

#include "settings/PropertyEditor.h"

namespace settings
{

/** Edits a path in a string setting, with a browse button that picks a file matching the wildcard
    pattern, or a folder. Message thread only. */
class FilePropertyEditor : public PropertyEditor
{
public:
    /** A prototype with the browse button's text, the folder flag and the wildcard pattern. */
    FilePropertyEditor (const juce::String& browseButtonText, bool chooseFolders,
                        const juce::String& wildcardPattern);

    /** A copy with the same parameters. */
    PropertyEditor* clone() const override;

    /** True for strings. */
    bool canEdit (const PropertyValue& value) const override;

    /** A path field with a browse button on the value. */
    std::unique_ptr<juce::Component> createComponent (PropertyValue& value) const override;

    /** The browse button's text. */
    const juce::String& getBrowseButtonText() const noexcept { return browseButtonText; }
    /** True when folders are chosen rather than files. */
    bool choosesFolders() const noexcept { return chooseFolders; }
    /** The pattern of the files offered. */
    const juce::String& getWildcardPattern() const noexcept { return wildcardPattern; }

private:
    juce::String browseButtonText;
    bool chooseFolders;
    juce::String wildcardPattern;

    JUCE_LEAK_DETECTOR (FilePropertyEditor)
};

} // namespace settings
