#pragma once

#include "foundation/lube/CustomValueViewer.h"

namespace lube
{

/** Shows a value's display text, drawn by the style's look-and-feel inside a small margin. It takes no
    mouse clicks. Message thread only. */
class PrettyPrintableValueViewer : public CustomValueViewer<juce::Component>
{
public:
    /** A viewer named "PrettyPrintableValueViewer" with no text. Message thread only. */
    PrettyPrintableValueViewer();

    /** Whether the value's type has a display text. Message thread only. */
    bool canView (const Value* value) const override;
    /** Takes the display text and repaints. Message thread only. */
    void valueShown() override;
    void valueDataChanged (const Value* value) override;
    /** Forgets the text and repaints. Message thread only. */
    void valueHidden() override;

    /** Draws the text in (3, 1, width - 6, height - 2) through the style's look-and-feel. Message thread
        only. */
    void paintSurface (juce::Graphics& g, const Style& style) override;

    /** The text shown. Message thread only. */
    const juce::String& getText() const noexcept { return text; }

private:
    juce::String text;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PrettyPrintableValueViewer)
};

} // namespace lube
