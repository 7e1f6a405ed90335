/*
 * Supplies the lists, colours and number readings behind the fields of the pack dialogs. The
 * quantize functions share one table in which an item's id is its index plus one, so filling a
 * box, preselecting a value and reading the selection back agree only while they all go through
 * that table. Id 0 means no selection throughout, which is why the ids given to the boxes start at
 * 1. Apart from two string lists built on first use, nothing is kept between calls.
 */
#include "librarywindows/PackDialogVocabulary.h"

#include <array>

namespace torvane_engine
{

namespace pack_dialog_vocabulary
{
    constexpr const char* kTempoCharacters = "0123456789.";

    struct QuantizeItem
    {
        const char* text;
        double value;
    };

    // The position in this table fixes an item's id, and a shorter list is cut from its front, so
    // inserting or reordering items changes what an id means in both lists. Zero and powers of two
    // are exact in a double, which lets quantizeIdOf compare with ==.
    constexpr std::array<QuantizeItem, PackDialogVocabulary::kQuantizeItems> kQuantizeTable{{{"-", 0.0},
                                                                                             {"1/8", 0.125},
                                                                                             {"1/4", 0.25},
                                                                                             {"1/2", 0.5},
                                                                                             {"1", 1.0},
                                                                                             {"2", 2.0},
                                                                                             {"4", 4.0},
                                                                                             {"8", 8.0},
                                                                                             {"16", 16.0},
                                                                                             {"32", 32.0}}};
} // namespace pack_dialog_vocabulary

using pack_dialog_vocabulary::kQuantizeTable;
using pack_dialog_vocabulary::kTempoCharacters;

const juce::StringArray& PackDialogVocabulary::keyNames()
{
    static const juce::StringArray names{"C",  "C#", "D",   "D#", "E",   "F",   "F#",  "G",
                                         "G#", "A",  "A#",  "B",  "Cm",  "C#m", "Dm",  "D#m",
                                         "Em", "Fm", "F#m", "Gm", "G#m", "Am",  "A#m", "Bm"};
    return names;
}

const juce::StringArray& PackDialogVocabulary::creditTitles()
{
    static const juce::StringArray titles{"Author",     "Copyright",         "About URL",
                                          "Author URL", "Video preview URL", "Audio preview URL",
                                          "Version",    "Product ID"};
    return titles;
}

double PackDialogVocabulary::quantizeValueOf (int itemId) noexcept
{
    // The range test guards the index: id 4 reads entry 3 and gives 0.5, while id 0 or 11 never
    // reaches the table.
    return itemId >= 1 && itemId <= kQuantizeItems ? kQuantizeTable[(size_t)(itemId - 1)].value : 0.0;
}

int PackDialogVocabulary::quantizeIdOf (double value, int itemCount) noexcept
{
    // Only the items that the box really holds are searched: 2.0 has id 6 in the full list, but
    // gives 0 when itemCount is 5, because "1" is then the last item looked at.
    for (int i = 0; i < juce::jmin (itemCount, kQuantizeItems); ++i)
        if (kQuantizeTable[(size_t)i].value == value)
            return i + 1;
    return 0;
}

void PackDialogVocabulary::fillKeyBox (juce::ComboBox& box, const juce::String& keyName)
{
    box.addItem ("-", 1);
    for (int i = 0; i < keyNames().size(); ++i)
        box.addItem (keyNames()[i], i + 2);
    // The match is exact, case included. "Cm" is at index 12 and so has id 14, since "-" takes id
    // 1 and the names begin at id 2.
    const auto index = keyNames().indexOf (keyName);
    if (index >= 0)
        box.setSelectedId (index + 2, juce::sendNotificationAsync);
}

void PackDialogVocabulary::fillQuantizeBox (juce::ComboBox& box, int itemCount, double value)
{
    for (int i = 0; i < juce::jmin (itemCount, kQuantizeItems); ++i)
        box.addItem (kQuantizeTable[(size_t)i].text, i + 1);
    if (const auto id = quantizeIdOf (value, itemCount); id > 0)
        box.setSelectedId (id, juce::sendNotificationAsync);
}

double PackDialogVocabulary::selectedQuantize (const juce::ComboBox& box, double fallback) noexcept
{
    // Choosing "-" is a selection with id 1 and reads 0.0; the fallback is for a box where nothing
    // is selected.
    const auto id = box.getSelectedId();
    return id > 0 ? quantizeValueOf (id) : fallback;
}

void PackDialogVocabulary::styleList (juce::ComboBox& box)
{
    box.setColour (juce::ComboBox::textColourId, juce::Colour (kValueText));
    box.setColour (juce::ComboBox::arrowColourId, juce::Colour (kValueText));
    box.setColour (juce::ComboBox::backgroundColourId, juce::Colours::transparentBlack);
    box.setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

void PackDialogVocabulary::styleValueLabel (juce::Label& label)
{
    label.setColour (juce::Label::textColourId, juce::Colour (kValueText));
    label.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    label.setEditable (true, false, false);
}

void PackDialogVocabulary::styleEditor (juce::TextEditor& editor)
{
    editor.setColour (juce::TextEditor::backgroundColourId, juce::Colour (kEditorBackground));
    editor.setColour (juce::TextEditor::textColourId, juce::Colours::white);
    editor.setColour (juce::TextEditor::highlightColourId, juce::Colour (kEditorHighlight));
    editor.setColour (juce::TextEditor::highlightedTextColourId, juce::Colours::white);
}

juce::String PackDialogVocabulary::filterTempoText (const juce::String& text)
{
    if (text.containsOnly (kTempoCharacters))
        return text;
    // Commas must become points before the other characters are dropped, or "127,5 bpm" would read
    // 1275 and not 127.5. Several points can remain: "1,234.5" becomes "1.234.5".
    return text.replaceCharacter (',', '.').retainCharacters (kTempoCharacters);
}

void PackDialogVocabulary::applyTempoFilter (juce::TextEditor& editor)
{
    const auto text = editor.getText();
    // Setting the text notifies listeners, which may call this again; the filtered text passes the
    // test then, so the second call changes nothing and the chain ends.
    if (!text.containsOnly (kTempoCharacters))
        editor.setText (filterTempoText (text), true);
}

double PackDialogVocabulary::readDecimal (const juce::String& text)
{
    return text.getDoubleValue();
}

int PackDialogVocabulary::readLeadingDigits (const juce::String& text)
{
    // Reading stops at the first character that is not a digit, even at the very start, so "b2"
    // and " 2" both give 0.
    const auto digits = text.initialSectionContainingOnly ("0123456789");
    return digits.isEmpty() ? 0 : digits.getIntValue();
}

juce::String PackDialogVocabulary::formatNumber (double tempo)
{
    // The upper bound keeps the cast within the range of int64, and the finite test keeps
    // infinities and NaN away from it; those values go to the general conversion below.
    if (std::isfinite (tempo) && tempo == std::floor (tempo) && std::abs (tempo) < 1.0e15)
        return juce::String ((juce::int64)tempo);
    return juce::String (tempo);
}

} // namespace torvane_engine
