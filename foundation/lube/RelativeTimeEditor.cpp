/*
 * Splits a duration in seconds into three whole-number fields and joins them again on commit.
 * Display writes the fields and remembers their texts; commit compares against those texts and
 * writes the value only when one differs. Both rely on the field order hours, minutes, seconds.
 */
#include "foundation/lube/RelativeTimeEditor.h"

#include "foundation/lube/LeadingInteger.h"
#include "foundation/lube/RelativeTimeType.h"

#include <limits>

namespace lube
{

RelativeTimeEditor::RelativeTimeEditor()
{
    const char* const names[] = {"H", "M", "S"};

    // Adding each label before its field fixes the left-to-right order; the label gets 16 pixels.
    for (size_t i = 0; i < fields.size(); ++i)
    {
        auto& field = fields[i];
        field.setIndents (2, 0);
        field.addListener (this);
        addAndMakeVisible (field);

        auto& label = labels[i];
        label.setText (names[i], juce::dontSendNotification);
        label.setFont (juce::Font (12.0f));
        label.setJustificationType (juce::Justification::centred);
        addAndMakeVisible (label);

        layout.addComponent (&label, 16);
        layout.addComponent (&field);
    }
}

RelativeTimeEditor::~RelativeTimeEditor()
{
    // The fields still exist while this body runs, so none can call back into a partly destroyed
    // editor.
    for (auto& field : fields)
        field.removeListener (this);
}

bool RelativeTimeEditor::canEdit (const Value*) const
{
    return true;
}

void RelativeTimeEditor::showValue()
{
    display();
}

void RelativeTimeEditor::clearWidget()
{
    display();
}

void RelativeTimeEditor::valueDataChanged (const Value*)
{
    display();
}

void RelativeTimeEditor::resized()
{
    layout.layoutComponents ({0, 0, juce::jmin (getWidth(), 248), getHeight()});
}

void RelativeTimeEditor::parentHierarchyChanged()
{
    // This callback also comes when the editor is taken out of a parent, where there is nothing on
    // screen to refresh.
    if (isShowing())
        sendLookAndFeelChange();
}

void RelativeTimeEditor::textEditorReturnKeyPressed (juce::TextEditor&)
{
    commit();
}

void RelativeTimeEditor::textEditorEscapeKeyPressed (juce::TextEditor&) {}

void RelativeTimeEditor::textEditorFocusLost (juce::TextEditor&)
{
    commit();
}

void RelativeTimeEditor::display()
{
    const auto& value = getValue();
    const double seconds =
        hasValue() && value.getType() == &RelativeTimeType::getInstance() ? value.getDouble() : 0.0;

    // Out-of-range and non-finite durations show their clamped parts; % keeps the dividend's sign.
    const int parts[] = {RelativeTimeType::relativeTimeTypeWhole32 (seconds / 3600.0),
                         RelativeTimeType::relativeTimeTypeWhole32 (seconds / 60.0) % 60,
                         RelativeTimeType::relativeTimeTypeWhole32 (seconds) % 60};

    for (size_t i = 0; i < fields.size(); ++i)
    {
        // Remembered so that commit can tell a user's edit from the text set here.
        shownTexts[i] = juce::String (parts[i]);
        fields[i].setText (shownTexts[i], false);
    }
}

void RelativeTimeEditor::commit()
{
    const auto value = getEditedValue();
    if (value == nullptr)
        return;

    // A commit with nothing edited would rewrite the value from its rounded display.
    bool edited = false;
    for (size_t i = 0; i < fields.size(); ++i)
        edited = edited || fields[i].getText() != shownTexts[i];

    if (!edited)
        return;

    // Converted to double before the multiplication, so 3600 times a large hour count cannot
    // overflow an integer.
    const auto read = [this] (size_t i)
    {
        return static_cast<double> (readLeadingInteger (
            fields[i].getText(), std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
    };

    // Fields may exceed 59: 0, 90, 0 is stored as 5400 seconds. Fractions of a second are not
    // kept, as the fields hold whole numbers.
    value->setRelativeTime (read (2) + 60.0 * read (1) + 3600.0 * read (0));
}

} // namespace lube
