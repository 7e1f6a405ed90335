#pragma once

#include "foundation/lube/CustomValueViewer.h"

namespace lube
{

/** Shows a value's text form in the whole viewer, cut with an ellipsis when too long. It takes no mouse
    clicks. Message thread only. */
class SerializableValueViewer : public CustomValueViewer<juce::Component>
{
public:
    /** A viewer named "SerializableValueViewer" with no text. Message thread only. */
    SerializableValueViewer();

    /** Whether the value's type has a text form. Message thread only. */
    bool canView (const Value* value) const override;
    /** Takes the text form and repaints. Message thread only. */
    void valueShown() override;
    void valueDataChanged (const Value* value) override;
    /** Forgets the text and repaints. Message thread only. */
    void valueHidden() override;

    /** Draws the text with the style in (0, 0, width, height). Message thread only. */
    void paintSurface (juce::Graphics& g, const Style& style) override;

    /** The text shown. Message thread only. */
    const juce::String& getText() const noexcept { return text; }

private:
    juce::String text;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SerializableValueViewer)
};

} // namespace lube
