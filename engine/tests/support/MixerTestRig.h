#pragma once

// The session around mixer channels and effect slots, as a test double, with real groups rendered offline
// and a record of every posted state (header only: the folder's test support is not compiled on its own).

#include "engine/core/DeviceMapper.h"
#include "engine/graph/GroupAudioProcessor.h"
#include "engine/graph/MixerEncodings.h"
#include "engine/graph/PadAudioProcessor.h"
#include "engine/mixer/FocusedFx.h"
#include "engine/mixer/Fx.h"
#include "engine/mixer/MixerChannel.h"
#include "engine/tests/support/PadTestRig.h"

#include "control/ControlCommand.h"
#include "control/ControlState.h"
#include "control/ControllableHost.h"
#include "control/Modifiers.h"
#include "control/NormalValueControl.h"
#include "effects/BypassScratch.h"
#include "control/tests/support/PostedStates.h"
#include "effects/MiniFx.h"
#include "effects/TorvaneMiniFxFactory.h"
#include "library/Collection.h"
#include "library/tests/support/LibraryTestSupport.h"
#include "datasources/DataSourceRegistry.h"

#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

namespace mixer_test
{

using control::ControlAction;
using control::ControlAddress;
using control::ControlCommand;
using control::ControlValue;

constexpr double kMixerRate = 44100.0;
constexpr int kMixerBlock = 512;

/** The control centre as the engine objects see it: plain Normal writes and a list of posted states. */
struct MixerPostedStates : control_testing::PostedStates
{
    /** The values posted at (family, device, id), in order. */
    std::vector<ControlValue> at (uint32_t family, uint32_t device, uint32_t id) const
    {
        std::vector<ControlValue> values;
        for (const auto& state : states)
        {
            const auto& a = state.getAddress();
            if (a.getFamily() == family && a.getDevice() == device && a.getControlId() == id)
                values.push_back (state.getValue());
        }
        return values;
    }

    /** How many states were posted at the family and device. */
    size_t countAt (uint32_t family, uint32_t device) const
    {
        size_t n = 0;
        for (const auto& state : states)
            n += state.getAddress().getFamily() == family && state.getAddress().getDevice() == device ? 1 : 0;
        return n;
    }
};

/** A column pad that records what its channel asks of it. */
struct FakeChannelPad : torvane_engine::ChannelPad
{
    FakeChannelPad (int padKind, std::vector<FakeChannelPad*>* deletions = nullptr)
        : kind (padKind), deleted (deletions)
    {
    }
    ~FakeChannelPad() override
    {
        if (deleted != nullptr)
            deleted->push_back (this);
    }

    torvane_engine::Pad* getPad() noexcept override { return nullptr; }
    int getKind() const noexcept override { return kind; }
    void setAudioProcessor (torvane_engine::PadAudioProcessor* p) override { processor = p; }
    bool isPlaying() const noexcept override { return playing; }
    void stopWithQuantize (int type) override { stops.push_back (type); }
    void updateColorOutputs() override { ++colourPosts; }
    void setOneShotRetrigger (bool on) override { oneShot = on; }
    void setMidiVelocityEnabled (bool on) override { velocity = on; }
    void setFocusOnPlay (bool on) override { focusOnPlay = on; }
    void updateAdsrSnap() override { ++snapUpdates; }
    void setBeatBlink (bool lit) override { blink = lit; }

    int kind;
    std::vector<FakeChannelPad*>* deleted;
    torvane_engine::PadAudioProcessor* processor = nullptr;
    bool playing = false, oneShot = false, velocity = true, focusOnPlay = true, blink = false;
    std::vector<int> stops;
    int colourPosts = 0, snapUpdates = 0;
};

/** A pad processor playing a 440 Hz sine of amplitude 0.5 on both channels. */
class SinePad final : public torvane_engine::PadAudioProcessor
{
public:
    explicit SinePad (torvane_engine::EngineContext& padContext)
        : PadAudioProcessor ("SinePad", false, padContext)
    {
    }

    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) override
    {
        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            const auto v = (float)(0.5 * std::sin (juce::MathConstants<double>::twoPi * 440.0 *
                                                   (double)(frame + i) / kMixerRate));
            for (int c = 0; c < buffer.getNumChannels(); ++c)
                buffer.setSample (c, i, v);
        }
        frame += buffer.getNumSamples();
    }

    juce::int64 frame = 0;
};

/** The session's part: one solo for the grid, the pack quantize, the focused slot, the roll hand-over,
    the effect names and the slots. */
struct MixerSessionDouble : torvane_engine::MixerChannel::SessionServices, torvane_engine::Fx::SessionServices
{
    std::unique_ptr<torvane_engine::ChannelPad> createLoopPad (int, int) override
    {
        auto pad = std::make_unique<FakeChannelPad> (0, &deletedPads);
        created.push_back (pad.get());
        return pad;
    }

    bool setColumnSolo (int column, bool on) override
    {
        bool changed = false;
        if (on && soloColumn != column)
        {
            soloColumn = column;
            changed = true;
        }
        else if (!on && soloColumn >= 0)
        {
            soloColumn = -1;
            changed = true;
        }
        for (auto* channel : channels)
            if (auto* group = channel->getGroup())
                group->setSoloed (channel->getColumnIndex() == soloColumn);
        if (changed)
            for (auto* channel : channels)
                channel->refreshSoloState();
        return changed;
    }

    bool isColumnSolo (int column) const override { return soloColumn >= 0 && column == soloColumn; }
    double getPackQuantize() const override { return packQuantize; }

    juce::StringArray getEffectNames() const override { return effectNames; }
    bool isFocusedFx (int slot) const override { return focused != nullptr && focused->isFocused (slot); }
    void focusedFxSelectionChanged() override
    {
        if (focused != nullptr)
            focused->syncNamesSelection();
    }
    void setFxRoll (int slot, double beats) override
    {
        rolls.push_back ({slot, beats > 0.0 ? torvane_engine::rollBeatsToValue (beats) : 0.0f});
    }
    torvane_engine::Fx* getFx (int index) const override
    {
        return index >= 0 && index < (int)slots.size() ? slots[(size_t)index] : nullptr;
    }

    std::vector<torvane_engine::MixerChannel*> channels;
    std::vector<FakeChannelPad*> created, deletedPads;
    int soloColumn = -1;
    double packQuantize = 4.0;
    juce::StringArray effectNames;
    torvane_engine::FocusedFx* focused = nullptr;
    std::vector<torvane_engine::Fx*> slots;
    std::vector<std::pair<int, float>> rolls;
};

/** Loop-column groups of the video edition fed by a sine each, rendered block by block. */
struct GroupBank
{
    explicit GroupBank (int count) : out (2, kMixerBlock)
    {
        fx::prepareBypassScratch (4096);
        context.clock.setSampleRate (kMixerRate);
        ProductFeatures features;
        features.selkirt = true;
        for (int i = 0; i < count; ++i)
        {
            groups.push_back (std::make_unique<torvane_engine::GroupAudioProcessor> (
                "Col" + juce::String (i + 1), i, 0, nullptr, nullptr, context, features));
            groups.back()->addPadProcessor (new SinePad (context));
            groups.back()->prepareToPlay (kMixerRate, kMixerBlock);
        }
    }

    ~GroupBank()
    {
        for (auto& group : groups)
            group->releaseResources();
        groups.clear();
        fx::releaseBypassScratch();
    }

    /** One block of group i; then what the block changed reaches the group's listeners, as the session's
        message thread delivers it. */
    const juce::AudioBuffer<float>& render (size_t i)
    {
        {
            const juce::ScopedLock audio (context.lock);
            out.clear();
            groups[i]->processBlock (out, midi);
        }
        if (groups[i]->takeBlockChanges())
            groups[i]->deliverHostChanges();
        return out;
    }

    pad_test::TestEngineContext context;
    std::vector<std::unique_ptr<torvane_engine::GroupAudioProcessor>> groups;
    juce::AudioBuffer<float> out;
    juce::MidiBuffer midi;
};

/** Eleven effect slots (the master and ten columns), each over a mini effect of the system's factory, in
    the session double, with the focused effect created after them. */
struct SlotBank
{
    explicit SlotBank (maquillage::DataSourceRegistry* registry = nullptr, int count = 11)
        : factory (catalogs.data())
    {
        for (int i = 0; i < count; ++i)
        {
            units.push_back (std::make_unique<brio::MiniFx> (factory, 1));
            slots.push_back (std::make_unique<torvane_engine::Fx> (mapper, i, &session));
            slots.back()->registerControls();
            slots.back()->attachUnit (units.back().get());
            session.slots.push_back (slots.back().get());
        }
        std::vector<brio::MiniFx::PresetName> names;
        units[0]->getPresetNames (names);
        for (const auto& name : names)
            session.effectNames.add (name.name);
        focused = std::make_unique<torvane_engine::FocusedFx> (mapper, &session, registry);
        session.focused = focused.get();
    }

    ~SlotBank()
    {
        session.focused = nullptr;
        focused.reset();
        slots.clear();
        units.clear();
    }

    torvane_engine::Fx& slot (int i) { return *slots[(size_t)i]; }

    MixerPostedStates states;
    torvane_engine::DeviceMapper mapper;
    MixerSessionDouble session;
    std::array<fx::TweakSheetCatalog, 2> catalogs;
    torvane_engine::TorvaneMiniFxFactory factory;
    std::vector<std::unique_ptr<brio::MiniFx>> units;
    std::vector<std::unique_ptr<torvane_engine::Fx>> slots;
    std::unique_ptr<torvane_engine::FocusedFx> focused;
};

/** A library of the video edition in a temporary folder with a pack, its default session of eight
    columns, and the collection open on it. */
struct MixerLibrary
{
    MixerLibrary() : folder (true)
    {
        samples::Collection::getInstance()->openDatabase();
        db = samples::Collection::getInstance()->getDatabase();
        pack = library_testing::insertRow (*db, "samplePacks", {{"name", "pack"}});
        sessionId = library_testing::insertRow (
            *db, "sampleSessions",
            {{"samplePackId", pack}, {"rowCount", 8}, {"columnCount", 8}, {"isDefault", 1}});
    }

    /** Deletes the collection: every row object must be gone by then. */
    ~MixerLibrary() { samples::Collection::deleteInstance(); }

    /** A new column row of the session with the values, read back. */
    samples::Database::DatabaseItem::Ptr
    columnRow (int column, std::initializer_list<std::pair<const char*, juce::var>> values)
    {
        juce::NamedValueSet set;
        set.set ("sampleSessionId", sessionId);
        set.set ("columnNo", column);
        for (const auto& [name, value] : values)
            set.set (name, value);
        return db->getItem ("samplePackColumns", db->insertOrFail ("samplePackColumns", set));
    }

    library_testing::LibraryFolder folder;
    samples::Database* db = nullptr;
    juce::int64 pack = -1, sessionId = -1;
};

/** A command with a logic, Normal or integer value at a Control address. */
inline ControlCommand logicCommand (uint32_t family, uint32_t device, uint32_t id, bool value)
{
    return ControlCommand (
        ControlAddress (ControlAddress::controlTag, family, device, id),
        ControlAction (ControlAction::Types::setLogic, ControlValue (ControlValue::logicTag, value)));
}

inline ControlCommand normalCommand (uint32_t family, uint32_t device, uint32_t id, double value)
{
    return ControlCommand (
        ControlAddress (ControlAddress::controlTag, family, device, id),
        ControlAction (ControlAction::Types::setNormal, ControlValue (ControlValue::normalTag, value)));
}

inline ControlCommand integerCommand (uint32_t family, uint32_t device, uint32_t id, int value)
{
    return ControlCommand (
        ControlAddress (ControlAddress::controlTag, family, device, id),
        ControlAction (ControlAction::Types::setInteger, ControlValue (ControlValue::integerTag, value)));
}

inline ControlCommand triggerCommand (uint32_t family, uint32_t device, uint32_t id)
{
    return ControlCommand (ControlAddress (ControlAddress::controlTag, family, device, id),
                           ControlAction (ControlAction::Types::trigger, ControlValue()));
}

} // namespace mixer_test
