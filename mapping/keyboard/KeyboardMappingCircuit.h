#pragma once

#include "mapping/keyboard/KeyboardPresetCircuit.h"

#include "control/ControlAddress.h"
#include "control/EventPtr.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace vice
{
class KioskController;
} // namespace vice

namespace control
{

class AliasTranslator;
class ControlCenter;

/** Every mapping of the computer keyboard: one running preset circuit per bound key combination, and for
    each command the combinations that drive it, in order (a combination's position is the mapping's
    position for its command). Reads and writes the "input-mappings" element of a keyboard controller
    document; mappings it cannot load are kept as they were read and written back after the others until
    their key gets a mapping, the circuit is cleared or another element is read. Message thread only. */
class KeyboardMappingCircuit
{
public:
    /** Finds the kiosk controller of the main window, or null. */
    using KioskFinder = std::function<vice::KioskController*()>;

    /** An empty circuit whose preset circuits hand their commands to the handler with the user data. */
    KeyboardMappingCircuit (CommandSink::CommandHandler handler, void* userData);

    ~KeyboardMappingCircuit();

    /** Binds the combination to the command through a circuit of the parameters' preset, replacing the
        combination's mapping; the key goes at the position of the command's list (negative or past the
        end: last). */
    void add (const KeyboardEvent& event, const ControlCommand& command, int index,
              const mapping::PresetParameters& parameters);

    /** Removes the mapping of the key; nothing when there is none. */
    void removeKey (int key);

    /** Removes the command's mapping at the position (negative: the last); nothing past the end. */
    void removeAt (const ControlCommand& command, int index);

    /** Removes every mapping and forgets the mappings it could not load. */
    void clear();

    /** Reconfigures the combination's mapping: the same preset changes only the values, another builds a
        new circuit, without display name, under the same key and command. */
    void setParameters (const KeyboardEvent& event, const mapping::PresetParameters& parameters);

    /** That mapping's parameters; out unchanged when there is none. */
    void getParameters (const ControlCommand& command, int index, mapping::PresetParameters& out) const;

    /** The display name of the combination's circuit (empty when none). */
    void setNameOf (const KeyboardEvent& event, const juce::String& name);
    juce::String getNameOf (const KeyboardEvent& event) const;

    /** The combinations bound to the command, in order. */
    void getEvents (const ControlCommand& command, std::vector<EventPtr>& out) const;

    /** The address of the command the combination drives, with the combination's position in its list;
        the invalid address, position unchanged, when it drives none. */
    ControlAddress findCommand (const KeyboardEvent& event, int& position) const;

    /** Runs the combination's circuit; an unbound Escape takes the main window out of kiosk mode. */
    void dispatch (const KeyboardEvent& event);

    /** Reads the "mapping" children: those that load replace the circuit's mappings of their keys, the
        others are kept. Always true. */
    bool readXml (const juce::XmlElement& element, AliasTranslator* translator, ControlCenter* centre);

    /** What the last readXml left out or could not apply, one line per problem, each starting with the
        mapping's place ("mapping 3", with its name when it has one). */
    const juce::StringArray& getReadProblems() const noexcept { return readProblems; }

    /** The loaded mappings in ascending key order, then the kept ones as they were read. */
    std::unique_ptr<juce::XmlElement> createXml (AliasTranslator* translator) const;

    /** Loads the mappings read while their control alias did not resolve, when it does now; each loaded
        record is marked with the stamp. */
    virtual void retryUnresolved (AliasTranslator* translator, ControlCenter* centre, int stamp);

    /** Replaces how an unbound Escape finds the main window's kiosk controller. */
    void setKioskFinder (KioskFinder finder) { findKiosk = std::move (finder); }

    /** The running circuit of the combination, or null. */
    KeyboardPresetCircuit* getCircuitOf (const KeyboardEvent& event) const
    {
        return circuitOf (event.getKey());
    }

    /** The number of mappings bound, and of elements kept unloaded. */
    int getMappingCount() const noexcept { return (int)byKey.size(); }
    int getKeptCount() const noexcept { return (int)kept.size(); }

private:
    struct Unresolved
    {
        juce::String name;
        juce::String control;
        std::unique_ptr<juce::XmlElement> preset;
        KeyboardEvent event;
        int stamp = -1;
    };

    // A "mapping" element that did not load, with the key it names (0 when none).
    struct Kept
    {
        std::unique_ptr<juce::XmlElement> element;
        int key = 0;
    };

    std::map<int, std::unique_ptr<KeyboardPresetCircuit>> byKey;
    std::map<ControlCommand, std::vector<int>> byCommand;
    CommandSink::CommandHandler commandHandler;
    void* handlerData;
    std::vector<Unresolved> unresolved;
    std::vector<Kept> kept;
    juce::StringArray readProblems;
    KioskFinder findKiosk;

    KeyboardPresetCircuit* circuitOf (int key) const;
    bool load (const KeyboardEvent& event, const juce::String& name, const juce::String& control,
               const juce::XmlElement* preset, AliasTranslator* translator, ControlCenter* centre,
               bool& unresolvedAlias, juce::StringArray& problems);

    JUCE_DECLARE_NON_COPYABLE (KeyboardMappingCircuit)
};

} // namespace control
