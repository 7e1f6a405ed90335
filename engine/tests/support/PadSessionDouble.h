/*
 * Answers the pads' questions from public fields that a test sets, and records or carries out what
 * the pads ask. A step asked through setSequenceStep is only marked. The next render() takes the
 * marks in, starts or stops the processors they name, moves the clock and mixes the processors
 * into the block. Clock starts can be held back and released by setClockStartHold, and focus
 * requests go on to the focused pads when a test has supplied them. Marks cross threads under
 * stepMutex or through atomics, while the rendering itself runs under the context's lock.
 */
#pragma once

// The session as pads see it (header only: the folder's test support is not compiled on its own): a real
// reader factory, the test engine context's clock, a grid of pads it does not own, the session audio
// processor's step grid played by render(), and a record of what the pads asked of it.

#include "engine/core/EngineServices.h"
#include "engine/graph/AudioBlockScope.h"
#include "engine/graph/MediaReaderFactory.h"
#include "engine/graph/PadAudioProcessor.h"
#include "engine/pads/FocusedPad.h"
#include "engine/pads/Pad.h"
#include "engine/pads/PadSession.h"
#include "engine/pads/SessionListener.h"
#include "engine/tests/support/PadTestRig.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <tuple>
#include <vector>

namespace pad_test
{

// The fields are public on purpose: tests write the settings directly and read the counters and
// lists back. Pads, listeners, lines, focused pads and services are held as plain pointers, so
// their owner must keep them alive while the session may still reach them.
class PadSessionDouble : public torvane_engine::PadSession
{
public:
    using Pad = torvane_engine::Pad;

    explicit PadSessionDouble (juce::File data) : dataFolder (std::move (data)) {}

    // The pointer is dereferenced without a check, so a test that puts in its own services must
    // leave it pointing at a live object.
    torvane_engine::EngineServices& getServices() const override { return *services; }
    bool isFeatureEnabled (const juce::String& name) const override { return features.contains (name); }
    juce::int64 getLoopGridId() const override { return loopGridId; }
    juce::int64 getDrumGridId() const override { return drumGridId; }
    int getColumnCount() const override { return columns; }
    double getPackBpm() const override { return packBpm; }
    torvane_engine::BeatClock* getBeatClock() override { return &context.clock; }
    torvane_engine::MediaReaderFactory& getReaderFactory() override { return factory; }

    // An empty cell or a position outside the grid gives null, and callers such as render() have
    // to allow for it. Grid kind 0 is the loop grid and 1 the drum grid; the column counts from
    // zero within its own grid.
    Pad* getGridPad (int kind, int displayColumn, int gridRow) override
    {
        const auto found = grid.find ({kind, displayColumn, gridRow});
        return found != grid.end() ? found->second : nullptr;
    }

    // Only the four numbers are kept; no pad moves in the grid, so a test checks the request and
    // not its result.
    void requestPadSwap (int a, int b, int c, int d) override { swaps.push_back ({a, b, c, d}); }
    void reportMissingMedia (const juce::File& file) override { missing.add (file.getFullPathName()); }
    void notifyPadChanged (Pad* pad, int column, int row) override
    {
        ++padChanges;
        // The loop runs directly over the listener vector, so a listener must not add or remove
        // listeners from within padChanged: that would invalidate the iteration.
        for (auto* listener : sessionListeners)
            listener->padChanged (pad, (unsigned int)column, (unsigned int)row);
    }
    void cancelSampleRecording() override
    {
        ++recordingCancels;
        recordingInto = nullptr;
    }
    bool isSampleRecordingInto (const torvane_engine::PadAudioProcessor* processor) const override
    {
        // The null test matters because recordingInto is null while nothing is prepared, and a
        // null processor would otherwise count as being recorded into.
        return processor != nullptr && processor == recordingInto;
    }
    bool isSampleTakeBeingWritten() const override { return false; }
    bool isRecordingOtherThan (const torvane_engine::Pad&) const override { return false; }
    juce::File getUserDataFolder() const override { return dataFolder; }

    double getPackQuantize() const override { return packQuantize; }
    double getPackDrumQuantize() const override { return packDrumQuantize; }
    bool isAutopilotRunning() const override { return autopilot; }
    bool isPluginHostSyncActive() const override { return context.hostSync; }
    bool canPlayFromUser() const override
    {
        // Only the loop grid's focused pad can block playing by recording. Without one the answer
        // rests on autopilot and focusedBusy alone.
        auto* loopFocus = focusedPads[0];
        const bool recording =
            loopFocus != nullptr && (loopFocus->isRecording() || loopFocus->isRecordWaiting());
        return !autopilot && !focusedBusy && !recording;
    }

    // Exclusive mode 1: the other pads of the loop column.
    void stopOthersExclusive (int column, int row, int quantizeType) override
    {
        // Counted before the grid is looked at, so a request from a drum column is recorded too
        // although it stops no pad.
        ++exclusiveStops;
        if (column >= gridSize())
            return;
        for (auto& [key, pad] : grid)
            if (std::get<0> (key) == 0 && std::get<1> (key) == column && std::get<2> (key) != row)
                pad->requestStop (quantizeType);
    }

    void setSequenceStep (int column, int row, bool play) override
    {
        // Marked in a table of atomics, as the session audio processor's requests are, when the audio
        // thread may ask: render() takes them in.
        if (realtimeSteps && column >= 0 && column < kStepColumns && row >= 0 && row < kStepRows)
        {
            // A slot is column * 16 + row: column 9, row 3 is slot 147, which render() turns back
            // with 147 / 16 = 9 and 147 % 16 = 3. A slot holds one mark, so a later request for
            // the same pad before the next block replaces the earlier one, where the list below
            // would keep both in order.
            realtimeStepTable[(size_t)(column * kStepRows + row)].store (play ? 2 : 1,
                                                                         std::memory_order_release);
            return;
        }
        const std::lock_guard<std::mutex> locked (stepMutex);
        steps.push_back ({column, row, play});
    }

    void startClockOnPlay() override
    {
        ++clockStarts;
        if (clockHeld && !context.clock.isRunning())
        {
            // Several plays during a hold leave just this one flag, so releasing the hold starts
            // the clock once.
            clockStartPending = true;
            return;
        }
        // Starts from the position the clock already has, unlike render(), which starts an idle
        // clock from zero.
        if (!context.clock.isRunning())
            context.clock.start (context.clock.getPositionMs());
    }

    void resetClockWhenIdle() override { ++clockResets; }
    void focusPad (int column, int row) override
    {
        {
            // The lock covers the record alone and is released before the focused pad is called.
            // The mutex is not recursive, so a call that came back here with it held would block.
            const std::lock_guard<std::mutex> locked (stepMutex);
            focusCalls.push_back ({column, row});
        }
        // Columns count from one here, hence the <=. At width eight, column 8 is the last loop
        // column and column 9 becomes drum column 1.
        const bool loop = column <= gridSize();
        if (auto* focusedPad = focusedPads[loop ? 0 : 1])
            focusedPad->setFocus (loop ? column : column - gridSize(), row);
    }

    void focusPadLater (int column, int row) override
    {
        {
            const std::lock_guard<std::mutex> locked (stepMutex);
            laterFocusCalls.push_back ({column, row});
        }
        if (auto* focusedPad = focusedPads[column <= gridSize() ? 0 : 1])
            focusedPad->focusLater (column, row);
    }

    bool isPadFocused (int kind, int column, int row) const override
    {
        // A focused pad supplied for the kind decides by itself, and counts from one, so the
        // zero-based column and row are shifted. The focused field is consulted only when there is
        // none.
        if (kind == 0 || kind == 1)
            if (auto* focusedPad = focusedPads[(size_t)kind])
                return focusedPad->isShowing (column + 1, row + 1);
        return focused.has_value() && *focused == std::make_tuple (kind, column, row);
    }

    void setFocusLocked (int kind, bool locked) override
    {
        // One flag serves both kinds and holds the latest call, whichever grid it was for.
        focusLocked = locked;
        if (kind == 0 || kind == 1)
            if (auto* focusedPad = focusedPads[(size_t)kind])
                focusedPad->setFocusLocked (locked);
    }
    void recordDrumHit (int column, int row, bool pressed) override
    {
        hits.push_back ({column, row, pressed});
    }
    int getDrumPadRecordingMode() const override { return recordingMode; }
    void setDrumPadRecordingMode (int mode) override { recordingMode = mode; }

    int getIntSetting (int id, int defaultValue) const override
    {
        const auto found = settings.find (id);
        return found != settings.end() ? found->second : defaultValue;
    }

    bool prepareSampleRecording (torvane_engine::PadAudioProcessor* processor,
                                 std::unique_ptr<juce::OutputStream> stream, int beats, bool) override
    {
        // Preparation succeeds whatever is passed. From here isSampleRecordingInto answers true
        // for this processor until recording is cancelled or switched off. The stream is owned by
        // the session from now on, and neither of those two calls releases it.
        recordingInto = processor;
        recordingStream = std::move (stream);
        preparedBeats = beats;
        return true;
    }

    void setSampleRecording (bool on) override
    {
        sampleRecording = on;
        if (!on)
            recordingInto = nullptr; // the recorder's finishing is not played here
    }
    void markRecordingChanged() override { ++recordingChanges; }

    Pad* getPad (int column, int row) override
    {
        // A column past the loop grid means the drum grid: at width eight, column 10 is drum
        // column 2.
        if (column >= 0)
            return getGridPad (column < gridSize() ? 0 : 1, column % gridSize(), row);
        // With a negative column the row alone numbers the drum pads, column by column: at width
        // eight, row 19 is drum column 2, row 3.
        return getGridPad (1, row / gridSize(), row % gridSize());
    }

    // One channel stands for the whole drum grid: routing one drum pad changes the answer of
    // getPadMixerChannelIndex for the others as well.
    void routeDrumPad (Pad&, int channel) override { drumChannel = channel; }

    int getPadMixerChannelIndex (const Pad& pad) const override
    {
        return pad.getGridKind() == Pad::loopGrid ? pad.getColumn() : drumChannel;
    }

    std::optional<int> getMixerChannelColorId (int channel) const override
    {
        const auto found = colours.find (channel);
        return found != colours.end() ? std::optional<int> (found->second) : std::nullopt;
    }

    void setMixerChannelColorId (int channel, int colorId, bool) override { colours[channel] = colorId; }

    int getRowCount() const override { return rows; }
    void addSessionListener (torvane_engine::SessionListener* listener) override
    {
        // Adding a listener twice keeps one entry, so it hears a change once and a single removal
        // is enough.
        if (std::find (sessionListeners.begin(), sessionListeners.end(), listener) == sessionListeners.end())
            sessionListeners.push_back (listener);
    }
    void removeSessionListener (torvane_engine::SessionListener* listener) override
    {
        sessionListeners.erase (std::remove (sessionListeners.begin(), sessionListeners.end(), listener),
                                sessionListeners.end());
    }
    torvane_engine::PadLine* getPadLine (int row) override
    {
        return row >= 0 && row < (int)lines.size() ? lines[(size_t)row] : nullptr;
    }
    void setClockStartHold (bool hold) override
    {
        {
            const std::lock_guard<std::mutex> locked (stepMutex);
            // Noting how many steps were queued at this moment lets a test check whether a hold
            // came before or after them. Steps marked in the atomic table are not in this count.
            holdCalls.push_back ({hold, (int)steps.size()});
        }
        // With the clock running or following the host there is no start to hold back, so the call
        // is recorded but changes nothing else.
        if (context.clock.isRunning() || context.hostSync)
            return;
        clockHeld = hold;
        if (!hold && clockStartPending)
        {
            clockStartPending = false;
            ++heldClockStarts;
            context.clock.start (context.clock.getPositionMs());
        }
    }
    // Setting clockBypassed makes a running clock read as stopped without touching the clock
    // itself.
    bool isClockStopped() const override { return clockBypassed || !context.clock.isRunning(); }
    void setPreviewPlayState (bool playing, bool freePlay) override
    {
        const std::lock_guard<std::mutex> locked (stepMutex);
        previewRequests.push_back ({playing, freePlay});
    }

    /** The width of the grids. */
    int gridSize() const { return features.contains ("Selkirt") ? 8 : 10; }

    /** One block as the session audio processor renders it: the marked steps start or stop their pads'
        processors (starting an idle clock), the clock moves, then every pad processor plays. */
    void render (std::vector<torvane_engine::PadAudioProcessor*> processors, juce::AudioBuffer<float>& block)
    {
        // The whole block is inside the audio block, as the session audio processor's is: what the steps
        // report waits for the message thread.
        const torvane_engine::AudioBlockScope insideBlock;
        std::vector<std::tuple<int, int, bool>> due;
        {
            // Swapping the list out keeps the lock short. It is free again when the steps are
            // applied, so a step queued by a pad's reaction can be added without blocking and
            // waits for the next block.
            const std::lock_guard<std::mutex> locked (stepMutex);
            due.swap (steps);
        }
        const juce::ScopedLock audio (context.lock);
        const auto apply = [this] (int column, int row, bool play)
        {
            // Counts steps taken in, including those whose cell is empty or whose pad has no
            // processor.
            ++appliedSteps;
            auto* pad = getPad (column, row);
            if (pad == nullptr || pad->getAudioProcessor() == nullptr)
                return;
            // The clock has to run before the processor starts, and a stop leaves an idle clock
            // idle.
            if (play && context.clock.isIdle())
                context.clock.start (0.0);
            if (play)
                pad->getAudioProcessor()->startPlayback (true);
            else
                pad->getAudioProcessor()->requestStop (true);
        };
        for (auto [column, row, play] : due)
            apply (column, row, play);
        // Table marks follow the queued steps, in column and then row order, not in the order they
        // were asked. The exchange reads and clears a slot in one operation, so a mark made by
        // another thread meanwhile is not wiped unseen.
        for (int slot = 0; slot < kStepColumns * kStepRows; ++slot)
            if (const int marked = realtimeStepTable[(size_t)slot].exchange (0); marked != 0)
                apply (slot / kStepRows, slot % kStepRows, marked == 2);
        context.clock.advance (block);
        juce::AudioBuffer<float> own (block.getNumChannels(), block.getNumSamples());
        juce::MidiBuffer midi;
        playInto (processors, block, own, midi);
    }

    /** Plays each processor into own, a buffer the block's size, and adds it into the block. */
    static void playInto (const std::vector<torvane_engine::PadAudioProcessor*>& processors,
                          juce::AudioBuffer<float>& block, juce::AudioBuffer<float>& own,
                          juce::MidiBuffer& midi)
    {
        block.clear();
        for (auto* processor : processors)
        {
            // The buffer is shared by the processors, so it is emptied first; otherwise one pad's
            // sound could be added again with the next. The block ends as the plain, unscaled sum.
            own.clear();
            processor->processBlock (own, midi);
            for (int c = 0; c < block.getNumChannels(); ++c)
                block.addFrom (c, 0, own, c, 0, block.getNumSamples());
        }
    }

    // The program's control centre, library and tracker unless a test gives its own.
    torvane_engine::EngineServices* services = &torvane_engine::EngineServices::program();
    juce::StringArray features{"Selkirt"};
    juce::int64 loopGridId = -1, drumGridId = -1;
    // Independent of gridSize(): taking Selkirt out of the features widens the grids to ten, but
    // these stay at eight until a test changes them.
    int columns = 8, rows = 8;
    bool clockHeld = false, clockStartPending = false, clockBypassed = false;
    std::atomic<int> heldClockStarts = 0;
    std::vector<torvane_engine::SessionListener*> sessionListeners;
    std::array<torvane_engine::FocusedPad*, 2> focusedPads{}; // answered for when a test makes them
    std::vector<torvane_engine::PadLine*> lines;
    std::vector<std::pair<bool, bool>> previewRequests; // under stepMutex
    std::vector<std::pair<bool, int>> holdCalls;        // the hold and the steps marked then, under stepMutex
    double packBpm = 0.0, packQuantize = 4.0, packDrumQuantize = 0.125;
    bool autopilot = false, focusedBusy = false, focusLocked = false, sampleRecording = false;
    int recordingMode = 2, drumChannel = 0, preparedBeats = 0;
    TestEngineContext context;
    torvane_engine::MediaReaderFactory factory;
    // Keyed by grid kind, display column and row. The test enters its pads here itself; a pad that
    // is not entered is not found by the steps or by exclusive stops.
    std::map<std::tuple<int, int, int>, Pad*> grid;
    std::vector<std::vector<int>> swaps;
    juce::StringArray missing;
    // Counters and records are written by command threads and the audio thread alike.
    std::atomic<int> padChanges = 0, recordingCancels = 0, exclusiveStops = 0, clockStarts = 0,
                     clockResets = 0;
    std::atomic<int> recordingChanges = 0, appliedSteps = 0;
    std::mutex stepMutex; // steps, focus calls and hits
    std::vector<std::tuple<int, int, bool>> steps;
    // With realtimeSteps the steps asked go to the table instead: 0 none, 1 stop, 2 play.
    static constexpr int kStepColumns = 32, kStepRows = 16;
    // A plain bool, so it is to be set before other threads begin asking for steps.
    bool realtimeSteps = false;
    std::array<std::atomic<int>, kStepColumns * kStepRows> realtimeStepTable{};
    std::vector<std::pair<int, int>> focusCalls, laterFocusCalls;
    std::vector<std::tuple<int, int, bool>> hits;
    std::optional<std::tuple<int, int, int>> focused;
    std::map<int, int> settings, colours;
    std::unique_ptr<juce::OutputStream> recordingStream;
    // Compared by address only and not dereferenced here.
    const torvane_engine::PadAudioProcessor* recordingInto = nullptr; // prepared, not yet stopped
    juce::File dataFolder;
};

} // namespace pad_test
