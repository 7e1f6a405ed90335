#pragma once

#include "mapping/presets/PresetParameters.h"

#include "mapping/graph/GraphModel.h"
#include "mapping/graph/GraphPlugin.h"

#include "foundation/core/Ref.h"

#include <juce_core/juce_core.h>

namespace mapping
{

/** The running circuit of one mapping: the graph built from its preset's document with the mapping's option
    values applied as port values, without propagation. Its parameters are its first part. Every entry into
    the circuit (a push, a handler change, a timer chip's callback) holds its entry lock: its own recursive
    lock unless the owner hands it one that outlives the circuit. Built and changed on the message thread;
    pushed into on the thread that holds the entry lock. */
class PresetCircuit : public PresetParameters
{
public:
    /** Reads the source's preset document with the process's plugin, applies the source's values and
        copies its preset, values and auto-mirror flag; a document that does not read leaves no graph, no
        preset, no values and no name. The entry lock is the given one, or the circuit's own when null.
        Message thread. */
    explicit PresetCircuit (const PresetParameters& source, const juce::CriticalSection* entryLock = nullptr);

    /** Hands the graph back; its timer chips no longer take the entry lock. Message thread. */
    ~PresetCircuit();

    PresetCircuit (const PresetCircuit&) = delete;
    PresetCircuit& operator= (const PresetCircuit&) = delete;

    /** Sets the port values of the named objects the graph holds, without propagation, inside the entry
        lock, then keeps the map. Message thread. */
    void applyParameters (const ObjectParameterMap& newObjects);

    /** One line for each option of the circuit's map that sets no port: its object is not in the graph,
        or has no port of that name. Such an option changes nothing; the line names the option, its value
        and the preset, for a reader to report with the option's place. None without a graph. Message
        thread. */
    juce::StringArray describeOptionsWithoutPort() const;

    const PresetParameters& getParameters() const noexcept { return *this; }

    /** The graph, or null when the preset's document did not read. */
    const core::Ref<graph::GraphModel>& getGraph() const noexcept { return graph; }

    void setName (const juce::String& newName) { name = newName; }
    const juce::String& getName() const noexcept { return name; }

    /** The lock every entry into the circuit holds. Any thread. */
    const juce::CriticalSection& getEntryLock() const noexcept { return *entryLock; }

    /** The plugin every circuit is built with, set at start-up before the first circuit and again when the
        plugin is replaced. Kept as a weak reference: once that plugin is gone, getPlugin answers null and
        no circuit is built until another is set. Any thread. */
    static void setPlugin (graph_plugin::GraphPlugin* plugin) noexcept;
    static graph_plugin::GraphPlugin* getPlugin() noexcept;

private:
    core::Ref<graph::GraphModel> graph;
    juce::String name;
    juce::CriticalSection ownLock;
    const juce::CriticalSection* entryLock;

    void handLockToTimerChips (const juce::CriticalSection* lock);

    JUCE_LEAK_DETECTOR (PresetCircuit)
};

} // namespace mapping
