/*
 * Builds one row from a widget and an optional label, then places both by fixed offsets whenever
 * the row is resized.
 */
#include "mapping/presets/ParameterComponent.h"

namespace mapping
{

ParameterComponent::ParameterComponent (ParameterEditor* rowEditor, const juce::String& labelText)
    : editor (rowEditor)
{
    addAndMakeVisible (*editor);

    if (labelText.isNotEmpty())
    {
        label = std::make_unique<juce::Label> (labelText, labelText + ":");
        label->setJustificationType (juce::Justification::centred);
        label->setFont (juce::Font (10.0f, juce::Font::italic));
        addAndMakeVisible (*label);
    }
}

ParameterComponent::~ParameterComponent()
{
    // The label goes first, then the widget: the reverse of their creation.
    label.reset();
    editor.reset();
}

void ParameterComponent::resized()
{
    // Leaves 2 px on each side: a row 120 px wide gives a widget of 116.
    const auto width = getWidth() - 4;

    if (label == nullptr)
    {
        editor->setBounds (2, 2, width, 20);
        return;
    }

    // The text is read again here because getLabel lets callers empty it later; the widget then
    // moves up from 14 to 4.
    const bool labelled = label->getText().isNotEmpty();
    label->setBounds (2, 2, width, labelled ? 10 : 0);
    editor->setBounds (2, labelled ? 14 : 4, width, 20);
}

} // namespace mapping
