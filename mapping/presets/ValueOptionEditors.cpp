/*
 * Implements option editors that turn knob and toggle positions into texts under fixed or given
 * keys, and back. Saving uses emplace, so a key already in the map keeps its text; loading leaves
 * a control alone when its key is missing. The two-knob editors are built in two steps: the base
 * stores the range and order mode, then the derived constructor creates its kind of knob and hands
 * both to addSliders. From then on every parameter change runs through parameterChanged into
 * constrainValues, which keeps the pair in order.
 */
#include "mapping/presets/ValueOptionEditors.h"

#include "mapping/circuit/NumberText.h"

#include <algorithm>

namespace mapping
{

namespace
{

    ParameterSlider* makeSlider (const char* name, double minimum, double maximum, double interval,
                                 double initial)
    {
        auto* slider = new ParameterSlider (name);
        // The range precedes the initial value so that the latter is limited to it: an initial 1
        // in a range of 5 to 10 starts at 5.
        slider->setRange (minimum, maximum, interval);
        slider->setInitialValue (initial);
        return slider;
    }

    // The leading decimal number of a text; 0 without one.
    double readNumber (const juce::String& text)
    {
        double value = 0.0;
        return NumberText::readDecimal (text.toRawUTF8(), value) ? value : 0.0;
    }

    // Null means the key is missing, which callers treat differently from an empty text. The
    // pointer leads into the map and lasts only as long as the entry.
    const juce::String* find (const ObjectParameters& values, const juce::String& key)
    {
        const auto found = values.find (key);
        return found == values.end() ? nullptr : &found->second;
    }

} // namespace

RangeOptionEditor::RangeOptionEditor (const juce::String& optionTitle)
    : MappingOptionEditor (optionTitle), begin (makeSlider ("Range Begin", 0.0, 100.0, 1.0, 0.0)),
      end (makeSlider ("Range End", 0.0, 100.0, 1.0, 100.0))
{
    addParameterEditor (begin, "Range Begin");
    addParameterEditor (end, "Range End");
}

void RangeOptionEditor::saveValues (ObjectParameters& values)
{
    // A knob at 25 is saved as 0.25, and loading multiplies by 100 to return to 25.
    values.emplace ("range begin", NumberText::writeDecimal (begin->getValue() * 0.01));
    values.emplace ("range end", NumberText::writeDecimal (end->getValue() * 0.01));
}

void RangeOptionEditor::loadValues (const ObjectParameters& values)
{
    // Each end is looked up by itself, so a map with just one of the keys moves just that knob.
    if (const auto* text = find (values, "range begin"))
        begin->setValue (readNumber (*text) * 100.0);
    if (const auto* text = find (values, "range end"))
        end->setValue (readNumber (*text) * 100.0);
}

TakeOverOptionEditor::TakeOverOptionEditor()
    : MappingOptionEditor ("TAKE-OVER"), toggle (new ParameterToggleButton ("Enable"))
{
    toggle->setToggleState (true);
    addParameterEditor (toggle, "");
}

void TakeOverOptionEditor::saveValues (ObjectParameters& values)
{
    values.emplace ("action", toggle->getToggleState() ? "SetNormalTakeOver" : "SetNormal");
}

void TakeOverOptionEditor::loadValues (const ObjectParameters& values)
{
    if (const auto* text = find (values, "action"))
    {
        // The comparison is exact, including letter case; another action leaves the toggle as it
        // was.
        if (*text == "SetNormalTakeOver")
            toggle->setToggleState (true);
        else if (*text == "SetNormal")
            toggle->setToggleState (false);
    }
}

ValueOptionEditor::ValueOptionEditor (const juce::String& optionTitle, const juce::String& optionKey,
                                      double minimum, double maximum, double interval, double valueFactor)
    : MappingOptionEditor (optionTitle), slider (makeSlider ("Value", minimum, maximum, interval, 1.0)),
      key (optionKey), factor (valueFactor)
{
    addParameterEditor (slider, "Value");
}

void ValueOptionEditor::saveValues (ObjectParameters& values)
{
    values.emplace (key, NumberText::writeDecimal (slider->getValue() * factor));
}

void ValueOptionEditor::loadValues (const ObjectParameters& values)
{
    // Undoes the multiplication in saveValues: with factor 0.01 a knob at 50 is saved as 0.5 and
    // 0.5 / 0.01 gives 50 again. The factor must therefore not be zero.
    if (const auto* text = find (values, key))
        slider->setValue (readNumber (*text) / factor);
}

Value2OptionEditorBase::Value2OptionEditorBase (const juce::String& optionTitle,
                                                const juce::String& optionKey, int32_t mode, double lowest,
                                                double highest, double step)
    : MappingOptionEditor (optionTitle), key (optionKey), orderMode (mode), minimum (lowest),
      maximum (highest), interval (step)
{
}

// Must run in the derived constructor, because first and second are null until then and the other
// methods use them unchecked.
void Value2OptionEditorBase::addSliders (ParameterSliderBase* firstSlider, ParameterSliderBase* secondSlider)
{
    first = firstSlider;
    second = secondSlider;

    for (auto* slider : {first, second})
        slider->setRange (minimum, maximum, interval);

    first->setInitialValue (minimum);
    second->setInitialValue (maximum);
    addParameterEditor (first, "Range Begin");
    addParameterEditor (second, "Range End");
}

void Value2OptionEditorBase::parameterChanged (const ParameterEditor* editor)
{
    // Listeners called from here may still see a crossed pair. PresetOptionsViewport passes the
    // change on later from the message loop, after the pair has been put in order.
    MappingOptionEditor::parameterChanged (editor);
    constrainValues();
}

void Value2OptionEditorBase::constrainValues()
{
    auto a = first->getValue();
    auto b = second->getValue();
    const auto lo = minimum;
    const auto hi = maximum;
    const auto s = interval;

    // Each knob's upper (lower) bound stays at least one step away from the range's other end.
    const auto upperBound = [&] (double other)
    { return other > lo ? std::max (lo + s, std::min (other, hi)) : std::min (lo + s, hi); };
    // The step kept free lets a knob still move when the other stands at the end. For 0 to 127 in
    // steps of 1, a lower bound taken from 127 becomes 126, while one taken from 64 stays 64.
    const auto lowerBound = [&] (double other)
    { return hi > other ? std::min (hi - s, std::max (other, lo)) : std::max (hi - s, lo); };

    if (orderMode == 1 || orderMode == 2)
    {
        if (orderMode == 1 && a > b)
        {
            // In a range of 0 to 127 with step 1, a = 80 against b = 64 is set back to 64. With b
            // = 1 there is no room below, so a = 5 pulls b up to 5 instead.
            if (b - s > lo)
                a = b;
            else if (a + s < hi)
                b = a;
        }
        else if (orderMode == 2 && b > a)
        {
            // With the order reversed, b = 64 against a = 10 drops to 10; b = 1 against a = 0
            // pulls a up to 1.
            if (b - s > lo)
                b = a;
            else if (b + s < hi)
                a = b;
        }

        // An equal pair gets the full range on both knobs, so that either can be moved in both
        // directions; a crossing is then settled on the next change.
        if (a == b)
        {
            first->setRange (lo, hi, s);
            second->setRange (lo, hi, s);
        }
        else if (orderMode == 1)
        {
            // For a = 20 and b = 64 in 0 to 127, the first knob may go from 0 to 64 and the second
            // from 20 to 127.
            first->setRange (lo, upperBound (b), s);
            second->setRange (lowerBound (a), hi, s);
        }
        else
        {
            first->setRange (lowerBound (b), hi, s);
            second->setRange (lo, upperBound (a), s);
        }
    }

    // Written after the ranges, so that a knob pulled along is measured against its new limits and
    // not the previous ones. In other order modes the ranges stay untouched and both values go
    // back as they were read.
    first->setValue (a);
    second->setValue (b);
}

void Value2OptionEditorBase::saveValues (ObjectParameters& values)
{
    // The knobs supply their own texts here, and loadValues returns the texts to them, so both
    // directions use the knob's format.
    values.emplace (key, first->getValueText() + " " + second->getValueText());
}

void Value2OptionEditorBase::loadValues (const ObjectParameters& values)
{
    const auto* text = find (values, key);
    if (text == nullptr)
        return;

    // Splits at the first space: "10 64" gives "10" and "64". Without a space the whole text goes
    // to the first knob and the second gets an empty one.
    const auto space = text->indexOfChar (' ');
    first->setValueText (space < 0 ? *text : text->substring (0, space));
    second->setValueText (space < 0 ? juce::String() : text->substring (space + 1));
}

Value2OptionEditor::Value2OptionEditor (const juce::String& optionTitle, const juce::String& optionKey,
                                        int32_t mode, double lowest, double highest, double step)
    : Value2OptionEditorBase (optionTitle, optionKey, mode, lowest, highest, step)
{
    addSliders (new ParameterSlider ("Range Begin"), new ParameterSlider ("Range End"));
}

HexaValue2OptionEditor::HexaValue2OptionEditor (const juce::String& optionTitle,
                                                const juce::String& optionKey, int32_t lowest,
                                                int32_t highest, int32_t mode, bool allowMenu)
    : Value2OptionEditorBase (optionTitle, optionKey, mode, lowest, highest, 1.0), menuAllowed (allowMenu)
{
    // The int32_t bounds fit a double exactly, and the step of 1.0 keeps the knobs on whole
    // numbers.
    addSliders (new HexaParameterSlider ("Range Begin"), new HexaParameterSlider ("Range End"));
}

void HexaValue2OptionEditor::mouseDown (const juce::MouseEvent& event)
{
    // isPopupMenu also covers a Ctrl-click on macOS.
    if (!menuAllowed || !isEnabled() || !event.mods.isPopupMenu())
        return;

    // No loop of its own: a plug-in's host may delete the editor while the menu is up.
    juce::PopupMenu items;
    // The tick shows the current state, the last argument being the ticked flag.
    items.addItem (1, "Hexadecimal", true, hexadecimal);
    menu.show (items, juce::PopupMenu::Options().withTargetComponent (this).withMousePosition(),
               [this] (int chosen)
               {
                   // A menu closed without a choice reports 0 and must not toggle anything.
                   if (chosen != 1)
                       return;
                   // One flag drives both knobs, so they cannot end up in different number formats
                   // through this menu.
                   hexadecimal = !hexadecimal;
                   first->setHexadecimal (hexadecimal);
                   second->setHexadecimal (hexadecimal);
               });
}

} // namespace mapping
