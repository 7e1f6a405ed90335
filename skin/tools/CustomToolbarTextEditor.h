#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace maquillage
{

/** A toolbar item holding a one-line text editor, for horizontal toolbars only. Message thread. */
class CustomToolbarTextEditor : public juce::ToolbarItemComponent
{
public:
    /** An item with the identifier whose editor shows the placeholder in grey while empty. Message
        thread. */
    CustomToolbarTextEditor (int toolbarItemId, const juce::String& placeholder);

    ~CustomToolbarTextEditor() override;

    /** 150 preferred, 80 to 10,000 pixels; false on a vertical toolbar. Message thread. */
    bool getToolbarItemSizes (int toolbarDepth, bool isVertical, int& preferredSize, int& minSize,
                              int& maxSize) override;

    /** Paints nothing: the editor covers the item. Message thread. */
    void paintButtonArea (juce::Graphics&, int, int, bool, bool) override {}

    /** Centres the editor on the area, at most 22 pixels high. Message thread. */
    void contentAreaChanged (const juce::Rectangle<int>& newArea) override;

    /** The item's editor. Message thread. */
    juce::TextEditor& getEditor() noexcept { return editor; }

private:
    juce::TextEditor editor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomToolbarTextEditor)
};

} // namespace maquillage
