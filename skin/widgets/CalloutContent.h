#pragma once

#include "skin/style/LayoutComponentStyle.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace maquillage
{

class LayoutComponent;
class SkinSource;
class StylableCalloutBox;

/** What a widget shows in a call-out box: a block of an element's children, built apart from the skin's
    tree and laid out once, the style the element's "class" names, and the box around the block. The box
    goes first (leaving its modal state), then the block. Message thread. */
class CalloutContent
{
public:
    CalloutContent();
    ~CalloutContent();
    CalloutContent (CalloutContent&&) noexcept;
    CalloutContent& operator= (CalloutContent&&) noexcept;

    /** Builds it from the element; empty when the element has no children, they build nothing or there is
        no layout manager. */
    static CalloutContent build (const juce::XmlElement& element, SkinSource* source);

    std::unique_ptr<LayoutComponent> content;
    LayoutComponentStyle style;
    std::unique_ptr<StylableCalloutBox> callout;

private:
    void release();
};

} // namespace maquillage
