#pragma once

#include <juce_gui_extra/juce_gui_extra.h>

namespace settings
{

/** The keyboard page of DefaultKeyboardSettings: JUCE's key-mapping editor, with its reset-to-defaults
    button, inset by 15 pixels. Message thread. */
class KeyMappingContentComponent : public juce::Component
{
public:
    /** A page editing the mapping set, which must outlive it. */
    explicit KeyMappingContentComponent (juce::KeyPressMappingSet& mappings);

    /** Places the editor at (15, 15) with the width and height less 30, never below 0. */
    void resized() override;

    /** The key-mapping editor. */
    juce::KeyMappingEditorComponent& getEditor() noexcept { return editor; }

private:
    juce::KeyMappingEditorComponent editor;

    JUCE_LEAK_DETECTOR (KeyMappingContentComponent)
};

} // namespace settings
