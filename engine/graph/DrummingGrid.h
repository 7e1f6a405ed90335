#pragma once

#include "settings/ProductFeatures.h"

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace torvane_engine
{

class GroupAudioProcessor;
class Pad;
class PadAudioProcessor;
class SessionAudioProcessor;

/** The square grid of one-shot drum pads (8 x 8 with "Selkirt", else 10 x 10) and their processors. Each
    drum pad is routed to one mixer channel and plays through that column's "Hand" group; the active area
    of the loaded pack decides which pads sound. Routes and the area are set on the message thread and
    reach the audio thread without a lock on the message-thread side: route changes queue in a list that
    the audio thread takes at its next block (by try-lock, retrying one block later when the list is being
    appended to), the area is one atomic flag per pad index. */
class DrummingGrid
{
public:
    /** What the grid needs of the session: the pads, the column count and the mixer channels. */
    class Host
    {
    public:
        virtual ~Host() = default;

        /** The number of loop columns of the loaded pack. Any thread. */
        virtual int getNumColumns() const = 0;

        /** Whether the session has a mixer channel for column c. Message thread. */
        virtual bool hasMixerChannel (int column) const = 0;

        /** Adds a "Hand" group to the groups the channel drives. Message thread. */
        virtual void addChannelGroup (int column, GroupAudioProcessor* group) = 0;

        /** Makes the drum pad at the session column and row, registers its controls and attaches the
            processor (which the grid keeps). Message thread. */
        virtual std::unique_ptr<Pad> createDrumPad (int sessionColumn, int row,
                                                    PadAudioProcessor& processor) = 0;

        /** Lists a drum pad among the channel's routed pads, or takes it out. Message thread. */
        virtual void addRoutedPad (int column, Pad& pad) = 0;
        virtual void removeRoutedPad (int column, Pad& pad) = 0;

        /** Posts the current states of the channel's controls. Message thread. */
        virtual void sendChannelStates (int column) = 0;

        /** Whether the pad has media (a media path). Message thread. */
        virtual bool padHasMedia (const Pad& pad) const;

        /** Sets the pad's mixer channel, which comes back to the grid as a route. Message thread. */
        virtual void setPadMixerChannel (Pad& pad, int channel);

        /** The pad's default channel: 0 in the left half of the drum grid, else the last column. */
        virtual int getDefaultDrumChannel (const Pad& pad) const;
    };

    /** One route change on its way to the audio thread. */
    struct RouteChange
    {
        int32_t pad = 0;
        int32_t previous = -1;
        int32_t channel = -1;
    };

    /** The most drum pads a grid holds. */
    static constexpr int kMaxPads = 100;

    /** Builds the pads and their processors ("DrummingPad1"..., no time-stretching) and joins the channels
        to the session processor's "Hand" groups while "Drumming" is set. Message thread. */
    DrummingGrid (Host& host, SessionAudioProcessor& session,
                  const ProductFeatures& features = getProductFeatures());

    /** Deletes every pad, and the processors that sit in no "Hand" group (the others go with their
        group). Message thread, while no block runs, before the session processor goes. */
    virtual ~DrummingGrid();

    DrummingGrid (const DrummingGrid&) = delete;
    DrummingGrid& operator= (const DrummingGrid&) = delete;

    /** 8 with "Selkirt", else 10. Any thread. */
    int getGridSize() const noexcept { return gridSize; }

    /** The number of drum pads (gridSize squared). Any thread. */
    int getNumPads() const noexcept { return gridSize * gridSize; }

    /** Replaces the active area (columns x rows of the grid). Message thread. */
    void setActiveArea (int columns, int rows);

    /** The active columns (-1 before a pack set them). Any thread. */
    int getActiveColumns() const noexcept { return activeColumns.load (std::memory_order_relaxed); }

    /** The active rows (-1 before a pack set them). Any thread. */
    int getActiveRows() const noexcept { return activeRows.load (std::memory_order_relaxed); }

    /** Gives the unloaded pads of the active area their default channel. Message thread. */
    void updateChannelRoutes();

    /** Routes one of the grid's pads to a channel; other pads are ignored. Message thread. */
    void setPadRoute (const Pad* pad, int channel);

    /** Routes pad k to a channel (the last column for channels beyond it, when the pack has two columns
        or more); a change of route reaches the audio thread at its next block. Message thread. */
    void setPadRouteAt (int padIndex, int channel);

    /** The channel the pad plays through; -1 when unrouted, outside the active area or not the grid's.
        Message thread. */
    int getPadRoute (const Pad* pad) const;

    /** Whether the processor belongs to a pad inside the active area. Audio thread, lock-free. */
    bool isPadProcessorActive (const PadAudioProcessor* processor) const noexcept;

    /** Moves the processors of the route changes queued since the last block between the "Hand" groups.
        Allocates nothing. Audio thread, at the start of a block. */
    void applyPendingRoutes() noexcept;

    /** Prepares every drum pad processor not yet prepared, so that routing never prepares one on the
        audio thread. Message thread, while no block runs. */
    void prepareToPlay (double sampleRate, int blockSize);

    /** The pad at the index, or null. Any thread. */
    Pad* getPad (int index) const noexcept;

    /** The pad processor at the index, or null. Any thread. */
    PadAudioProcessor* getPadProcessor (int index) const noexcept;

    /** The index of the pad, or -1 when it is not the grid's. Any thread. */
    int indexOfPad (const Pad* pad) const noexcept;

    /** The "Hand" group the processor of pad k sits in now, or -1. Audio thread (or while none runs). */
    int getAppliedRoute (int padIndex) const noexcept;

    /** The number of drum pads of the grid built last (64 or 100; 0 before any). Any thread. */
    static int getNumDrumPads() noexcept { return numDrumPads.load (std::memory_order_relaxed); }

private:
    struct ProcessorIndex
    {
        const PadAudioProcessor* processor;
        int index;
    };

    Host& host;
    const int gridSize;
    std::vector<GroupAudioProcessor*> drumGroups;
    std::vector<std::unique_ptr<Pad>> pads;
    std::vector<PadAudioProcessor*> padProcessors; // owned while in no group
    std::vector<ProcessorIndex> processorIndex;    // sorted by processor, fixed after construction
    std::array<std::atomic<bool>, kMaxPads> activeSet{};
    std::mutex pendingMutex; // the audio thread only tries it
    std::vector<RouteChange> pendingWrite;
    std::vector<RouteChange> pendingRead;
    std::atomic<bool> pending{true};
    std::vector<int32_t> routes;
    std::array<int32_t, kMaxPads> appliedRoutes{};
    std::atomic<int> activeColumns{-1};
    std::atomic<int> activeRows{-1};

    bool isInsideArea (int padIndex) const noexcept;

    static std::atomic<int> numDrumPads;
};

} // namespace torvane_engine
