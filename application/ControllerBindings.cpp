/*
 * Carries the user's controller choices between the settings file and the live keyboard and MIDI
 * mappings. Restoring reads the stored values, builds or reuses mappings and binds controllers to
 * them; later bindings arrive in controllerBound(), which writes the choice back. Because
 * restoring binds as well, the code must tell its own bindings from the user's, which it does by
 * the order of steps for the keyboard and by flags for MIDI. The state is shared, unlocked and
 * meant for the message thread, and the forget functions reset it so that a later restore starts
 * anew.
 */
#include "application/ControllerBindings.h"

#include "engine/settings/TorvaneSettingsProvider.h"
#include "mapping/keyboard/KeyboardControllerList.h"
#include "mapping/editor/ControllerToolbar.h"
#include "midi/MidiControllerList.h"
#include "midi/MidiLearningSetup.h"
#include "midi/MidiSetup.h"

#include "control/ControlCenter.h"
#include "program/AliasRegistry.h"
#include "program/ProgramAccessors.h"
#include "settings/ControllerMappingPropertyValue.h"
#include "settings/Language.h"
#include "settings/PropertyValue.h"
#include "settings/SettingsFile.h"

#include <vector>

namespace torvane_engine
{

namespace bindings_detail
{
    // The settings hold one binding for each slot, so a mapping beyond the eighth is not stored.
    constexpr int kMidiSlots = 8;

    // Message thread only.
    KeyboardControllerMapping* keyboardMapping = nullptr;
    // These flags tell how far the restores have come. While midiRestored is false or
    // midiRestoring is true, saveMidiMappings() writes nothing.
    bool keyboardRestored = false;
    bool midiRestored = false;
    bool midiRestoring = false;

    /** The process's MIDI set-up when it exists; never made here. */
    midi::MidiSetup* existingSetup()
    {
        return midi::MidiSetup::exists() ? &midi::MidiSetup::getInstance() : nullptr;
    }

    // Slots have consecutive setting ids: slot 0 is the first id, slot 7 the first plus 7.
    int midiSlotId (int slot)
    {
        return TorvaneSettingsProvider::kFirstMidiControllerMappingId + slot;
    }

    /** The stored value of the setting, or the empty one. */
    settings::ControllerMappingPropertyValue readBinding (int id)
    {
        auto* file = torvane_program::getSettingsFile();
        if (file == nullptr || !file->hasSetting (id))
            return {};

        // This copy must stay alive while stored points into it, which is why the binding is
        // returned by value. A setting that holds another kind of value fails the cast and reads
        // as an empty binding.
        const auto value = file->getValueCopy (id);
        if (auto* stored = dynamic_cast<settings::ControllerMappingPropertyValue*> (value.getCustom()))
            return *stored;

        return {};
    }

    // Writes only to a setting the file already knows. Without a file, or for an unknown id, the
    // value is dropped silently.
    void writeBinding (int id, const settings::ControllerMappingPropertyValue& value)
    {
        if (auto* file = torvane_program::getSettingsFile(); file != nullptr && file->hasSetting (id))
            file->setValue (id, settings::PropertyValue (value));
    }

    // 0 stands for "no controller" in the stored values as well, and the restores read it that
    // way.
    uint32_t controllerIdOf (const control::ControllerMapping& mapping)
    {
        const auto controller = mapping.getController();
        return controller != nullptr ? controller->getId() : 0u;
    }

    /** The remembered keyboard mapping while the control centre still holds it (it owns it), else null. */
    KeyboardControllerMapping* liveKeyboardMapping()
    {
        // The remembered pointer does not keep the mapping alive. It is handed out only when the
        // centre's first keyboard mapping is that same object, so a mapping the centre has
        // replaced or dropped gives null.
        auto* centre = control::ControlCenter::getInstance();
        const bool held =
            centre != nullptr && keyboardMapping != nullptr &&
            centre->getControllerMapping (control::ControllerMapping::Kinds::keyboard, 0).get() ==
                static_cast<control::ControllerMapping*> (keyboardMapping);
        return held ? keyboardMapping : nullptr;
    }

    /** The system's language code ("fr" for "fr_FR.UTF-8", read as "fr-FR"), or empty. */
    juce::String systemLanguage()
    {
        const auto languages = babylon::getPreferredSystemLanguages();
        return languages.isEmpty() ? juce::String()
                                   : languages[0].upToFirstOccurrenceOf ("-", false, false).toLowerCase();
    }
} // namespace bindings_detail

//==================================================================================================
void KeyboardControllerMapping::controllerBound()
{
    auto* centre = control::ControlCenter::getInstance();

    // The restore binds before it registers: what it bound is what was stored.
    if (centre == nullptr || centre->getNumControllerMappings (Kinds::keyboard) < 1)
        return;

    // Only the id matters for a keyboard, so the device names stay empty and the flags false. An
    // unbound mapping stores 0, which restoreKeyboardMapping() reads as nothing stored: the next
    // start takes a built-in layout.
    const auto id = static_cast<int> (bindings_detail::controllerIdOf (*this));
    bindings_detail::writeBinding (TorvaneSettingsProvider::kKeyboardControllerMappingId,
                                   {{}, {}, id, false, false, false});
}

//==================================================================================================
midi::MidiControllerMapping* MidiControllerMapping::create (control::ControlCenter* centre,
                                                            control::AliasTranslator* translator)
{
    // Handed to the MIDI set-up as its factory by restoreMidiMappings(). Mappings the set-up makes
    // through it are thus of this class and save themselves when a controller is bound.
    return new MidiControllerMapping (centre, translator);
}

void MidiControllerMapping::controllerBound()
{
    // The base class finishes the binding first, so that the save sees its result. All slots are
    // then written, not just this one, because a mapping's slot is its position in the set-up.
    midi::MidiControllerMapping::controllerBound();
    saveMidiMappings();
}

//==================================================================================================
void installControllerLearningHooks()
{
    // The cast gives null both when there is no learning object and when it is of another class;
    // in either case no hooks are installed.
    auto* learning = dynamic_cast<midi::MidiLearningSetup*> (LearningMidiSetup::getInstance());
    if (learning == nullptr)
        return;

    // The list is looked up at each call: it is made after the hooks and goes before them.
    learning->setDuplicate (
        [] (control::Controller& current, midi::MidiControllerMapping& mapping)
        {
            auto* list = midi::MidiControllerList::getInstance();
            return list != nullptr ? control::ControllerToolbar::duplicateController (
                                         *list, mapping, core::Ref<control::Controller> (&current))
                                   : core::Ref<control::Controller>();
        });
    // Does for a new controller what the hook above does for a copy. Without a list it gives an
    // empty reference, so the caller has to expect null.
    learning->setCreate (
        [] (midi::MidiControllerMapping& mapping)
        {
            auto* list = midi::MidiControllerList::getInstance();
            return list != nullptr ? control::ControllerToolbar::addController (*list, mapping)
                                   : core::Ref<control::Controller>();
        });
}

//==================================================================================================
void restoreKeyboardMapping (torvane_program::AliasRegistry& aliases)
{
    using namespace bindings_detail;

    auto* centre = control::ControlCenter::getInstance();
    if (centre == nullptr)
        return;

    // Read before anything is bound, since a binding may write this very setting.
    const auto stored = readBinding (TorvaneSettingsProvider::kKeyboardControllerMappingId);

    // A mapping the centre still holds is used again, so a second restore binds it anew instead of
    // making another one. The local reference keeps a new mapping alive until the centre has taken
    // it.
    core::Ref<KeyboardControllerMapping> mapping (liveKeyboardMapping());
    if (mapping == nullptr)
    {
        mapping = new KeyboardControllerMapping (centre, &aliases);
        keyboardMapping = mapping.get();
    }

    auto& list = control::KeyboardControllerList::getInstance();
    std::vector<core::Ref<control::Controller>> builtIns, custom;
    // Splits the list by read-only state and keeps its order within each group. The order of the
    // built-in ones matters below, where a default is picked by its index.
    for (int i = 0; i < list.getNumControllers (true); ++i)
        if (auto controller = list.getController (i))
            (controller->isReadOnly() ? builtIns : custom).push_back (controller);

    core::Ref<control::Controller> chosen;
    const auto id = static_cast<uint32_t> (stored.getControllerId());

    // If no controller has the stored id any more, chosen stays null and the mapping is registered
    // without one; the default layouts are used only for id 0.
    if (id != 0)
    {
        // The built-in controllers first, then the user's own.
        for (const auto* group : {&builtIns, &custom})
            for (const auto& controller : *group)
                if (chosen == nullptr && controller->getId() == id)
                    chosen = controller;
    }
    else if (!builtIns.empty())
    {
        // Nothing stored yet: the built-in layouts only (the user's own come first in the list), AZERTY for
        // French.
        const bool french = systemLanguage() == "fr" && builtIns.size() > 1;
        // With two built-in layouts, "fr" takes index 1 and "de" index 0. With a single one,
        // French takes index 0 too, because the size test above fails.
        chosen = builtIns[french ? 1 : 0];
    }

    // Bound before it is registered: while the centre has no keyboard mapping, controllerBound()
    // returns early and does not write back what was just read.
    mapping->setController (chosen);
    centre->setControllerMapping (core::Ref<control::ControllerMapping> (mapping.get()));
    keyboardRestored = true;
}

void restoreMidiMappings()
{
    using namespace bindings_detail;

    auto* setUp = existingSetup();
    auto* centre = control::ControlCenter::getInstance();
    if (setUp == nullptr || centre == nullptr)
        return;

    // The factory must be in place before the first createControllerMapping() below. A repeated
    // restore finds it there already.
    if (!midiRestored)
        setUp->setControllerMappingFactory (&MidiControllerMapping::create);

    // May be null. The device names and their switches are then still restored, but the mappings
    // get no controller.
    auto* list = midi::MidiControllerList::getInstance();

    // Binding a controller saves the slots: not while they are read.
    midiRestoring = true;
    for (int slot = 0; slot < kMidiSlots; ++slot)
    {
        const auto stored = readBinding (midiSlotId (slot));
        const auto& input = stored.getInputName();
        const auto& output = stored.getOutputName();

        if (input.isEmpty() && output.isEmpty())
            continue;

        auto mapping = setUp->createControllerMapping();
        if (mapping == nullptr)
            continue;

        if (input.isNotEmpty())
        {
            mapping->getMidiInputPin().setValue (input);
            // The switch is stored apart from the name, so a device the user turned off comes back
            // known but still off.
            mapping->getMidiInputEnablingPin().setValue (stored.isInputUsed());
        }

        if (output.isNotEmpty())
        {
            mapping->getMidiOutputDeviceNamePin().setValue (output);
            mapping->getMidiOutputEnablingPin().setValue (stored.isOutputUsed());
        }

        core::Ref<control::Controller> controller;
        // The stored id comes first. When it is 0 or no longer in the list, the controller is
        // looked up by the input device's name; a slot with only an output has no such second
        // chance.
        if (list != nullptr && stored.getControllerId() != 0)
            controller = list->findById (static_cast<uint32_t> (stored.getControllerId()));
        if (list != nullptr && controller == nullptr && input.isNotEmpty())
            controller = list->findForDevice (input);

        mapping->setController (controller);
        mapping->setChosenByUser (stored.isForced());

        // The set-up keys its mappings by input device: a slot with an output only has nowhere to go.
        if (input.isNotEmpty())
        {
            // In a repeated restore the set-up may already hold a mapping for this device, so that
            // one is removed before the new one is added.
            if (midiRestored)
                setUp->removeControllerMappingForDevice (mapping);
            setUp->addControllerMapping (mapping);
        }
    }
    // The loop above skips slots only with continue, so this line is always reached. A return
    // added there would leave the flag set and stop all later saves.
    midiRestoring = false;
    midiRestored = true;
}

void saveMidiMappings()
{
    using namespace bindings_detail;

    auto* setUp = existingSetup();
    // Before the first restore the set-up does not yet hold the stored bindings, and saving then
    // would overwrite them with empty slots.
    if (setUp == nullptr || !midiRestored || midiRestoring)
        return;

    const int count = setUp->getNumControllerMappings();

    // Every slot below the count is written, also for a mapping without a controller (id 0): a slot left
    // as it was would bring back at the next start a binding the user removed.
    for (int slot = 0; slot < kMidiSlots; ++slot)
    {
        // Starts empty and stays so for slots at or beyond the count. With three mappings, slots 0
        // to 2 get their values and slots 3 to 7 are cleared.
        settings::ControllerMappingPropertyValue value;

        if (slot < count)
            if (const auto mapping = setUp->getControllerMapping (slot))
                value = {mapping->getMidiInputPin().value(),
                         mapping->getMidiOutputDeviceNamePin().value(),
                         static_cast<int> (controllerIdOf (*mapping)),
                         mapping->getMidiInputEnablingPin().getValue(),
                         mapping->getMidiOutputEnablingPin().getValue(),
                         mapping->isChosenByUser()};

        writeBinding (midiSlotId (slot), value);
    }
}

KeyboardControllerMapping* getKeyboardMapping()
{
    return bindings_detail::liveKeyboardMapping();
}

bool isKeyboardRestored() noexcept
{
    return bindings_detail::keyboardRestored;
}

bool isMidiRestored() noexcept
{
    return bindings_detail::midiRestored;
}

// Only drops the pointer: the control centre owns the mapping and deletes it. The next restore
// makes a new one.
void forgetKeyboardMapping() noexcept
{
    bindings_detail::keyboardRestored = false;
    bindings_detail::keyboardMapping = nullptr;
}

// Stops saving from here on, so that mappings taken down afterwards do not clear the stored slots.
// The next restore also sets the factory again.
void forgetMidiMappings() noexcept
{
    bindings_detail::midiRestored = false;
}

} // namespace torvane_engine
