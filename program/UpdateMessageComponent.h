#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace program
{

/** The text of an update offer: a bold heading, two line breaks and the description, laid out once for the
    given width. Message thread only. */
class UpdateMessageComponent : public juce::Component
{
public:
    /** Lays the heading and description out for the width minus 8. */
    UpdateMessageComponent (const juce::String& heading, const juce::String& description, int width);

    /** Draws the text. */
    void paint (juce::Graphics& g) override;

    /** The laid-out text. */
    const juce::TextLayout& getLayout() const noexcept { return layout; }

private:
    juce::TextLayout layout;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UpdateMessageComponent)
};

} // namespace program
