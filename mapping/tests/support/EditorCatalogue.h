#pragma once

#include "mapping/editor/EventMappingEditor.h"
#include "mapping/editor/EventMappingRows.h"
#include "mapping/keyboard/KeyboardControllerMapping.h"
#include "mapping/tests/support/ControllerFixtures.h"
#include "mapping/tests/support/KeyboardFixture.h"

#include "mapping/controllers/CustomController.h"

#include "control/ControllerKind.h"
#include "control/tests/support/ControllerDocumentText.h"
#include "control/tests/support/GroupedControls.h"
#include "control/tests/support/MappingSetDouble.h"
#include "foundation/tests/support/TestSupport.h"

#include <utility>
#include <vector>

namespace editor_testing
{

/** Two devices of family 6, "Mixer": "Volume" and "Play Pad Volume" inputs, a hidden "Secret", the
    all-devices-only input "Master" and the output "Meter". */
class Mixer : public control::Controlled
{
public:
    explicit Mixer (uint32_t device)
    {
        using Direction = control::ControlInfo::Direction;
        setAddress (6, device, "Mixer");
        for (auto [id, name, label] :
             {std::tuple{1u, "Volume", "Volume"}, std::tuple{2u, "PadVolume", "Play Pad Volume"},
              std::tuple{4u, "Master", "Master"}})
            addControl (new control::TriggerMethodInputControl<Mixer> (this, &Mixer::fire), id, name, label,
                        Direction::in);
        addControl (new control::TriggerMethodInputControl<Mixer> (this, &Mixer::fire), 3, "Secret", "Secret",
                    Direction::in, true);
        addOutputTrigger (5, "Meter", "Meter");
    }

    static control::ControlAddress address (uint32_t device, uint32_t id)
    {
        return control::ControlAddress (control::ControlAddress::controlTag, 6, device, 0, id);
    }

    void copyControlInfo (control::ControlInfo& out, const control::ControlEntry& entry) const override
    {
        Controlled::copyControlInfo (out, entry);
        out.singleDeviceOutput = out.address.getControlId() == 4;
    }

    void fire() {}
};

/** One device of family 7 whose owner name holds both "pad" and "play": its "Start" input. */
class PadPlayer : public control::Controlled
{
public:
    PadPlayer()
    {
        setAddress (7, 1, "PadPlayer");
        start = addControl (new control::TriggerMethodInputControl<PadPlayer> (this, &PadPlayer::fire), 1,
                            "Start", "Start", control::ControlInfo::Direction::in);
    }
    void fire() {}
    control::ControlAddress start;
};

/** The program's commands of the category "Application". */
class Commands : public control::Controlled
{
public:
    Commands()
    {
        setAddress (8, 1, "Application");
        for (auto [id, name] : {std::pair{0x3002, "Preferences"}, std::pair{0x3001, "About"}})
        {
            juce::ApplicationCommandInfo info (id);
            info.setInfo (name, name, "Application", 0);
            addApplicationCommand (info);
        }
    }
    bool perform (const InvocationInfo&) override { return true; }
};

/** The catalogue the editor is tried on: the pads on two devices (with the group "PadPlay"), the deck, the
    mixer on two devices, the pad player, the application's commands and the modifier "ShiftLogic". */
struct Catalogue
{
    keyboard_testing::KeyboardSingletons singletons;
    mapped::Plugin plugin;
    control_testing::GroupedPads pads1{1}, pads2{2};
    keyboard_testing::Deck deck;
    Mixer mixer1{1}, mixer2{2};
    PadPlayer player;
    Commands commands;
    control::ControlCenter centre;
    torvane_program::AliasRegistry aliases;

    Catalogue()
    {
        mapping::PresetCircuit::setPlugin (&plugin);
        std::vector<control::Controlled*> chain{&commands, &pads1, &pads2, &deck, &mixer1, &mixer2, &player};
        for (size_t i = 0; i + 1 < chain.size(); ++i)
            chain[i]->setNextControllable (chain[i + 1]);
        for (auto* c : chain)
        {
            centre.registerControllable (*c);
            aliases.registerControllable (*c);
        }
        aliases.registrationFinished();
        centre.defineModifier (1, "ShiftLogic", "Shift Logic ", control::ControlValue::Kind::logic);
        centre.setRootControllable (&commands);
    }
    ~Catalogue() { mapping::PresetCircuit::setPlugin (nullptr); }
};

/** A MIDI-like controller mapping over a set that maps everything; its learns are recorded. */
struct MappingEverything : control::ControllerMapping
{
    using Set = control_testing::MappingSetDouble<control::EventMappingSet>;

    explicit MappingEverything (control::ControlCenter* centre)
        : ControllerMapping (new Set (centre), nullptr, nullptr)
    {
    }
    int32_t getKind() const override { return Kinds::midi; }
    void learnMapping (const control::ControlAddress& address, int position, juce::Component* source) override
    {
        learnt.push_back ({address, position});
        lookAndFeelSource = source;
        if (onLearn)
            onLearn();
    }

    Set& set() { return static_cast<Set&> (getInputMappings()); }

    std::vector<std::pair<control::ControlAddress, int>> learnt;
    juce::Component* lookAndFeelSource = nullptr;
    std::function<void()> onLearn;
};

/** A custom controller of the kind on a document in a temporary folder. */
struct CustomDocument
{
    testing_support::TempDirectory folder;
    juce::File file = folder.getFolder().getChildFile ("custom.mappings");
    core::Ref<control::Controller> controller;

    explicit CustomDocument (const juce::String& kind)
    {
        file.replaceWithText (controller_testing::documentText (kind, "9"));
        controller = new control::CustomController (
            file, kind == "keyboard" ? control::keyboardController : control::midiController, false);
    }
};

/** The unique names of the item's sub-items, in order. */
inline juce::StringArray subItemNames (juce::TreeViewItem& item)
{
    juce::StringArray names;
    for (int i = 0; i < item.getNumSubItems(); ++i)
        names.add (item.getSubItem (i)->getUniqueName());
    return names;
}

/** The sub-item with that unique name, or null. */
inline juce::TreeViewItem* findSubItem (juce::TreeViewItem& item, const juce::String& name)
{
    for (int i = 0; i < item.getNumSubItems(); ++i)
        if (item.getSubItem (i)->getUniqueName() == name)
            return item.getSubItem (i);
    return nullptr;
}

/** A mapping of the control driven by a key. */
inline control::EventMapping keyedMapping (control::EventMappingSet& set,
                                           const control::ControlAddress& address, const char* key)
{
    auto mapping = set.mappingForControl (address);
    mapping.addEvent (control::EventPtr (keyboard_testing::keyEvent (key).clone()));
    return mapping;
}

} // namespace editor_testing
