#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace lube
{

/** Anything that can be shown as an anchor: a title, a description and a small picture. Inherited
    virtually. Message thread only. */
class Anchorable
{
public:
    /** Message thread only. */
    virtual ~Anchorable() = default;

    /** The anchor's title. Message thread only. */
    virtual juce::String getAnchorTitle() = 0;

    /** The anchor's description. Message thread only. */
    virtual juce::String getAnchorDescription() = 0;

    /** Paints the anchor's picture into the area; the third argument is for the caller's own use.
        Message thread only. */
    virtual void paintAnchor (juce::Graphics& g, const juce::Rectangle<int>& area, void* context,
                              int state) = 0;
};

} // namespace lube
