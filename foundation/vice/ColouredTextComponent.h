#pragma once

#include "foundation/vice/ColouredTextComponentListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <set>

namespace vice
{

/** A one-line label on a background of its own colour, with an optional one-pixel highlight frame, that
    tells its listeners of the mouse over it. Day cells also carry a date and a description. Message thread
    only. */
class ColouredTextComponent : public juce::Component
{
public:
    /** Black bold text on transparent white, the highlight black at alpha 0.4 and off. Message thread. */
    explicit ColouredTextComponent (const juce::String& name);

    /** The text shown. Message thread only. */
    void setText (const juce::String& newText);
    const juce::String& getText() const noexcept { return text; }

    /** The colour of the text. Message thread only. */
    void setTextColour (juce::Colour colour);
    juce::Colour getTextColour() const noexcept { return textColour; }

    /** The colour the label is filled with. Message thread only. */
    void setBackgroundColour (juce::Colour colour);
    juce::Colour getBackgroundColour() const noexcept { return backgroundColour; }

    /** The colour of the highlight frame. Message thread only. */
    void setHighlightColour (juce::Colour colour);
    juce::Colour getHighlightColour() const noexcept { return highlightColour; }

    /** Shows or hides the highlight frame. Message thread only. */
    void setHighlighted (bool shouldBeHighlighted);
    bool isHighlighted() const noexcept { return highlighted; }

    /** The font; its height follows the label (0.7 of its height). Message thread only. */
    const juce::Font& getFont() const noexcept { return font; }

    /** The day a day cell stands for. Message thread only. */
    void setDate (juce::Time newDate) noexcept { date = newDate; }
    juce::Time getDate() const noexcept { return date; }

    /** The description of a day cell's day. Message thread only. */
    void setDescription (const juce::String& newDescription) { description = newDescription; }
    const juce::String& getDescription() const noexcept { return description; }

    /** Adds a listener (not owned); listeners are called in address order. Message thread only. */
    void addListener (ColouredTextComponentListener* listener);

    /** Removes a listener. Message thread only. */
    void removeListener (ColouredTextComponentListener* listener);

    /** Fills the background, draws the text and the highlight. Message thread only. */
    void paint (juce::Graphics& g) override;

    /** The font takes 0.7 of the new height. Message thread only. */
    void resized() override;

    /** Told to the listeners. Message thread only. */
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;

private:
    void callListeners (const std::function<void (ColouredTextComponentListener&)>& call);

    juce::String text;
    juce::Colour textColour{juce::Colours::black};
    juce::Colour backgroundColour{juce::Colours::transparentWhite};
    juce::Colour highlightColour{juce::Colours::black.withAlpha (0.4f)};
    bool highlighted = false;
    juce::Font font;
    juce::Time date{0};
    juce::String description;
    std::set<ColouredTextComponentListener*> listeners;
};

} // namespace vice
