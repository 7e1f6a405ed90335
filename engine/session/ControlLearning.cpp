/*
 * Runs controller-learn mode: it picks a plugged mapping, shows the layer and turns the addresses
 * the layer hands in into learns on that mapping. A switch made off the message thread comes back
 * through handleMessage and then takes the same path as a direct one. One learn runs at a time:
 * learnControl records the wanted address, startLearn copies it as the one under way, and
 * learnEnded compares the two to decide whether to start again. The count of plugged controllers
 * takes a separate path, from process to an atomic that other threads may read. State changes are
 * posted to the current host.
 */
#include "engine/session/ControlLearning.h"

#include "engine/core/DeviceMapper.h"
#include "engine/session/ControlLearningLayer.h"

#include "control/ControlCenter.h"
#include "control/ControlInfo.h"
#include "control/ControlState.h"
#include "control/ControllableHost.h"
#include "control/MethodOutputControl.h"
#include "control/MethodValueControl.h"

#include "program/OwnedAlerts.h"

namespace torvane_engine
{

namespace
{

    // An input of this name is left out of the plugged controllers even while it is plugged; see
    // isPluggedMapping.
    const juce::String tabletLinkInput ("KEZ");

    /** A switch of learn mode carried to the message thread. */
    struct LearningSwitchMessage final : juce::Message
    {
        static constexpr int switchType = 1;

        explicit LearningSwitchMessage (bool shouldLearn) : on (shouldLearn) {}

        const int type = switchType;
        const bool on;
    };

    /** JUCE's message box and pop-up menu, shown without a modal loop of their own. The box is owned
        here; the menu window is JUCE's, and is ended and hidden when the prompts go. No answer arrives
        once the prompts are gone. */
    class JuceLearningPrompts final : public ControlLearning::Prompts
    {
    public:
        ~JuceLearningPrompts() override
        {
            if (menuWindow != nullptr)
            {
                menuWindow->setVisible (false);
                menuWindow->exitModalState (0);
            }
        }

        void showMessage (const juce::String& title, const juce::String& text) override
        {
            alerts.show (juce::MessageBoxIconType::InfoIcon, title, text);
        }

        void chooseFrom (const juce::StringArray& names, std::function<void (int)> chosen) override
        {
            juce::PopupMenu menu;

            // Item ids start at 1 because JUCE reports 0 for a menu closed without a choice.
            for (int i = 0; i < names.size(); ++i)
                menu.addItem (i + 1, names[i], true, false);

            // At the mouse, as the menu's modal show put it.
            menu.showMenuAsync (
                juce::PopupMenu::Options(),
                [alive = std::weak_ptr<bool> (token), chosen = std::move (chosen)] (int choice)
                {
                    if (!alive.expired())
                        chosen (choice);
                });
            // The menu enters its modal state before showMenuAsync returns.
            menuWindow = juce::Component::getCurrentlyModalComponent();
        }

    private:
        // Held by this object alone. The menu's callback keeps a weak pointer to it, so a choice
        // that comes after destruction finds it expired and is dropped.
        std::shared_ptr<bool> token = std::make_shared<bool> (true);
        program::OwnedAlerts alerts;
        // JUCE deletes the menu window by itself once it closes; the safe pointer then turns null,
        // so the destructor doesn't touch a dead window.
        juce::Component::SafePointer<juce::Component> menuWindow;
    };

} // namespace

ControlLearning::ControlLearning (DeviceMapper& deviceMapper, LearningSkin* learningSkin,
                                  LearningMidiSetup* learningMidiSetup, std::unique_ptr<Prompts> modalPrompts)
    : control::Controlled (nullptr), services (deviceMapper.getServices()), skin (learningSkin),
      midiSetup (learningMidiSetup),
      prompts (modalPrompts != nullptr ? std::move (modalPrompts) : std::make_unique<JuceLearningPrompts>())
{
    using Direction = control::ControlInfo::Direction;
    using Self = ControlLearning;

    if (skin != nullptr)
        skin->addListener (*this);

    // The layer's constructor only stores the reference to this object, so it can be passed on
    // before construction has finished.
    layer = std::make_unique<ControlLearningLayer> (*this, skin);

    setAddress (kFamily, kDevice, "ControlLearning");
    addControl (new control::LogicMethodValueControl<Self> (this, &Self::isLearning, &Self::setLearning),
                Ids::showLayer, "ShowControlLearningLayer", "Show Control Learning Layer", Direction::inOut);
    addControl (new control::IntegerMethodOutputControl<Self> (this, &Self::getPluggedControllerCount),
                Ids::pluggedCount, "PluggedControllerCount", "Plugged controller count", Direction::out,
                true);

    if (auto* centre = deviceMapper.getServices().getControlCenter())
        centre->registerControllable (*this);

    // Registration comes after both controls are added, so whoever looks this object up finds them
    // in place.
    deviceMapper.registerControlled (*this, kFamily, kDevice);
}

ControlLearning::~ControlLearning()
{
    if (connected && midiSetup != nullptr)
        midiSetup->disconnectChangeTrigger (*this);

    if (skin != nullptr)
        skin->removeListener (*this);

    // The learn under way goes first: it ends the layer's modal state and never calls back.
    underway.reset();
    layer->exitModalState (-1);

    // The parent is asked of the layer itself, so this works with a null skin as well.
    if (auto* parent = layer->getParentComponent())
        parent->removeChildComponent (layer.get());

    selected = nullptr;
    layer.reset();
}

bool ControlLearning::connectToMidiSetup()
{
    // A second call returns false though the connection stands; isConnectedToMidiSetup tells the
    // two cases apart. A refused connection leaves the flag false, so the call can be repeated.
    if (midiSetup == nullptr || connected)
        return false;

    connected = midiSetup->connectChangeTrigger (*this);
    return connected;
}

//==============================================================================
void ControlLearning::setLearning (bool on)
{
    // Components and modal state belong to the message thread. JUCE takes ownership of the posted
    // message and drops it if this listener is deleted before delivery.
    if (!juce::MessageManager::existsAndIsCurrentThread())
    {
        postMessage (new LearningSwitchMessage (on));
        return;
    }

    if (on)
    {
        // Cleared before anything is chosen, so a dismissed menu leaves no mapping selected and
        // learnControl then only cancels.
        selected = nullptr;
        const auto plugged = countPluggedControllers();

        if (plugged == 0)
        {
            prompts->showMessage ("No device detected", "No device to learn from");
            return;
        }

        if (plugged == 1)
        {
            selected = getPluggedControllerMapping (0);
        }
        else
        {
            juce::StringArray names;
            std::vector<core::Ref<LearnableControllerMapping>> offered;

            // Names and mappings are added together and a null mapping is skipped in both, so menu
            // item n always stands for offered[n - 1].
            for (int i = 0; i < plugged; ++i)
                if (auto mapping = getPluggedControllerMapping (i); mapping != nullptr)
                {
                    names.add (mapping->getMidiInputName());
                    offered.push_back (mapping);
                }

            // The callback holds its own references to the offered mappings, so the choice does
            // not depend on the set-up's order at the time of the answer. Choice 2 gives
            // offered[1]; 0, for a dismissed menu, changes nothing.
            prompts->chooseFrom (names,
                                 [this, offered] (int choice)
                                 {
                                     if (choice < 1 || choice > (int)offered.size())
                                         return;

                                     selected = offered[(size_t)choice - 1];
                                     makeControllerEditable();
                                     showLayer (true);
                                 });
            return;
        }

        // The count and the fetch are separate passes over the set-up, so the one counted mapping
        // may be unplugged in between.
        if (selected == nullptr)
            return;

        makeControllerEditable();
    }

    showLayer (on);
}

void ControlLearning::showLayer (bool on)
{
    if (skin != nullptr)
    {
        skin->setVisibleStyle (*layer, on);
        skin->updateLayout();
    }
    else
    {
        layer->setVisible (on);
    }

    // Posts the requested state. isLearning asks the layer instead, and JUCE's isShowing also
    // needs every parent to be visible.
    post (Ids::showLayer, control::ControlValue (control::ControlValue::logicTag, on));
}

bool ControlLearning::isLearning() const
{
    return layer->isShowing();
}

int ControlLearning::getPluggedControllerCount() const
{
    return pluggedCount.load (std::memory_order_acquire);
}

// Needs a non-null selected; both callers see to that. A mapping without a controller gets a new
// one, a built-in controller is duplicated, and any other is used as it stands.
void ControlLearning::makeControllerEditable()
{
    if (midiSetup == nullptr)
        return;

    if (auto controller = selected->getController(); controller == nullptr)
        midiSetup->createCustomController (*selected);
    else if (controller->isBuiltin())
        midiSetup->duplicateController (*controller, *selected);
}

//==============================================================================
void ControlLearning::learnControl (const juce::String& addressText, const juce::String& hint)
{
    // learnAddress stays as it is on a cancel, so learnEnded sees no new address and does not
    // start another learn.
    if (addressText.isEmpty() || selected == nullptr)
    {
        layer->exitModalState (-1);
        return;
    }

    // Parsed into a local, so text that fails to parse leaves the wanted address untouched.
    control::ControlAddress parsed;

    if (!parsed.parse (addressText))
    {
        layer->exitModalState (-1);
        return;
    }

    // Stored before the running learn is ended, because learnEnded reads both. With A under way
    // and B asked for, the end of A finds B different from A and starts B.
    learnAddress = parsed;
    learnHint = hint;

    // The learn under way ends first; its end starts the learn of the new address.
    if (underway != nullptr ||
        juce::ModalComponentManager::getInstance()->getModalComponent (0) == layer.get())
    {
        layer->exitModalState (-1);
        return;
    }

    startLearn();
}

void ControlLearning::startLearn()
{
    underwayAddress = learnAddress;
    underway = selected->learn (underwayAddress, *layer, learnHint, [this] { learnEnded(); });
    // No learn was started, so the end is handled here. The two addresses are equal by now, so
    // learnEnded refreshes the layer and does not loop back.
    if (underway == nullptr)
        learnEnded();
}

void ControlLearning::learnEnded()
{
    // Cleared first, because refreshAfterLearn examines the mouse at once and may come back into
    // learnControl, which would otherwise take the finished learn for a running one.
    underway.reset();
    if (learnAddress != underwayAddress && selected != nullptr)
        startLearn();
    else
        layer->refreshAfterLearn();
}

//==============================================================================
int ControlLearning::countPluggedControllers() const
{
    if (midiSetup == nullptr)
        return 0;

    int count = 0;

    for (int i = 0; i < midiSetup->getNumControllerMappings(); ++i)
        if (auto mapping = midiSetup->getControllerMapping (i);
            mapping != nullptr && isPluggedMapping (*mapping))
            ++count;

    return count;
}

core::Ref<LearnableControllerMapping> ControlLearning::getPluggedControllerMapping (int index) const
{
    if (midiSetup == nullptr || index < 0)
        return nullptr;

    // The index counts plugged mappings only. With an unplugged mapping followed by plugged X and
    // Y, index 1 passes X, drops to 0 and returns Y.
    for (int i = 0; i < midiSetup->getNumControllerMappings(); ++i)
        if (auto mapping = midiSetup->getControllerMapping (i);
            mapping != nullptr && isPluggedMapping (*mapping))
            if (index-- == 0)
                return mapping;

    return nullptr;
}

bool ControlLearning::isPluggedMapping (const LearnableControllerMapping& mapping)
{
    return mapping.getMidiInputName() != tabletLinkInput && mapping.isPlugged();
}

void ControlLearning::process()
{
    updatePluggedControllers();
}

void ControlLearning::updatePluggedControllers()
{
    const auto count = countPluggedControllers();

    // The exchange stores the new count and yields the old one in a single step, so a change
    // notice that leaves the count the same posts nothing.
    if (pluggedCount.exchange (count, std::memory_order_acq_rel) != count)
        post (Ids::pluggedCount, control::ControlValue (control::ControlValue::integerTag, count));
}

//==============================================================================
void ControlLearning::layoutInitializationComplete()
{
    // addChildComponent leaves the layer's visibility as it was, where addAndMakeVisible would
    // switch it on.
    if (auto* body = skin != nullptr ? skin->getBodyComponent() : nullptr)
        body->addChildComponent (layer.get());
}

void ControlLearning::layoutWillBeReInitialized()
{
    if (skin != nullptr && skin->hasBodyComponent())
        skin->getBodyComponent()->removeChildComponent (layer.get());
}

void ControlLearning::handleMessage (const juce::Message& message)
{
    // Messages of another class are ignored.
    if (const auto* learningSwitch = dynamic_cast<const LearningSwitchMessage*> (&message);
        learningSwitch != nullptr && learningSwitch->type == LearningSwitchMessage::switchType)
    {
        // The loops open before the switch end; a box or menu the switch puts up stays.
        juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
        setLearning (learningSwitch->on);
    }
}

void ControlLearning::post (uint32_t id, const control::ControlValue& value) const
{
    // Without a current host the state is dropped.
    if (auto* host = control::ControllableHost::getCurrent())
        host->postState (control::ControlState (
            control::ControlAddress (control::ControlAddress::controlTag, kFamily, kDevice, 0, id), value));
}

} // namespace torvane_engine
