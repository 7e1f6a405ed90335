#pragma once

#include "skin/style/LayoutColor.h"
#include "skin/widgets/ComponentAdditionalBehaviour.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace maquillage
{

/** The "debug-button": a stock text button standing in for a styled button while a skin is laid out; it
    keeps the control wiring and ignores the skin's style. Message thread. */
class StylableDebugButtonComponent : public juce::TextButton, public ComponentAdditionalBehaviour
{
public:
    StylableDebugButtonComponent() = default;

    /** Applies the style, hands clicks to a manager that hears buttons and shows the text. */
    void initialise (const LayoutComponentStyle& style, const juce::String& shownText, SkinSource* source,
                     GuiActionManager* manager, const juce::XmlElement* element) override;
    /** Reads nothing of the style; repaints through the timed repainter when repaintNow. */
    void applyStyle (const LayoutComponentStyle& style, SkinSource* source, bool repaintNow) override;
    juce::String getTypeName() const override { return "debug-button"; }
    bool interceptsMouseClicks() const override { return true; }
    juce::String getText() const override { return getButtonText(); }
    void setText (const juce::String& newText) override { setButtonText (newText); }
    /** A string sets the text, a logic value the toggle state (silently); other kinds are ignored. */
    void setControlValue (const control::ControlAddress& address,
                          const control::ControlValue& value) override;
    /** The toggle state, as a logic value. */
    control::ControlValue getControlValue (const control::ControlAddress& address = {}) const override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StylableDebugButtonComponent)
};

/** The "debug-edit": a stock text editor standing in for a styled edit field. Message thread. */
class StylableDebugEditComponent : public juce::TextEditor, public ComponentAdditionalBehaviour
{
public:
    StylableDebugEditComponent() = default;

    /** Applies the style, hands text changes to a manager that hears editors and shows the text (with a
        change message). */
    void initialise (const LayoutComponentStyle& style, const juce::String& text, SkinSource* source,
                     GuiActionManager* manager, const juce::XmlElement* element) override;
    /** Reads nothing of the style; repaints through the timed repainter when repaintNow. */
    void applyStyle (const LayoutComponentStyle& style, SkinSource* source, bool repaintNow) override;
    juce::String getTypeName() const override { return "debug-edit"; }
    bool interceptsMouseClicks() const override { return true; }
    /** A string sets the text without a change message; other kinds are ignored. */
    void setControlValue (const control::ControlAddress& address,
                          const control::ControlValue& value) override;
    /** The editor's text, as a string value. */
    control::ControlValue getControlValue (const control::ControlAddress& address = {}) const override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StylableDebugEditComponent)
};

/** The "debug-block": a box showing its name and size over its style's background colour, or over a new
    random colour on every paint when the style sets none. Message thread. */
class StylableDebugComponent : public juce::Component, public ComponentAdditionalBehaviour
{
public:
    StylableDebugComponent() = default;

    void initialise (const LayoutComponentStyle& style, const juce::String& text, SkinSource* source,
                     GuiActionManager* manager, const juce::XmlElement* element) override;
    /** Takes the style's "background-color" when it sets one. */
    void applyStyle (const LayoutComponentStyle& style, SkinSource* source, bool repaintNow) override;
    juce::String getTypeName() const override { return "debug-block"; }
    /** Stores the colour; it shows only while the style sets a background colour. */
    void setBackgroundColour (const juce::String& text) override;

    void paint (juce::Graphics& g) override;

    /** Whether the style set the background colour. */
    bool hasStyleBackgroundColour() const noexcept { return hasBackgroundColour; }

private:
    LayoutColor backgroundColour;
    bool hasBackgroundColour = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StylableDebugComponent)
};

} // namespace maquillage
