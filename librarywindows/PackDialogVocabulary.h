#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace torvane_engine
{

/** What the new pack and pack details dialogs share: the key list, the quantize and drum quantize lists
    with their values and preselection, the tempo text filter, the colour scheme of their editors and lists,
    the credit titles and the number readings of their fields. Message thread (the texts: any thread). */
struct PackDialogVocabulary
{
    /** The window background of the hand-built dialogs. */
    static constexpr juce::uint32 kWindowBackground = 0xff1f1f1f;
    /** Text and arrow colour of the lists, text colour of the value labels. */
    static constexpr juce::uint32 kValueText = 0xff7c7e80;
    /** Background of the text editors. */
    static constexpr juce::uint32 kEditorBackground = 0xff323232;
    /** Highlight of the text editors. */
    static constexpr juce::uint32 kEditorHighlight = 0xff146fe1;
    /** Number of quantize list items; the drum quantize list holds the first kDrumQuantizeItems. */
    static constexpr int kQuantizeItems = 10, kDrumQuantizeItems = 5;
    /** Number of credit fields. */
    static constexpr int kCreditFields = 8;

    /** The 24 key names, in list order ("C" to "Bm"). */
    static const juce::StringArray& keyNames();

    /** The eight credit titles ("Author" to "Product ID"), untranslated, in their order. */
    static const juce::StringArray& creditTitles();

    /** The quantize value (beats) of a quantize list id; 0 for "-" and for ids outside the list. */
    static double quantizeValueOf (int itemId) noexcept;

    /** The id of the list item of the value ("-" for 0), or 0 when no item of the first itemCount has it. */
    static int quantizeIdOf (double value, int itemCount) noexcept;

    /** Fills the box with "-" (id 1) and the key names (ids 2 to 25); selects the item named keyName,
        told to listeners asynchronously; none when no item bears it. */
    static void fillKeyBox (juce::ComboBox& box, const juce::String& keyName);

    /** Fills the box with the first itemCount quantize items and selects the item of the value, told to
        listeners asynchronously; none when no item has it. */
    static void fillQuantizeBox (juce::ComboBox& box, int itemCount, double value);

    /** The value of the box's selection; the fallback without a selection. */
    static double selectedQuantize (const juce::ComboBox& box, double fallback) noexcept;

    /** Colours and cursor of a list: text and arrow kValueText, transparent background, pointing hand. */
    static void styleList (juce::ComboBox& box);

    /** Colour and cursor of a value label, editable on a single click (focus loss keeps the edit). */
    static void styleValueLabel (juce::Label& label);

    /** Colours of a credit field's editor: kEditorBackground, white text, kEditorHighlight highlight. */
    static void styleEditor (juce::TextEditor& editor);

    /** The tempo text with every "," made "." and every character but digits and "." removed; the text
        itself when it holds nothing else. */
    static juce::String filterTempoText (const juce::String& text);

    /** Filters the editor's text (with a change notification) unless it holds only digits and ".". */
    static void applyTempoFilter (juce::TextEditor& editor);

    /** A decimal number read from the text ("." and no number read 0). */
    static double readDecimal (const juce::String& text);

    /** The whole number of the text's leading digits, 0 without any ("2b" reads 2). */
    static int readLeadingDigits (const juce::String& text);

    /** A number as the dialogs show it: "120" for 120, "127.5" for 127.5. */
    static juce::String formatNumber (double tempo);
};

} // namespace torvane_engine
