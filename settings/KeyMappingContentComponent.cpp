/*
 * Hosts JUCE's key-mapping editor on the given mapping set and keeps a 15-pixel margin around it
 * when resized.
 */
#include "settings/KeyMappingContentComponent.h"

namespace settings
{

KeyMappingContentComponent::KeyMappingContentComponent (juce::KeyPressMappingSet& mappings)
    : editor (mappings, true)
{
    addAndMakeVisible (editor);
}

void KeyMappingContentComponent::resized()
{
    editor.setBounds (15, 15, juce::jmax (0, getWidth() - 30), juce::jmax (0, getHeight() - 30));
}

} // namespace settings
