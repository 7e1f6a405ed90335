#pragma once

#include "foundation/vice/SlidingPanelComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace maquillage
{
class LayoutComponent;
class LayoutComponentStyle;
class SkinSource;
} // namespace maquillage

namespace samples
{

/** What the library's two column browsers and their lists share: reading their skin elements, the
    sliding panel of the "slider" style, the column layout and the escaping of values pasted into row
    scripts. Message thread only, unless stated. */
namespace browser_support
{

    /** The display styles of a column browser. */
    enum DisplayStyle
    {
        sliderStyle = 0,
        columnsStyle = 1
    };

    /** Calls take with the "name" and "value" of each "param" child of the element that has both and whose
        "feature" attribute is empty or names an enabled product feature, in document order. */
    void forEachParameter (const juce::XmlElement& element,
                           const std::function<void (const juce::String& name, const juce::String& value,
                                                     const juce::XmlElement& param)>& take);

    /** The first child element of the element's "cellTemplate" child as a document text (header, lines
       wrapped at 60); empty without one. */
    juce::String readCellTemplate (const juce::XmlElement& step);

    /** A list parameter: the tokens between commas, "\n" quoting, untrimmed. Any thread. */
    juce::StringArray splitList (const juce::String& value);

    /** True when the first non-blank character is one of 1, t, T, y, Y. Any thread. */
    bool readFlag (const juce::String& value);

    /** Gives the browser and its look-and-feel the style's "background-color" as list background, when set.
     */
    void applyListBackground (juce::Component& browser, const maquillage::LayoutComponentStyle& style);

    /** The "slider" style's panel: titled, 200 ms slides, a "Previous" button drawn with the style's
        "button-normal" drawable, a plain 20-pixel title, heard by the listener. */
    std::unique_ptr<vice::SlidingPanelComponent>
    makeColumnPanel (const maquillage::LayoutComponentStyle& style, maquillage::SkinSource* source,
                     vice::SlidingPanelComponent::Listener& listener);

    /** Places the column lists side by side (each round (width / count), ties to even) or lets the panel
        fill the browser. */
    void layoutColumns (juce::Component& browser, vice::SlidingPanelComponent* panel,
                        const juce::Array<juce::Component*>& lists);

    /** The same over columns that each hold their list in listBox. */
    template <typename Column>
    void layoutColumns (juce::Component& browser, vice::SlidingPanelComponent* panel,
                        const juce::OwnedArray<Column>& columns)
    {
        juce::Array<juce::Component*> lists;
        for (auto* column : columns)
            lists.add (column->listBox.get());
        layoutColumns (browser, panel, lists);
    }

    /** Builds the first node that the element's children yield, as the skin body builds its children; null
        without a layout manager or when nothing is built. */
    std::unique_ptr<maquillage::LayoutComponent> buildFirstChild (const juce::XmlElement& wrapper);

    /** Builds a component from skin text wrapped in a "block" element; null when it does not parse or builds
        nothing. */
    std::unique_ptr<maquillage::LayoutComponent> buildFromText (const juce::String& text);

    /** The text as JSON string content, which stays one string inside either quote form of a script:
        backslash, double quote, control characters, U+2028 and U+2029 escaped, the single quote written as
        the escape of U+0027. Any thread. */
    juce::String escapeForScript (const juce::String& text);

} // namespace browser_support

} // namespace samples
