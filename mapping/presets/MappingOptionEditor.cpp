#include "mapping/presets/MappingOptionEditor.h"

#include "foundation/core/NullaryNotification.h"

namespace mapping
{

MappingOptionEditor::MappingOptionEditor (const juce::String& optionTitle)
    : title (optionTitle), rowsLayout (new vice::VerticalLayoutManager()),
      columnLayout (std::make_unique<vice::HorizontallyCentredLayoutManager>())
{
    rowsLayout->setGaps (0, 5);
    rowsLayout->setBorders (0, 25);
    rowsLayout->addSpacer (0, 0);
    columnLayout->addLayout (rowsLayout, 120);
}

MappingOptionEditor::~MappingOptionEditor()
{
    columnLayout.reset();
    while (!rows.empty())
        rows.pop_back();
}

void MappingOptionEditor::parameterChanged (const ParameterEditor*)
{
    listeners.notify (this, core::NullaryNotification<MappingOptionEditor, MappingOptionEditorListener,
                                                      &MappingOptionEditorListener::optionChanged>());
}

ParameterComponent* MappingOptionEditor::getRow (int index) const noexcept
{
    return index >= 0 && index < getNumRows() ? rows[static_cast<size_t> (index)].get() : nullptr;
}

void MappingOptionEditor::addParameterEditor (ParameterEditor* editor, const juce::String& labelText)
{
    editor->addListener (this);
    rows.push_back (std::make_unique<ParameterComponent> (editor, labelText));
    addAndMakeVisible (*rows.back());
    rowsLayout->addComponent (rows.back().get(), labelText.isNotEmpty() ? 35 : 25);
}

void MappingOptionEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xffd3d3d3));
    g.setColour (juce::Colours::black);
    g.drawRect (0, 0, getWidth(), getHeight(), 1);
    g.drawHorizontalLine (20, 0.0f, static_cast<float> (getWidth()));
    g.setFont (juce::Font (13.0f, juce::Font::bold));
    g.drawText (title, 0, 0, getWidth(), 20, juce::Justification::centred, false);
}

void MappingOptionEditor::resized()
{
    columnLayout->layoutComponents (getLocalBounds());
}

bool readsAsNonZeroInteger (const juce::String& text) noexcept
{
    auto p = text.getCharPointer();
    while (*p == ' ' || (*p >= '\t' && *p <= '\r'))
        ++p;
    if (*p == '-' || *p == '+')
        ++p;

    for (; *p >= '0' && *p <= '9'; ++p)
        if (*p != '0')
            return true;

    return false;
}

} // namespace mapping
