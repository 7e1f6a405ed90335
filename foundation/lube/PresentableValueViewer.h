#pragma once

#include "foundation/lube/CustomValueViewer.h"

namespace lube
{

/** Shows a value whose type is presentable by letting the type paint it into the whole viewer; with
    nothing to show it draws its name in a frame. It takes no mouse clicks. Message thread only. */
class PresentableValueViewer : public CustomValueViewer<juce::Component>
{
public:
    /** A viewer named "PresentableValueViewer", viewing nothing. Message thread only. */
    PresentableValueViewer();

    /** Whether the value's type is presentable for its data. Message thread only. */
    bool canView (const Value* value) const override;
    /** Repaints. Message thread only. */
    void valueShown() override;
    void valueHidden() override;
    void valueDataChanged (const Value* value) override;

    /** The type paints the viewed value into (0, 0, width, height); else the name and a frame. Message
        thread only. */
    void paintSurface (juce::Graphics& g, const Style& style) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresentableValueViewer)
};

} // namespace lube
