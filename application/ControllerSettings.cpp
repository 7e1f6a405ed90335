/*
 * Builds the Keyboard and Midi preference pages and saves the MIDI bindings when the MIDI set-up
 * reports a change. The editors of both pages come from factories held in function-local statics,
 * read each time a page is made, so installing one leaves an open page as it is. The Keyboard page
 * falls back to a chooser that writes the picked controller straight into the mapping. On the MIDI
 * side a trigger travels from the set-up's pin to the group's own pin, and process() then saves
 * the slots. The set-up may come and go independently of the group, so the connection can be asked
 * for again at any time.
 */
#include "application/ControllerSettings.h"

#include "application/ControllerBindings.h"

#include "engine/settings/TorvaneSettingsProvider.h"
#include "mapping/keyboard/KeyboardControllerList.h"
#include "midi/MidiSetup.h"

#include "control/ControlCenter.h"
#include "settings/SettingsManager.h"

namespace torvane_engine
{

namespace controller_settings_detail
{
    constexpr int kMidiVelocityEnabledId = TorvaneSettingsProvider::kBase + 0x16;

    // Being a local static, the factory is built on the first call, so it can be installed before
    // this file's own statics would have been initialised.
    KeyboardSettingsComponent::EditorFactory& editorFactory()
    {
        static KeyboardSettingsComponent::EditorFactory factory;
        return factory;
    }

    MidiSettings::SetupComponentFactory& setupComponentFactory()
    {
        static MidiSettings::SetupComponentFactory factory;
        return factory;
    }

    /** The process's MIDI set-up's change trigger when the set-up exists; never makes it. */
    mapping::ChipPin* setupChangeTrigger()
    {
        return midi::MidiSetup::exists() ? midi::MidiSetup::getInstance().getChangeTrigger() : nullptr;
    }
} // namespace controller_settings_detail

//==================================================================================================
/** The list's controllers by name; picking one binds it to the mapping as the user's choice. */
class KeyboardSettingsComponent::Chooser : public juce::ComboBox, private control::ControllerListBaseListener
{
public:
    Chooser (control::ControllerListBase& controllers, core::Ref<control::ControllerMapping> edited)
        : list (controllers), mapping (std::move (edited))
    {
        setName ("Keyboard controller");
        list.addListener (this);
        refill();
        onChange = [this] { bindChosen(); };
    }

    // The list is shared and outlives a page; without the removal it would go on calling a deleted
    // chooser.
    ~Chooser() override { list.removeListener (this); }

private:
    void controllerListChanged (const control::ControllerListBase*) override { refill(); }

    // Rebuilds the items without notification, so that a change of the list never counts as a pick
    // and binds nothing. Item ids are the index plus 1, because a combo box keeps id 0 for
    // "nothing selected": the controller at index 2 gets id 3, and bindChosen() takes 1 off again.
    void refill()
    {
        clear (juce::dontSendNotification);
        const auto bound = mapping != nullptr ? mapping->getController() : nullptr;

        for (int i = 0; i < list.getNumControllers (false); ++i)
        {
            const auto controller = list.getController (i);
            addItem (controller->getDocument()->getInfo().getPropertyValue (control::ControllerInfo::model),
                     i + 1);
            if (controller == bound)
                setSelectedId (i + 1, juce::dontSendNotification);
        }
    }

    void bindChosen()
    {
        const auto controller = list.getController (getSelectedId() - 1);
        if (mapping == nullptr || controller == nullptr)
            return;

        // Marked before the controller is set, so that whatever runs during setController()
        // already finds the choice to be the user's.
        mapping->setChosenByUser (true);
        mapping->setController (controller);
    }

    control::ControllerListBase& list;
    core::Ref<control::ControllerMapping> mapping;
};

void KeyboardSettingsComponent::setEditorFactory (EditorFactory factory)
{
    controller_settings_detail::editorFactory() = std::move (factory);
}

KeyboardSettingsComponent::KeyboardSettingsComponent()
{
    // Without a control centre the mapping stays null and the page is still built; the chooser
    // then lists the controllers but a pick changes nothing.
    if (auto* centre = control::ControlCenter::getInstance())
        mapping = centre->getControllerMapping (control::ControllerMapping::Kinds::keyboard, 0);

    auto& list = control::KeyboardControllerList::getInstance();

    if (const auto& factory = controller_settings_detail::editorFactory())
        editor = factory (list, mapping);
    else
        editor = std::make_unique<Chooser> (list, mapping);

    // An installed factory may return null, which leaves the page empty.
    if (editor != nullptr)
        addAndMakeVisible (*editor);
}

KeyboardSettingsComponent::~KeyboardSettingsComponent() = default;

void KeyboardSettingsComponent::resized()
{
    if (editor != nullptr)
        editor->setBounds (getLocalBounds());
}

//==================================================================================================
MidiSettingsContainer::MidiSettingsContainer (settings::SettingsManager& manager)
{
    addAndMakeVisible (label);

    // A manager that lacks the setting gives a page with the label but no box, hence the null
    // checks on the box below.
    if (manager.hasSetting (controller_settings_detail::kMidiVelocityEnabledId))
        box =
            boxEditor.createComponent (manager.getValue (controller_settings_detail::kMidiVelocityEnabledId));

    if (box != nullptr)
        addAndMakeVisible (*box);
}

MidiSettingsContainer::~MidiSettingsContainer() = default;

void MidiSettingsContainer::setSetupComponent (std::unique_ptr<juce::Component> component)
{
    // The previous component is deleted here and leaves the page by its own destructor, so null
    // simply takes it away.
    setupComponent = std::move (component);

    if (setupComponent != nullptr)
        addAndMakeVisible (*setupComponent);

    // The page's size has not changed, so JUCE would not lay out the new component by itself.
    resized();
}

void MidiSettingsContainer::resized()
{
    // At 400 by 300 the label spans x 10 to 200, the box x 360 to 390, and the set-up gets 400 by
    // 240 from y 60. Below a height of 60 the set-up's height stays at 0 instead of going
    // negative.
    const int w = getWidth(), h = getHeight();
    label.setBounds (10, 10, (w - 20) / 2, 40);

    if (box != nullptr)
        box->setBounds (w - 40, 15, 30, 30);

    if (setupComponent != nullptr)
        setupComponent->setBounds (0, 60, w, std::max (0, h - 60));
}

//==================================================================================================
KeyboardSettings::~KeyboardSettings()
{
    forgetKeyboardMapping();
    // Pages must be gone by now: the chooser holds a reference to this list and calls it in its
    // destructor.
    control::KeyboardControllerList::deleteInstance();
}

std::unique_ptr<juce::Component> KeyboardSettings::createComponent()
{
    return std::make_unique<KeyboardSettingsComponent>();
}

//==================================================================================================
MidiSettings::MidiSettings (settings::SettingsManager& settingsManager)
    : manager (settingsManager), changePin (new mapping::TriggerPin (this))
{
    // The pin must belong to the chip before it is connected, since a trigger reaches process()
    // through it.
    addInputPin ("changePin", changePin, {});
    connectToSetup();
}

void MidiSettings::setSetupComponentFactory (SetupComponentFactory factory)
{
    controller_settings_detail::setupComponentFactory() = std::move (factory);
}

// Can be called repeatedly: an existing connection is only noted again, not made twice. Without a
// set-up nothing changes, and a later call can still connect.
void MidiSettings::connectToSetup()
{
    auto* trigger = controller_settings_detail::setupChangeTrigger();
    if (trigger == nullptr)
        return;

    // One set-up at a time: a trigger other than the one connected means that set-up went, and its pin's
    // connections with it. Asked of the pin, not compared: a new set-up may reuse the old one's memory.
    if (trigger->isConnectedTo (changePin) || trigger->connect (changePin))
        connectedTrigger = trigger;
}

// The remembered trigger may already be deleted, so it is compared with the live one before it is
// used; with no set-up the live one is null and the comparison fails.
MidiSettings::~MidiSettings()
{
    // The set-up may have gone first: only a set-up still there is told.
    if (connectedTrigger != nullptr && controller_settings_detail::setupChangeTrigger() == connectedTrigger)
        connectedTrigger->disconnect (changePin);
}

std::unique_ptr<juce::Component> MidiSettings::createComponent()
{
    auto container = std::make_unique<MidiSettingsContainer> (manager);

    // The help text is translated when the page is made, so a new language shows from the next
    // page on.
    if (const auto& factory = controller_settings_detail::setupComponentFactory())
        container->setSetupComponent (factory (juce::translate (kHelpText), juce::URL (kHelpLink)));

    return container;
}

void MidiSettings::process (mapping::ChipPin* pin)
{
    // A trigger that arrives before the first restore writes nothing, so an unrestored set-up
    // cannot empty the stored slots.
    if (pin == changePin)
        saveMidiMappings();
}

} // namespace torvane_engine
