/*
 * Shows the inputs of a controller mapping as a searchable tree and lets the user learn or clear
 * them. The editor is itself the tree's hidden root item. A new mapping, a change in its mapping
 * set, a new language or a new search text leads to rebuild(), which makes the top nodes; each
 * node makes its rows only once it opens. One filter, isControlListed(), decides both which nodes
 * appear and which rows they hold, so it reads the current search and mapping set. Menus and
 * questions return at once and answer through callbacks, so the mapping may have changed by then.
 */
#include "mapping/editor/EventMappingEditor.h"

#include "mapping/editor/EventMappingRows.h"

#include "control/ControlCenter.h"
#include "control/ControlInfo.h"
#include "control/EventMappingSet.h"

#include <algorithm>

namespace control
{

namespace
{
    constexpr uint8_t kAllDevices = 255;

    // Only addresses in the control space carry a device, so commands come back unchanged. The
    // address is taken by value: the caller's own copy keeps its channel.
    ControlAddress onChannel (ControlAddress address, uint32_t channel)
    {
        if (address.getSpace() == ControlAddress::Spaces::control)
            address.setDevice (channel);
        return address;
    }
} // namespace

EventMappingEditor::EventMappingEditor()
{
    setLinesDrawnForSubItems (false);

    treeView = std::make_unique<EventMappingEditorTreeView> (*this);
    addAndMakeVisible (*treeView);
    // The framework keeps a hidden root open, so the category nodes look like the top level. With
    // the default openness off they start closed, and no rows are built until one is opened.
    treeView->setRootItemVisible (false);
    treeView->setDefaultOpenness (false);
    treeView->setRootItem (this);
    treeView->setIndentSize (16);

    searchBox = std::make_unique<juce::TextEditor>();
    addAndMakeVisible (*searchBox);
    searchBox->addListener (this);
    searchBox->setTextToShowWhenEmpty (TRANS ("Search"), juce::Colour (0xff555555u));

    treeView->setColour (juce::TreeView::backgroundColourId, backgroundColour);
    // Stays disabled until setControllerMapping() gets a mapping that has a controller.
    setEnabled (false);
    repaint();
}

EventMappingEditor::~EventMappingEditor()
{
    // The framework keeps a menu up after its target went; a menu up while the editor's is can only be the
    // editor's (menus are modal).
    if (menuShown)
        juce::PopupMenu::dismissAllActiveMenus();
    searchBox->removeListener (this);
    // The mapping is reference counted and may outlive the editor, so its set must not keep a
    // pointer to this listener.
    if (controllerMapping != nullptr)
        controllerMapping->getInputMappings().removeListener (this);
    clearSubItems();
    // The editor is the root item and the tree view does not own it; the view has to let go of it
    // while both still exist.
    treeView->setRootItem (nullptr);
    controllerMapping = nullptr;
}

juce::TreeView& EventMappingEditor::getTreeView() noexcept
{
    return *treeView;
}

// The pointer leads into the held mapping and is good only as long as that mapping is. Callers
// fetch it anew each time and check for null.
EventMappingSet* EventMappingEditor::getSet() const
{
    return controllerMapping != nullptr ? &controllerMapping->getInputMappings() : nullptr;
}

// Null without a mapping, and also when the set has no control centre; the tree is then left
// empty.
ControlCenter* EventMappingEditor::getCentre() const
{
    auto* set = getSet();
    return set != nullptr ? set->getControlCenter() : nullptr;
}

void EventMappingEditor::setControllerMapping (const core::Ref<ControllerMapping>& mapping)
{
    // Leaves the old set before the reference below is replaced, as that may be the last one to
    // the old mapping. Passing the same mapping again is fine: it is removed, then added once.
    if (controllerMapping != nullptr)
        controllerMapping->getInputMappings().removeListener (this);

    controllerMapping = mapping;
    const auto controller = mapping != nullptr ? mapping->getController() : core::Ref<Controller>();
    setEnabled (controller != nullptr);
    // No controller counts as read-only. A read-only controller still leaves the editor enabled,
    // so its mappings can be looked at and searched.
    readOnly = controller == nullptr || controller->isReadOnly();

    if (controllerMapping != nullptr)
    {
        controllerMapping->getInputMappings().addListener (this);
        rebuild();
    }
    else
    {
        clearSubItems();
    }
}

// The tree view's saved openness refers to items by their unique names, this root's included.
juce::String EventMappingEditor::getUniqueName() const
{
    auto* set = getSet();
    return set != nullptr ? set->getName() : juce::String();
}

// All words must be found in the label, or all in the owner; they are not shared between the two.
// Searching "deck play" misses a control labelled "Play" whose owner is "Deck A", since neither
// text has both words. Empty words, as left by double spaces, match everything.
bool EventMappingEditor::matchesSearch (const juce::String& label, const juce::String& owner) const
{
    const auto allIn = [this] (const juce::String& text)
    {
        return std::all_of (searchWords.begin(), searchWords.end(),
                            [&] (const juce::String& word)
                            { return word.isEmpty() || text.containsIgnoreCase (word); });
    };
    return allIn (label) || allIn (owner);
}

// The test for showing a control: the set can map it, the centre knows it, it fits the search, and
// it is a visible input. Callers must move the address to the wanted channel first, since the
// result can differ by device.
bool EventMappingEditor::isControlListed (const ControlAddress& address)
{
    auto* set = getSet();
    auto* centre = getCentre();
    if (set == nullptr || centre == nullptr || !set->canMap (set->mappingForControl (address)))
        return false;

    ControlInfo info;
    if (!centre->getControlInfo (address, info))
        return false;

    if (searchText.isNotEmpty() && !matchesSearch (info.label, info.owner))
        return false;

    // An input on the all-devices channel only is one there and nowhere else (the catalogue keeps it as an
    // output: it reports to the devices one by one).
    const bool input = info.singleDeviceOutput ? address.getSpace() == ControlAddress::Spaces::control &&
                                                     address.getDevice() == kAllDevices
                                               : info.isInput();
    return input && !info.hidden;
}

void EventMappingEditor::rebuild()
{
    // Every node is deleted below, so open nodes and the scroll position are saved first. Without
    // this each change of a mapping would fold the tree.
    const auto saved = treeView->getOpennessState (true);
    clearSubItems();

    auto* centre = getCentre();
    auto* set = getSet();
    if (centre != nullptr && set != nullptr)
    {
        const auto commands = centre->getCategoryAddresses ("Application");
        if (std::any_of (commands.begin(), commands.end(),
                         [this] (const ControlAddress& a) { return isControlListed (a); }))
            addSubItem (new ApplicationMappingsNode (*this));

        for (const auto& owner : centre->getOwnerNames())
        {
            if (owner == "Application" || owner == "Modifiers" || owner == "Registers")
                continue;

            const auto devices = centre->getOwnerDevices (owner);
            if (devices.empty())
                continue;

            // The first device's controls stand in for those of all the owner's devices; the loop
            // below moves them to each channel.
            const auto controls = centre->getOwnerAddresses (owner, devices.front());
            if (devices.size() == 1)
            {
                // A single device needs no channel description: the empty text makes the node show
                // the owner's name.
                if (std::any_of (controls.begin(), controls.end(),
                                 [this] (const ControlAddress& a) { return isControlListed (a); }))
                    addSubItem (new DeviceMappingsNode (*this, owner, (uint8_t)devices.front(), {}));
                continue;
            }

            // One node per channel, added at the first control listed there. With channels 0 and 1
            // and a search that matches on both, the owner gets two nodes; a channel with no match
            // gets none.
            for (const auto channel : devices)
                for (const auto& control : controls)
                {
                    const auto moved = onChannel (control, channel);
                    if (isControlListed (moved))
                    {
                        addSubItem (new DeviceMappingsNode (
                            *this, owner, (uint8_t)channel,
                            centre->getChannelDescription (moved.getFamily(), channel)));
                        break;
                    }
                }
        }

        for (const auto& modifier : centre->getModifierAddresses())
            if (set->canMap (set->mappingForControl (modifier)) && isControlListed (modifier))
            {
                addSubItem (new ModifiersMappingsNode (*this));
                break;
            }
    }

    if (saved != nullptr)
        treeView->restoreOpennessState (*saved, false);
}

void EventMappingEditor::mappingChanged (const EventMappingSet*)
{
    rebuild();
}

void EventMappingEditor::localisationChanged (const babylon::Localisation*)
{
    rebuild();
    // TRANS is looked up when called, so the box keeps the old language until its text is set
    // again.
    searchBox->setTextToShowWhenEmpty (TRANS ("Search"), juce::Colour (0xff555555u));
}

void EventMappingEditor::textEditorTextChanged (juce::TextEditor& editor)
{
    searchText = editor.getText();
    searchWords.clear();
    searchWords.addTokens (searchText, " \t\n\r", "\"");
    rebuild();
}

void EventMappingEditor::textEditorEscapeKeyPressed (juce::TextEditor& editor)
{
    // The box tells its listeners from the message loop: the search is cleared here at once.
    editor.setText ({}, false);
    textEditorTextChanged (editor);
    // The focus moves from the box to the editor, which must accept focus before it can grab it;
    // keyPressed() then gets the next keys.
    juce::Component::unfocusAllComponents();
    setWantsKeyboardFocus (true);
    grabKeyboardFocus();
}

bool EventMappingEditor::keyPressed (const juce::KeyPress& key)
{
    // The command modifier is Cmd on macOS and Ctrl elsewhere. Returning false lets other keys go
    // on to the parent components.
    if (key.getKeyCode() == 0x46 && key.getModifiers().isCommandDown())
    {
        searchBox->grabKeyboardFocus();
        return true;
    }
    return false;
}

void EventMappingEditor::resized()
{
    auto area = getLocalBounds();
    searchBox->setBounds (area.removeFromBottom (24));
    treeView->setBounds (area);
}

void EventMappingEditor::learn (ControlAddress address, int position)
{
    if (controllerMapping != nullptr)
    {
        // Holds the mapping through the call, even if the editor is given another one meanwhile.
        const core::Ref<ControllerMapping> keep (controllerMapping);
        keep->learnMapping (address, position, this);
    }
}

void EventMappingEditor::showMappingsMenu()
{
    const auto controller =
        controllerMapping != nullptr ? controllerMapping->getController() : core::Ref<Controller>();
    if (controller == nullptr || controller->isReadOnly())
        return;

    juce::PopupMenu menu;
    menu.addSectionHeader ("Mappings");
    menu.addItem (1, "Clear All", true, false);
    runMenu (menu, *this,
             [this] (int chosen)
             {
                 // A menu dismissed without a choice reports 0 and ends here.
                 if (chosen != 1)
                     return;
                 const juce::String title (TRANS ("Reset to defaults")),
                     message (TRANS ("Reset all the mappings?"));
                 const juce::StringArray buttons{TRANS ("Reset"), juce::String()};
                 const auto answered = guarded (
                     [this] (SequenceMappingDraft::Answer answer)
                     {
                         // The set is fetched when the answer comes, not when the question was
                         // asked: the mapping may be gone by then, and nothing is cleared.
                         if (auto* set = getSet();
                             set != nullptr && answer != SequenceMappingDraft::Answer::cancel)
                             set->clearMappings();
                     });
                 if (askQuestion)
                     askQuestion (title, message, buttons, answered);
                 else
                     question.show (juce::MessageBoxIconType::QuestionIcon, title, message,
                                    {buttons[0], buttons[1].isEmpty() ? TRANS ("Cancel") : buttons[1]},
                                    [answered] (int result) {
                                        answered (result == 1 ? SequenceMappingDraft::Answer::add
                                                              : SequenceMappingDraft::Answer::cancel);
                                    });
             });
}

void EventMappingEditor::runMenu (juce::PopupMenu& menu, juce::Component& component,
                                  std::function<void (int)> chosen)
{
    auto answered = guarded (std::move (chosen));
    // A replaced menu function takes over entirely, and menuShown stays false, so the destructor
    // has no menu to dismiss.
    if (showMenu)
    {
        showMenu (menu, component, answered);
        return;
    }
    menu.setLookAndFeel (&component.getLookAndFeel());
    menuShown = true;
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&component),
                        guarded (
                            [this, answered] (int item)
                            {
                                // Cleared before the answer runs, as the answer may open another
                                // menu that sets the flag again.
                                menuShown = false;
                                answered (item);
                            }));
}

void EventMappingEditorTreeView::mouseDown (const juce::MouseEvent& event)
{
    if (event.mods.isRightButtonDown())
        editor.showMappingsMenu();
}

void EventMappingEditor::Node::itemClicked (const juce::MouseEvent& event)
{
    if (event.mods.isRightButtonDown() || event.mods.isCtrlDown())
        editor.showMappingsMenu();
}

// Closing drops the rows and opening builds them, so closed nodes cost nothing. The count check
// keeps a node that already has rows from getting them twice.
void EventMappingEditor::MappingsNode::itemOpennessChanged (bool isNowOpen)
{
    if (!isNowOpen)
        clearSubItems();
    else if (getNumSubItems() == 0)
        buildRows();
}

void EventMappingEditor::MappingsNode::paintItem (juce::Graphics& g, int width, int height)
{
    g.setColour (editor.getTextColour());
    g.setFont (juce::Font ((float)height * 0.6f, juce::Font::bold));
    g.drawText (getLabel(), 2, 0, width - 2, height, juce::Justification::centredLeft, true);
}

void EventMappingEditor::ApplicationMappingsNode::buildRows()
{
    auto* centre = editor.getCentre();
    if (centre == nullptr)
        return;

    auto commands = centre->getCategoryAddresses ("Application");
    // Sorted by command id; the stable sort keeps the centre's order among equal ids.
    std::stable_sort (commands.begin(), commands.end(),
                      [] (const ControlAddress& a, const ControlAddress& b)
                      { return a.getCommandId() < b.getCommandId(); });
    for (const auto& command : commands)
        if (editor.isControlListed (command))
            addSubItem (new SimpleMappingNode (editor, command));
}

EventMappingEditor::DeviceMappingsNode::DeviceMappingsNode (EventMappingEditor& owner,
                                                            const juce::String& owned, uint8_t channel,
                                                            const juce::String& display)
    : MappingsNode (owner), ownerName (owned), deviceChannel (channel),
      displayName (display.isEmpty() ? owned : display)
{
}

void EventMappingEditor::DeviceMappingsNode::buildRows()
{
    auto* centre = editor.getCentre();
    if (centre == nullptr)
        return;

    // The owner's controls come first, then its commands, which onChannel() leaves as they are.
    auto controls = centre->getOwnerAddresses (ownerName, deviceChannel);
    const auto commands = centre->getCategoryAddresses (ownerName);
    controls.insert (controls.end(), commands.begin(), commands.end());

    // Goes by index because the list shrinks on the way. Only entries after i are erased, so i
    // stays valid: if the first and third of four controls share a group, the third goes and i = 1
    // still reads the second.
    for (size_t i = 0; i < controls.size(); ++i)
    {
        const auto control = onChannel (controls[i], deviceChannel);
        if (control.getSpace() == ControlAddress::Spaces::application)
        {
            if (editor.isControlListed (control))
                addSubItem (new SimpleMappingNode (editor, control));
            continue;
        }

        const auto group = centre->getControlName (control);
        if (group.isEmpty())
        {
            if (editor.isControlListed (control))
                addSubItem (new SimpleMappingNode (editor, control));
            continue;
        }

        if (editor.isControlListed (control))
            addSubItem (new ComplexMappingNode (editor, group, deviceChannel));

        // One node per group: the group's other controls on the channel go.
        const auto members = centre->findControlsByName (deviceChannel, group);
        controls.erase (std::remove_if (controls.begin() + (std::ptrdiff_t)i + 1, controls.end(),
                                        [&] (const ControlAddress& other)
                                        {
                                            // Compared on this node's channel, since the members
                                            // were looked up there and an address on another
                                            // device would not be equal.
                                            const auto moved = onChannel (other, deviceChannel);
                                            return std::find (members.begin(), members.end(), moved) !=
                                                   members.end();
                                        }),
                        controls.end());
    }
}

void EventMappingEditor::ModifiersMappingsNode::buildRows()
{
    auto* centre = editor.getCentre();
    auto* set = editor.getSet();
    if (centre == nullptr || set == nullptr)
        return;

    for (const auto& modifier : centre->getModifierAddresses())
        if (set->canMap (set->mappingForControl (modifier)) && editor.isControlListed (modifier))
            addSubItem (new SimpleMappingNode (editor, modifier));
}

// The tree view asks for a row when it needs one and may drop it later; the node keeps the
// address, so the row can be made again.
std::unique_ptr<juce::Component> EventMappingEditor::SimpleMappingNode::createItemComponent()
{
    return std::make_unique<SimpleMappingRow> (editor, address);
}

std::unique_ptr<juce::Component> EventMappingEditor::ComplexMappingNode::createItemComponent()
{
    return std::make_unique<ComplexMappingRow> (editor, groupName, deviceChannel);
}

} // namespace control
