/*
 * Keeps a table of the grid's pad lengths and turns a moving beat position into play and stop
 * requests that cross to another thread without a lock. A rebuild fills the table, advance runs
 * the subclass's step, and the step pushes its requests into the pending queue. swapQueues hands
 * that queue over once the consumer has drained the other one, and popAction drains it in order.
 * consumerIdle decides who may touch the active queue: the producer while it is true, the consumer
 * while it is false.
 */
#include "engine/graph/AutopilotModel.h"

#include "audio/BeatClock.h"

#include <cmath>

namespace torvane_engine
{

namespace
{

    constexpr double kBeatEpsilon = 2.220446049250313e-16;

    // The quantize type a stop of the whole grid waits for: one beat.
    constexpr int kStopAllType = 3;

} // namespace

AutopilotModel::AutopilotModel (const juce::String& modelName, AutopilotGrid& padGrid, int size)
    : grid (padGrid), name (modelName), gridSize (juce::jlimit (1, kMaxGridSize, size))
{
    // pushAction refuses items beyond this capacity, so the vectors never grow on the audio
    // thread.
    queueA.items.reserve (kQueueCapacity);
    queueB.items.reserve (kQueueCapacity);
    padLengths.assign ((size_t)(gridSize * gridSize), 0.0);
    rowMinLengths.assign ((size_t)gridSize, 0.0);
}

double AutopilotModel::beatsOfType (int quantizeType) noexcept
{
    const double beats = clocks::gridUnitBeats (quantizeType);
    return beats > 0.0 ? beats : 1.0;
}

void AutopilotModel::rebuild (double advanceBeats) noexcept
{
    lineLength = advanceBeats;
    std::fill (padLengths.begin(), padLengths.end(), 0.0);
    std::fill (rowMinLengths.begin(), rowMinLengths.end(), 0.0);
    minLength = 0.0;
    columnCount = juce::jlimit (0, gridSize, grid.getColumnCount());
    rowCount = juce::jlimit (0, gridSize, grid.getRowCount());
    empty = true;

    // A column ends at its first position without a pad, so pads after a gap are not read. The
    // tables are stored column by column: at grid size 8, column 2, row 3 is entry 19.
    for (int c = 0; c < columnCount; ++c)
        for (int r = 0; r < rowCount && grid.hasPad (c, r); ++r)
        {
            const double length = beatsOfType (grid.getQuantizeIndex (c, r));
            padLengths[(size_t)(c * gridSize + r)] = length;
            if (minLength == 0.0 || minLength > length)
                minLength = length;
            auto& rowMin = rowMinLengths[(size_t)r];
            if (rowMin == 0.0 || rowMin > length)
                rowMin = length;
            if (grid.hasMedia (c, r))
                empty = false;
        }

    if (!empty)
    {
        reset();
        changed.store (true);
    }
}

void AutopilotModel::advance (double beats) noexcept
{
    // stopAll sets lastBeats to -1, so a start at beat 0 counts as a move. The negated comparison
    // also turns a NaN away.
    if (empty || !(std::abs (beats - lastBeats) > kBeatEpsilon))
        return;
    lastBeats = beats;
    step (beats);
}

void AutopilotModel::stopAll() noexcept
{
    if (empty)
        return;
    clear();
    for (int c = 0; c < columnCount; ++c)
        for (int r = 0; r < rowCount && grid.hasPad (c, r); ++r)
            if (grid.getPlayModeId (c, r) != 0)
                grid.autopilotPlayRequest (c, r, false, kStopAllType);
    lastBeats = -1.0;
    // The consumer drops what it has not taken at its next look; requests not yet handed over go too.
    discardActive.store (true);
    pendingQueue->items.clear();
}

void AutopilotModel::pushAction (int column, int row, bool play, int quantizeType) noexcept
{
    auto& items = pendingQueue->items;
    if (items.size() >= kQueueCapacity)
    {
        droppedActions.fetch_add (1);
        return;
    }
    items.push_back ({column, row, play ? 1 : 0, quantizeType});
}

bool AutopilotModel::swapQueues() noexcept
{
    // While the consumer is busy the requests stay pending, and a later swap hands them over
    // together.
    if (!consumerIdle.load (std::memory_order_acquire) || pendingQueue->items.empty())
        return false;
    std::swap (pendingQueue, activeQueue);
    pendingQueue->items.clear();
    pendingQueue->head = 0;
    activeQueue->head = 0;
    // A discard raised while the consumer was idle must not outlive the swap, or popAction would
    // throw the new requests away.
    discardActive.store (false);
    // This store comes last: its release pairs with the acquire in popAction, so the consumer sees
    // the swapped queue complete.
    consumerIdle.store (false, std::memory_order_release);
    return true;
}

bool AutopilotModel::popAction (AutopilotAction& action) noexcept
{
    if (consumerIdle.load (std::memory_order_acquire))
        return false;
    auto& queue = *activeQueue;
    if (discardActive.exchange (false) || queue.head >= queue.items.size())
    {
        queue.head = queue.items.size();
        consumerIdle.store (true, std::memory_order_release);
        return false;
    }
    action = queue.items[queue.head++];
    return true;
}

double AutopilotModel::getRowMinLength (int row) const noexcept
{
    return row >= 0 && row < gridSize ? rowMinLengths[(size_t)row] : 0.0;
}

double AutopilotModel::getPadLength (int column, int row) const noexcept
{
    if (column < 0 || column >= gridSize || row < 0 || row >= gridSize)
        return 0.0;
    return padLengths[(size_t)(column * gridSize + row)];
}

} // namespace torvane_engine
