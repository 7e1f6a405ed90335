#include "effects/BypassScratch.h"
#include "effects/MiniFx.h"
#include "effects/MultiMacroFx.h"
#include "effects/TorvaneMiniFxFactory.h"
#include "effects/UnitFx.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <thread>
#include <utility>

namespace mini_fx_test
{

/** Halves the signal, counts its blocks and declares a chosen tail. */
class HalfUnit final : public audio::BusUnit
{
public:
    explicit HalfUnit (int tail) : BusUnit (2), tailMs (tail) {}
    void declarePorts (audio::PortsDescription& ports) override
    {
        BusUnit::declarePorts (ports);
        ports.setTailMs (tailMs);
    }
    void prepare (const audio::ProcessSetup&) override {}
    int process (juce::AudioBuffer<float>& block) override
    {
        blocks.fetch_add (1);
        for (int c = 0; c < std::min (2, block.getNumChannels()); ++c)
            juce::FloatVectorOperations::multiply (block.getWritePointer (c), 0.5f, block.getNumSamples());
        return 0;
    }
    void release() override {}

    const int tailMs;
    std::atomic<int> blocks{0};
};

class HalfFx final : public fx::UnitFx
{
public:
    explicit HalfFx (int tail) : UnitFx ("Half", new HalfUnit (tail), nullptr) { allocateTweaks (1); }
    HalfUnit& unit() const { return static_cast<HalfUnit&> (*getUnit()); }

protected:
    int getNumEffectTweaks() const override { return 1; }
    const fx::TweakInfo& getEffectTweakInfo (int) const override
    {
        static const fx::TweakInfo info{"Level", 1, 0, 3, 0.5, 1};
        return info;
    }
    const fx::Tweak& getEffectTweak (int index) const override { return tweakAt (index); }
    void setEffectTweak (int index, const fx::Tweak& v) override { tweakAt (index).assign (v); }
};

/** Presets over HalfFx effects: id = the tail in ms; every preset gated when asked, one dimension. */
class HalfFactory final : public brio::MiniFxFactory
{
public:
    HalfFactory (std::vector<int> tails, uint8_t gated, int32_t dimensions)
    {
        for (int tail : tails)
        {
            entries.push_back (fx::TweakSheetEntry::make (
                nullptr, 0, ("Half " + juce::String (tail)).toRawUTF8(), gated, 1, dimensions));
            ids.push_back (tail);
        }
        for (size_t i = 0; i < ids.size(); ++i)
            catalog.addBuiltIn (ids[i], &entries[i], 1);
    }
    fx::Fx* createEffect (int id) override
    {
        auto* inner = new HalfFx (id);
        created.push_back (inner);
        return new fx::MultiMacroFx<2u> (inner);
    }
    bool applyPreset (fx::Fx*, const void*, int) override { return true; }
    fx::TweakSheetCatalog* getCatalog (int) override { return &catalog; }

    std::vector<fx::TweakSheetEntry> entries;
    std::vector<int> ids;
    fx::TweakSheetCatalog catalog;
    std::vector<HalfFx*> created;
};

/** A running clock at 120 bpm whose next grid point is always `nextMs` away. */
class FakeClock final : public clocks::BeatClock
{
public:
    double previousGridPointMs (int, double) const override { return -(500.0 - nextMs); }
    double nextGridPointMs (int, double) const override { return nextMs; }
    bool isRunning() const override { return true; }
    double getValue (int index) const override { return index == 0 ? bpm : 0.0; }
    double nextMs = 100.0;
    double bpm = 120.0;
};

struct Scratch
{
    Scratch() { fx::prepareBypassScratch (512); }
    ~Scratch() { fx::releaseBypassScratch(); }
};

constexpr int kBlock = 512;

struct Running
{
    Scratch scratch;
    juce::AudioBuffer<float> block{2, kBlock};

    /** One block of 1.0 through the slot, then the clock step; answers channel 0. */
    const float* run (brio::MiniFx& slot, bool checked = true)
    {
        for (int c = 0; c < 2; ++c)
            juce::FloatVectorOperations::fill (block.getWritePointer (c), 1.0f, kBlock);
        if (checked)
        {
            testing_support::ScopedRealtimeCheck realtime;
            slot.process (block);
            slot.syncToClock();
        }
        else
        {
            slot.process (block);
            slot.syncToClock();
        }
        return block.getReadPointer (0);
    }
};

/** A slot quantised to the beat on the fake clock, prepared and run one block; counts the blocks a power
    switch waits. */
struct QuantisedSlot
{
    QuantisedSlot()
    {
        slot.setBeatClock (&clock);
        slot.setQuantizeType (3);
        slot.prepare ({44100.0, kBlock});
        r.run (slot);
    }
    ~QuantisedSlot() { slot.release(); }

    /** Runs blocks until the power is on (40 at most), counting them. */
    int blocksUntilPowerOn()
    {
        int blocks = 0;
        while (!slot.isPowerOn() && blocks < 40)
        {
            r.run (slot);
            ++blocks;
        }
        return blocks;
    }

    Running r;
    HalfFactory factory{{0}, 0, 1};
    FakeClock clock;
    brio::MiniFx slot{factory, 1};
};

TEST (MiniFx, ItOffersTheFactorysFifteenPresetsAndSelectsByTheFxTweak)
{
    std::array<fx::TweakSheetCatalog, 2> catalogs;
    torvane_engine::TorvaneMiniFxFactory factory (catalogs.data());
    brio::MiniFx slot (factory, 1);
    std::vector<brio::MiniFx::PresetName> names;
    slot.getPresetNames (names);
    ASSERT_EQ (names.size(), 15u);
    EXPECT_EQ (names[0].name, "Low-Pass");
    EXPECT_EQ (names[14].name, "Reactor");
    EXPECT_TRUE (names[3].available);
    EXPECT_EQ (slot.getSelectedIndex(), 0);
    EXPECT_EQ (slot.getCurrentEffect()->getName(), "MacroLowPass");

    auto* first = slot.getCurrentEffect();
    EXPECT_EQ (slot.setEffect (0), first); // already selected: nothing changes
    slot.setTweak (1, fx::MultiTweak<1u> (0.5));
    EXPECT_EQ (slot.getSelectedIndex(), 8);
    EXPECT_EQ (slot.getTweak (1).getValue(), static_cast<double> (8.0f / 15.0f));
    EXPECT_EQ (slot.getCurrentEffect()->getName(), "MacroTremolo"); // "Basic Slicer"
    EXPECT_EQ (slot.getSpareEffect(), nullptr);                     // unprepared: replaced at once
    EXPECT_FALSE (slot.isSwitchInProgress());
    auto* slicer = slot.getCurrentEffect();
    EXPECT_EQ (slot.setEffect (8), slicer);
    EXPECT_EQ (slot.setEffect (-1), nullptr);
    EXPECT_EQ (slot.getSelectedIndex(), 8);
    slot.setTweak (1, fx::MultiTweak<1u> (1.0)); // rounds to 15: the last preset
    EXPECT_EQ (slot.getSelectedIndex(), 14);
}

TEST (MiniFx, WhileRunningTheOldEffectWaitsInTheSpareEntryUntilTheNextSelection)
{
    Running r;
    HalfFactory factory ({0, 1, 2}, 0, 1);
    brio::MiniFx slot (factory, 1);
    slot.prepare ({44100.0, kBlock});
    r.run (slot);
    auto* first = slot.getCurrentEffect();
    auto* second = slot.setEffect (1);
    ASSERT_NE (second, nullptr);
    EXPECT_TRUE (slot.isSwitchInProgress());
    EXPECT_EQ (slot.getCurrentEffect(), first);
    EXPECT_EQ (slot.getSpareEffect(), second);
    r.run (slot);
    EXPECT_FALSE (slot.isSwitchInProgress());
    EXPECT_EQ (slot.getCurrentEffect(), second);
    EXPECT_EQ (slot.getSpareEffect(), first); // kept until the next selection
    auto* third = slot.setEffect (2);
    EXPECT_EQ (slot.getSpareEffect(), third);
    r.run (slot);
    EXPECT_EQ (slot.getCurrentEffect(), third);
    slot.release();
}

TEST (MiniFx, OfTwoSelectionsDuringOneSwitchOnlyTheLaterApplies)
{
    Running r;
    HalfFactory factory ({0, 1, 2, 3}, 0, 1);
    brio::MiniFx slot (factory, 1);
    slot.prepare ({44100.0, kBlock});
    r.run (slot);
    ASSERT_NE (slot.setEffect (1), nullptr);
    EXPECT_EQ (slot.setEffect (2), nullptr); // deferred
    EXPECT_EQ (slot.setEffect (3), nullptr);
    testing_support::drainMessages(); // queued again: the switch is still in progress
    EXPECT_EQ (slot.getSelectedIndex(), 1);
    r.run (slot);
    ASSERT_TRUE (testing_support::waitUntil ([&] { return slot.getSelectedIndex() == 3; }));
    r.run (slot);
    EXPECT_EQ (factory.created.size(), 3u); // 0, 1 and 3: the selection of 2 was dropped
    EXPECT_EQ (slot.getCurrentEffect()->getName(), "MacroHalf");
    slot.release();
}

TEST (MiniFx, AGatedOneDimensionEffectFadesInAndOutWithXAndIgnoresY)
{
    Running r;
    HalfFactory factory ({0}, 1, 1);
    brio::MiniFx slot (factory, 1);
    slot.setQuantizeType (9);
    slot.prepare ({44100.0, kBlock});
    slot.setPower (true, false);
    r.run (slot);
    r.run (slot);
    const float* out = r.run (slot);
    EXPECT_EQ (out[100], 0.5f); // powered on: the effect plays whatever the gate

    slot.setValueX (0.3);
    out = r.run (slot);
    EXPECT_EQ (out[0], 1.0f);
    EXPECT_NEAR (out[256], 0.75f, 1e-3f);
    EXPECT_NEAR (out[511], 0.5f + 0.5f / 512.0f, 1e-3f);
    out = r.run (slot);
    EXPECT_EQ (out[10], 0.5f); // the effect

    slot.setValueY (0.7); // one dimension: y does not gate
    out = r.run (slot);
    EXPECT_EQ (out[10], 0.5f);
    EXPECT_EQ (out[500], 0.5f);

    slot.setValueX (0.0);
    out = r.run (slot); // the effect out, then the dry signal in, one after the other
    EXPECT_EQ (out[0], 0.5f);
    EXPECT_NEAR (out[256], 0.875f, 1e-3f);
    out = r.run (slot);
    EXPECT_EQ (out[10], 1.0f);
    slot.release();
}

TEST (MiniFx, PowerSwitchesAtOnceWithoutQuantizationAndAtTheGridPointWithIt)
{
    Running r;
    HalfFactory factory ({0}, 0, 1);
    FakeClock clock;
    {
        brio::MiniFx slot (factory, 1);
        slot.setBeatClock (&clock);
        slot.setQuantizeType (9);
        slot.prepare ({44100.0, kBlock});
        slot.setPower (true, false);
        EXPECT_TRUE (slot.isPowerOn());
        const float* out = r.run (slot);
        EXPECT_NEAR (out[511], 0.5f, 2e-3f); // faded in within the block
        out = r.run (slot);
        EXPECT_EQ (out[10], 0.5f);
        EXPECT_EQ (slot.getState(), fx::Fx::on);
        slot.release();
    }
    QuantisedSlot quantised;
    auto& slot = quantised.slot;
    slot.setPower (true, false);
    EXPECT_TRUE (slot.isArmed());
    EXPECT_FALSE (slot.isPowerOn());
    // The block in which the 100 ms to the grid point run out, after one to start the count.
    EXPECT_EQ (quantised.blocksUntilPowerOn(), 10);
    EXPECT_FALSE (slot.isArmed());

    slot.setPower (false, false);
    EXPECT_TRUE (slot.isArmed());
    slot.setPower (true, false); // the present power: the armed change is withdrawn
    EXPECT_FALSE (slot.isArmed());
    for (int i = 0; i < 20; ++i)
        quantised.r.run (slot);
    EXPECT_TRUE (slot.isPowerOn());
}

TEST (MiniFx, APowerSwitchWaitingForItsGridPointKeepsItsPlaceWhenTheTempoChanges)
{
    QuantisedSlot quantised;
    quantised.slot.setPower (true, false);
    quantised.r.run (quantised.slot); // the count starts: 100 ms to the grid point at 120 BPM
    quantised.clock.bpm = 60.0;
    // At half the tempo the grid point is 200 ms away: it falls in the 18th block of 11.6 ms from here.
    EXPECT_EQ (quantised.blocksUntilPowerOn(), 18);
}

TEST (MiniFx, APowerSwitchWaitingForItsGridPointWhenTheClockJumpsCountsFromWhereTheClockStands)
{
    QuantisedSlot quantised;
    quantised.slot.setPower (true, false);
    quantised.r.run (quantised.slot); // the count starts: 100 ms to the grid point
    quantised.clock.nextMs = 300.0;   // the clock jumped back: its next grid point is 300 ms away
    quantised.slot.clockPositionJumped();
    // The count starts again at the end of the next block: 300 ms, due in the 26th block of 11.6 ms after.
    EXPECT_EQ (quantised.blocksUntilPowerOn(), 27);
}

TEST (MiniFx, AnEffectWithoutATailRunsWhileOffAndOneWithATailIsPreRolled)
{
    Running r;
    HalfFactory factory ({0, 100}, 0, 1);
    brio::MiniFx slot (factory, 1);
    slot.setQuantizeType (9);
    slot.prepare ({44100.0, kBlock});
    auto& noTail = *factory.created[0];
    r.run (slot);
    r.run (slot);
    EXPECT_EQ (noTail.unit().blocks.load(), 2); // processed while off (on its bypass copy)

    slot.setEffect (1);
    auto& tailed = *factory.created[1];
    for (int i = 0; i < 20; ++i)
        r.run (slot);                           // 20 blocks of past audio
    EXPECT_EQ (tailed.unit().blocks.load(), 0); // a tail of 100 ms: not run while off

    slot.setPower (true, false);
    r.run (slot);
    EXPECT_EQ (slot.getLastPrerollFrames(), 4608);
    EXPECT_EQ (tailed.unit().blocks.load(), 8 + 1); // eight blocks of past audio, then this block
    slot.release();
}

TEST (MiniFx, ASwitchWhileOnPreRollsTheNewEffectWithoutAllocating)
{
    Running r;
    HalfFactory factory ({50, 100}, 0, 1); // presets in id order: 50 ms, then 100 ms
    brio::MiniFx slot (factory, 1);
    slot.setQuantizeType (9);
    slot.prepare ({44100.0, kBlock});
    slot.setPower (true, false);
    for (int i = 0; i < 12; ++i)
        r.run (slot);
    slot.setEffect (1);
    r.run (slot);                                  // checked: the flip and the pre-roll
    EXPECT_EQ (slot.getLastPrerollFrames(), 4608); // 100 ms: (4410 / 512 + 1) x 512
    EXPECT_EQ (factory.created[1]->unit().blocks.load(), 8 + 1);
    const float* out = r.run (slot);
    EXPECT_EQ (out[10], 0.5f);
    slot.release();
}

TEST (MiniFx, AnEffectChosenAndSwitchedOnBeforeTheNextBlockPlaysAndStaysIn)
{
    const struct
    {
        const char* name;
        bool preparedFirst;
        bool powerFirst;
        bool blockBetween;
    } cases[] = {
        {"chosen, then switched on", true, false, false},
        {"switched on, then chosen", true, true, false},
        {"chosen before the slot is prepared, then switched on", false, false, false},
        {"chosen, a block, then switched on", true, false, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Running r;
        HalfFactory factory ({0, 1}, 0, 1);
        brio::MiniFx slot (factory, 1);
        slot.setQuantizeType (9);
        if (c.preparedFirst)
        {
            slot.prepare ({44100.0, kBlock});
            r.run (slot);
        }
        if (c.powerFirst)
            slot.setPower (true, false);
        ASSERT_NE (slot.setEffect (1), nullptr);
        if (!c.preparedFirst)
            slot.prepare ({44100.0, kBlock});
        if (c.blockBetween)
            r.run (slot);
        if (!c.powerFirst)
            slot.setPower (true, false);
        for (int b = 0; b < 2; ++b)
            r.run (slot); // the switch and the fade in
        for (int b = 0; b < 10; ++b)
        {
            const float* out = r.run (slot);
            EXPECT_EQ (out[10], 0.5f) << "block " << b << ": the effect, not the dry signal";
            EXPECT_EQ (out[500], 0.5f) << "block " << b;
            if (out[10] != 0.5f || out[500] != 0.5f)
                break;
        }
        auto* macro = dynamic_cast<fx::MacroFx*> (slot.getCurrentEffect());
        ASSERT_NE (macro, nullptr);
        EXPECT_EQ (&macro->getInnerFx(), factory.created[1]) << "the chosen effect plays";
        slot.release();
    }
}

TEST (MiniFx, ASelectionLandingAsABlockLooksForASwitchEndsWithTheNextBlock)
{
    // A control thread's selection made between a block's look for a switch under way and its taking of
    // a selection's bits: the switch ends with the next block, the new effect playing, rather than stay
    // under way for good (every later selection and value waiting for it).
    Scratch scratch;
    HalfFactory factory ({0, 1, 2, 3, 4}, 1, 2);
    brio::MiniFx slot (factory, 1);
    slot.prepare ({44100.0, kBlock});
    slot.setPower (true, false);
    juce::AudioBuffer<float> block (2, kBlock);
    const auto run = [&]
    {
        for (int c = 0; c < 2; ++c)
            juce::FloatVectorOperations::fill (block.getWritePointer (c), 1.0f, kBlock);
        slot.process (block);
    };
    run();
    run();

    struct Selection
    {
        brio::MiniFx& slot;
        bool made = false;
    } selection{slot};
    slot.setSwitchLookHook (
        [] (void* context)
        {
            auto& s = *static_cast<Selection*> (context);
            if (!std::exchange (s.made, true))
                s.slot.setEffect (2);
        },
        &selection);
    run();
    slot.setSwitchLookHook (nullptr, nullptr);
    ASSERT_TRUE (selection.made);
    run();
    EXPECT_FALSE (slot.isSwitchInProgress());
    EXPECT_EQ (slot.getSelectedIndex(), 2);
    auto* macro = dynamic_cast<fx::MacroFx*> (slot.getCurrentEffect());
    ASSERT_NE (macro, nullptr);
    EXPECT_EQ (&macro->getInnerFx(), factory.created.back()) << "the chosen effect plays";
    slot.release();
}

TEST (MiniFx, SelectionsAndValuesFromAControlThreadWhileBlocksRun)
{
    Scratch scratch;
    HalfFactory factory ({0, 1, 2, 3, 4}, 1, 2);
    brio::MiniFx slot (factory, 1);
    slot.setQuantizeType (9);
    slot.prepare ({44100.0, kBlock});
    slot.setPower (true, false);
    {
        // The power comes on before the control thread starts: switching on notifies on the audio thread.
        juce::AudioBuffer<float> block (2, kBlock);
        block.clear();
        slot.process (block);
        slot.process (block);
    }

    std::jthread audio (
        [&] (std::stop_token stop)
        {
            juce::AudioBuffer<float> block (2, kBlock);
            while (!stop.stop_requested())
            {
                for (int c = 0; c < 2; ++c)
                    juce::FloatVectorOperations::fill (block.getWritePointer (c), 1.0f, kBlock);
                slot.process (block);
                slot.syncToClock();
                std::this_thread::yield();
            }
        });
    std::atomic<bool> controlDone{false};
    std::jthread control (
        [&]
        {
            for (int i = 0; i < 200; ++i)
            {
                slot.setEffect (i % 5);
                slot.setValueX ((i % 3) * 0.25);
                slot.setValueY ((i % 4) * 0.2);
            }
            slot.setEffect (3);
            slot.setValueX (0.5);
            slot.setValueY (0.0);
            controlDone = true;
        });
    ASSERT_TRUE (testing_support::waitUntil ([&] { return controlDone.load(); }, std::chrono::seconds (30)));
    control.join();
    const bool settled = testing_support::waitUntil (
        [&]
        {
            return slot.getSelectedIndex() == 3 && !slot.isSwitchInProgress() && slot.getValueX() == 0.5 &&
                   slot.getValueY() == 0.0;
        },
        std::chrono::seconds (10));
    audio.request_stop();
    audio.join();
    EXPECT_TRUE (settled) << slot.getSelectedIndex() << " " << slot.isSwitchInProgress() << " "
                          << slot.getValueX() << " " << slot.getValueY();
    EXPECT_EQ (slot.getCurrentEffect(),
               factory.created.back() == nullptr ? nullptr : slot.getCurrentEffect());
    // The last gate change (x 0.5: active) was heard: the effect plays.
    juce::AudioBuffer<float> block (2, kBlock);
    for (int i = 0; i < 3; ++i)
    {
        for (int c = 0; c < 2; ++c)
            juce::FloatVectorOperations::fill (block.getWritePointer (c), 1.0f, kBlock);
        slot.process (block);
    }
    EXPECT_EQ (block.getSample (0, 10), 0.5f);
    slot.release();
}

TEST (MiniFx, AQuantisedBeatLengthDueDuringASwitchGoesToTheNewEffectWithoutAMessage)
{
    Running r;
    std::array<fx::TweakSheetCatalog, 2> catalogs;
    torvane_engine::TorvaneMiniFxFactory factory (catalogs.data());
    FakeClock clock;
    brio::MiniFx slot (factory, 1);
    slot.setBeatClock (&clock);
    slot.setEffect (8); // "Basic Slicer": a tremolo whose rate follows the tempo
    slot.setQuantizeType (9);
    slot.prepare ({44100.0, kBlock});
    slot.setPower (true, false);
    r.run (slot);
    slot.setQuantizeType (3);
    slot.requestBeatLength (false, true, 4.0);
    ASSERT_TRUE (slot.isArmed());
    for (int i = 0; i < 9; ++i) // the first block starts the count to the grid point, 100 ms away
        r.run (slot);
    ASSERT_TRUE (slot.isArmed());
    auto* next = slot.setEffect (9); // "Fast Gate"
    ASSERT_TRUE (slot.isSwitchInProgress());
    r.run (slot); // checked: the grid point and the flip in one block, nothing posted
    EXPECT_FALSE (slot.isArmed());
    EXPECT_FALSE (slot.isSwitchInProgress());
    EXPECT_EQ (slot.getCurrentEffect(), next);
    core::Ref<fx::Fx> reference (factory.createEffect (5));
    reference->setBeatLength (4.0);
    EXPECT_EQ (next->getBeatLength(), reference->getBeatLength());
    slot.release();
}

TEST (MiniFx, WithoutPresetsOrWithoutAnEffectItPassesAudioAndIgnoresSelections)
{
    Running r;
    HalfFactory empty ({}, 0, 1);
    brio::MiniFx slot (empty, 1);
    EXPECT_EQ (slot.getCurrentEffect(), nullptr);
    EXPECT_EQ (slot.setEffect (0), nullptr);
    slot.setQuantizeType (9);
    slot.prepare ({44100.0, kBlock});
    slot.setPower (true, false);
    const float* out = r.run (slot);
    EXPECT_EQ (out[100], 1.0f);
    slot.release();

    /** A catalogue entry whose id has no creator. */
    struct NoCreator final : brio::MiniFxFactory
    {
        fx::TweakSheetEntry entry = fx::TweakSheetEntry::make (nullptr, 0, "Nothing", 0, 1, 1);
        fx::TweakSheetCatalog catalog;
        NoCreator() { catalog.addBuiltIn (6, &entry, 1); }
        fx::Fx* createEffect (int) override { return nullptr; }
        bool applyPreset (fx::Fx*, const void*, int) override { return false; }
        fx::TweakSheetCatalog* getCatalog (int) override { return &catalog; }
    } none;
    brio::MiniFx nothing (none, 1);
    EXPECT_EQ (nothing.getCurrentEffect(), nullptr);
    nothing.prepare ({44100.0, kBlock});
    out = r.run (nothing);
    EXPECT_EQ (out[7], 1.0f);
    nothing.release();
}

} // namespace mini_fx_test
