#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace settings
{

/** A component that shows a text field. */
class TextEditorContainer
{
public:
    virtual ~TextEditorContainer() = default;

    /** The text field shown. Message thread. */
    virtual juce::TextEditor& getTextEditor() = 0;
};

} // namespace settings
