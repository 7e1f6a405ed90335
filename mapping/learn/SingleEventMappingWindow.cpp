/*
 * Puts the learn engine's preset, options and name controls into a modal window and passes the
 * user's choices on to the engine. Preset and option notices end in one message-thread handler,
 * which refreshes the options view before the engine updates its trial mapping. Name edits reach
 * the engine on Return, on loss of focus and on OK. OK closes the window only after the engine's
 * conflict question is confirmed, while Cancel reverts first and closes at once. The engine must
 * outlive the window, whose destructor still asks it for the preset list.
 */
#include "mapping/learn/SingleEventMappingWindow.h"

#include "mapping/learn/SingleEventLiveMappingEngine.h"
#include "mapping/presets/PresetListModel.h"
#include "mapping/presets/PresetOptionsViewport.h"
#include "mapping/presets/PresetSelector.h"

#include "control/ChannelChooser.h"

namespace control
{

namespace
{
    constexpr int kPresetChangedMessage = 0;

    struct ValueMessage : juce::Message
    {
        explicit ValueMessage (int v) : value (v) {}
        const int value;
    };
} // namespace

void SingleEventMappingWindowComponent::resized()
{
    // Positions depend on the order in which the window's constructor adds the children. Indices 2
    // and 3, the device label and chooser, get no bounds because they stay hidden. The rows run 0
    // to 150, 160 to 380, 390 to 410 and 410 to 430, which leaves 20 of the 450 pixels free at the
    // bottom.
    const int w = getWidth();
    const auto& children = getChildren();
    if (children.size() < 6)
        return;

    children[0]->setBounds (0, 0, w, 150);
    children[1]->setBounds (0, 160, w, 220);
    children[4]->setBounds (0, 390, w, 20);
    children[5]->setBounds (0, 410, w, 20);
}

SingleEventMappingWindow::SingleEventMappingWindow (SingleEventLiveMappingEngine* learnEngine,
                                                    const juce::String& title, const juce::String& message,
                                                    const ChannelChoices& deviceChoices)
    : LiveMapperWindow (title, message), engine (learnEngine)
{
    jassert (engine != nullptr);

    deviceChooser = std::make_unique<ChannelChooser>();
    optionsViewport = std::make_unique<mapping::PresetOptionsViewport>();
    presetSelector = std::make_unique<mapping::PresetSelector> (engine->getPresetList());
    optionsViewport->addListener (this);
    if (auto* list = engine->getPresetList())
        list->addListener (this);

    nameLabel = std::make_unique<juce::Label> ("NameLabel", TRANS ("Optional name"));
    deviceLabel = std::make_unique<juce::Label> ("DeviceChannelLabel", "Target Device");

    deviceChooser->setChoices (deviceChoices);
    deviceChooser->addListener (this);
    if (deviceChoices.size() > 0)
    {
        // The chosen entry is announced once, from the message loop, after the window is up.
        const int chosen = deviceChooser->getSelectedItemIndex();
        // Clearing the selection first makes choosing the same index again a change; a combo box
        // sends no notice when its id stays the same.
        deviceChooser->setSelectedId (0, juce::dontSendNotification);
        deviceChooser->setSelectedItemIndex (chosen, juce::sendNotificationAsync);
    }

    nameEditor = std::make_unique<juce::TextEditor>();
    nameEditor->setMultiLine (false);
    nameEditor->setText (engine->getName(), false);
    nameEditor->addListener (this);

    content = std::make_unique<SingleEventMappingWindowComponent>();
    // This order fixes the indices that resized uses, so a new part belongs at the end. Parts are
    // added invisible and shown one by one below; the device pair is left out there, though its
    // chooser still reports its selection.
    for (auto* part : std::initializer_list<juce::Component*>{presetSelector.get(), optionsViewport.get(),
                                                              deviceLabel.get(), deviceChooser.get(),
                                                              nameLabel.get(), nameEditor.get()})
        content->addChildComponent (part);
    for (auto* part :
         std::initializer_list<juce::Component*>{presetSelector.get(), optionsViewport.get(),
                                                 deviceLabel.get(), deviceChooser.get(), nameLabel.get()})
        part->setWantsKeyboardFocus (false);
    presetSelector->setVisible (true);
    optionsViewport->setVisible (true);
    nameLabel->setVisible (true);
    nameEditor->setVisible (true);
    // Sized after the parts are added, so that resized finds all six children and lays them out.
    content->setSize (450, 450);
    addCustomComponent (content.get());

    addButton (TRANS ("OK"), 0);
    addButton (TRANS ("Cancel"), 1);
    setEscapeKeyCancels (false);

    routeButtonClicks ([this] (juce::Button* button) { buttonClicked (button); });
}

SingleEventMappingWindow::~SingleEventMappingWindow()
{
    // The preset list is not the window's own and may live on, so it must drop this listener
    // before the window's parts go.
    deviceChooser->removeListener (this);
    if (auto* list = engine->getPresetList())
        list->removeListener (this);
    optionsViewport->removeListener (this);
    removeCustomComponent (0);

    deviceChooser.reset();
    deviceLabel.reset();
    content.reset();
    optionsViewport.reset();
    presetSelector.reset();
    nameLabel.reset();
    nameEditor.reset();
}

void SingleEventMappingWindow::buttonClicked (juce::Button* button)
{
    // The text is compared under the same translation that labelled the button; any other button
    // counts as OK.
    if (button->getButtonText() == TRANS ("Cancel"))
    {
        engine->revert();
        exitModalState (button->getCommandID());
        return;
    }

    // The name goes in before the question, since without conflicts the answer comes at once and
    // ends learning.
    engine->setName (nameEditor->getText());
    // The engine's question may outlast the window; the engine goes with its mapper, and its answer with it.
    engine->confirmConflicts (
        [window = juce::Component::SafePointer<SingleEventMappingWindow> (this),
         result = button->getCommandID()] (bool confirmed)
        {
            // A refused question leaves the window open and the engine learning. The button's id
            // was captured by value, so the button itself is not needed when the answer arrives.
            if (!confirmed || window == nullptr)
                return;
            window->engine->stopLearning();
            window->exitModalState (result);
        });
}

void SingleEventMappingWindow::lookAndFeelChanged()
{
    LiveMapperWindow::lookAndFeelChanged();
    // This can run while no editor exists, during construction or destruction. Text already in an
    // editor keeps its old font unless the font is applied to all of it.
    if (nameEditor != nullptr)
        nameEditor->applyFontToAllText (nameEditor->getFont());
}

void SingleEventMappingWindow::presetChangedOnMessageThread()
{
    auto* list = engine->getPresetList();
    // Without a list the options view is given a null preset.
    optionsViewport->getOptionsEditor().setPreset (list != nullptr ? list->getSelectedPreset() : nullptr);
    engine->presetChanged();
}

void SingleEventMappingWindow::presetChanged (const mapping::MappingPreset*)
{
    if (juce::MessageManager::getInstance()->isThisTheMessageThread())
        presetChangedOnMessageThread();
    else
        postMessage (new ValueMessage (kPresetChangedMessage));
}

void SingleEventMappingWindow::presetOptionChanged (const mapping::MappingPreset* preset)
{
    presetChanged (preset);
}

void SingleEventMappingWindow::handleMessage (const juce::Message& message)
{
    if (const auto* value = dynamic_cast<const ValueMessage*> (&message))
        if (value->value == kPresetChangedMessage)
            presetChangedOnMessageThread();
}

void SingleEventMappingWindow::comboBoxChanged (juce::ComboBox* box)
{
    // Id 0 means that nothing is selected, as after the constructor clears the chooser, and must
    // not move the commands to another channel.
    if (box == deviceChooser.get() && deviceChooser->getSelectedId() != 0)
        engine->setTargetDevice (deviceChooser->getSelectedChannel());
}

void SingleEventMappingWindow::textEditorReturnKeyPressed (juce::TextEditor& editor)
{
    engine->setName (editor.getText());
}

void SingleEventMappingWindow::textEditorFocusLost (juce::TextEditor& editor)
{
    engine->setName (editor.getText());
}

void SingleEventMappingWindow::textEditorEscapeKeyPressed (juce::TextEditor& editor)
{
    // Drops the unsaved typing: after "A" was confirmed with Return and "B" typed, Escape brings
    // back "A". The change notice this sends has no effect, as textEditorTextChanged is empty.
    editor.setText (engine->getName(), true);
}

} // namespace control
