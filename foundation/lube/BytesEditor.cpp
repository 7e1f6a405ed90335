/*
 * Shows a byte count as a number and a unit, and turns an edited pair back into bytes. Showing,
 * clearing, a data change and Escape run display, which records what it put in the two fields.
 * Return, a lost focus and a chosen unit run commit, which compares the fields with that record
 * before it writes.
 */
#include "foundation/lube/BytesEditor.h"

#include "foundation/lube/BytesType.h"
#include "foundation/lube/LeadingInteger.h"

#include "foundation/vice/FileUtilities.h"

#include <cmath>
#include <limits>

namespace lube
{

BytesEditor::BytesEditor()
{
    numberField.setMultiLine (false);
    numberField.setIndents (2, 0);
    numberField.addListener (this);
    addAndMakeVisible (numberField);

    unitSelector.addItem ("Bytes", 1);
    unitSelector.addItem ("KB", 2);
    unitSelector.addItem ("MB", 3);
    unitSelector.addItem ("GB", 4);
    unitSelector.setSelectedId (3, juce::dontSendNotification);
    unitSelector.addListener (this);
    addAndMakeVisible (unitSelector);
}

BytesEditor::~BytesEditor()
{
    unitSelector.removeListener (this);
    numberField.removeListener (this);
}

bool BytesEditor::canEdit (const Value*) const
{
    return true;
}

void BytesEditor::showValue()
{
    display();
}

void BytesEditor::clearWidget()
{
    display();
}

void BytesEditor::valueDataChanged (const Value*)
{
    display();
}

void BytesEditor::resized()
{
    numberField.setBounds (0, 0, getWidth() - 65, getHeight());
    unitSelector.setBounds (getWidth() - 60, 0, 60, getHeight());
}

void BytesEditor::comboBoxChanged (juce::ComboBox*)
{
    commit();
}

void BytesEditor::textEditorReturnKeyPressed (juce::TextEditor&)
{
    commit();
}

void BytesEditor::textEditorEscapeKeyPressed (juce::TextEditor&)
{
    display();
}

void BytesEditor::textEditorFocusLost (juce::TextEditor&)
{
    commit();
}

void BytesEditor::display()
{
    const auto& value = getValue();
    // The type is matched by the address of its instance before the 64-bit payload is read; a
    // value of another type shows 0.
    const int64_t numBytes =
        hasValue() && value.getType() == &BytesType::getInstance() ? value.getInt64() : 0;

    int number = 0, unitIndex = 0;
    vice::splitSizeInBytes (numBytes, number, unitIndex);

    shownText = juce::String (number);
    // Combo box ids start at 1, because 0 means nothing is selected, while the unit index starts
    // at 0.
    shownUnit = unitIndex + 1;
    numberField.setText (shownText, false);
    // A notification here would reach comboBoxChanged and so commit from within a mere display.
    unitSelector.setSelectedId (shownUnit, juce::dontSendNotification);
}

void BytesEditor::commit()
{
    const auto value = getEditedValue();
    if (value == nullptr)
        return;

    // A commit with nothing edited would rewrite the value from its rounded display.
    const int unit = unitSelector.getSelectedId();
    if (numberField.getText() == shownText && unit == shownUnit)
        return;

    const auto number = readLeadingInteger (numberField.getText(), std::numeric_limits<int64_t>::min(),
                                            std::numeric_limits<int64_t>::max());
    // Each unit is 1024 times the one before: 3 with id 3 (MB) gives 3 * 2^20 = 3145728. The id is
    // limited to 1 to 4, so an empty selection counts as bytes.
    const double bytes = std::trunc ((double)number * std::ldexp (1.0, 10 * (juce::jlimit (1, 4, unit) - 1)));

    // Converting a double outside the 64-bit range is undefined: limit it first (2^63 is not representable).
    constexpr double limit = 9223372036854775808.0;
    // 8589934592 GB is 2^33 * 2^30 = 2^63, which reaches the limit and is stored as the largest
    // 64-bit value.
    const int64_t stored = bytes >= limit    ? std::numeric_limits<int64_t>::max()
                           : bytes <= -limit ? std::numeric_limits<int64_t>::min()
                                             : static_cast<int64_t> (bytes);
    value->setBytes (stored);
}

} // namespace lube
