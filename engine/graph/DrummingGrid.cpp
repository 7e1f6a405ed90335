/*
 * Builds a square of drum pads with one processor each and moves those processors between channel
 * groups as routes change. The message thread records a route in routes, tells the host and queues
 * the change; applyPendingRoutes later carries it out on the audio thread and notes the result in
 * appliedRoutes. The two tables can therefore differ until a block has run. The active area
 * travels separately, as one atomic flag per pad that the audio thread looks up by processor
 * address.
 */
#include "engine/graph/DrummingGrid.h"

#include "engine/graph/GroupAudioProcessor.h"
#include "engine/graph/PadAudioProcessor.h"
#include "engine/graph/SessionAudioProcessor.h"
#include "engine/pads/Pad.h"

#include <algorithm>

namespace torvane_engine
{

std::atomic<int> DrummingGrid::numDrumPads{0};

bool DrummingGrid::Host::padHasMedia (const Pad& pad) const
{
    return pad.getMediaPath().isNotEmpty();
}

void DrummingGrid::Host::setPadMixerChannel (Pad& pad, int channel)
{
    pad.setMixerChannelControl (channel);
}

int DrummingGrid::Host::getDefaultDrumChannel (const Pad& pad) const
{
    return pad.getDefaultDrumChannel();
}

DrummingGrid::DrummingGrid (Host& owner, SessionAudioProcessor& session, const ProductFeatures& features)
    : host (owner), gridSize (features.selkirt ? 8 : 10)
{
    const int count = gridSize * gridSize;
    numDrumPads.store (count, std::memory_order_relaxed);

    // Stops at the first column without a mixer channel or group, so an index into drumGroups is
    // also the channel number. With drumming off the list stays empty and setPadRouteAt turns down
    // every target.
    for (int c = 0; features.drumming && c < gridSize && host.hasMixerChannel (c); ++c)
    {
        auto* group = session.getGroupProcessor (gridSize + c);
        if (group == nullptr)
            break;
        // Routing appends on the audio thread: room for every drum pad now.
        group->reservePadProcessors (count);
        drumGroups.push_back (group);
        host.addChannelGroup (c, group);
    }

    routes.assign ((size_t)count, -1);
    // The array starts as zeros, which would mean group 0; -1 marks a processor that the grid
    // still owns.
    appliedRoutes.fill (-1);
    pendingWrite.reserve ((size_t)count);
    pendingRead.reserve ((size_t)count);
    for (int k = 0; k < count; ++k)
    {
        auto processor = std::make_unique<PadAudioProcessor> ("DrummingPad" + juce::String (k + 1), false,
                                                              session.getContext());
        // Pads are numbered column by column, and their session columns start after the first
        // gridSize ones: with a grid of 10, pad 23 is session column 12, row 3.
        pads.push_back (host.createDrumPad (gridSize + k / gridSize, k % gridSize, *processor));
        padProcessors.push_back (processor.release());
        processorIndex.push_back ({padProcessors.back(), k});
    }
    // std::less orders unrelated pointers reliably, where a plain < need not. The search in
    // isPadProcessorActive must use the same order.
    std::sort (processorIndex.begin(), processorIndex.end(),
               [] (const ProcessorIndex& a, const ProcessorIndex& b)
               { return std::less<const PadAudioProcessor*>() (a.processor, b.processor); });

    if (!drumGroups.empty())
        host.sendChannelStates (0);
}

DrummingGrid::~DrummingGrid()
{
    // The pads detach from their processors first; a processor in a group goes with that group.
    pads.clear();
    // Ownership follows appliedRoutes, not routes: a processor whose first route is still queued
    // is in no group yet and has to be deleted here.
    for (size_t k = 0; k < padProcessors.size(); ++k)
        if (appliedRoutes[k] < 0)
            delete padProcessors[k];
}

bool DrummingGrid::isInsideArea (int padIndex) const noexcept
{
    return padIndex / gridSize < activeColumns.load (std::memory_order_relaxed) &&
           padIndex % gridSize < activeRows.load (std::memory_order_relaxed);
}

void DrummingGrid::setActiveArea (int columns, int rows)
{
    const bool changed = columns != activeColumns.load (std::memory_order_relaxed) ||
                         rows != activeRows.load (std::memory_order_relaxed);
    if (!changed)
        return;
    activeColumns.store (columns, std::memory_order_relaxed);
    activeRows.store (rows, std::memory_order_relaxed);
    // Here j is the column and i the row, matching the pad numbering. Four columns by three rows
    // on a grid of 10 switch on pads 0-2, 10-12, 20-22 and 30-32.
    for (int j = 0; j < gridSize; ++j)
        for (int i = 0; i < gridSize; ++i)
            activeSet[(size_t)(j * gridSize + i)].store (i < rows && j < columns, std::memory_order_relaxed);
}

bool DrummingGrid::isPadProcessorActive (const PadAudioProcessor* processor) const noexcept
{
    const auto found =
        std::lower_bound (processorIndex.begin(), processorIndex.end(), processor,
                          [] (const ProcessorIndex& entry, const PadAudioProcessor* p)
                          { return std::less<const PadAudioProcessor*>() (entry.processor, p); });
    // The search returns the first entry not ordered before the pointer, which may be another
    // processor, so equality is checked as well.
    if (found == processorIndex.end() || found->processor != processor)
        return false;
    return activeSet[(size_t)found->index].load (std::memory_order_relaxed);
}

void DrummingGrid::updateChannelRoutes()
{
    const int columns = activeColumns.load (std::memory_order_relaxed);
    const int rows = activeRows.load (std::memory_order_relaxed);
    for (int i = 0; i < gridSize && i < columns; ++i)
        for (int j = 0; j < gridSize && j < rows; ++j)
        {
            // Pads with media are passed over and keep the route they have.
            auto* pad = getPad (i * gridSize + j);
            if (pad == nullptr || host.padHasMedia (*pad))
                continue;
            const int channel = host.getDefaultDrumChannel (*pad);
            host.setPadMixerChannel (*pad, channel);
            // The pad reports its channel back through setPadRoute; repeating it queues nothing.
            setPadRoute (pad, channel);
        }
}

int DrummingGrid::indexOfPad (const Pad* pad) const noexcept
{
    if (pad == nullptr)
        return -1;
    for (size_t k = 0; k < pads.size(); ++k)
        if (pads[k].get() == pad)
            return (int)k;
    return -1;
}

void DrummingGrid::setPadRoute (const Pad* pad, int channel)
{
    const int k = indexOfPad (pad);
    if (k >= 0)
        setPadRouteAt (k, channel);
}

void DrummingGrid::setPadRouteAt (int k, int channel)
{
    if (k < 0 || k >= (int)routes.size())
        return;
    const int previous = routes[(size_t)k];
    const int n = host.getNumColumns();
    // With four columns, channel 6 becomes 3. With fewer than two the channel is left as it is and
    // has only the group check below to pass.
    const int target = n >= 2 && channel >= n ? n - 1 : channel;
    if (target == previous)
        return;
    if (target < 0 || target >= (int)drumGroups.size())
    {
        DBG ("DrummingGrid: no \"Hand\" group for channel " << target << "; route of pad " << k << " kept");
        return;
    }
    // Stored before the host is called, so a callback that routes this pad to the same channel
    // finds nothing to change and returns.
    routes[(size_t)k] = target;

    auto* pad = pads[(size_t)k].get();
    if (pad != nullptr)
    {
        if (previous >= 0)
            host.removeRoutedPad (previous, *pad);
        host.addRoutedPad (target, *pad);
    }
    if (previous >= 0)
    {
        host.sendChannelStates (previous);
        host.sendChannelStates (target);
    }

    {
        const std::lock_guard<std::mutex> guard (pendingMutex);
        pendingWrite.push_back ({k, previous, target});
    }
    // Raised after the append. If the audio thread has already taken the entry by then, the flag
    // only costs it one pass over an empty list.
    pending.store (true, std::memory_order_release);
}

void DrummingGrid::applyPendingRoutes() noexcept
{
    if (!pending.load (std::memory_order_acquire))
        return;
    std::unique_lock<std::mutex> guard (pendingMutex, std::try_to_lock);
    if (!guard.owns_lock())
        return; // being appended to: the changes wait for the next block
    // Cleared while the mutex is still held: any later append must wait for the unlock and then
    // raises the flag again, so no change is lost.
    pending.store (false, std::memory_order_relaxed);
    // pendingRead was emptied by the previous pass, so the writer gets back an empty list that
    // keeps its capacity.
    std::swap (pendingWrite, pendingRead);
    guard.unlock();

    // Order matters, as each change names the group left by the one before: a pad going from -1 to
    // 0 and then from 0 to 3 ends in group 3 only.
    for (const auto& change : pendingRead)
    {
        auto* processor = padProcessors[(size_t)change.pad];
        if (change.previous >= 0)
            drumGroups[(size_t)change.previous]->removePadProcessor (processor);
        drumGroups[(size_t)change.channel]->addPadProcessor (processor);
        appliedRoutes[(size_t)change.pad] = change.channel;
    }
    pendingRead.clear();
}

void DrummingGrid::prepareToPlay (double sampleRate, int blockSize)
{
    for (auto* processor : padProcessors)
        if (!processor->isPrepared())
            processor->prepareToPlay (sampleRate, blockSize);
}

int DrummingGrid::getPadRoute (const Pad* pad) const
{
    // A pad outside the area reports -1 while its entry in routes stays, so the route shows again
    // once the area covers it.
    const int k = indexOfPad (pad);
    if (k < 0 || !isInsideArea (k))
        return -1;
    return routes[(size_t)k];
}

Pad* DrummingGrid::getPad (int index) const noexcept
{
    return index >= 0 && index < (int)pads.size() ? pads[(size_t)index].get() : nullptr;
}

PadAudioProcessor* DrummingGrid::getPadProcessor (int index) const noexcept
{
    return index >= 0 && index < (int)padProcessors.size() ? padProcessors[(size_t)index] : nullptr;
}

int DrummingGrid::getAppliedRoute (int padIndex) const noexcept
{
    // Bounded by the array, not the grid: on an 8 x 8 grid, indices 64 to 99 still hold the
    // initial -1.
    return padIndex >= 0 && padIndex < kMaxPads ? appliedRoutes[(size_t)padIndex] : -1;
}

} // namespace torvane_engine
