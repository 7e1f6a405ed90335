#pragma once

#include "mapping/mapped/Chip.h"

#include "mapping/graph/GraphEngine.h"

#include "foundation/core/Ref.h"
#include "foundation/lube/Id.h"

#include <juce_core/juce_core.h>

#include <deque>
#include <map>
#include <string>

namespace mapped
{

class Plugin;

/** The graph engine of the mapping circuits: it holds the live named chips of one circuit under their
    object ids, creates them by registered class name, wires output pins to input pins and reads and sets
    pin values as text. Once wired, values run from pin to pin without passing through it. An id used
    twice reaches the later chip; the earlier one stays until the engine goes. The thread that builds
    circuits; no lock. */
class Engine : public graph_plugin::GraphEngine
{
public:
    /** An empty circuit of the plugin, which outlives the engine. */
    explicit Engine (Plugin* owningPlugin);

    /** Releases the chips, the first created first. */
    ~Engine() override;

    /** A clone of the chip registered under the class name, held under the id; false for a name the
        registry lacks. */
    bool createObject (const char* className, const lube::Id& id) override;

    /** Releases the chip of the id; nothing for a free id. */
    void destroyObject (const lube::Id& id) override;

    /** The chip's class name, which lives as long as the program; null for a free id. */
    const char* objectClassName (const lube::Id& id) override;

    /** The inner mapping::Chip of the id, or null. */
    void* getObject (const lube::Id& id) override;

    /** Opens the chip's own window, if it has one. Message thread. */
    void openObjectPopup (const lube::Id& id) override;

    /** The inputs, then the outputs, each in ascending name order. */
    void describePorts (const lube::Id& id, graph_plugin::PortDescriptionList& list) override;

    /** Sets an input pin from its text; false for no such chip or input. */
    bool setPortValue (const lube::Id& id, const char* pinName, const char* valueText,
                       bool propagate) override;

    /** The text of the input, else the output, of that name, or null. The text is this engine's and stays
        valid until its next getPortValue. */
    const char* getPortValue (const lube::Id& id, const char* pinName) override;

    int getNumCommands() override { return 1; }

    /** "Save Graph" for 0, the empty text otherwise. */
    const char* getCommandName (int index) override;

    /** Nothing: no graph is saved anywhere. */
    void performCommand (int) override {}

    /** false: an input may be fed by several connections. */
    bool replacesInputConnection (const graph::GraphConnectionModel*) override { return false; }

    /** Connects the source's output pin to the destination's input pin; false for an unknown id or pin,
        pins of different value classes or a connection already made. */
    bool connect (const lube::Id& sourceId, const char* sourcePin, const lube::Id& destinationId,
                  const char* destinationPin) override;

    /** Removes that connection; false when there was none. */
    bool disconnect (const lube::Id& sourceId, const char* sourcePin, const lube::Id& destinationId,
                     const char* destinationPin) override;

private:
    std::deque<core::Ref<Chip>> chips;
    std::map<const Chip*, size_t> positionIndex;
    std::map<lube::Id, Chip*> idIndex;
    std::map<const Chip*, lube::Id> chipIdIndex;
    std::string portValueText;

    Chip* find (const lube::Id& id) const;

    /** The source's output and the destination's input of those names; false when any is missing. */
    bool findEnds (const lube::Id& sourceId, const char* sourcePin, const lube::Id& destinationId,
                   const char* destinationPin, mapping::ChipPin*& source,
                   mapping::ChipPin*& destination) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Engine)
};

} // namespace mapped
