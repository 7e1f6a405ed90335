#pragma once

#include "skin/properties/ColorGetter.h"

#include <juce_gui_extra/juce_gui_extra.h>

namespace maquillage
{

class ColourEditorComponent;

/** The content of a colour editor's pop-up: the full colour selector or a row of fixed swatches, with an
    optional "Reset to Default" button. The visible selector tells the editor of every choice. Message
    thread. */
class ColourSelectorComp : public juce::Component,
                           public juce::Button::Listener,
                           public juce::ChangeBroadcaster
{
public:
    /** The full selector with preview, colour space, sliders and the given swatches. Message thread. */
    class ColourSelectorWithSwatches : public juce::ColourSelector, public ColorGetter
    {
    public:
        /** A selector with all four sections. Message thread. */
        ColourSelectorWithSwatches();

        ~ColourSelectorWithSwatches() override;

        /** The number of swatches. Message thread. */
        int getNumSwatches() const override { return swatches.size(); }

        /** Swatch i's colour; transparent black outside the list. Message thread. */
        juce::Colour getSwatchColour (int index) const override;

        /** Changes swatch i while the selector lives; nothing outside the list. Message thread. */
        void setSwatchColour (int index, const juce::Colour& newColour) override;

        /** The selector's current colour. Message thread. */
        juce::Colour getColor() const override { return getCurrentColour(); }

        /** The swatches offered. Message thread. */
        juce::Array<juce::Colour> swatches;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ColourSelectorWithSwatches)
    };

    /** A row of fixed swatches; a click on one makes it the current colour and broadcasts. Message
        thread. */
    class SwatchesColourSelector : public juce::Component, public juce::ChangeBroadcaster, public ColorGetter
    {
    public:
        /** One swatch of the row: a small checkerboard of its colour. Message thread. */
        class SwatchComponent : public juce::Component
        {
        public:
            /** A swatch of the row showing the colour. Message thread. */
            SwatchComponent (SwatchesColourSelector& row, juce::Colour swatchColour);

            ~SwatchComponent() override;

            /** Makes this swatch's colour the row's and broadcasts from the row. Message thread. */
            void mouseDown (const juce::MouseEvent& event) override;

            /** Paints a checkerboard of 6-pixel squares of the colour. Message thread. */
            void paint (juce::Graphics& g) override;

            /** The swatch's colour. Message thread. */
            juce::Colour getSwatchColour() const noexcept { return colour; }

        private:
            SwatchesColourSelector& owner;
            juce::Colour colour;

            JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SwatchComponent)
        };

        SwatchesColourSelector() = default;
        ~SwatchesColourSelector() override;

        /** Places swatch i at (4 + 24 i, 4), 20 by 15. Message thread. */
        void resized() override;

        /** The current colour. Message thread. */
        juce::Colour getColor() const override { return currentColour; }

        /** Replaces the swatches and rebuilds their components. Message thread. */
        void setSwatches (const juce::Array<juce::Colour>& colours);

        /** The swatch components, in list order. Message thread. */
        const juce::OwnedArray<SwatchComponent>& getSwatchComponents() const noexcept
        {
            return swatchComponents;
        }

        /** The colour last chosen or set. Message thread. */
        juce::Colour currentColour;

    private:
        juce::Array<juce::Colour> swatches;
        juce::OwnedArray<SwatchComponent> swatchComponents;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SwatchesColourSelector)
    };

    /** The chooser of the editor (not owned), showing the swatch row or the full selector. Message thread. */
    ColourSelectorComp (ColourEditorComponent* owner, bool canResetToDefault, bool swatchesOnly);

    ~ColourSelectorComp() override;

    /** Lays out the selectors and the button. Message thread. */
    void resized() override;

    /** "Reset to Default": both selectors take the owner's default colour. Message thread. */
    void buttonClicked (juce::Button* button) override;

    /** Hands a copy of the colours to both selectors. Message thread. */
    void setSwatches (const juce::Array<juce::Colour>& colours);

    /** The full selector. Message thread. */
    ColourSelectorWithSwatches& getFullSelector() noexcept { return selector; }

    /** The swatch row. Message thread. */
    SwatchesColourSelector& getSwatchRow() noexcept { return swatchRow; }

    /** The "Reset to Default" button. Message thread. */
    juce::TextButton& getResetButton() noexcept { return resetButton; }

private:
    ColourEditorComponent* owner;
    const bool swatchesOnly;
    ColourSelectorWithSwatches selector;
    SwatchesColourSelector swatchRow;
    juce::TextButton resetButton{"Reset to Default"};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ColourSelectorComp)
};

} // namespace maquillage
