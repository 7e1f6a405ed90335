#pragma once

#include "mapping/presets/ParameterEditor.h"

#include <memory>

namespace mapping
{

/** One labelled row of an option editor: the label text with ":" above the widget, or the widget alone
    when the label text is empty. Owns both. Message thread only. */
class ParameterComponent : public juce::Component
{
public:
    /** Takes the widget; no label for an empty label text. Message thread only. */
    ParameterComponent (ParameterEditor* editor, const juce::String& labelText);
    ~ParameterComponent() override;

    /** The row's widget. Message thread only. */
    ParameterEditor* getEditor() const noexcept { return editor.get(); }

    /** The row's label, or null. Message thread only. */
    juce::Label* getLabel() const noexcept { return label.get(); }

    void resized() override;

private:
    std::unique_ptr<ParameterEditor> editor;
    std::unique_ptr<juce::Label> label;

    JUCE_LEAK_DETECTOR (ParameterComponent)
};

} // namespace mapping
