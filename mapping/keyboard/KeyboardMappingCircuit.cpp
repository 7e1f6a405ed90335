/*
 * Keeps the bound keys in two tables that must agree: byKey owns one preset circuit per key, and
 * byCommand lists each command's keys in position order. add and removeKey update both, while
 * setParameters works on a circuit in place and leaves the lists alone. A dispatched event finds
 * its circuit by key and runs it, and commands leave through the installed handler. Reading sends
 * each mapping with a readable key through load; failed ones go to kept for writing back, and
 * those whose control alias did not resolve also go to unresolved for retryUnresolved.
 */
#include "mapping/keyboard/KeyboardMappingCircuit.h"

#include "mapping/keyboard/KeyboardPresetRegistry.h"

#include "program/MainWindow.h"
#include "program/Program.h"

#include "control/AliasTranslator.h"
#include "control/ControlCenter.h"
#include "control/ControlInfo.h"
#include "control/MappingSet.h"
#include "foundation/vice/KioskController.h"

#include <algorithm>

namespace control
{

namespace
{
    constexpr int kEscapeKey = 27;

    // Any missing link gives null: no program, an application of another type, no main window or a
    // hidden one. The constructor installs this as the default finder, and dispatch calls it
    // afresh for each unbound Escape.
    vice::KioskController* mainWindowKiosk()
    {
        auto* program = program::Program::getInstance();
        auto* application =
            program != nullptr
                ? dynamic_cast<program::Program::MainWindowApplication*> (program->getApplication())
                : nullptr;
        auto* window = application != nullptr ? application->getMainWindow() : nullptr;
        return window != nullptr && window->isVisible() ? &window->getKioskController() : nullptr;
    }
} // namespace

KeyboardMappingCircuit::KeyboardMappingCircuit (CommandSink::CommandHandler handler, void* userData)
    : commandHandler (handler), handlerData (userData), findKiosk (mainWindowKiosk)
{
}

KeyboardMappingCircuit::~KeyboardMappingCircuit()
{
    clear();
}

KeyboardPresetCircuit* KeyboardMappingCircuit::circuitOf (int key) const
{
    const auto found = byKey.find (key);
    return found != byKey.end() ? found->second.get() : nullptr;
}

void KeyboardMappingCircuit::add (const KeyboardEvent& event, const ControlCommand& command, int index,
                                  const mapping::PresetParameters& parameters)
{
    const auto key = event.getKey();
    // Removing first keeps a key in at most one list, and index counts in the list after that
    // removal: with {65, 66, 67}, adding 65 again for the same command at 1 first leaves {66, 67}
    // and then gives {66, 65, 67}.
    removeKey (key);

    // What was kept for the key gives way to the key's new mapping.
    kept.erase (std::remove_if (kept.begin(), kept.end(), [key] (const Kept& k) { return k.key == key; }),
                kept.end());

    auto circuit = std::make_unique<KeyboardPresetCircuit> (parameters);
    circuit->setEvent (event);
    circuit->setCommand (command);
    // Installed last: what setCommand propagated while the circuit was set up reached no one.
    circuit->setCommandHandler (commandHandler, handlerData);
    byKey[key] = std::move (circuit);

    auto& keys = byCommand[command];
    if (index >= 0 && index < (int)keys.size())
        keys.insert (keys.begin() + index, key);
    else
        keys.push_back (key);
}

void KeyboardMappingCircuit::removeKey (int key)
{
    const auto found = byKey.find (key);
    if (found == byKey.end())
        return;

    // Detached first so that nothing reaches the handler while the circuit goes away. The command
    // is copied out before the erase because it is what finds the key's list.
    found->second->clearCommandHandler();
    const auto command = found->second->getCommand();

    if (const auto list = byCommand.find (command); list != byCommand.end())
        if (const auto at = std::find (list->second.begin(), list->second.end(), key);
            at != list->second.end())
            list->second.erase (at);

    byKey.erase (found);
}

void KeyboardMappingCircuit::removeAt (const ControlCommand& command, int index)
{
    const auto list = byCommand.find (command);
    if (list == byCommand.end())
        return;

    // Three keys and a negative index give 2; an empty list gives -1, which the range check turns
    // away.
    const auto position = index < 0 ? (int)list->second.size() - 1 : index;
    if (position >= 0 && position < (int)list->second.size())
        removeKey (list->second[(size_t)position]);
}

void KeyboardMappingCircuit::clear()
{
    // All circuits lose their handler before the first one is destroyed, so no teardown can send a
    // command to it.
    for (auto& [key, circuit] : byKey)
        circuit->clearCommandHandler();

    byKey.clear();
    byCommand.clear();
    // What was read for one controller is never added to another's mappings.
    unresolved.clear();
    kept.clear();
    readProblems.clear();
}

void KeyboardMappingCircuit::setParameters (const KeyboardEvent& event,
                                            const mapping::PresetParameters& parameters)
{
    const auto found = byKey.find (event.getKey());
    if (found == byKey.end())
        return;

    auto& circuit = found->second;

    // The same preset keeps its running circuit, and with it the display name, event and command.
    if (circuit->getPresetName() == parameters.getPresetName())
    {
        circuit->applyParameters (parameters.getObjectParameterMap());
        return;
    }

    // The new circuit is complete before it takes the old one's slot in byKey. Key and command
    // stay the same, so byCommand needs no change and the mapping keeps its position.
    auto replacement = std::make_unique<KeyboardPresetCircuit> (parameters);
    replacement->setEvent (event);
    replacement->setCommand (circuit->getCommand());
    replacement->setCommandHandler (commandHandler, handlerData);
    circuit->clearCommandHandler();
    circuit = std::move (replacement);
}

void KeyboardMappingCircuit::getParameters (const ControlCommand& command, int index,
                                            mapping::PresetParameters& out) const
{
    const auto list = byCommand.find (command);
    if (list == byCommand.end() || index < 0 || index >= (int)list->second.size())
        return;

    if (const auto* circuit = circuitOf (list->second[(size_t)index]))
        out = circuit->getParameters();
}

void KeyboardMappingCircuit::setNameOf (const KeyboardEvent& event, const juce::String& name)
{
    if (auto* circuit = circuitOf (event.getKey()))
        circuit->setName (name);
}

juce::String KeyboardMappingCircuit::getNameOf (const KeyboardEvent& event) const
{
    const auto* circuit = circuitOf (event.getKey());
    return circuit != nullptr ? circuit->getName() : juce::String();
}

void KeyboardMappingCircuit::getEvents (const ControlCommand& command, std::vector<EventPtr>& out) const
{
    out.clear();
    const auto list = byCommand.find (command);
    if (list == byCommand.end())
        return;

    for (const auto key : list->second)
        if (const auto* circuit = circuitOf (key))
            out.emplace_back (new KeyboardEvent (circuit->getEvent()));
}

ControlAddress KeyboardMappingCircuit::findCommand (const KeyboardEvent& event, int& position) const
{
    const auto key = event.getKey();
    const auto* circuit = circuitOf (key);
    if (circuit == nullptr)
        return {};

    const auto command = circuit->getCommand();
    const auto list = byCommand.find (command);
    if (list == byCommand.end())
        position = 0;
    else
        position = (int)(std::find (list->second.begin(), list->second.end(), key) - list->second.begin());

    return command.getAddress();
}

void KeyboardMappingCircuit::dispatch (const KeyboardEvent& event)
{
    // A bound Escape ends here, so a mapping on that key takes the place of leaving kiosk mode.
    if (auto* circuit = circuitOf (event.getKey()))
    {
        circuit->process (event);
        return;
    }

    if (event.getKey() == kEscapeKey && findKiosk != nullptr)
        if (auto* kiosk = findKiosk(); kiosk != nullptr && kiosk->isKioskActive())
            kiosk->setKioskMode (false);
}

// Runs every check before touching the circuit, so a false return leaves the bindings as they
// were. Only a failed alias lookup leaves unresolvedAlias true; a control without input or an
// unusable preset leaves it false, so readXml keeps such a mapping without queuing a retry.
bool KeyboardMappingCircuit::load (const KeyboardEvent& event, const juce::String& name,
                                   const juce::String& control, const juce::XmlElement* preset,
                                   AliasTranslator* translator, ControlCenter* centre, bool& unresolvedAlias,
                                   juce::StringArray& problems)
{
    ControlAddress address;
    unresolvedAlias = translator == nullptr || !translator->findAddress (control, address);
    if (unresolvedAlias)
    {
        problems.add ("the control " + control.quoted() +
                      " is not known; the mapping waits for it and is tried again when controls change");
        return false;
    }

    ControlInfo info;
    if (centre == nullptr || !centre->getControlInfo (address, info) || !info.isInput())
    {
        problems.add ("the control " + control.quoted() + " takes no input; the mapping is left out");
        return false;
    }

    mapping::PresetParameters parameters;
    if (preset == nullptr || !parameters.readXml (*preset))
    {
        problems.add ("it names no preset it can read; the mapping is left out");
        return false;
    }

    const auto presetName = preset->getStringAttribute ("name").trim();
    auto* known = KeyboardPresetRegistry::getInstance().findByName (presetName);
    if (known == nullptr)
    {
        problems.add ("the preset " + presetName.quoted() + " is not known; the mapping is left out");
        return false;
    }

    // Asked before add, because add removes the earlier binding. This is a notice only: the load
    // goes on and returns true.
    if (circuitOf (event.getKey()) != nullptr)
        problems.add ("the key " + event.getDescription (false).quoted() +
                      " is bound by an earlier mapping; this one replaces it");

    parameters.setPreset (known);
    // Index -1 appends, so mappings of one command get their positions in document order. The name
    // is set after add, which builds the circuit that setNameOf looks up.
    add (event, ControlCommand (address), -1, parameters);
    setNameOf (event, name);
    if (const auto* circuit = circuitOf (event.getKey()))
        problems.addArray (circuit->describeOptionsWithoutPort());
    return true;
}

bool KeyboardMappingCircuit::readXml (const juce::XmlElement& element, AliasTranslator* translator,
                                      ControlCenter* centre)
{
    readProblems.clear();
    int position = 0;

    for (const auto* mapping : element.getChildWithTagNameIterator ("mapping"))
    {
        KeyboardEvent event;
        const bool hasKey = event.loadXml (mapping->getChildByName ("keyboard"));
        const auto name = mapping->getStringAttribute ("name").trim();
        const auto control = mapping->getStringAttribute ("control").trim();
        const auto* preset = mapping->getChildByName ("preset");

        juce::StringArray problems;
        bool unresolvedAlias = false;
        // Without a readable key load is not called and unresolvedAlias stays false, so the
        // mapping is kept but never retried.
        const bool loaded =
            hasKey && load (event, name, control, preset, translator, centre, unresolvedAlias, problems);
        if (!hasKey)
            problems.add ("it names no key it can read; the mapping is left out");

        // Counts loaded and failed mappings alike: if the first loads and the second fails, the
        // problem is reported for place 2.
        const auto place = describeMappingPlace (++position, name);
        for (const auto& problem : problems)
            readProblems.add (place + ": " + problem);

        if (loaded)
            continue;

        // The record copies the preset, since the element belongs to the caller. A missing preset
        // stays null, and load then refuses the record even once its alias resolves.
        if (hasKey && unresolvedAlias)
            unresolved.push_back ({name, control,
                                   preset != nullptr ? std::make_unique<juce::XmlElement> (*preset) : nullptr,
                                   event, -1});

        // An unresolved mapping is stored here as well as in the retry list, because this copy is
        // what createXml writes meanwhile. Its key lets add drop it once that key is bound.
        kept.push_back ({std::make_unique<juce::XmlElement> (*mapping), hasKey ? event.getKey() : 0});
    }

    return true;
}

void KeyboardMappingCircuit::retryUnresolved (AliasTranslator* translator, ControlCenter* centre, int stamp)
{
    for (auto& record : unresolved)
    {
        // -1 marks a record still waiting; a loaded one carries the caller's stamp, so a stamp of
        // -1 would leave it open to another load.
        if (record.stamp != -1)
            continue;

        // Reported when the document was read.
        bool stillUnresolved = false;
        juce::StringArray reported;
        // Success goes through add, which drops the kept element of the same key, so the mapping
        // is not written twice. load does not change unresolved, so the loop's reference stays
        // valid.
        if (load (record.event, record.name, record.control, record.preset.get(), translator, centre,
                  stillUnresolved, reported))
            record.stamp = stamp;
    }
}

std::unique_ptr<juce::XmlElement> KeyboardMappingCircuit::createXml (AliasTranslator* translator) const
{
    auto element = std::make_unique<juce::XmlElement> ("input-mappings");

    for (const auto& [key, circuit] : byKey)
    {
        auto* mapping = element->createNewChildElement ("mapping");
        if (circuit->getName().isNotEmpty())
            mapping->setAttribute ("name", circuit->getName());
        mapping->addChildElement (circuit->getEvent().createXml().release());
        mapping->setAttribute ("control", translator != nullptr
                                              ? translator->getAlias (circuit->getCommand().getAddress())
                                              : juce::String());
        auto* preset = mapping->createNewChildElement ("preset");
        preset->setAttribute ("name", circuit->getPresetName());
        preset->addChildElement (circuit->getParameters().createXml().release());
    }

    // Copied because the new document owns its children, while kept must still hold them for the
    // next call.
    for (const auto& k : kept)
        element->addChildElement (new juce::XmlElement (*k.element));

    return element;
}

} // namespace control
