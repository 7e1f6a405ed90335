#pragma once

#include "skin/tests/support/RecordingScriptEngine.h"
#include "skin/tests/support/V8Scripts.h"

#include "skin/tree/GuiActionManager.h"
#include "skin/tree/LayoutComponent.h"

#include "control/ControlAction.h"
#include "control/ControlCenter.h"
#include "control/ControlCommand.h"
#include "control/ControlState.h"
#include "control/ControlInfo.h"
#include "control/Controlled.h"
#include "control/MethodValueControl.h"
#include "control/TriggerMethodInputControl.h"

#include "foundation/tests/support/TestSupport.h"

#include <mutex>

namespace skin_testing
{

/** One control of each kind the skin drives (family 12, device 1), recording every command applied to it
    as "name Type argument". Ids: 1 trigger, 2 logic, 3 integer, 4 normal, 5 real, 6 string, 7 pan (a
    second Normal). Any thread. */
class KindControls : public control::Controlled
{
public:
    static constexpr uint32_t family = 12;

    KindControls()
    {
        using Direction = control::ControlInfo::Direction;
        setAddress (family, 1, "Kinds");
        addControl (new control::TriggerMethodInputControl<KindControls> (this, &KindControls::fire), 1,
                    "trigger", "trigger", Direction::in);
        addControl (new control::LogicMethodValueControl<KindControls> (this, &KindControls::getLogic,
                                                                        &KindControls::setLogic),
                    2, "logic", "logic", Direction::inOut);
        addControl (new control::IntegerMethodValueControl<KindControls> (this, &KindControls::getInteger,
                                                                          &KindControls::setInteger),
                    3, "integer", "integer", Direction::inOut);
        addControl (new control::NormalMethodValueControl<KindControls> (this, &KindControls::getNormal,
                                                                         &KindControls::setNormal),
                    4, "normal", "normal", Direction::inOut);
        addControl (new control::RealMethodValueControl<KindControls> (this, &KindControls::getReal,
                                                                       &KindControls::setReal),
                    5, "real", "real", Direction::inOut);
        addControl (new control::StringMethodValueControl<KindControls> (this, &KindControls::getString,
                                                                         &KindControls::setString),
                    6, "string", "string", Direction::inOut);
        addControl (new control::NormalMethodValueControl<KindControls> (this, &KindControls::getPan,
                                                                         &KindControls::setPan),
                    7, "pan", "pan", Direction::inOut);
    }

    static control::ControlAddress address (uint32_t id)
    {
        return control::ControlAddress (control::ControlAddress::controlTag, family, 1, 0, id);
    }

    /** The name of a control of the set ("" for another address). */
    static juce::String nameOf (const control::ControlAddress& address)
    {
        static const char* const names[] = {"",       "trigger", "logic",  "integer",
                                            "normal", "real",    "string", "pan"};
        const auto id = address.getControlId();
        return address.getFamily() == family && id >= 1 && id <= 7 ? names[id] : "";
    }

    /** "name Type argument" of a command. */
    static juce::String describe (const control::ControlCommand& command)
    {
        const auto& action = command.getAction();
        auto text = nameOf (command.getAddress()) + " " + control::ControlAction::typeName (action.getType());

        if (action.getArgument().isValid())
            text << " " << action.getArgument().toString();

        return text;
    }

    /** "name Type argument" with the argument's text form, as describe writes it. */
    static juce::String expected (const char* name, int type, const control::ControlValue& argument = {})
    {
        return describe (
            control::ControlCommand (address (idOf (name)), control::ControlAction (type, argument)));
    }

    static uint32_t idOf (const juce::String& name)
    {
        for (uint32_t id = 1; id <= 7; ++id)
            if (nameOf (address (id)) == name)
                return id;
        return 0;
    }

    bool applyCommand (const control::ControlCommand& command, const control::Modifiers& modifiers) override
    {
        {
            const std::lock_guard hold (lock);
            applied.add (describe (command));
        }
        return Controlled::applyCommand (command, modifiers);
    }

    /** The commands applied so far, then forgotten. */
    juce::StringArray take()
    {
        const std::lock_guard hold (lock);
        auto taken = applied;
        applied.clear();
        return taken;
    }

    void fire() {}
    bool getLogic() const { return logic; }
    void setLogic (bool v) { logic = v; }
    int getInteger() const { return integer; }
    void setInteger (int v) { integer = v; }
    double getNormal() const { return normal; }
    void setNormal (double v) { normal = v; }
    double getReal() const { return real; }
    void setReal (double v) { real = v; }
    juce::String getString() const { return text; }
    void setString (const juce::String& v) { text = v; }
    double getPan() const { return pan; }
    void setPan (double v) { pan = v; }

    std::atomic<bool> logic{false};
    std::atomic<int> integer{0};
    std::atomic<double> normal{0.5}, real{0.0}, pan{0.0};
    juce::String text;

private:
    std::mutex lock;
    juce::StringArray applied;
};

/** The aliases of the kind controls: their names. */
struct KindAliases : TableAliases
{
    KindAliases()
    {
        for (uint32_t id = 1; id <= 7; ++id)
            addAlias (KindControls::nameOf (KindControls::address (id)), KindControls::address (id));
    }
};

/** A real control centre over the kind controls, their aliases, and an action manager whose scripts a
    recording engine runs; the manager has its context and the aliases. Message thread. */
struct ActionRig
{
    ActionRig()
    {
        centre.registerControllable (controls);
        centre.setRootControllable (&controls);
        actions = std::make_unique<maquillage::GuiActionManager>();
        actions->setAliasTranslator (&aliases);
        actions->makeContext();
        settle();
    }

    /** Waits until the states posted so far were delivered (states keep their order: a marker state
        posted now comes last), then forgets the scripts and commands seen; the scripts run before the
        marker's come back. */
    juce::StringArray settle()
    {
        const auto pan = KindControls::address (7);
        actions->registerCommandHandler ("pan", "settled");
        centre.postState (
            control::ControlState (pan, control::ControlValue (control::ControlValue::normalTag, 0.125)));
        testing_support::waitUntil (
            [this]
            {
                actions->waitUntilIdle (5000);
                return recording.log->scripts().contains ("settled('pan', 0.125);");
            });
        actions->unregisterCommandHandler ("pan", "settled");
        auto before = recording.log->entries();
        before.removeRange (before.indexOf ("native:controlstateChanged|settled('pan', 0.125);"),
                            before.size());
        recording.log->clear();
        controls.take();
        return before;
    }

    ~ActionRig() { actions.reset(); }

    /** The scripts run so far as "source|script", once the script thread is idle; then forgotten. */
    juce::StringArray scripts()
    {
        actions->waitUntilIdle (5000);
        auto entries = recording.log->entries();
        recording.log->clear();
        return entries;
    }

    /** A node around the widget (may be null), read from the attributes of an element text such as
        "<block onClick='go()'/>"; a skin widget is initialised with the manager first. */
    std::unique_ptr<maquillage::LayoutComponent> node (std::unique_ptr<juce::Component> widget,
                                                       const juce::String& elementText)
    {
        const auto element = juce::parseXML (elementText);
        auto* shown = widget.get();
        auto made = std::make_unique<maquillage::LayoutComponent> (std::move (widget));

        if (auto* behaviour = dynamic_cast<maquillage::ComponentAdditionalBehaviour*> (shown))
            behaviour->initialise ({}, {}, nullptr, actions.get(), element.get());

        made->setName (element->getStringAttribute ("id", "node"));
        made->readActionAttributes (*element);
        return made;
    }

    KindControls controls;
    control::ControlCenter centre;
    KindAliases aliases;
    ScopedRecordingEngine recording;
    std::unique_ptr<maquillage::GuiActionManager> actions;
};

} // namespace skin_testing
