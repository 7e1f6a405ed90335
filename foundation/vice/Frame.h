#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vice
{

/** A titled group box: it keeps one content component inside its insets and draws a thin outline with
    the title set into the top line. Its children are deleted with it. Message thread only. */
class Frame : public juce::Component
{
public:
    /** The insets every caller uses: 15 top, 20 left, 15 bottom, 20 right. Any thread. */
    static juce::BorderSize<int> getDefaultInsets() noexcept { return {15, 20, 15, 20}; }

    /** Adopts the content (may be null) and places it inside the insets. Message thread only. */
    Frame (juce::Component* content, const juce::String& title,
           juce::BorderSize<int> insets = getDefaultInsets());

    /** Deletes every child. Message thread only. */
    ~Frame() override;

    /** The title; the same text again changes nothing. Message thread only. */
    void setTitle (const juce::String& newTitle);
    const juce::String& getTitle() const noexcept { return title; }

    /** The insets; the same values again change nothing. Message thread only. */
    void setInsets (juce::BorderSize<int> newInsets);
    juce::BorderSize<int> getInsets() const noexcept { return insets; }

    /** Shows another content: the earlier children are removed (not deleted), a non-null component is
        adopted and placed inside the insets. Message thread only. */
    void setContent (juce::Component* content);

    /** The content (the first child), or null. Message thread only. */
    juce::Component* getContent() const noexcept { return getChildComponent (0); }

    /** The outline and the title. Message thread only. */
    void paint (juce::Graphics& g) override;

    /** Keeps the content inside the insets. Message thread only. */
    void resized() override;

private:
    void placeContent();

    juce::String title;
    juce::BorderSize<int> insets;
};

} // namespace vice
