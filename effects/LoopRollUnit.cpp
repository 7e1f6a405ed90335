/*
 * Records incoming audio while a roll is active and lets the roller replay a slice of it over the
 * block. Control calls leave requests and lengths in atomics, which process picks up at block or
 * piece boundaries. In slip mode a length change during a running loop also starts a new recording
 * at the loop's end, so the next loop is cut from fresh input. A sample rate of 0 marks the unit
 * as unprepared, and process then leaves the block alone.
 */
#include "effects/LoopRollUnit.h"

#include "effects/BlockPieces.h"
#include "effects/CopyFromBufferProcessor.h"

#include <algorithm>
#include <cmath>

namespace audio
{

LoopRollUnit::LoopRollUnit (int32_t channels, bool slip) : BusUnit (channels), slipMode (slip) {}

void LoopRollUnit::setLengthMs (double ms) noexcept
{
    // A NaN would pass through std::min and be stored as the length.
    if (std::isnan (ms))
        return;
    // The recording holds the longest loop; a longer one would read past it.
    ms = std::min (ms, kMaxLengthMs);

    if (!slipMode)
    {
        lengthMs.store (ms, std::memory_order_relaxed);
        return;
    }

    const bool runningLoop = roller.isLooping() && rollState.load (std::memory_order_relaxed) == 1;
    // A longer or equal length waits for the boundary while a loop runs. With 500 ms running, a
    // request for 1000 ms leaves 500 in force until the re-cut.
    if (ms >= lengthMs.load (std::memory_order_relaxed))
    {
        pendingLengthMs.store (ms, std::memory_order_relaxed);
        lengthPending.store (runningLoop, std::memory_order_relaxed);
        if (!runningLoop)
            lengthMs.store (ms, std::memory_order_relaxed);
    }
    else
    {
        // A shorter length applies at once, which brings the boundary nearer, and the pending flag
        // still asks for a re-cut there.
        pendingLengthMs.store (ms, std::memory_order_relaxed);
        lengthMs.store (ms, std::memory_order_relaxed);
        lengthPending.store (runningLoop, std::memory_order_relaxed);
    }
}

void LoopRollUnit::prepare (const ProcessSetup& setup)
{
    sampleRate = setup.sampleRate;
    if (sampleRate <= 0.0)
    {
        sampleRate = 0.0;
        return;
    }

    // The extra blend frames leave room for the crossfade beyond the longest loop.
    const auto frames = static_cast<int32_t> (sampleRate * 0.001 * kMaxLengthMs) + LoopRoller::kBlendFrames;
    if (!captureBuffer.allocate (numChannels, frames))
    {
        sampleRate = 0.0;
        return;
    }
    inputView.allocate (numChannels);
    if (slipMode)
    {
        slipView.allocate (numChannels);
        slipBuffer.setSize (numChannels, std::max (1, setup.blockSize), false, false, false);
    }
    roller.prepare (captureBuffer);
}

void LoopRollUnit::release()
{
    sampleRate = 0.0;
    captured = 0;
    roller.release();
    captureBuffer.release();
    inputView.allocate (0);
    slipView.allocate (0);
}

double LoopRollUnit::framesFor (double ms) const noexcept
{
    // 500 ms at 48000 Hz is 24000 frames; an unprepared unit or a negative length gives 0.
    const double frames = sampleRate * 0.001 * ms;
    return frames > 0.0 ? frames : 0.0;
}

void LoopRollUnit::append (const juce::AudioBuffer<float>& block, int32_t offset, int32_t frames) noexcept
{
    if (frames <= 0)
        return;
    captured += captureBuffer.append (block.getArrayOfReadPointers(), block.getNumChannels(), offset, frames);
}

int LoopRollUnit::process (juce::AudioBuffer<float>& block)
{
    if (sampleRate <= 0.0)
        return 0;

    const bool requested = rollRequested.load (std::memory_order_relaxed) != 0;
    const bool wasRolling = rollState.load (std::memory_order_relaxed) == 1;
    const bool starting = !wasRolling && requested;
    if (starting)
        rollState.store (1, std::memory_order_relaxed);
    else if (wasRolling && !requested)
    {
        rollState.store (0, std::memory_order_relaxed);
        // The stop edge empties the recording, so the next roll starts from new input only.
        captured = 0;
        roller.seek (0);
        captureBuffer.clear();
    }

    if (rollState.load (std::memory_order_relaxed) != 1)
    {
        // Without a running roll there is no boundary to wait for, so a leftover re-cut request is
        // dropped.
        lengthPending.store (false, std::memory_order_relaxed);
        return 0;
    }

    if (starting)
        roller.startRoll();

    // In slip mode the re-cut goes through the slip buffer, which holds one prepared block.
    if (slipMode)
        forEachPiece (block, slipBuffer.getNumSamples(),
                      [this] (juce::AudioBuffer<float>& piece) { processPiece (piece); });
    else
        processPiece (block);
    return 0;
}

void LoopRollUnit::processPiece (juce::AudioBuffer<float>& block) noexcept
{
    const int32_t n = block.getNumSamples();
    const int32_t channels = std::min (numChannels, static_cast<int32_t> (block.getNumChannels()));
    block.setNotClear();
    inputView.refer (block.getArrayOfWritePointers(), channels, n);
    // Recording comes before rendering, because the roller writes its output over this same input.
    append (block, 0, n);
    roller.setRequestedLength (framesFor (lengthMs.load (std::memory_order_relaxed)));

    // Counts the frames left before the closing blend of the loop begins. In any other state it is
    // 0, so a pending re-cut happens at the start of the piece.
    const int32_t e =
        roller.isLooping() &&
                (roller.getState() == LoopRoller::straight || roller.getState() == LoopRoller::blendingIn)
            ? std::max (0, roller.getLoopLength() - roller.getPlayPosition() - LoopRoller::kBlendFrames)
            : 0;

    // A boundary beyond this piece keeps the request pending for a later one. When n equals e the
    // re-cut is done now, and the new recording begins with the next piece.
    if (n < e || !lengthPending.load (std::memory_order_relaxed))
    {
        roller.process (inputView, n);
        return;
    }

    // The block is both the input being recorded and the output being written: the frames before the
    // boundary are rendered aside first, so the live input after it reaches the new recording intact.
    auto& slip = slipBuffer.getBuffer();
    slipView.refer (slip.getArrayOfWritePointers(), channels, slip.getNumSamples());
    // The old loop must be rendered before the recording is cleared, since it is read from there.
    // With n = 512 and e = 200, 200 frames finish the old loop and the other 312 open the new
    // recording.
    if (e > 0)
        roller.process (slipView, e);
    captured = 0;
    captureBuffer.clear();
    append (block, e, n - e);
    if (e > 0)
    {
        // Points the view back at the first rendered frame, so that the copy starts there.
        slipView.refer (slip.getArrayOfWritePointers(), channels, slip.getNumSamples());
        CopyFromBufferProcessor<ProcessBuffer<float>, float> copy (slipView, e);
        copy.process (inputView);
        inputView.advance (e);
    }
    roller.seek (-1);
    lengthPending.store (false, std::memory_order_relaxed);
    // The new length must reach the roller before the remaining frames are rendered with it.
    lengthMs.store (pendingLengthMs.load (std::memory_order_relaxed), std::memory_order_relaxed);
    roller.setRequestedLength (framesFor (lengthMs.load (std::memory_order_relaxed)));
    if (n - e > 0)
        roller.process (inputView, n - e);
}

} // namespace audio
