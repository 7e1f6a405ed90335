#pragma once

#include "skin/widgets/ComponentAdditionalBehaviour.h"
#include "skin/widgets/StylableGenericComponent.h"

#include <juce_gui_extra/juce_gui_extra.h>

#include <memory>
#include <optional>

namespace maquillage
{

/** A colour as the pickers write it: its ARGB value in lower-case hex without leading zeros ("ffff0000",
    "0"). Any thread. */
juce::String colourText (juce::Colour colour);

/** The "colorpicker" widget: the toolkit's colour selector, with the sections its "param" children name
    ("showAlphaChannel", "showColourAtTop", "showSliders", "showColourspace"; all of them when none is
    named). Its value is the colour text of the chosen colour, handed to the action manager through a
    hidden editor whenever it changes. Message thread. */
class StylableColorPickerComponent : public juce::Component,
                                     public ComponentAdditionalBehaviour,
                                     private juce::ChangeListener
{
public:
    StylableColorPickerComponent();
    ~StylableColorPickerComponent() override;

    juce::String getTypeName() const override { return "colorpicker"; }
    bool interceptsMouseClicks() const override { return true; }
    /** Makes the selector with its sections and colour (the text), and hears it. */
    void initialise (const LayoutComponentStyle& style, const juce::String& text, SkinSource* source,
                     GuiActionManager* manager, const juce::XmlElement* element) override;
    /** The style's "background-color" and "color" become the selector's background and label colours. */
    void applyStyle (const LayoutComponentStyle& style, SkinSource* source, bool repaintNow) override;
    /** A String value is the colour to show (told to the listeners once the selector says so). */
    void setControlValue (const control::ControlAddress& address,
                          const control::ControlValue& value) override;
    /** The colour text as a String value. */
    control::ControlValue getControlValue (const control::ControlAddress& address = {}) const override;

    /** The selector (null before initialise). */
    juce::ColourSelector* getSelector() const noexcept { return selector.get(); }
    /** Adds a listener told of each new colour text (not owned). */
    void addTextListener (juce::TextEditor::Listener* listener)
    {
        textListeners.addIfNotAlreadyThere (listener);
    }

    void resized() override;

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void applySelectorColours();

    std::unique_ptr<juce::ColourSelector> selector;
    juce::TextEditor hiddenEditor;
    std::optional<juce::Colour> backgroundColour, labelColour;
    juce::Array<juce::TextEditor::Listener*> textListeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StylableColorPickerComponent)
};

/** The "imageColorPicker" widget: a block whose picture is shown chroma-keyed over a checkerboard. A press
    or drag picks the key colour from the unkeyed picture under the pointer (when the style lets the block
    take the mouse); scripts set the key colour and the two thresholds. Its value is the key colour's
    text, handed to the action manager through a hidden editor. Message thread. */
class StylableImageColorPickerComponent : public StylableGenericComponent
{
public:
    StylableImageColorPickerComponent();

    juce::String getTypeName() const override { return "imageColorPicker"; }
    void initialise (const LayoutComponentStyle& style, const juce::String& text, SkinSource* source,
                     GuiActionManager* manager, const juce::XmlElement* element) override;
    /** A String value is the key colour, told; other kinds go to the block. */
    void setControlValue (const control::ControlAddress& address,
                          const control::ControlValue& value) override;
    /** The key colour's text as a String value. */
    control::ControlValue getControlValue (const control::ControlAddress& address = {}) const override;
    /** "setKeyColour", "setKeyColourWithoutNotifying", "setKeyParam0" and "setKeyParam1". */
    juce::String invokeMethod (const juce::String& name, const juce::String& argument) override;

    /** Adds a listener told of each new colour text (not owned). */
    void addTextListener (juce::TextEditor::Listener* listener)
    {
        textListeners.addIfNotAlreadyThere (listener);
    }
    /** The key threshold of the index (0 inner, 1 outer). */
    float getKeyThreshold (int index) { return getBackgroundPainter().getKeyThreshold (index); }

    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;

private:
    void publishKeyColour (bool notify);

    juce::Array<juce::TextEditor::Listener*> textListeners;
    juce::TextEditor hiddenEditor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StylableImageColorPickerComponent)
};

} // namespace maquillage
