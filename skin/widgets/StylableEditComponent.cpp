/*
 * Builds a text field from a skin element and translates between its text and control values.
 * initialise() makes the pop-over first, so that the applyStyle() call after it also reaches the
 * box, and sets the text last, once font and listener are in place. The decimal count couples both
 * directions: setControlValue() prints a Real with it, and getControlValue() uses it to choose
 * between String and Real. applyStyle() keeps the font height because resized() has to work out a
 * percentage against the field's height.
 */
#include "skin/widgets/StylableEditComponent.h"

#include "skin/style/LayoutComponentStyle.h"
#include "skin/tree/GuiActionManager.h"
#include "skin/tree/LayoutComponent.h"
#include "skin/widgets/StylableCalloutBox.h"
#include "skin/widgets/TimedRepainter.h"
#include "skin/widgets/WidgetParameters.h"

#include "foundation/vice/RestingCaret.h"

namespace maquillage
{

namespace
{
    /** The tempo filter: a comma becomes a point, then only digits, points and minus signs stay. */
    class BpmFormater final : public juce::TextEditor::InputFilter
    {
    public:
        juce::String filterNewText (juce::TextEditor&, const juce::String& newInput) override
        {
            return StylableEditComponent::filterBpmText (newInput);
        }
    };

    /** The field's colours, and a caret that blinks only while the field has the focus. */
    class EditLookAndFeel final : public juce::LookAndFeel_V3
    {
    public:
        juce::CaretComponent* createCaretComponent (juce::Component* keyFocusOwner) override
        {
            return new vice::RestingCaret (keyFocusOwner);
        }
    };
} // namespace

StylableEditComponent::StylableEditComponent() : juce::TextEditor ({}, 0)
{
    setPaintingIsUnclipped (true);
}

StylableEditComponent::~StylableEditComponent()
{
    popover = {};
    // The look-and-feel is a member and is destroyed before the text editor base class, which must
    // not be left pointing at it.
    setLookAndFeel (nullptr);
}

juce::String StylableEditComponent::filterBpmText (const juce::String& input)
{
    if (input.isEmpty())
        return input;

    // Works character by character and does not check that a number results: "128,50 bpm" becomes
    // "128.50", while "1-2.3.4" passes unchanged.
    return input.replaceCharacter (',', '.').retainCharacters ("0123456789.-");
}

void StylableEditComponent::initialise (const LayoutComponentStyle& style, const juce::String& text,
                                        SkinSource* source, GuiActionManager* manager,
                                        const juce::XmlElement* element)
{
    // A child whose box can't be built leaves the pop-over of an earlier child in place.
    if (element != nullptr)
        for (auto* child : element->getChildWithTagNameIterator ("popover"))
            if (auto built = CalloutContent::build (*child, source); built.callout != nullptr)
                popover = std::move (built);

    applyStyle (style, source, false);

    forEachWidgetParameter (element,
                            [this] (const juce::String& name, const juce::XmlElement& param)
                            {
                                const auto value = param.getStringAttribute ("value");

                                // The hint takes its colour from the look-and-feel that
                                // applyStyle() has just installed; read before the style, it would
                                // pick up the colour of the previous one.
                                if (name == "textToShowWhenEmpty")
                                    setTextToShowWhenEmpty (value, getLookAndFeel().findColour (
                                                                       juce::TextEditor::outlineColourId));
                                else if (name == "setMultiLine")
                                    setMultiLine (param.getBoolAttribute ("value"), true);
                                else if (name == "needsModifierToCreateNewline")
                                    needsModifierToCreateNewline = param.getBoolAttribute ("value");
                                else if (name == "numberOfDecimalPlaces")
                                    numberOfDecimalPlaces = param.getIntAttribute ("value");
                                else if (name == "formater" && value == "BpmFormater")
                                    setInputFilter (new BpmFormater(), true);
                            });

    // Added before the text is set, so that the manager gets the change notice for the initial
    // text.
    if (manager != nullptr)
        addListener (manager);

    juce::TextEditor::setText (text, true);
    setCaretPosition (getTotalNumChars());
}

void StylableEditComponent::applyStyle (const LayoutComponentStyle& style, SkinSource* source,
                                        bool repaintNow)
{
    // The new look-and-feel is in use before the old one goes: JUCE objects to deleting one in use.
    auto previous = std::move (lookAndFeel);
    lookAndFeel = std::make_unique<EditLookAndFeel>();
    fontHeight = style.fontHeight;

    auto& laf = *lookAndFeel;
    laf.setColour (juce::TextEditor::shadowColourId, juce::Colour());

    // Colours left unset here keep the LookAndFeel_V3 defaults. Selected text takes the background
    // colour, so it reads inverted against colorActive.
    if (style.backgroundColor.isSet())
    {
        laf.setColour (juce::TextEditor::backgroundColourId, style.backgroundColor.getColour());
        laf.setColour (juce::TextEditor::highlightedTextColourId, style.backgroundColor.getColour());
    }

    if (style.color.isSet())
    {
        laf.setColour (juce::TextEditor::textColourId, style.color.getColour());
        laf.setColour (juce::CaretComponent::caretColourId, style.color.getColour());
    }

    if (style.colorActive.isSet())
        laf.setColour (juce::TextEditor::highlightColourId, style.colorActive.getColour());

    laf.setColour (juce::TextEditor::outlineColourId,
                   style.borderColor.isSet() ? style.borderColor.getColour() : juce::Colour());
    laf.setColour (juce::TextEditor::focusedOutlineColourId,
                   style.borderColorActive.isSet() ? style.borderColorActive.getColour() : juce::Colour());

    // setFont() counts only for text added later, which covers the text initialise() sets after
    // the style; text already shown gets its font in resized().
    if (fontHeight.isSet() && fontHeight.isAbsolute())
        setFont (juce::Font ((float)fontHeight.getValue()));

    // The colours are complete by now: the switch makes the text editor recreate its caret and
    // repaint with them.
    setLookAndFeel (lookAndFeel.get());
    previous.reset();

    if (popover.callout != nullptr)
        popover.callout->applyStyle (popover.style, source, repaintNow);

    if (repaintNow)
        TimedRepainter::repaint (this, false);
}

void StylableEditComponent::setControlValue (const control::ControlAddress&,
                                             const control::ControlValue& value)
{
    // A null string clears the field.
    if (value.isString())
        juce::TextEditor::setText (value.getString() != nullptr ? *value.getString() : juce::String(), false);
    else if (value.isLogic())
    {
        if (value.getLogic())
            selectAll();
        else
            setCaretPosition (getTotalNumChars());
    }
    else if (value.isReal())
    {
        auto shown = juce::String (value.getReal(), numberOfDecimalPlaces);

        // A number that printed without a point gets one plus its zeros: "120" with 2 places
        // becomes "120.00". jmax() keeps the count of zeros from going negative at -1.
        if (!shown.containsChar ('.'))
            shown << "." << juce::String::repeatedString ("0", juce::jmax (0, numberOfDecimalPlaces));

        juce::TextEditor::setText (shown, false);
    }
}

control::ControlValue StylableEditComponent::getControlValue (const control::ControlAddress&) const
{
    // A Real comes back as shown, not as set: 1.239 with 2 places is displayed as "1.24" and read
    // as 1.24.
    if (numberOfDecimalPlaces == -1)
        return {control::ControlValue::stringTag, juce::TextEditor::getText()};

    return {control::ControlValue::realTag, juce::TextEditor::getText().getDoubleValue()};
}

void StylableEditComponent::resized()
{
    if (fontHeight.isSet())
    {
        const auto unit = fontHeight.getUnit();
        auto height = -1.0f;

        // 50 percent in a field 40 pixels high gives 20. Other units leave -1, and the font then
        // stays as it is.
        if (unit == LayoutPosition::unitPercent)
            height = (float)fontHeight.getValue() * (float)getHeight() / 100.0f;
        else if (unit == LayoutPosition::unitPixels)
            height = (float)fontHeight.getValue();

        // The lower limit keeps a field of zero height from asking for a font of height 0.
        if (height >= 0.0f)
            applyFontToAllText (juce::Font (juce::jlimit (0.1f, 10000.0f, height)));
    }

    juce::TextEditor::resized();
}

void StylableEditComponent::mouseDoubleClick (const juce::MouseEvent& event)
{
    juce::TextEditor::mouseDoubleClick (event);

    if (popover.content != nullptr && popover.callout != nullptr)
        popover.callout->launch (this, nullptr, true);
}

void StylableEditComponent::visibilityChanged()
{
    juce::TextEditor::visibilityChanged();

    // The test on the content limits this to a pop-over that is open, so hiding the field
    // otherwise leaves the box alone.
    if (popover.content != nullptr && popover.callout != nullptr && !isShowing() &&
        popover.content->isShowing())
        popover.callout->inputAttemptWhenModal();
}

bool StylableEditComponent::keyPressed (const juce::KeyPress& key)
{
    if (isMultiLine() && key.getKeyCode() == juce::KeyPress::returnKey)
    {
        const auto mods = key.getModifiers();
        const auto modifier =
            mods.isShiftDown() || mods.isCtrlDown() || mods.isAltDown() || mods.isCommandDown();

        // With the default setting a plain Return adds no line and is only passed on below; Shift,
        // Ctrl, Alt or Command each make it a line break.
        if (modifier || !needsModifierToCreateNewline)
            insertTextAtCaret ("\n");
    }

    return juce::TextEditor::keyPressed (key);
}

} // namespace maquillage
