#include "mapping/mapped/Plugin.h"

#include "mapping/mapped/CommandViewer.h"
#include "mapping/mapped/Engine.h"
#include "mapping/mapped/MidiIOSelector.h"
#include "mapping/mapped/NamedChips.h"
#include "mapping/mapped/NormalHistory.h"

#include <algorithm>
#include <vector>

namespace mapped
{

namespace
{

    struct Providers
    {
        juce::CriticalSection lock;
        std::vector<ChipClassProvider> list;
    };

    Providers& providers()
    {
        static Providers instance;
        return instance;
    }

    std::vector<ChipClassProvider> copyProviders()
    {
        auto& all = providers();
        const juce::ScopedLock scope (all.lock);
        return all.list;
    }

    void registerOwnChips (ChipFactory& factory)
    {
        registerChip<NullaryActionTrigger> (factory, "ActionTrigger");
        registerChip<LogicActionTrigger> (factory, "LogicActionTrigger");
        registerChip<NormalActionTrigger> (factory, "NormalActionTrigger");
        registerChip<PolarActionTrigger> (factory, "PolarActionTrigger");
        registerChip<IntegerActionTrigger> (factory, "IntegerActionTrigger");
        registerChip<RealActionTrigger> (factory, "RealActionTrigger");
        registerChip<ScratchActionTrigger> (factory, "ScratchActionTrigger");
        registerChip<ModifierActionTrigger> (factory, "ModifierActionTrigger");
        registerChip<CommandSink> (factory, "CommandSink");
        registerChip<CommandSource> (factory, "CommandSource");

        registerChip<LogicInvert> (factory, "LogicInvert");
        registerChip<LogicFilter> (factory, "LogicFilter");
        registerChip<LogicAnd> (factory, "LogicAnd");
        registerChip<LogicOr> (factory, "LogicOr");
        registerChip<LogicXor> (factory, "LogicXor");
        registerChip<LogicOn> (factory, "LogicOn");
        registerChip<LogicOff> (factory, "LogicOff");
        registerChip<LogicToTrigger> (factory, "LogicToTrigger");
        registerChip<NormalToTrigger> (factory, "NormalToTrigger");

        registerChip<NormalInvert> (factory, "NormalInvert");
        registerChip<NormalMap> (factory, "NormalMap");
        registerChip<NormalInRange> (factory, "NormalInRange");
        registerChip<NormalCenter> (factory, "NormalCenter");
        registerChip<NormalMapToPolar> (factory, "NormalMapToPolar");
        registerChip<NormalDiscretizeToInteger> (factory, "NormalDiscretizeToInteger");
        registerChip<NormalMapToInteger> (factory, "NormalMapToInteger");
        registerChip<NormalDiscretizeToSelector> (factory, "NormalDiscretizeToSelector");
        registerChip<NormalMapToIncDecSelector> (factory, "NormalMapToIncDecSelector");
        registerChip<NormalMapToSelector> (factory, "NormalMapToSelector");
        registerChip<PolarSign> (factory, "PolarSign");
        registerChip<PolarNorm> (factory, "PolarNorm");
        registerChip<PolarAbs> (factory, "PolarAbs");

        registerChip<NormalFactor> (factory, "NormalFactor");
        registerChip<PolarFactor> (factory, "PolarFactor");
        registerChip<IntegerNormalFactor> (factory, "IntegerNormalFactor");
        registerChip<IntegerFactor> (factory, "IntegerFactor");
        registerChip<RoundedNormalIntegerFactor> (factory, "RoundedNormalIntegerFactor");

        registerChip<Countdown> (factory, "Countdown");
        registerChip<Metronom> (factory, "Metronom");
        registerChip<MappingTestChip> (factory, "MappingTest");
        registerChip<MappedTestChip> (factory, "MappedTest");

        registerChip<GateCommand> (factory, "GateCommand");
        registerChip<GateDoubleValue> (factory, "GateDoubleValue");
        registerChip<IntegerAccumulatorGate> (factory, "IntegerAccumulatorGate");
        registerChip<GateLogicValue> (factory, "GateLogicValue");
        registerChip<GateIntegerValue> (factory, "GateIntegerValue");
        registerChip<SwitchLogic> (factory, "SwitchLogic");
        registerChip<SwitchTrigger> (factory, "SwitchTrigger");
        registerChip<SwitchInvLogic> (factory, "SwitchInvLogic");
        registerChip<SwitchInvTrigger> (factory, "SwitchInvTrigger");
        registerChip<SwitchCommand> (factory, "SwitchCommand");
        registerChip<SyncedInputsSwitchCommand> (factory, "SyncedInputsSwitchCommand");
        registerChip<SwitchInteger> (factory, "SwitchInteger");

        registerChip<IntegerAbs> (factory, "IntegerAbs");
        registerChip<IntegerDifferenciation> (factory, "IntegerDifferenciation");
        registerChip<MidiValueWrappingDifferenciation> (factory, "MidiValueWrappingDifferenciation");
        registerChip<HiResMidiValueWrappingDifferenciation> (factory,
                                                             "HiResMidiValueWrappingDifferenciation");
        registerChip<RoundDoubleToInteger> (factory, "RoundDoubleToInteger");
        registerChip<IntegerSign> (factory, "IntegerSign");
        registerChip<KeyboardEventSource> (factory, "KeyboardEventSource");

        registerChip<CommandViewer> (factory, "CommandViewer");
        registerChip<MidiIOSelector> (factory, "MidiIOSelector");
        registerChip<NormalHistory> (factory, "NormalHistory");
    }

} // namespace

Plugin::Plugin() : factory (std::make_unique<ChipFactory>())
{
    registerOwnChips (*factory);

    for (auto provider : copyProviders())
        provider (*factory);
}

Plugin::~Plugin()
{
    // An engine outliving its plugin would create chips through a registry that is gone.
    jassert (liveEngines.load() == 0);
    masterReference.clear();
    factory.reset();
}

void Plugin::listClassNames (graph_plugin::ClassNameList& list) const
{
    juce::StringArray names;
    factory->getKeys (names);

    for (const auto& name : names)
        list.add (name.toRawUTF8());
}

graph_plugin::GraphEngine* Plugin::createEngine()
{
    ++liveEngines;
    return new Engine (this);
}

void Plugin::destroyEngine (graph_plugin::GraphEngine* engine)
{
    if (engine == nullptr)
        return;

    const int left = --liveEngines;
    delete engine;

    if (left == 0 && released)
        delete this;
}

void Plugin::release (std::unique_ptr<Plugin> plugin)
{
    if (plugin == nullptr)
        return;

    if (plugin->getNumLiveEngines() == 0)
        return;

    plugin->released = true;
    plugin.release(); // now deleted by its last engine
}

void Plugin::addChipClassProvider (ChipClassProvider provider)
{
    auto& all = providers();
    const juce::ScopedLock scope (all.lock);

    if (provider != nullptr && std::find (all.list.begin(), all.list.end(), provider) == all.list.end())
        all.list.push_back (provider);
}

void Plugin::removeChipClassProvider (ChipClassProvider provider)
{
    auto& all = providers();
    const juce::ScopedLock scope (all.lock);
    all.list.erase (std::remove (all.list.begin(), all.list.end(), provider), all.list.end());
}

} // namespace mapped
