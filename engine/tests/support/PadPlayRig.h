#pragma once

// Real pads on real processors in the session double, with a loop and a one-shot WAV and the clock at
// 120 BPM, rendered block by block (header only: the folder's test support is not compiled on its own).

#include "engine/graph/PadAudioProcessor.h"
#include "engine/pads/Pad.h"
#include "engine/tests/support/PadSessionDouble.h"
#include "engine/tests/support/PadTestRig.h"
#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <vector>

namespace pad_test
{

constexpr int kPlayRigBlock = 256;

/** The values posted on the output id, in order. */
inline std::vector<juce::var> postedValues (const std::vector<std::pair<juce::uint16, juce::var>>& outputs,
                                            torvane_engine::PadControlId id)
{
    std::vector<juce::var> values;
    for (const auto& [outputId, value] : outputs)
        if (outputId == toNumber (id))
            values.push_back (value);
    return values;
}

/** A session double with real pads on real processors, a WAV loop of 4 beats at 120 BPM (2 s) and a
    short one-shot, and the clock at 120 BPM. */
struct PlayRig
{
    using Pad = torvane_engine::Pad;
    using PadAudioProcessor = torvane_engine::PadAudioProcessor;

    struct Cell
    {
        std::unique_ptr<PadAudioProcessor> processor;
        std::unique_ptr<Pad> pad;
        std::vector<std::pair<juce::uint16, juce::var>> outputs;
        mutable std::mutex outputMutex; // outputs come from command threads and the audio thread

        std::vector<juce::var> posted (torvane_engine::PadControlId id) const
        {
            const std::lock_guard<std::mutex> locked (outputMutex);
            return postedValues (outputs, id);
        }
    };

    PlayRig() : session (folder.getFolder()), block (2, kPlayRigBlock)
    {
        loop = folder.file ("loop.wav");
        pad_test::writePadWav (loop, 88200, pad_test::padSine());
        shortShot = folder.file ("shot.wav");
        pad_test::writePadWav (shortShot, 2000, pad_test::padSine());
        session.context.clock.setSampleRate (44100.0);
        session.context.clock.setTempo (false, 120.0);
    }

    ~PlayRig()
    {
        for (auto& cell : cells)
            cell->pad.reset();
    }

    /** A pad of the kind at the display column and row in play mode, loaded with the file (none when
        empty). */
    Cell& add (int displayColumn, int kind, int row, int mode, const juce::File& media)
    {
        auto cell = std::make_unique<Cell>();
        cell->processor = std::make_unique<PadAudioProcessor> ("Pad", false, session.context);
        cell->processor->prepareToPlay (44100.0, kPlayRigBlock);
        const int column = kind == Pad::drumGrid ? displayColumn + session.gridSize() : displayColumn;
        cell->pad = std::make_unique<Pad> (session, nullptr, column, kind, row);
        auto* raw = cell.get();
        cell->pad->setOutputHook (
            [raw] (juce::uint16 id, const juce::var& v)
            {
                const std::lock_guard<std::mutex> locked (raw->outputMutex);
                raw->outputs.push_back ({id, v});
            });
        cell->pad->setAudioProcessor (cell->processor.get());
        cell->pad->setPlayModeId (mode);
        session.grid[{kind, displayColumn, row}] = cell->pad.get();
        if (media != juce::File())
        {
            cell->pad->loadMedia (media.getFullPathName());
            EXPECT_TRUE (
                testing_support::waitUntil ([raw] { return raw->processor->getMediaSource() != nullptr; }));
            testing_support::drainMessages();
        }
        // The refresh that follows a new reader gives a pad without rows the pack's quantize and no mode.
        cell->pad->setPlayModeId (mode);
        cell->pad->setQuantizeValue (0.0);
        cells.push_back (std::move (cell));
        return *raw;
    }

    /** Renders n blocks; returns the index of the first block in which the cell's processor played (its
        reader may still be filling its buffer, so the sound itself is not awaited), or -1. */
    int render (int n, Cell* listen = nullptr)
    {
        std::vector<PadAudioProcessor*> processors;
        for (auto& cell : cells)
            processors.push_back (cell->processor.get());
        int first = -1;
        for (int i = 0; i < n; ++i)
        {
            session.render (processors, block);
            // The message thread hears what the block changed, as its flag would tell it.
            for (auto* processor : processors)
                processor->deliverPendingReports();
            session.context.clock.deliverPositionChange();
            if (listen != nullptr && first < 0 && listen->processor->isPlaying())
                first = blocksRendered;
            ++blocksRendered;
        }
        return first;
    }

    /** Renders until the block that holds the frame is next. */
    void renderUntilFrame (juce::int64 frame)
    {
        render (static_cast<int> (frame / kPlayRigBlock) - blocksRendered);
    }

    void runClock() { session.context.clock.start (0.0); }

    testing_support::TempDirectory folder;
    juce::File loop, shortShot;
    pad_test::PadSessionDouble session;
    juce::AudioBuffer<float> block;
    std::vector<std::unique_ptr<Cell>> cells;
    int blocksRendered = 0;
};

} // namespace pad_test
