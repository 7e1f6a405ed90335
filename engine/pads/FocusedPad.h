#pragma once

#include "engine/pads/Pad.h"
#include "engine/pads/SessionListener.h"

#include "datasources/DataSourceListener.h"

#include <atomic>
#include <memory>

namespace maquillage
{
class DataSourceBase;
class DataSourceRegistry;
} // namespace maquillage

namespace torvane_engine
{

class PadTimelineView;

/** The pad with a fixed address (family 5, device kind + 1, "FocusedPad") that always shows the pad in
    focus of one grid: pad commands sent to it are carried out by that pad, that pad's outputs are also
    reported here, and the pad editor's timeline and the skin's four selection lists (instrument, sample
    type, key, video category) follow it. While the pad in focus records the focus stays.

    Threads: commands and focus changes come on the thread that performs them (message, MIDI, OSC); the
    focus lock keeps them from a target being replaced. The timeline and the lists are fed on the message
    thread, by one coalescing update that reads the target there. */
class FocusedPad : public Pad,
                   public SessionListener,
                   public maquillage::DataSourceListener,
                   public Pad::Listener
{
public:
    /** The multi-timer that applies a focus requested by a play. */
    static constexpr int focusLaterTimer = 2;

    /** Milliseconds between a play's focus request and the focus. */
    static constexpr int focusLaterDelayMs = 200;

    /** The focused pad of the grid kind (0 loop, 1 drum): registers its controls under (5, kind + 1) with
        the control centre and the device mapper (may be null), focuses (1, 1), makes its timeline through
        the timeline hooks, listens to the session and, with a registry, to the selection lists of the kind.
        Message thread, after the session's grids are described. */
    FocusedPad (PadSession& session, DeviceMapper* deviceMapper, int kind,
                maquillage::DataSourceRegistry* registry = nullptr);

    /** Leaves the target, the lists and the session, and deletes the timeline. Message thread. */
    ~FocusedPad() override;

    /** Sets the address (5, kind + 1, "FocusedPad"), adds the pad's control table and the six focus
        controls, registers with the control centre and the device mapper. Message thread, once (the
        constructor does it). */
    void registerControls();

    // Focus (the thread that performs the command unless said otherwise)

    /** Shows the pad at the 1-based column and row of the kind's grid. A position outside the grid is kept
        without a target; negative columns and rows of 0 or less are ignored; while the focus is locked
        nothing moves, and while the pad in focus records another pad is refused ("FocusChangeDenied"). */
    void setFocus (int column, int row);
    /** setFocus (1, 1). */
    void resetFocus();
    /** The focus of "Focus Pad On Play": applied 200 ms after the last such request (drum columns count
        after the loop grid). Any thread. */
    void focusLater (int column, int row);
    /** While locked the focus does not move. Any thread. */
    void setFocusLocked (bool locked) noexcept { focusLocked = locked; }
    /** Whether the focus is locked. Any thread. */
    bool isFocusLocked() const noexcept { return focusLocked; }
    /** True when a pad is in focus at the 1-based column and row. Any thread. */
    bool isShowing (int column, int row) const noexcept;
    /** Forgets the pad in focus (its listeners, the timeline's position) and the focus. Message thread. */
    void detach();
    /** The pad in focus records (or, for the loop grid, records drum pads). Any thread. */
    bool isRecording() const noexcept;
    /** The pad in focus waits for its recording to start. Any thread. */
    bool isRecordWaiting() const noexcept;
    /** Whether the session's sample recorder still holds the focused pad's take: recording into it, running
        to its end, or writing the last take, which this focus files. Message thread. */
    bool isFilingTake() const;
    /** The pad in focus, or null. Any thread. */
    Pad* getTarget() const noexcept { return target.load (std::memory_order_acquire); }
    /** The grid kind (0 loop, 1 drum). */
    int getKind() const noexcept { return kind; }
    /** The 1-based focus column, 0 none. Any thread. */
    int getFocusColumn() const noexcept { return focusColumn.load (std::memory_order_acquire); }
    /** The 1-based focus row, 0 none. Any thread. */
    int getFocusRow() const noexcept { return focusRow.load (std::memory_order_acquire); }

    /** The value of the control of the pad in focus; false without one. Any thread. */
    bool getFocusedPadControlValue (juce::uint16 controlId, control::ControlValue& value) const;
    /** The processor of the pad in focus, or null. Any thread. */
    PadAudioProcessor* getFocusedPadProcessor() const noexcept;
    /** The pad editor's timeline, or null without the timeline hooks. Message thread. */
    PadTimelineView* getTimeline() const noexcept { return timeline.get(); }

    // The focused pad's own controls

    /** "Focus": (column << 16) | row. */
    int getFocusValue() const noexcept;
    void setFocusValue (int packed);
    /** "FocusRow": the row wrapped into the pack's rows. */
    void setFocusRowWrapped (int row);
    /** "FocusColumn": the column wrapped into the pack's columns. */
    void setFocusColumnWrapped (int column);
    /** "SelectADSR": the edited envelope property (0 start … 5 release); -1 selects 5, 7 selects 1. */
    void selectAdsrProperty (int property);
    int getSelectedAdsrProperty() const noexcept { return selectedAdsrProperty.load(); }
    /** "ActiveADSRProperty": the pad in focus's value of the selected envelope control. */
    double getActiveAdsrPropertyValue() const;
    /** The adapter's setter of "ActiveADSRProperty": its commands go to the pad in focus instead. */
    void setActiveAdsrPropertyValue (double value);
    /** "EditLoopBpmMode": the pad in focus edits its loop region. */
    void setEditLoopBpmMode (bool on);
    bool isEditLoopBpmMode() const noexcept { return editLoopBpmMode.load(); }

    // Control operations: pad controls go to the pad in focus under its own address

    bool performCommand (const control::ControlCommand& command,
                         const control::Modifiers& modifiers) override;
    bool applyCommand (const control::ControlCommand& command, const control::Modifiers& modifiers) override;
    bool getValue (const control::ControlAddress& address, control::ControlValue& value) const override;

    // Pad operations forwarded to the pad in focus

    int getRecordLengthBeats() const override;
    bool isOverdub() const override;
    /** Inserts the target's recorded track, loads it into the target and ends the target's recording
        (in every case); the row id or -1. Message thread. */
    juce::int64 insertRecordedTrack() override;
    void refreshFromRows() override;
    void setEnvelope (const AdsrParameters& parameters) override;
    void setLoopRegion (double start, double end) override;
    double getLoopStart() const override;
    double getLoopLength() const override;
    double getMediaDurationMs() const override;
    void recordSequenceEvent (int drumPadIndex, bool pressed) override;
    juce::String getAudioFilePath() const override;
    juce::String getTrackFilePath() const override;

    // Callbacks

    void timerCallback (int timerId) override;
    void padChanged (Pad* pad, unsigned int column, unsigned int row) override;
    void dataSourceChanged (const maquillage::DataSourceBase* source) override;
    void selectionChanged (const maquillage::DataSourceBase* source) override;
    void dataSourceReplaced (const maquillage::DataSourceBase* oldSource,
                             const maquillage::DataSourceBase* newSource) override;
    void dataSourceIsBeingDeleted (const maquillage::DataSourceBase* source) override;
    void mediaProgressChanged (Pad* pad, double progress) override;
    /** The shown pad's media was unloaded or replaced: the timeline and the lists show it afresh (a load
        is told again through padChanged once the rows are read; an unload only here). */
    void mediaChanged (Pad* pad) override;

private:
    class ViewUpdate;

    bool redirect (control::ControlAddress& address) const noexcept;
    void postMirroredState (const control::ControlAddress& address, const control::ControlValue& value);
    void requestViewUpdate (int what);
    void updateViews (int what);
    void feedTimeline (Pad& shown);
    void selectListItems (Pad& shown);
    void followList (const maquillage::DataSourceBase* source);
    void leaveLists();
    int gridSize() const;

    const int kind;
    juce::CriticalSection focusLock;
    std::atomic<Pad*> target{nullptr};
    std::atomic<int> focusColumn{0}, focusRow{0};
    std::atomic<int> selectedAdsrProperty{0};
    std::unique_ptr<PadTimelineView> timeline;
    std::atomic<bool> focusLocked{false};
    maquillage::DataSourceBase* instrumentsSource = nullptr;
    maquillage::DataSourceBase* videoCategoriesSource = nullptr;
    maquillage::DataSourceBase* typesSource = nullptr;
    maquillage::DataSourceBase* keysSource = nullptr;
    std::atomic<bool> editLoopBpmMode{false};
    std::atomic<juce::uint8> targetFamily{0}, targetDevice{0};
    std::atomic<int> pendingColumn{0}, pendingRow{0};
    /** When the last delayed focus was asked for (the millisecond counter). */
    std::atomic<double> focusLaterSinceMs{0.0};
    std::unique_ptr<ViewUpdate> viewUpdate;
    Pad* listenedTarget = nullptr; // message thread

    JUCE_LEAK_DETECTOR (FocusedPad)
};

} // namespace torvane_engine
