/*
 * Builds a runnable graph from a preset's document and keeps the option values applied to it. The
 * constructor reads the document with the process-wide plugin, reports its problems through the
 * preset, then gives the timer chips the entry lock and applies the values. Later changes go
 * through applyParameters under that same lock. The destructor takes the lock back from the chips,
 * since the graph is reference-counted and may live on.
 */
#include "mapping/presets/PresetCircuit.h"

#include "mapping/presets/MappingPreset.h"

#include "mapping/circuit/TimerChip.h"
#include "mapping/graph/GraphObjectModel.h"
#include "mapping/graph/GraphPluginFactory.h"
#include "mapping/graph/GraphXmlReader.h"
#include "mapping/mapped/CircuitDocumentCheck.h"

#include <atomic>

namespace mapping
{

namespace
{

    // The weak reference's own count is shared between threads: it is copied and replaced under the lock.
    juce::SpinLock processPluginLock;
    juce::WeakReference<graph_plugin::GraphPlugin> processPlugin;

} // namespace

void PresetCircuit::setPlugin (graph_plugin::GraphPlugin* plugin) noexcept
{
    // Declared before the lock holder, so the swapped-out old reference is released only after the
    // spin lock is free.
    juce::WeakReference<graph_plugin::GraphPlugin> replacement (plugin);
    const juce::SpinLock::ScopedLockType held (processPluginLock);
    std::swap (processPlugin, replacement);
}

graph_plugin::GraphPlugin* PresetCircuit::getPlugin() noexcept
{
    const juce::SpinLock::ScopedLockType held (processPluginLock);
    // The lock covers reading the reference, not the use of the returned plugin.
    return processPlugin.get();
}

PresetCircuit::PresetCircuit (const PresetParameters& source, const juce::CriticalSection* lock)
    : entryLock (lock != nullptr ? lock : &ownLock)
{
    graph::SingleGraphPluginFactory factory (getPlugin());
    graph::GraphXmlReader reader (&factory);
    const bool read = reader.readText (source.getPresetDocument());

    auto problems = reader.getProblems();
    // Object loops are added to the reported problems but do not stop the circuit from being
    // built.
    if (read && reader.getGraph() != nullptr)
        problems.addArray (mapped::describeObjectLoops (*reader.getGraph(), {}));

    // Reporting comes before the early return, so a document that fails to read still gets its
    // problems logged.
    if (auto* sourcePreset = source.getPreset())
        sourcePreset->reportDocumentProblems (problems);

    if (!read || reader.getGraph() == nullptr)
        return;

    graph = reader.getGraph();
    // Needs the graph to be set already, as it walks the graph's objects.
    handLockToTimerChips (entryLock);
    applyParameters (source.getObjectParameterMap());

    setPreset (source.getPreset());
    if (source.hasAutoMirror())
        setAutoMirror (source.getAutoMirror());
}

PresetCircuit::~PresetCircuit()
{
    // Others may keep the graph: its timer chips must not reach for a lock that goes with this circuit.
    if (graph != nullptr)
    {
        // Waits for a thread still inside the circuit before the chips lose the lock.
        const juce::ScopedLock entered (*entryLock);
        handLockToTimerChips (nullptr);
    }
}

void PresetCircuit::handLockToTimerChips (const juce::CriticalSection* lock)
{
    // Objects without an engine object are skipped, and the dynamic cast picks out the timer chips
    // among the rest.
    for (int i = 0; i < graph->getNumObjects(); ++i)
        if (auto* chip = static_cast<Chip*> (graph->getObjectAt (i)->getEngineObject()))
            if (auto* timed = dynamic_cast<TimerChip*> (chip))
                timed->setEntryLock (lock);
}

void PresetCircuit::applyParameters (const ObjectParameterMap& newObjects)
{
    if (graph != nullptr)
    {
        const juce::ScopedLock entered (*entryLock);

        // Names the graph does not hold are passed over without an error.
        for (const auto& [objectName, values] : newObjects)
            if (const auto object = graph->findObjectByName (objectName))
                for (const auto& [key, value] : values)
                    object->setPortValue (key, value, false);
    }

    // The whole map is kept, unmatched entries included, which is what lets
    // describeOptionsWithoutPort find them afterwards.
    setObjectParameterMap (newObjects);
}

juce::StringArray PresetCircuit::describeOptionsWithoutPort() const
{
    juce::StringArray lines;
    if (graph == nullptr)
        return lines;

    const juce::ScopedLock entered (*entryLock);
    for (const auto& [objectName, values] : getObjectParameterMap())
    {
        const auto object = graph->findObjectByName (objectName);
        for (const auto& [key, value] : values)
        {
            // Only receives the port's current value; the call's true or false answer is what
            // decides.
            juce::String present;
            if (object == nullptr || !object->getPortValue (key, present))
                lines.add ("the option " + objectName.quoted() + " " + key.quoted() + " = " + value.quoted() +
                           " sets no port of the circuit of " + getPresetName().quoted() + "; it is ignored");
        }
    }
    return lines;
}

} // namespace mapping
