#pragma once

#include "skin/style/LayoutPosition.h"
#include "skin/widgets/CalloutContent.h"
#include "skin/widgets/ComponentAdditionalBehaviour.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace maquillage
{

/** The skin's "edit": a text field taking its colours and font from the style, single- or multi-line,
    optionally restricted to tempo numbers, showing String, Logic and Real control values. It sends nothing
    to controls itself: the action manager, its text listener, turns text changes, Return and Escape into
    commands and scripts. Values from controls are written without a change notice, so they never go back.
    A "popover" child gives a panel that a double click opens in a call-out box. Message thread. */
class StylableEditComponent : public juce::TextEditor, public ComponentAdditionalBehaviour
{
public:
    /** An empty single-line field holding text. */
    StylableEditComponent();

    /** The call-out box goes (leaving its modal state), then the pop-over, then the look-and-feel, which the
        field stops using first. */
    ~StylableEditComponent() override;

    /** Typed and pasted text keeps only digits, points and minus signs, a comma becoming a point. */
    static juce::String filterBpmText (const juce::String& input);

    juce::String getTypeName() const override { return "edit"; }
    bool interceptsMouseClicks() const override { return true; }

    /** Builds the pop-over of the last "popover" child, applies the style, reads "textToShowWhenEmpty",
       "setMultiLine", "needsModifierToCreateNewline", "numberOfDecimalPlaces" and "formater", listens through
       the manager, then shows the text (with a change notice) with the caret at its end. */
    void initialise (const LayoutComponentStyle& style, const juce::String& text, SkinSource* source,
                     GuiActionManager* manager, const juce::XmlElement* element) override;

    /** A new look-and-feel with the style's colours, and its font height; the call-out box takes the
        pop-over's own style. */
    void applyStyle (const LayoutComponentStyle& style, SkinSource* source, bool repaintNow) override;

    juce::String getText() const override { return juce::TextEditor::getText(); }

    /** A String shows it, a Logic selects all (true) or puts the caret at the end, a Real shows the number
        with the decimal places and a point; no change notice. */
    void setControlValue (const control::ControlAddress& address,
                          const control::ControlValue& value) override;

    /** The text as a String while the field holds text (-1 places), else as a Real (0 for no number). */
    control::ControlValue getControlValue (const control::ControlAddress& address) const override;

    /** The number of decimal places, -1 for text. */
    int getNumberOfDecimalPlaces() const noexcept { return numberOfDecimalPlaces; }

    /** Whether a multi-line field needs a modifier with Return for a new line. */
    bool needsModifierForNewline() const noexcept { return needsModifierToCreateNewline; }

    /** The box showing the pop-over, or null without one. */
    StylableCalloutBox* getPopoverBox() const noexcept { return popover.callout.get(); }

    void resized() override;

    /** Selects as the text editor does, then opens the pop-over's box modally on the desktop. */
    void mouseDoubleClick (const juce::MouseEvent& event) override;

    /** Hidden while its pop-over shows, the field hands the box a click outside it. */
    void visibilityChanged() override;

    /** In a multi-line field, Return with a modifier (or plain Return when no modifier is needed) adds a
        line; the key then goes to the text editor, which reports a plain Return and Escape. */
    bool keyPressed (const juce::KeyPress& key) override;

private:
    CalloutContent popover;
    LayoutPosition fontHeight;
    std::unique_ptr<juce::LookAndFeel_V3> lookAndFeel;
    int numberOfDecimalPlaces = -1;
    bool needsModifierToCreateNewline = true;

    JUCE_DECLARE_NON_COPYABLE (StylableEditComponent)
};

} // namespace maquillage
