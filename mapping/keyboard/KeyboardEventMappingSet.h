#pragma once

#include "mapping/keyboard/KeyboardMappingCircuit.h"

#include "mapping/circuit/EventMappingSetChip.h"

namespace control
{

/** The computer keyboard's input mapping set: a key combination drives at most one mapping, each a preset
    circuit of the keyboard mapping circuit; key events arrive on its "input" pin. Only the first event and
    the first command of a mapping given to it count. Message thread only. */
class KeyboardEventMappingSet : public mapping::EventMappingSetChip
{
public:
    /** An empty set performing on the centre (not owned). */
    explicit KeyboardEventMappingSet (ControlCenter* centre);

    /** Dispatches the event of the "input" pin. */
    void process (mapping::ChipPin* pin) override;

    bool readMappings (const juce::XmlElement& element, AliasTranslator& translator) override;
    juce::StringArray getReadProblems() const override { return circuit.getReadProblems(); }
    std::unique_ptr<juce::XmlElement> writeMappings (AliasTranslator& translator) override;
    void retryUnresolvedMappings (int stamp, AliasTranslator& translator) override;
    void clearMappings() override;

    bool isModifierEvent (const Event&) const override { return false; }

    /** "KeyboardMappings". */
    juce::String getName() const override { return "KeyboardMappings"; }

    /** Refuses modifier controls and controls of a named group. */
    bool canMap (const EventMapping& query) const override;

    void insertMapping (const EventMapping& mapping, const mapping::PresetParameters& parameters,
                        int position) override;
    void removeMapping (const EventMapping& query, int position) override;
    void removeMappingsOfEvent (const Event& event) override;
    void setMappingParameters (const EventMapping& query, int position,
                               const mapping::PresetParameters& parameters) override;
    void getMappingParameters (const EventMapping& query, int position,
                               mapping::PresetParameters& parameters) const override;
    bool findMappingsOfEvent (const Event& event, std::vector<EventMapping>& mappings,
                              std::vector<int>& positions) const override;
    int getMappingCount (const EventMapping& query) const override;
    void getMapping (const EventMapping& query, int position, EventMapping& mapping) const override;
    void dispatchEvent (const Event& event) override;
    void setMappingName (const EventMapping& query, int position, const juce::String& name) override;
    juce::String getMappingName (const EventMapping& query, int position) const override;
    bool allowsSharedEvents() const override { return false; }
    bool hasSharedEvents() const override { return false; }
    std::vector<EventPtr> getSharedEvents() const override { return {}; }
    std::vector<EventPtr> getExtraEvents() const override { return {}; }

    /** The "input" pin. */
    KeyboardEventPin& getInputPin() const noexcept { return *input; }

    /** The circuit holding the mappings. */
    KeyboardMappingCircuit& getCircuit() noexcept { return circuit; }

private:
    KeyboardEventPin* const input;
    KeyboardMappingCircuit circuit;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KeyboardEventMappingSet)
};

} // namespace control
