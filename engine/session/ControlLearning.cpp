#include "engine/session/ControlLearning.h"

#include "engine/core/DeviceMapper.h"
#include "engine/session/ControlLearningLayer.h"

#include "control/ControlCenter.h"
#include "control/ControlInfo.h"
#include "control/ControlState.h"
#include "control/ControllableHost.h"
#include "control/MethodOutputControl.h"
#include "control/MethodValueControl.h"

namespace torvane_engine
{

namespace
{

    const juce::String tabletLinkInput ("KEZ");

    /** A switch of learn mode carried to the message thread. */
    struct LearningSwitchMessage final : juce::Message
    {
        static constexpr int switchType = 1;

        explicit LearningSwitchMessage (bool shouldLearn) : on (shouldLearn) {}

        const int type = switchType;
        const bool on;
    };

    /** JUCE's modal message box and pop-up menu. */
    class JuceLearningPrompts final : public ControlLearning::Prompts
    {
    public:
        void showMessage (const juce::String& title, const juce::String& text) override
        {
            juce::AlertWindow::showMessageBox (juce::MessageBoxIconType::InfoIcon, title, text);
        }

        int chooseFrom (const juce::StringArray& names) override
        {
            juce::PopupMenu menu;

            for (int i = 0; i < names.size(); ++i)
                menu.addItem (i + 1, names[i], true, false);

            return menu.show();
        }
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

    layer = std::make_unique<ControlLearningLayer> (*this, skin);

    setAddress (kFamily, kDevice, "ControlLearning");
    addControl (new control::LogicMethodValueControl<Self> (this, &Self::isLearning, &Self::setLearning),
                Ids::showLayer, "ShowControlLearningLayer", "Show Control Learning Layer", Direction::inOut);
    addControl (new control::IntegerMethodOutputControl<Self> (this, &Self::getPluggedControllerCount),
                Ids::pluggedCount, "PluggedControllerCount", "Plugged controller count", Direction::out,
                true);

    if (auto* centre = deviceMapper.getServices().getControlCenter())
        centre->registerControllable (*this);

    deviceMapper.registerControlled (*this, kFamily, kDevice);
}

ControlLearning::~ControlLearning()
{
    if (connected && midiSetup != nullptr)
        midiSetup->disconnectChangeTrigger (*this);

    if (skin != nullptr)
        skin->removeListener (*this);

    layer->exitModalState (-1);

    if (auto* parent = layer->getParentComponent())
        parent->removeChildComponent (layer.get());

    selected = nullptr;
    layer.reset();
}

bool ControlLearning::connectToMidiSetup()
{
    if (midiSetup == nullptr || connected)
        return false;

    connected = midiSetup->connectChangeTrigger (*this);
    return connected;
}

//==============================================================================
void ControlLearning::setLearning (bool on)
{
    if (!juce::MessageManager::existsAndIsCurrentThread())
    {
        postMessage (new LearningSwitchMessage (on));
        return;
    }

    if (on)
    {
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

            for (int i = 0; i < plugged; ++i)
                if (auto mapping = getPluggedControllerMapping (i); mapping != nullptr)
                {
                    names.add (mapping->getMidiInputName());
                    offered.push_back (mapping);
                }

            const auto choice = prompts->chooseFrom (names);

            if (choice < 1 || choice > (int)offered.size())
                return;

            selected = offered[(size_t)choice - 1];
        }

        if (selected == nullptr)
            return;

        makeControllerEditable();
    }

    if (skin != nullptr)
    {
        skin->setVisibleStyle (*layer, on);
        skin->updateLayout();
    }
    else
    {
        layer->setVisible (on);
    }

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
    if (addressText.isEmpty() || selected == nullptr)
    {
        layer->exitModalState (-1);
        return;
    }

    control::ControlAddress parsed;

    if (!parsed.parse (addressText))
    {
        layer->exitModalState (-1);
        return;
    }

    learnAddress = parsed;
    learnHint = hint;

    if (juce::ModalComponentManager::getInstance()->getModalComponent (0) == layer.get())
    {
        layer->exitModalState (-1);
        return;
    }

    const auto mapping = selected;
    control::ControlAddress current;

    while (learnAddress != current)
    {
        current = learnAddress;
        mapping->learn (current, *layer, learnHint);
    }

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

    if (pluggedCount.exchange (count, std::memory_order_acq_rel) != count)
        post (Ids::pluggedCount, control::ControlValue (control::ControlValue::integerTag, count));
}

//==============================================================================
void ControlLearning::layoutInitializationComplete()
{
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
    if (const auto* learningSwitch = dynamic_cast<const LearningSwitchMessage*> (&message);
        learningSwitch != nullptr && learningSwitch->type == LearningSwitchMessage::switchType)
    {
        setLearning (learningSwitch->on);
        juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
    }
}

void ControlLearning::post (uint32_t id, const control::ControlValue& value) const
{
    if (auto* host = control::ControllableHost::getCurrent())
        host->postState (control::ControlState (
            control::ControlAddress (control::ControlAddress::controlTag, kFamily, kDevice, 0, id), value));
}

} // namespace torvane_engine
