/*
 * Turns a list of controllers into a searchable list box. The model keeps a table from rows to
 * list indices, rebuilt by each search, and fills reusable row components from it; the box knows
 * the selection only as a row number. A selection made by the user leaves the model as an
 * asynchronous change message to the box, which passes it on synchronously to its own listeners.
 * Selections made by the program run under a quiet flag on the model, so they send nothing and
 * cannot come back as a user's choice.
 */
#include "mapping/editor/ControllerListBoxModel.h"

#include "control/ControllerDocument.h"
#include "control/ControllerInfo.h"
#include "control/LearnLookAndFeelSource.h"

namespace control
{

namespace
{
    const juce::Colour kSelectedColour (240, 135, 48);
    // Alpha 0: filling with it leaves what lies behind the row visible.
    const juce::Colour kClearColour (0x00ffffffu);
    const juce::Colour kDimText (0xff555555u);

    // Sets a flag for the life of the object.
    struct Quietly
    {
        explicit Quietly (ControllerListBoxModel& m) : model (m) { model.setSelectingQuietly (true); }
        // Clears the flag rather than restoring its former value, so these must not be nested: the
        // end of an inner one would end the silence of the outer one too.
        ~Quietly() { model.setSelectingQuietly (false); }
        ControllerListBoxModel& model;
    };
} // namespace

//==============================================================================
Row::Row (const core::Ref<Controller>& shown)
{
    setInterceptsMouseClicks (false, false);
    manufacturer.setColour (juce::Label::textColourId, kDimText);
    version.setColour (juce::Label::textColourId, kDimText);
    for (auto* label : {&model, &manufacturer, &version})
        addAndMakeVisible (label);
    setController (shown);
}

void Row::setController (const core::Ref<Controller>& shown)
{
    // No shortcut for the same controller: its record may have been edited since, and the labels
    // are read again only by refresh().
    controller = shown;
    refresh();
}

void Row::refresh()
{
    // A null controller and one without a document both give blank labels.
    auto* document = controller != nullptr ? controller->getDocument() : nullptr;
    const auto property = [document] (int index)
    { return document != nullptr ? document->getInfo().getPropertyValue (index) : juce::String(); };
    model.setText (property (ControllerInfo::model), juce::dontSendNotification);
    manufacturer.setText (property (ControllerInfo::manufacturer), juce::dontSendNotification);
    version.setText (property (ControllerInfo::version), juce::dontSendNotification);
    // The labels repaint themselves, but the icon and the badge are drawn by paint() and need
    // this.
    repaint();
}

void Row::setSelected (bool shouldBeSelected)
{
    if (selected != shouldBeSelected)
    {
        selected = shouldBeSelected;
        repaint();
    }
}

void Row::paint (juce::Graphics& g)
{
    g.fillAll (selected ? kSelectedColour : kClearColour);
    if (controller == nullptr)
        return;

    const int h = getHeight(), w = getWidth();
    controller->paintIcon (g, {0, 0, h, h});
    // At the row height of 68 the badge is 11 * 68 / 24 = 31 wide, its top is at 68 - 46 + 1 = 23
    // and its right edge is 4 from the row's.
    const int b = (11 * h) / 24;
    controller->paintBadge (g, {w - 4 - b, h - (3 * b) / 2 + 1, b, b});
}

void Row::resized()
{
    const int h = getHeight(), w = getWidth();
    // Three equal lines share the height left by the gaps. At 68, c is 44 / 3 rounded to 15, and
    // the labels start at 8, 27 and 46, the last ending at 61.
    const int c = juce::roundToInt ((h - 24) / 3.0);
    const int labelWidth = w - h - 12;
    model.setBounds (h + 8, 8, labelWidth, c);
    manufacturer.setBounds (h + 8, c + 12, labelWidth, c);
    version.setBounds (h + 8, 2 * c + 16, labelWidth, c);
}

//==============================================================================
ControllerListBoxModel::ControllerListBoxModel (ControllerList& shownList) : list (shownList)
{
    setSearchText ({});
}

ControllerListBoxModel::~ControllerListBoxModel() = default;

juce::Component* ControllerListBoxModel::refreshComponentForRow (int row, bool isSelected,
                                                                 juce::Component* existing)
{
    if (row < 0 || row >= rowCount)
        return existing;

    // A row component is reused for whatever row the list box asks for. One of another type is
    // deleted here, because the list box hands over ownership of it when a different component is
    // returned.
    auto* shown = dynamic_cast<Row*> (existing);
    if (shown == nullptr)
    {
        delete existing;
        shown = new Row();
    }
    shown->setController (list.getController (rowTable[(size_t)row]));
    shown->setSelected (isSelected);
    return shown;
}

void ControllerListBoxModel::listBoxItemClicked (int, const juce::MouseEvent&)
{
    // Stays set for the model's life. The change message of the same click is delivered later, so
    // its receiver already finds this true.
    clicked = true;
}

void ControllerListBoxModel::listBoxItemDoubleClicked (int row, const juce::MouseEvent&)
{
    const auto controller = list.getController (getListIndexOfRow (row));
    if (controller != nullptr && !controller->isReadOnly())
        list.editInfo (controller, lookAndFeelCopy.get(), infoWindow);
}

void ControllerListBoxModel::selectedRowsChanged (int)
{
    if (!quietly)
        sendChangeMessage();
}

// The words must all occur in one and the same property, in any order and case. "deck mini" passes
// a model "Mini Deck 2", but not a controller with "deck" in its model and "mini" in its
// manufacturer.
bool ControllerListBoxModel::matches (int index) const
{
    const auto controller = list.getController (index);
    auto* document = controller != nullptr ? controller->getDocument() : nullptr;
    if (document == nullptr)
        return false;

    const auto& info = document->getInfo();
    for (const int property : {ControllerInfo::model, ControllerInfo::manufacturer, ControllerInfo::version,
                               ControllerInfo::publisher})
    {
        const auto text = info.getPropertyValue (property);
        // Repeated spaces in the text produce empty tokens, which are ignored.
        if (std::all_of (tokens.begin(), tokens.end(),
                         [&] (const juce::String& token)
                         { return token.isEmpty() || text.containsIgnoreCase (token); }))
            return true;
    }
    return false;
}

// Only rebuilds the table; the list box must be told to update its content afterwards, as
// refreshRows() does.
void ControllerListBoxModel::setSearchText (const juce::String& text)
{
    tokens.clear();
    tokens.addTokens (text, " \t\n\r", "\"");

    rowTable.clear();
    rowCount = 0;
    const int visible = list.getNumControllers (false);
    for (int j = 0; j < list.getNumControllers (true); ++j)
    {
        // An empty text skips matches(), so that a controller without a document is listed too.
        if (text.isNotEmpty() && !matches (j))
            continue;
        rowTable.push_back (j);
        // List indices below the visible count are the visible controllers, so their entries come
        // first. With 5 controllers, 3 of them visible, and 1, 2 and 4 passing, the table is {1,
        // 2, 4} and rowCount is 2.
        if (j < visible)
            ++rowCount;
    }
}

int ControllerListBoxModel::getListIndexOfRow (int row) const
{
    return row >= 0 && row < (int)rowTable.size() ? rowTable[(size_t)row] : -1;
}

int ControllerListBoxModel::getRowOfListIndex (int index) const
{
    const auto found = std::find (rowTable.begin(), rowTable.end(), index);
    return found != rowTable.end() ? (int)(found - rowTable.begin()) : -1;
}

void ControllerListBoxModel::updateLookAndFeelCopy (juce::LookAndFeel& boxLookAndFeel)
{
    // Compared by address, and remembered even when it offers no copy, so the work is done once
    // for each change of look-and-feel.
    if (copiedFrom == &boxLookAndFeel)
        return;

    copiedFrom = &boxLookAndFeel;
    lookAndFeelCopy.reset();
    if (const auto* source = dynamic_cast<const LearnLookAndFeelSource*> (&boxLookAndFeel))
        lookAndFeelCopy = source->createLearnWindowLookAndFeel();
}

//==============================================================================
ControllerListBox::ControllerListBox (ControllerList& shownList, ControllerListBoxModel& listModel)
    : juce::ListBox ("Controllers", &listModel), list (shownList), model (listModel)
{
    model.addChangeListener (this);
    list.addListener (this);
    setRowHeight (68);
    setColour (juce::ListBox::backgroundColourId, kClearColour);
}

ControllerListBox::~ControllerListBox()
{
    list.removeListener (this);
    model.removeChangeListener (this);
    setModel (nullptr);
}

void ControllerListBox::changeListenerCallback (juce::ChangeBroadcaster*)
{
    sendSynchronousChangeMessage();
    model.updateLookAndFeelCopy (getLookAndFeel());
}

void ControllerListBox::refreshRows()
{
    // Updating the content can drop a selected row that no longer exists, which would otherwise be
    // told as a user's choice.
    const Quietly quiet (model);
    updateContent();
}

void ControllerListBox::controllerListChanged (const ControllerListBase*)
{
    model.setSearchText ({});
    refreshRows();
}

void ControllerListBox::selectController (const core::Ref<Controller>& controller)
{
    const Quietly quiet (model);
    const int row = model.getRowOfListIndex (list.indexOf (controller));
    // A hidden controller that passes the search has a table position at or beyond getNumRows(),
    // so it clears the selection like one that is not found.
    if (row >= 0 && row < model.getNumRows())
        selectRow (row, false, true);
    else
        deselectAllRows();
}

core::Ref<Controller> ControllerListBox::getSelectedController() const
{
    const int row = getSelectedRow();
    if (row < 0 || row >= model.getNumRows())
        return {};
    return list.getController (model.getListIndexOfRow (row));
}

} // namespace control
