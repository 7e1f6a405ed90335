#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace maquillage
{

/** A single-line text row of the component property panel that keeps its own copy of the text and
    broadcasts every change of it. Message thread. */
class ComponentTextProperty : public juce::TextPropertyComponent, public juce::ChangeBroadcaster
{
public:
    /** A row labelled with the name that takes at most the given number of characters. Message thread. */
    ComponentTextProperty (const juce::String& name, int maximumCharacters);

    ~ComponentTextProperty() override;

    /** Shows and keeps a different text and broadcasts; the same text changes nothing. Message thread. */
    void setText (const juce::String& newText) override;

    /** The text kept. Message thread. */
    juce::String getText() const override;

private:
    juce::String text;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ComponentTextProperty)
};

} // namespace maquillage
