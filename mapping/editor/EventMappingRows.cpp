/*
 * Builds and runs the rows of the mapping tree: a label on the left, one button per existing
 * mapping, then the edit, remove and create buttons at the right end. A simple row stands for one
 * control; a complex row stands for a named group of controls on a channel and works through the
 * group's first control. The rows read the mapping set once, in their constructors, so a changed
 * set shows only in newly built rows. A click either starts learning through the editor or removes
 * a mapping from the set; with several mappings, a menu first asks for the position. Both actions
 * can end in the tree being rebuilt and the clicked button deleted, so callbacks hold the editor
 * and copied values, never the button.
 */
#include "mapping/editor/EventMappingRows.h"

#include "control/ControlCenter.h"
#include "control/EventMappingSet.h"

namespace control
{

namespace
{
    // Measures in the default font at the given height. Callers must pass the height they later
    // draw with, 0.7 of a row or 0.6 of a button, or the measured room and the painted text no
    // longer agree.
    int plainWidth (const juce::String& text, float height)
    {
        return juce::Font (height).getStringWidth (text);
    }

    // The first of the group's controls on the channel, or an invalid address when it has none there.
    ControlAddress firstOfGroup (ControlCenter* centre, uint8_t channel, const juce::String& group)
    {
        // Without a centre the result is the invalid address, so callers need to test only
        // isValid() for both a missing centre and an empty group.
        if (centre == nullptr)
            return {};
        const auto controls = centre->findControlsByName (channel, group);
        return controls.empty() ? ControlAddress() : controls.front();
    }
} // namespace

//==============================================================================
EventMappingEditor::MappingRow::MappingRow (EventMappingEditor& owner) : editor (owner)
{
    // The row lets clicks on itself fall through to the tree behind it, while its child buttons
    // still receive theirs. Without this the tree item would not see a right click on the label.
    setInterceptsMouseClicks (false, true);
}

// The buttons are created with plain new, and adding a child to a component does not pass
// ownership, so the row has to delete them here.
EventMappingEditor::MappingRow::~MappingRow()
{
    deleteAllChildren();
}

// Must be called once, after every change button has been added: resized() finds the edit button
// as the third child from the end and treats all the children before it as change buttons. The
// three are added even when they stay invisible, which keeps that counting valid. Edit and remove
// show only when there is a mapping to act on, create whenever the row is writable.
void EventMappingEditor::MappingRow::addEndButtons (MappingButton* edit, MappingButton* remove,
                                                    MappingButton* create, bool anyMapping)
{
    const bool writable = !isReadOnly();
    addChildComponent (edit);
    addChildComponent (remove);
    addChildComponent (create);
    edit->setVisible (anyMapping && writable);
    remove->setVisible (anyMapping && writable);
    create->setVisible (writable);
}

// Lays the buttons out from the right edge, last child first, and hides the change buttons that
// would run into the label. With a label room of 94, a row 300 wide, end buttons 18 wide and two
// change buttons 80 wide, x goes 300, 281, 262, 243 for the end buttons, then 162 and 81. Since 94
// is greater than 81, the button of mapping 0 is hidden and that of mapping 1 stays.
void EventMappingEditor::MappingRow::resized()
{
    const int w = getWidth(), h = getHeight();
    // The label counts as at least 40 pixels wide, the same floor that paint() uses, plus the 4
    // pixels at which its text starts.
    const int textRoom = std::max (plainWidth (getText(), (float)h * 0.7f), 40) + 4;
    // A complex row whose group has no control on the channel, or that has no set, returns from
    // its constructor without buttons; the index count - 3 would then be negative.
    const int count = getNumChildComponents();
    if (count < 3)
        return;

    auto* edit = getChildComponent (count - 3);
    edit->setEnabled (false);

    int x = w;
    bool anyHidden = false;
    for (int i = count; --i >= 0;)
    {
        auto* button = dynamic_cast<MappingButton*> (getChildComponent (i));
        if (button == nullptr)
            continue;

        // One pixel is left free above and below, so in a row 20 high the buttons are 18 high.
        const int preferred = button->getPreferredWidth (h - 2);
        button->setBounds (x - preferred, 1, preferred, h - 2);
        // A button of no width takes no gap either, so it leaves the position of its neighbours
        // unchanged.
        if (preferred > 0)
            x -= preferred + 1;

        if (i < count - 3)
        {
            // A hidden button still uses up its width, so x only shrinks; once one change button
            // is hidden, all those before it are hidden too. Widening the row shows them again,
            // because the visibility is set anew on each layout.
            const bool hide = textRoom > x;
            button->setVisible (!hide);
            anyHidden = anyHidden || hide;
        }
    }

    // The edit button works only while at least one change button is hidden, as the way to reach
    // the mappings that did not fit. When all of them fit, each can be clicked directly.
    edit->setEnabled (anyHidden);
}

// Draws the label up to the first visible child. Children are laid out with lower indices further
// left, so the first visible one in child order is also the leftmost, and hidden change buttons
// leave their room to the label.
void EventMappingEditor::MappingRow::paint (juce::Graphics& g)
{
    int right = getWidth();
    for (auto* child : getChildren())
        if (child->isVisible())
        {
            right = child->getX();
            break;
        }

    const float h = (float)getHeight();
    g.setColour (editor.getTextColour());
    g.setFont (juce::Font (h * 0.7f));
    // Starting at 4 with a width of right - 5, the text ends one pixel before the leftmost button:
    // for a button at 163 it covers 4 to 162. A longer label is cut with an ellipsis.
    g.drawText (getText(), 4, 0, std::max (right - 5, 40), getHeight(), juce::Justification::centredLeft,
                true);
}

//==============================================================================
EventMappingEditor::SimpleMappingRow::SimpleMappingRow (EventMappingEditor& owner,
                                                        const ControlAddress& control)
    : MappingRow (owner), address (control)
{
    auto* set = editor.getSet();
    // Without a set the count is 0, so the loop below, which uses set without a check, does not
    // run and the row gets only its end buttons.
    const int count = set != nullptr ? set->getMappingCount (set->mappingForControl (address)) : 0;
    const auto query = set != nullptr ? set->mappingForControl (address) : EventMapping();

    for (int i = 0; i < count; ++i)
    {
        EventMapping mapping;
        set->getMapping (query, i, mapping);
        // A simple control's mapping is expected to hold exactly one event; any other number is
        // shown as corrupted, but the button stays, so the entry can still be learnt again.
        auto text = mapping.getEventCount() == 1 ? set->getMappingName (query, i)
                                                 : juce::String ("corrupted mapping");
        // A mapping without a name of its own shows the short description of its event instead.
        if (text.isEmpty() && mapping.getFirstEvent() != nullptr)
            text = mapping.getFirstEvent()->getShortDescription (true);

        // The index i becomes the button's position, the number by which the set and learn()
        // identify this mapping of the control.
        auto* change = new SimpleMappingChangeButton (editor, address, text, i);
        change->setEnabled (!isReadOnly());
        addAndMakeVisible (change);
    }

    addEndButtons (new SimpleMappingEditButton (editor, address),
                   new SimpleMappingRemoveButton (editor, address),
                   new SimpleMappingCreateButton (editor, address), count >= 1);
}

// Asks the centre at each call, and gives an empty label without one; both the layout and the
// painting use this result.
juce::String EventMappingEditor::SimpleMappingRow::getText() const
{
    auto* centre = editor.getCentre();
    return centre != nullptr ? centre->getControlLabel (address) : juce::String();
}

// The group's first control stands in for the whole group: its label names the row, and its
// mappings are counted and listed. If there is no such control or no set, the row keeps no text
// and no children.
EventMappingEditor::ComplexMappingRow::ComplexMappingRow (EventMappingEditor& owner,
                                                          const juce::String& group, uint8_t channel)
    : MappingRow (owner), groupName (group), deviceChannel (channel)
{
    auto* centre = editor.getCentre();
    auto* set = editor.getSet();
    const auto first = firstOfGroup (centre, deviceChannel, groupName);
    if (!first.isValid() || set == nullptr)
        return;

    text = centre->getControlLabel (first);
    const auto query = set->mappingForControl (first);
    const int count = set->getMappingCount (query);
    for (int i = 0; i < count; ++i)
    {
        // The group's name replaces an empty mapping name, so the button still has something to
        // show.
        auto display = set->getMappingName (query, i);
        if (display.isEmpty())
            display = groupName;
        auto* change = new ComplexMappingChangeButton (editor, first, deviceChannel, groupName, display, i);
        change->setEnabled (!isReadOnly());
        addAndMakeVisible (change);
    }

    addEndButtons (new ComplexMappingEditButton (editor, first, deviceChannel, groupName),
                   new ComplexMappingRemoveButton (editor, first),
                   new ComplexMappingCreateButton (editor, first), count != 0);
}

//==============================================================================
EventMappingEditor::MappingButton::MappingButton (EventMappingEditor& owner, const ControlAddress& control,
                                                  const juce::String& name)
    : juce::Button (name), editor (owner), address (control)
{
    setWantsKeyboardFocus (false);
}

void EventMappingEditor::MappingButton::paintButton (juce::Graphics& g, bool, bool)
{
    paintFocus (g);
}

// Draws a faint one-pixel frame only when this button itself has the keyboard focus; the argument
// false leaves out focus held by a child.
void EventMappingEditor::MappingButton::paintFocus (juce::Graphics& g)
{
    if (hasKeyboardFocus (false))
    {
        g.setColour (editor.getTextColour().withAlpha (0.4f));
        g.drawRect (getLocalBounds(), 1);
    }
}

// Pressed takes precedence over highlighted, since a pressed button is normally under the mouse as
// well.
float EventMappingEditor::MappingButton::stateAlpha (bool highlighted, bool down)
{
    return down ? 0.7f : (highlighted ? 0.5f : 0.3f);
}

// Gives the width for a text button, held between 4 and 8 times its height. At height 18 the
// limits are 72 and 144: a text of 30 pixels gives 72, one of 100 gives 106, and one of 200 gives
// 144 and is shortened when drawn. The 6 added pixels are the margins of 3 on each side in
// paintTextFace(). Heights below 1 are caught first, because a negative height would put the lower
// limit above the upper one.
int EventMappingEditor::MappingButton::textWidth (const juce::String& text, int height)
{
    if (height < 1)
        return 0;
    return juce::jlimit (4 * height, 8 * height, plainWidth (text, (float)height * 0.6f) + 6);
}

// Makes a disc with the sign cut out of it, in a square of 100 units that paintIcon() scales to
// the button.
juce::Path EventMappingEditor::MappingButton::makeGlyph (Glyph glyph)
{
    juce::Path path;
    path.addEllipse (0.0f, 0.0f, 100.0f, 100.0f);
    switch (glyph)
    {
    case Glyph::plus:
        path.addRectangle (22.0f, 43.0f, 56.0f, 14.0f);
        // The upright of the plus is two pieces, above and below the bar, that do not overlap it.
        // One full-length piece would cover the centre a third time, and under the even-odd rule
        // below the centre would be filled again instead of cut out.
        path.addRectangle (43.0f, 22.0f, 14.0f, 21.0f);
        path.addRectangle (43.0f, 57.0f, 14.0f, 21.0f);
        break;
    case Glyph::minus:
        path.addRectangle (22.0f, 43.0f, 56.0f, 14.0f);
        break;
    case Glyph::triangle:
        path.addTriangle (22.0f, 29.0f, 78.0f, 29.0f, 50.0f, 78.0f);
        break;
    }
    // Under the even-odd rule an area covered twice, by disc and sign, is left empty, so the
    // background shows through the sign.
    path.setUsingNonZeroWinding (false);
    return path;
}

// Makes two open arcs, the second shifted right by 30 units. Angles run clockwise from the top in
// radians, so each arc covers the right half and 0.2 beyond it at both ends; the inner edge lies
// at 0.75 of the radius.
juce::Path EventMappingEditor::MappingButton::makeRings()
{
    juce::Path path;
    path.addPieSegment (0.0f, 0.0f, 100.0f, 100.0f, -0.2f, 3.3415928f, 0.75f);
    path.addPieSegment (30.0f, 0.0f, 100.0f, 100.0f, -0.2f, 3.3415928f, 0.75f);
    return path;
}

// Scales the shapes into the button without distorting them. The rings, which mark the buttons of
// a group, are drawn first and paler, at 0.7 of the given alpha, so 0.5 becomes 0.35. They sit at
// the right end and the disc at the left, on top where the two meet.
void EventMappingEditor::MappingButton::paintIcon (juce::Graphics& g, Glyph glyph, juce::Colour colour,
                                                   float alpha, bool rings)
{
    const auto area = getLocalBounds().reduced (2).toFloat();
    if (rings)
    {
        auto ringPath = makeRings();
        ringPath.applyTransform (
            ringPath.getTransformToScaleToFit (area, true, juce::Justification::centredRight));
        g.setColour (colour.withAlpha (alpha * 0.7f));
        g.fillPath (ringPath);
    }

    auto path = makeGlyph (glyph);
    path.applyTransform (path.getTransformToScaleToFit (area, true, juce::Justification::centredLeft));
    g.setColour (colour.withAlpha (alpha));
    g.fillPath (path);
    paintFocus (g);
}

// Draws a text button: filled and bevelled when enabled, with a fill that gets stronger from idle
// through highlighted to pressed, and only a thin outline when disabled. The text keeps its full
// colour in both states, so a read-only mapping stays legible.
void EventMappingEditor::MappingButton::paintTextFace (juce::Graphics& g, const juce::String& face,
                                                       bool highlighted, bool down)
{
    const auto bounds = getLocalBounds();
    g.setColour (juce::Colours::black);
    if (isEnabled())
    {
        g.setColour (editor.getTextColour().withAlpha (down ? 0.4f : (highlighted ? 0.2f : 0.1f)));
        g.fillRect (bounds);
        juce::LookAndFeel_V2::drawBevel (g, 0, 0, getWidth(), getHeight(), 2,
                                         juce::Colours::white.withAlpha (0.4f),
                                         juce::Colours::black.withAlpha (0.4f), true, true);
    }
    else
    {
        g.setColour (juce::Colours::black.withAlpha (0.4f));
        g.drawRect (bounds, 1);
    }

    g.setColour (editor.getTextColour());
    g.setFont (juce::Font ((float)getHeight() * 0.6f));
    g.drawText (face, 3, 0, getWidth() - 6, getHeight(), juce::Justification::centred, true);
    paintFocus (g);
}

// Offers the control's mappings in a menu and returns before the answer comes. The callback gets
// the position chosen, or -1 when the menu was dismissed, so each caller must test for a negative
// value. Without a set no menu appears and the callback is not called.
void EventMappingEditor::MappingButton::chooseMapping (const ControlAddress& control,
                                                       std::function<void (int)> chosen)
{
    auto* set = editor.getSet();
    auto* centre = editor.getCentre();
    if (set == nullptr)
        return;

    const auto query = set->mappingForControl (control);
    // A control with a name belongs to a group; its entries are listed by position, as 0, 1, 2,
    // and not by the description of their first event.
    const bool grouped = centre != nullptr && centre->getControlName (control).isNotEmpty();
    juce::PopupMenu menu;
    for (int i = 0; i < set->getMappingCount (query); ++i)
    {
        EventMapping mapping;
        set->getMapping (query, i, mapping);
        const auto* event = mapping.getFirstEvent();
        // Item ids are one above the position because 0 means that nothing was chosen: the third
        // mapping has id 3, and the callback turns it back into position 2.
        menu.addItem (i + 1, grouped || event == nullptr ? juce::String (i) : event->getDescription (true),
                      true, false);
    }

    // The button may be gone when the menu answers: chosen gets the position only.
    editor.runMenu (menu, *this, [chosen = std::move (chosen)] (int item) { chosen (item - 1); });
}

//==============================================================================
EventMappingEditor::SimpleMappingChangeButton::SimpleMappingChangeButton (EventMappingEditor& owner,
                                                                          const ControlAddress& control,
                                                                          const juce::String& shown,
                                                                          int mappingPosition)
    : MappingButton (owner, control, shown), position (mappingPosition)
{
    setButtonText (shown);
    // The click fires on the press, not on the release, so learning starts as soon as the mouse
    // goes down.
    setTriggeredOnMouseDown (true);
    setTooltip ("Change mapping...");
}

void EventMappingEditor::SimpleMappingChangeButton::clicked()
{
    // Nothing that uses this button may follow, as learning can delete it.
    editor.learn (address, position);
}

void EventMappingEditor::SimpleMappingChangeButton::paintButton (juce::Graphics& g, bool highlighted,
                                                                 bool down)
{
    paintTextFace (g, getButtonText(), highlighted, down);
}

// Clears the tooltip while the button is disabled, as in a read-only row, so it does not offer a
// change that a click would not make. The constructor sets the first text itself, because this is
// called only when the state changes.
void EventMappingEditor::SimpleMappingChangeButton::enablementChanged()
{
    setTooltip (isEnabled() ? "Change mapping..." : "");
    MappingButton::enablementChanged();
}

EventMappingEditor::SimpleMappingEditButton::SimpleMappingEditButton (EventMappingEditor& owner,
                                                                      const ControlAddress& control)
    : MappingButton (owner, control)
{
    setTooltip ("Change mapping...");
}

// A single mapping is learnt at once; otherwise the menu asks which one to learn.
void EventMappingEditor::SimpleMappingEditButton::clicked()
{
    auto* set = editor.getSet();
    if (set == nullptr)
        return;

    if (set->getMappingCount (set->mappingForControl (address)) == 1)
    {
        editor.learn (address, 0);
        return;
    }

    chooseMapping (address,
                   [&owner = editor, control = address] (int chosen)
                   {
                       // The test matters beyond skipping a dismissed menu: learn() takes -1 as a
                       // request for a new mapping, so passing it on would start adding one.
                       if (chosen >= 0)
                           owner.learn (control, chosen);
                   });
}

void EventMappingEditor::SimpleMappingEditButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    // While every change button fits, resized() leaves this button disabled, and the fixed low
    // alpha shows that.
    paintIcon (g, Glyph::triangle, editor.getEditColour(),
               isEnabled() ? stateAlpha (highlighted, down) : 0.1f, false);
}

EventMappingEditor::SimpleMappingRemoveButton::SimpleMappingRemoveButton (EventMappingEditor& owner,
                                                                          const ControlAddress& control,
                                                                          const juce::String& tooltip)
    : MappingButton (owner, control)
{
    setTooltip (tooltip);
}

// Removes a single mapping straight away and asks by menu when there are several. The complex
// remove button inherits this, with the group's first control as its address.
void EventMappingEditor::SimpleMappingRemoveButton::clicked()
{
    auto* set = editor.getSet();
    if (set == nullptr)
        return;

    const auto query = set->mappingForControl (address);
    if (set->getMappingCount (query) == 1)
    {
        set->removeMapping (query, 0);
        return;
    }

    chooseMapping (address,
                   [&owner = editor, control = address] (int chosen)
                   {
                       // The set and the query are fetched again when the answer arrives, since
                       // the editor may by then show another mapping or none.
                       if (auto* shown = owner.getSet(); shown != nullptr && chosen >= 0)
                           shown->removeMapping (shown->mappingForControl (control), chosen);
                   });
}

void EventMappingEditor::SimpleMappingRemoveButton::paintButton (juce::Graphics& g, bool highlighted,
                                                                 bool down)
{
    paintIcon (g, Glyph::minus, editor.getRemoveColour(), stateAlpha (highlighted, down), false);
}

EventMappingEditor::SimpleMappingCreateButton::SimpleMappingCreateButton (EventMappingEditor& owner,
                                                                          const ControlAddress& control,
                                                                          const juce::String& tooltip)
    : MappingButton (owner, control)
{
    setTooltip (tooltip);
}

void EventMappingEditor::SimpleMappingCreateButton::clicked()
{
    // Position -1 asks for an additional mapping; the existing ones keep theirs. The complex
    // create button inherits this for the group's first control.
    editor.learn (address, -1);
}

void EventMappingEditor::SimpleMappingCreateButton::paintButton (juce::Graphics& g, bool highlighted,
                                                                 bool down)
{
    paintIcon (g, Glyph::plus, editor.getCreateColour(), stateAlpha (highlighted, down), false);
}

//==============================================================================
EventMappingEditor::ComplexMappingChangeButton::ComplexMappingChangeButton (
    EventMappingEditor& owner, const ControlAddress& control, uint8_t channel, const juce::String& group,
    const juce::String& shown, int mappingPosition)
    : MappingButton (owner, control, "ComplexMappingChangeButton"), deviceChannel (channel),
      groupName (group), displayText (shown), position (mappingPosition)
{
    setTriggeredOnMouseDown (true);
    setTooltip ("Change complex mapping...");
}

void EventMappingEditor::ComplexMappingChangeButton::clicked()
{
    // The group is looked up again at the click and not taken from the stored address, so a group
    // that no longer has a control on the channel makes the click do nothing.
    const auto first = firstOfGroup (editor.getCentre(), deviceChannel, groupName);
    if (first.isValid())
        editor.learn (first, position);
}

void EventMappingEditor::ComplexMappingChangeButton::paintButton (juce::Graphics& g, bool highlighted,
                                                                  bool down)
{
    paintTextFace (g, displayText, highlighted, down);
}

void EventMappingEditor::ComplexMappingChangeButton::enablementChanged()
{
    setTooltip (isEnabled() ? "Change complex mapping..." : "");
    MappingButton::enablementChanged();
}

EventMappingEditor::ComplexMappingEditButton::ComplexMappingEditButton (EventMappingEditor& owner,
                                                                        const ControlAddress& control,
                                                                        uint8_t channel,
                                                                        const juce::String& group)
    : MappingButton (owner, control, "ComplexMappingEditButton"), deviceChannel (channel), groupName (group)
{
    setTooltip ("Change complex mapping...");
}

// Works like the simple edit button, but finds the group's first control anew, both at the click
// and when the menu answers.
void EventMappingEditor::ComplexMappingEditButton::clicked()
{
    auto* set = editor.getSet();
    auto& owner = editor;
    const auto channel = deviceChannel;
    const auto group = groupName;
    auto first = firstOfGroup (owner.getCentre(), channel, group);
    if (set == nullptr || !first.isValid())
        return;

    // Learning rebuilds the tree and deletes this button: only copies are used from here on.
    juce::Component::SafePointer<juce::Component> self (this);
    if (set->getMappingCount (set->mappingForControl (first)) == 1)
    {
        owner.learn (first, 0);
        // The pointer turns null when the button is deleted. chooseMapping() is a member call and
        // must not run on a button that learning has removed.
        if (self == nullptr)
            return;
    }

    chooseMapping (first,
                   [&owner, channel, group] (int chosen)
                   {
                       const auto learnt = firstOfGroup (owner.getCentre(), channel, group);
                       if (chosen >= 0 && learnt.isValid())
                           owner.learn (learnt, chosen);
                   });
}

void EventMappingEditor::ComplexMappingEditButton::paintButton (juce::Graphics& g, bool highlighted,
                                                                bool down)
{
    // The final true adds the rings that set a group's buttons apart from those of a single
    // control.
    paintIcon (g, Glyph::triangle, editor.getEditColour(),
               isEnabled() ? stateAlpha (highlighted, down) : 0.1f, true);
}

EventMappingEditor::ComplexMappingRemoveButton::ComplexMappingRemoveButton (EventMappingEditor& owner,
                                                                            const ControlAddress& control)
    : SimpleMappingRemoveButton (owner, control, "Remove complex mapping...")
{
}

void EventMappingEditor::ComplexMappingRemoveButton::paintButton (juce::Graphics& g, bool highlighted,
                                                                  bool down)
{
    paintIcon (g, Glyph::minus, editor.getRemoveColour(), stateAlpha (highlighted, down), true);
}

EventMappingEditor::ComplexMappingCreateButton::ComplexMappingCreateButton (EventMappingEditor& owner,
                                                                            const ControlAddress& control)
    : SimpleMappingCreateButton (owner, control, "Add complex mapping...")
{
}

void EventMappingEditor::ComplexMappingCreateButton::paintButton (juce::Graphics& g, bool highlighted,
                                                                  bool down)
{
    paintIcon (g, Glyph::plus, editor.getCreateColour(), stateAlpha (highlighted, down), true);
}

} // namespace control
