/*
 * Shows the option editors of one preset side by side in a row that scrolls sideways, and reports
 * option changes to the listeners. setPreset swaps the editors, which stay the preset's property,
 * then sizes the row and has the viewport place it. An option change travels from the editor to
 * the viewport, waits there as a pending update, and leaves from the message loop with the current
 * preset. The ownership chain runs from the juce::Viewport to the holder to the row, so the
 * viewport's raw pointers to the last two are valid only while the juce::Viewport lives.
 */
#include "mapping/presets/PresetOptionsViewport.h"

#include <algorithm>
#include <cmath>

namespace mapping
{

namespace
{

    /** The viewed component: as wide as the row or the view, whichever is wider, so that a short row can
        stand centred in it; it owns the row. */
    class RowHolder : public juce::Component
    {
    public:
        explicit RowHolder (PresetOptionsEditor* editor) : row (editor) { addAndMakeVisible (*row); }

    private:
        std::unique_ptr<PresetOptionsEditor> row;

        JUCE_LEAK_DETECTOR (RowHolder)
    };

} // namespace

PresetOptionsEditor::PresetOptionsEditor (PresetOptionsViewport* viewportOwner)
    : owner (viewportOwner), layout (std::make_unique<vice::HorizontalLayoutManager>())
{
    // With these borders and gaps, n editors in 150 * n pixels get 140 each: three editors have
    // 450 - 10 for the borders - 20 for the gaps = 420.
    layout->setBorders (5, 5);
    layout->setGaps (10, 0);
}

PresetOptionsEditor::~PresetOptionsEditor()
{
    // The editors outlive the row, so they must drop their pointers to the row and its viewport
    // here.
    for (auto* editor : shown)
        detach (editor);
    shown.clear();
    layout.reset();
}

void PresetOptionsEditor::detach (MappingOptionEditor* editor)
{
    editor->removeListener (owner);
    editor->removeComponentListener (this);
    removeChildComponent (editor);
}

void PresetOptionsEditor::setPreset (MappingPreset* preset)
{
    if (preset == currentPreset)
        return;

    // The layout refers to the editors too, so it is emptied along with the list.
    layout->clear();
    for (auto* editor : shown)
        detach (editor);
    shown.clear();

    if (preset == nullptr)
    {
        currentPreset = nullptr;
        return;
    }

    for (int index = 0; index < preset->getOptionCount(); ++index)
        addOptionEditor (preset->getOrCreateOptionEditor (index));

    if (preset->hasExtraOptionEditor())
        addOptionEditor (preset->getExtraOptionEditor());

    currentPreset = preset;

    const auto count = static_cast<int> (shown.size());
    auto& view = owner->getViewport();
    // From four editors on, the row leaves height for the horizontal scroll bar.
    const auto height = view.getHeight() - (count >= 4 ? view.getScrollBarThickness() : 0);
    setBounds (0, 0, 150 * count, height);
    // setBounds calls resized only when the size changes; a preset with as many editors as the
    // last one still needs its new editors laid out.
    resized();
    owner->placeRow();
}

void PresetOptionsEditor::addOptionEditor (MappingOptionEditor* editor)
{
    if (editor == nullptr)
        return;

    // Option changes go straight to the viewport; the row itself listens only for the editor's
    // deletion.
    editor->addListener (owner);
    editor->addComponentListener (this);
    addAndMakeVisible (editor);
    layout->addFlexibleComponent (editor);
    shown.push_back (editor);
}

void PresetOptionsEditor::componentBeingDeleted (juce::Component& component)
{
    // A preset deleted its editor while the row showed it: forget it, so that no layout reaches it again.
    const auto found = std::find (shown.begin(), shown.end(), &component);
    if (found == shown.end())
        return;

    // The layout comes first because erase invalidates the iterator.
    layout->removeComponent (*found);
    shown.erase (found);
}

void PresetOptionsEditor::resized()
{
    layout->layoutComponents (getLocalBounds());
}

PresetOptionsViewport::PresetOptionsViewport() : label ({}, "Preset Options")
{
    addAndMakeVisible (label);

    optionsEditor = new PresetOptionsEditor (this);
    viewport = std::make_unique<juce::Viewport> ("");
    holder = new RowHolder (optionsEditor);
    viewport->setViewedComponent (holder, true);
    viewport->setScrollBarsShown (false, true, false, false);
    addAndMakeVisible (*viewport);
}

PresetOptionsViewport::~PresetOptionsViewport()
{
    // The row's destructor still calls removeListener with this object, so the view is deleted
    // here, while the object is whole.
    cancelPendingUpdate();
    viewport.reset();
}

void PresetOptionsViewport::optionChanged (const MappingOptionEditor*)
{
    // Several changes before the next round of the message loop collapse into one pending update.
    triggerAsyncUpdate();
}

void PresetOptionsViewport::handleAsyncUpdate()
{
    notifyPresetOptionChanged (optionsEditor->getCurrentPreset());
}

void PresetOptionsViewport::placeRow()
{
    const auto rowWidth = optionsEditor->getWidth();
    const auto viewWidth = viewport->getWidth();
    // A row of 450 in a view of 601 gives 75.5, rounded down to 75; a row wider than the view
    // starts at 0 and scrolls.
    const auto left = rowWidth < viewWidth ? static_cast<int> (std::floor ((viewWidth - rowWidth) / 2.0)) : 0;
    holder->setSize (std::max (rowWidth, viewWidth), optionsEditor->getHeight());
    optionsEditor->setTopLeftPosition (left, 0);
}

void PresetOptionsViewport::paint (juce::Graphics& g)
{
    g.setColour (findColour (juce::ListBox::backgroundColourId, false));
    g.fillRect (viewport->getBounds());
}

void PresetOptionsViewport::resized()
{
    label.setBounds (0, 0, getWidth(), 20);
    viewport->setBounds (0, 25, getWidth(), getHeight() - 25);
    placeRow();
}

} // namespace mapping
