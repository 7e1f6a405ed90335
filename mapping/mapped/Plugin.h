#pragma once

#include "mapping/mapped/Chip.h"

#include "mapping/graph/GraphPlugin.h"

#include "foundation/core/PrototypeFactory.h"
#include "foundation/core/ScopedPtr.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <memory>

namespace mapped
{

/** The registry of named chips: one prototype per registered class name. */
using ChipFactory = core::PrototypeFactory<Chip, juce::String>;

/** Registers a default chip of the named class under the name; a name already taken keeps its chip. */
template <typename Named> void registerChip (ChipFactory& factory, const juce::String& name)
{
    factory.addPrototype (name, core::ScopedPtr<Chip> (new Named()));
}

/** Registers chip classes of a layer above this one into a new plugin's registry. */
using ChipClassProvider = void (*) (ChipFactory& factory);

/** The graph plugin of the mapping circuits: it owns the registry of named chips and creates the engines
    that build circuits from them. One plugin serves the process (PluginHolder). Every engine it made is
    destroyed before it is. Whoever keeps its address beyond a call keeps a juce::WeakReference to it,
    which clears when the plugin goes. The thread that builds circuits. */
class Plugin : public graph_plugin::GraphPlugin
{
public:
    /** Registers this layer's named chips, then runs every chip-class provider in the order they were
        added. */
    Plugin();

    /** Deletes every prototype, then the registry. No engine of the plugin may still live. */
    ~Plugin() override;

    /** "mapped". */
    const char* getName() const override { return "mapped"; }

    /** The number of registered class names. */
    int getNumClasses() const override { return factory->getNumPrototypes(); }

    /** Appends every registered class name, in ascending order of the names' characters. */
    void listClassNames (graph_plugin::ClassNameList& list) const override;

    /** A new mapped::Engine on this plugin. */
    graph_plugin::GraphEngine* createEngine() override;

    /** Deletes an engine this plugin made; nothing for null. The last engine of a released plugin deletes
        the plugin too. */
    void destroyEngine (graph_plugin::GraphEngine* engine) override;

    /** Gives up the plugin: deleted at once when none of its engines lives, otherwise kept until the last of
        them is destroyed, so that circuits built with it stay whole. The building thread. */
    static void release (std::unique_ptr<Plugin> plugin);

    /** The registry the engines create their chips through. */
    const ChipFactory& getChipFactory() const noexcept { return *factory; }

    /** The number of engines of this plugin not yet destroyed. Any thread. */
    int getNumLiveEngines() const noexcept { return liveEngines.load(); }

    /** Adds a provider that every plugin made from now on runs after its own entries; a provider already
        added is not added again. Before the first plugin is asked for, on the main thread. */
    static void addChipClassProvider (ChipClassProvider provider);

    /** Removes a provider; plugins already made keep what it registered. */
    static void removeChipClassProvider (ChipClassProvider provider);

private:
    std::unique_ptr<ChipFactory> factory;
    std::atomic<int> liveEngines{0};
    bool released = false;

    JUCE_DECLARE_WEAK_REFERENCEABLE (Plugin)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Plugin)
};

} // namespace mapped
