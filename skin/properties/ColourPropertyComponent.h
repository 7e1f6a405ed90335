#pragma once

#include "skin/properties/ColourEditorComponent.h"

namespace maquillage
{

/** A property row editing one colour, read from and shown as hexadecimal ARGB text; every change of the
    colour is broadcast. Message thread. */
class ColourPropertyComponent : public juce::PropertyComponent, public juce::ChangeBroadcaster
{
public:
    /** The row's editor, which keeps its colour in the row. Message thread. */
    class ColourPropEditorComponent : public ColourEditorComponent
    {
    public:
        /** The editor of the row (not owned). Message thread. */
        ColourPropEditorComponent (ColourPropertyComponent& row, bool canResetToDefault);

        ~ColourPropEditorComponent() override;

        /** Sets the row's colour. Message thread. */
        void setColour (juce::Colour newColour) override { owner.setColour (newColour); }

        /** Sets the row's colour back to its default. Message thread. */
        void resetToDefault() override { owner.resetToDefault(); }

        /** The row's colour. Message thread. */
        juce::Colour getColour() const override { return owner.getColour(); }

        /** The row's default colour. Message thread. */
        juce::Colour getDefaultColour() const override { return owner.getDefaultColour(); }

    private:
        ColourPropertyComponent& owner;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ColourPropEditorComponent)
    };

    /** A row labelled with the name, showing the value text's colour; an empty default text means the
        value's colour. Message thread. */
    ColourPropertyComponent (const juce::String& label, bool canResetToDefault, const juce::String& valueText,
                             const juce::String& defaultText);

    ~ColourPropertyComponent() override;

    /** The editor re-reads the colour. Message thread. */
    void refresh() override;

    /** Stores the colour, refreshes and broadcasts. Message thread. */
    void setColour (juce::Colour newColour);

    /** The row's colour. Message thread. */
    juce::Colour getColour() const noexcept { return colour; }

    /** The row's default colour. Message thread. */
    juce::Colour getDefaultColour() const noexcept { return defaultColour; }

    /** Sets the default colour. Message thread. */
    void resetToDefault() { setColour (defaultColour); }

    /** The row's editor. Message thread. */
    ColourPropEditorComponent& getEditor() noexcept { return editor; }

    /** A colour text as ARGB: 6 characters are opaque RRGGBB, any other text one hexadecimal number
        (other characters skipped) whose low 32 bits are AARRGGBB. Any thread. */
    static juce::Colour parseColourText (const juce::String& text);

private:
    juce::Colour colour, defaultColour;
    ColourPropEditorComponent editor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ColourPropertyComponent)
};

} // namespace maquillage
