/*
 * Puts a one-line text editor into a toolbar and fits it to the area that the toolbar grants.
 */
#include "skin/tools/CustomToolbarTextEditor.h"

namespace maquillage
{

CustomToolbarTextEditor::CustomToolbarTextEditor (int toolbarItemId, const juce::String& placeholder)
    : juce::ToolbarItemComponent (toolbarItemId, "Custom Toolbar TextEditor", false)
{
    editor.setMultiLine (false);
    editor.setTextToShowWhenEmpty (placeholder, juce::Colour (0xff808080));
    addAndMakeVisible (editor);
}

CustomToolbarTextEditor::~CustomToolbarTextEditor() = default;

bool CustomToolbarTextEditor::getToolbarItemSizes (int, bool isVertical, int& preferredSize, int& minSize,
                                                   int& maxSize)
{
    // False tells the toolbar that the item does not suit this orientation; the sizes are then
    // left unset.
    if (isVertical)
        return false;

    preferredSize = 150;
    minSize = 80;
    maxSize = 10000;
    return true;
}

void CustomToolbarTextEditor::contentAreaChanged (const juce::Rectangle<int>& newArea)
{
    // An area of 200 x 30 gives an editor of 198 x 22, one of 200 x 20 gives 198 x 18. The size
    // comes first, since centring works from the current size.
    editor.setSize (newArea.getWidth() - 2, juce::jmin (newArea.getHeight() - 2, 22));
    editor.setCentrePosition (newArea.getCentre());
}

} // namespace maquillage
