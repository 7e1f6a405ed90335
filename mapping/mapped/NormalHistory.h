#pragma once

#include "mapping/mapped/PopupChip.h"

#include "mapping/circuit/NormalPin.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

namespace mapped
{

/** The inner chip of a normal history: every traversal of "input" appends the wall-clock time in
    milliseconds and the value. Samples that no painting reaches any more (older than the newest sample
    older than a second) are dropped. Appending takes the history's mutex for the append only; any thread. */
class NormalHistoryChip : public mapping::Chip
{
public:
    /** One recorded value. */
    struct Sample
    {
        int64_t time = 0; // milliseconds since 1970
        float value = 0.0f;
    };

    /** Milliseconds since 1970; the chip's clock, replaceable by tests. */
    using Clock = int64_t (*)();

    NormalHistoryChip();

    /** Appends a sample of the input's value at the clock's time. The propagating thread. */
    void process (mapping::ChipPin* pin) override;

    /** The samples a painting at the time needs, newest first: those not older than a second and the
        newest older one. Any thread. */
    std::vector<Sample> copyRecent (int64_t now) const;

    /** The number of samples kept. Any thread. */
    size_t getNumSamples() const;

    /** The clock's time now. Any thread. */
    int64_t now() const { return clock(); }

    /** Replaces the clock (null: the wall clock). Before values arrive. */
    void setClock (Clock newClock) noexcept;

    /** The wall clock: seconds times 1000 plus microseconds divided by 1000. Any thread. */
    static int64_t wallClock();

private:
    mapping::NormalPin* input;
    mutable std::mutex mutex;
    std::deque<Sample> history;
    Clock clock = &wallClock;

    JUCE_LEAK_DETECTOR (NormalHistoryChip)
};

/** The "Oscilloscope" of a normal history: the last second of its values as a green step trace on a
    dashed grid, repainted every millisecond. Message thread. */
class HistoryComponent : public juce::Component, private juce::Timer
{
public:
    /** Shows the chip, which outlives the component. Message thread. */
    explicit HistoryComponent (const NormalHistoryChip* chip);
    ~HistoryComponent() override;

    void paint (juce::Graphics& g) override;

private:
    const NormalHistoryChip* chip;

    void timerCallback() override { repaint(); }
    void paintGrid (juce::Graphics& g, float width, float height);

    JUCE_LEAK_DETECTOR (HistoryComponent)
};

/** The named chip "NormalHistory": records the normal values that reach it and shows them in its
    "Oscilloscope" window. Message thread, except its inner chip's processing. */
class NormalHistory : public PopupChip
{
public:
    NormalHistory();

    const juce::String& className() const override;

    /** Opens the window on the history so far, unless it is open. Message thread. */
    void openPopup() override;

    /** A fresh history, empty and without window. */
    Chip* clone() const override;

    NormalHistoryChip* getHistoryChip() const noexcept { return static_cast<NormalHistoryChip*> (getChip()); }
};

} // namespace mapped
