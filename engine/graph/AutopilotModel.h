#pragma once

#include "engine/graph/AutopilotAction.h"
#include "engine/graph/AutopilotGrid.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <vector>

namespace torvane_engine
{

/** Decides which pads of the loop grid the autopilot plays and stops as the beat clock advances. A model
    never plays a pad itself: it writes requests into one of two fixed-capacity queues, which change hands
    between the audio thread (producer) and the message thread (consumer) only through `swapQueues`. */
class AutopilotModel
{
public:
    /** The largest grid a model keeps tables for (8 in the "Selkirt" product, else 10). */
    static constexpr int kMaxGridSize = 10;

    /** Requests one queue holds; one more is dropped and counted. */
    static constexpr size_t kQueueCapacity = 4 * kMaxGridSize * kMaxGridSize;

    /** An idle model over the grid (not owned), with tables for gridSize × gridSize pads. Message thread
        (allocates). */
    AutopilotModel (const juce::String& name, AutopilotGrid& grid, int gridSize = kMaxGridSize);

    virtual ~AutopilotModel() = default;

    AutopilotModel (const AutopilotModel&) = delete;
    AutopilotModel& operator= (const AutopilotModel&) = delete;

    /** Re-reads the grid's pad lengths and media; a grid with media resets the model and marks it
        changed. Message thread, or the audio thread when the autopilot switches models. */
    void rebuild (double advanceBeats) noexcept;

    /** Steps the model when the beat position moved. Audio thread: no locks or allocation. */
    void advance (double beats) noexcept;

    /** Stops every playing pad of the grid (type 3), forgets the last position and drops the requests the
        consumer has not taken. The autopilot's thread. */
    void stopAll() noexcept;

    /** The advance speed in beats. Message thread. */
    void setLineLength (double beats) noexcept { lineLength = beats; }

    /** Pads started per step (line models) or playing at once (random). Message thread. */
    void setPadCount (int count) noexcept { padCount = count; }

    /** Appends a request to the producer's queue. Audio thread. */
    void pushAction (int column, int row, bool play, int quantizeType) noexcept;

    /** Hands the producer's requests to the consumer when it is idle and there are some. Audio thread. */
    bool swapQueues() noexcept;

    /** Takes the consumer's next request; false once its queue is empty (it is then idle). Message thread. */
    bool popAction (AutopilotAction& action) noexcept;

    /** True once after a rebuild that found media. Message thread. */
    bool takeChanged() noexcept { return changed.exchange (false); }

    const juce::String& getName() const noexcept { return name; }
    int getRowCount() const noexcept { return rowCount; }
    int getColumnCount() const noexcept { return columnCount; }
    int getGridSize() const noexcept { return gridSize; }
    int getPadCount() const noexcept { return padCount; }
    double getLineLength() const noexcept { return lineLength; }

    /** The smallest pad length of the row in beats; 0 for a row outside the tables. */
    double getRowMinLength (int row) const noexcept;

    /** The pad's length in beats; 0 where there is no pad. */
    double getPadLength (int column, int row) const noexcept;

    /** The smallest pad length of the grid in beats. */
    double getMinLength() const noexcept { return minLength; }

    /** True while no pad of the grid has media. */
    bool isEmpty() const noexcept { return empty; }

    /** Requests dropped because a queue was full. Any thread. */
    int getDroppedActionCount() const noexcept { return droppedActions.load(); }

protected:
    /** Called by a rebuild that found media. */
    virtual void reset() noexcept {}

    /** Called first by `stopAll`. */
    virtual void clear() noexcept {}

    /** One step at the beat position. Audio thread. */
    virtual void step (double beats) noexcept = 0;

    /** The quantize table's beats for a type, 1 for a type without a grid. */
    static double beatsOfType (int quantizeType) noexcept;

    AutopilotGrid& grid;
    double lineLength = 0.0;
    int padCount = 2;

private:
    struct ActionQueue
    {
        std::vector<AutopilotAction> items;
        size_t head = 0;
    };

    juce::String name;
    int gridSize;
    double lastBeats = -1.0;
    ActionQueue queueA, queueB;
    ActionQueue* pendingQueue = &queueA;
    ActionQueue* activeQueue = &queueB;
    std::atomic<bool> consumerIdle{true};
    std::atomic<bool> discardActive{false};
    std::atomic<int> droppedActions{0};
    std::vector<double> padLengths;
    std::vector<double> rowMinLengths;
    double minLength = 0.0;
    int rowCount = 0;
    int columnCount = 0;
    bool empty = true;
    std::atomic<bool> changed{false};
};

} // namespace torvane_engine
