#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace remote_media
{

/** A text editor that Tab and Shift+Tab leave for the next and previous sibling of the focus order. */
class TraversableTextEditor : public juce::TextEditor
{
public:
    explicit TraversableTextEditor (const juce::String& name = {}) : juce::TextEditor (name, 0) {}

    bool keyPressed (const juce::KeyPress& key) override;
};

/** A text button that Return clicks while it is enabled; other keys pass on. */
class TraversableTextButton : public juce::TextButton
{
public:
    TraversableTextButton (const juce::String& buttonText, const juce::String& tooltip)
        : juce::TextButton (buttonText, tooltip)
    {
    }

    bool keyPressed (const juce::KeyPress& key) override;
};

} // namespace remote_media
