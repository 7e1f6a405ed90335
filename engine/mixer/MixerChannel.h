#pragma once

#include "engine/mixer/ChannelPad.h"
#include "engine/mixer/LastFirstListeners.h"

#include "control/Controlled.h"
#include "foundation/task/MessageThreadFlag.h"
#include "library/CollectionGenericElement.h"
#include "settings/ProductFeatures.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_events/juce_events.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace samples
{
class SamplePackColumn;
}

namespace torvane_engine
{

class DeviceMapper;
class GroupAudioProcessor;

/** The controllable strip of one column of the pad grid, under the container "Column" (family 2, device
    column + 1): volume, gain, three-band EQ, BiFilter, mute and solo of the column's groups, its meter,
    its colour and the stop of its pads. It owns the column's pads, stores its settings in the column's
    library row and re-applies them when a session is bound.

    Controls are set and read on the thread that performs the command (message, MIDI, OSC, the control
    centre's); they act on the groups directly. The groups tell the channel of their parameter changes on
    the thread that made them, the audio thread included: that path only marks what changed and raises a
    flag, and the update (listeners, host-change posts, row writes) runs on the message thread. The meter
    is stepped by the session's meter tick, with the session's own meters, so that all meters wake the
    message thread once per tick; it and the row callbacks run on the message thread. The row object is
    the message thread's alone: a mute, solo or colour set on another thread acts at once (the groups, the
    colour mirror) and leaves its row write to the update. */
class MixerChannel : public control::Controlled,
                     public samples::CollectionGenericElement::Listener,
                     public juce::AudioProcessorListener
{
public:
    /** Told of the channel's volume, solo and mute changes; every operation does nothing by default. */
    class Listener
    {
    public:
        /** The group's volume changed (any source). Message thread, from the update. */
        virtual void volumeChanged (MixerChannel*, double /*volume*/) {}
        /** ColumnSolo was set, with the value set. The setter's thread. */
        virtual void soloChanged (MixerChannel*, bool /*solo*/) {}
        /** ColumnMute was set, with the first group's mute flag. The setter's thread. */
        virtual void muteChanged (MixerChannel*, bool /*mute*/) {}
        /** The column fell silent (true) or sounds again because of its mute. Message thread. */
        virtual void effectiveMuteChanged (MixerChannel*, bool /*muted*/) {}

    protected:
        ~Listener() = default;
    };

    /** What the channel needs of the session. */
    class SessionServices
    {
    public:
        /** A new pad of the loop grid at the column and row with its controls registered (and, in the
            video edition, the video object listening to it). Message thread, during construction. */
        virtual std::unique_ptr<ChannelPad> createLoopPad (int column, int row) = 0;

        /** Solos or unsolos the column in the audio graph; when the state changed the session calls
            refreshSoloState on every channel. Answers whether it changed. Control threads. */
        virtual bool setColumnSolo (int column, bool on) = 0;

        /** Whether the audio graph has the column soloed. Any thread. */
        virtual bool isColumnSolo (int column) const = 0;

        /** The loaded pack's quantization in beats, 4 without a pack. Control threads. */
        virtual double getPackQuantize() const = 0;

        /** The session's video object, told of the channel's changes, or null. Message thread. */
        virtual Listener* getVideoListener() { return nullptr; }

    protected:
        ~SessionServices() = default;
    };

    /** Control ids. */
    struct Ids
    {
        static constexpr uint32_t volume = 1, gain = 2, eqBass = 3, eqMid = 4, eqTreb = 5, mute = 6, solo = 7,
                                  vuMeter = 8, biFilter = 9, stopPads = 10, colorId = 11;
    };

    /** The family of every channel. */
    static constexpr uint32_t kFamily = 2;
    /** Groups a channel drives at most: the loop grid's and the drum grid's. */
    static constexpr int kMaxGroups = 4;
    /** Pads of the loop grid at most (10 rows). */
    static constexpr int kMaxLoopPads = 10;
    /** The gain range of the column, in decibels either side of 0. */
    static constexpr double kGainRangeDb = 12.0;

    /** Registers the controls under (2, column + 1) with the mapper and the control centre (when there is
        one), creates the column's loop pads through the session (8 rows in the video edition, else 10;
        none without a session). The session is not owned and may be null (tests). Message thread. */
    MixerChannel (DeviceMapper& deviceMapper, int column, SessionServices* session,
                  const ProductFeatures& features = getProductFeatures());

    /** Leaves the first group's listeners, deletes the row object and every listed pad. The groups must
        still exist. Message thread. */
    ~MixerChannel() override;

    /** The 0-based column. Any thread. */
    int getColumnIndex() const noexcept { return column; }

    //==============================================================================
    /** Follows the column's group: listens to its parameters, binds pad i to its pad processor i and
        appends it. Message thread, before audio runs. */
    void attachGroup (GroupAudioProcessor* group);

    /** Appends a further group (the drum grid's of this column), without listening or binding. Message
        thread, before audio runs. */
    void addGroup (GroupAudioProcessor* group);

    /** The first group, or null before attachGroup. Any thread. */
    GroupAudioProcessor* getGroup() const noexcept;

    /** The pad at that index of the list (loop pads by row, then routed drum pads), or null. Any thread
        but the audio thread. */
    ChannelPad* getPad (int index) const;

    /** The loop pad of the row, read without the pad lock (the loop pads are fixed after construction).
        Any thread, the audio thread included. */
    ChannelPad* getLoopPad (int row) const noexcept;

    /** The number of loop pads. Any thread. */
    int getLoopPadCount() const noexcept { return loopPadCount; }

    /** Lists a routed drum pad (owned while listed); a listed pad or null is ignored. Message thread. */
    void addPad (ChannelPad* pad);

    /** Takes a pad out of the list and hands it back to the caller (not deleted). Message thread. */
    void removePad (ChannelPad* pad);

    //==============================================================================
    /** ColumnVolume: every group's volume; posts the first group's. Non-finite values are refused. */
    void setVolume (double volume);
    double getVolume() const;

    /** Every group's gain in decibels, clamped to -12..+12; posts ColumnGain. Non-finite refused. */
    void setGain (double decibels);
    /** The first group's gain in decibels (-12 before a group is attached). */
    double getGain() const;

    /** ColumnGain as a Normal value: dB = 20 log10 (2 n), so 0.5 is 0 dB and 1.0 is +6.02 dB. */
    void setGainNormal (double normal);
    double getGainNormal() const;

    /** ColumnEqBass, ColumnEqMid, ColumnEqTreb: band 0, 1 and 2 of every group. Non-finite refused. */
    void setEqBass (double value);
    double getEqBass() const;
    void setEqMid (double value);
    double getEqMid() const;
    void setEqTreble (double value);
    double getEqTreble() const;

    /** BiFilter: every group's filter parameter (0.5 is off). Non-finite refused. */
    void setBiFilter (double value);
    double getBiFilter() const;

    /** ColumnMute: every group's mute flag; posts it, tells the listeners, stores "isMute" (off the message
        thread, from the update). */
    void setMute (bool mute);
    bool isMute() const;

    /** ColumnSolo: asks the session to solo or unsolo the column, then tells the listeners. */
    void setSolo (bool solo);
    /** The audio graph's solo of the column; without a session the row's "isSolo". */
    bool isSolo() const;
    /** Posts ColumnSolo and stores "isSolo" (off the message thread, from the update). The session, after a
        solo change took effect. */
    void refreshSoloState();

    /** ColumnVuMeter: the groups' display levels combined, last value measured. Any thread. */
    double getVuMeter() const noexcept { return lastMeterValue.load (std::memory_order_relaxed); }
    /** The groups' display levels combined now. Any thread. */
    double getVuLevel() const;

    /** ColorId: the row's "colorId" when 0 or more, else the column's default colour. Any thread. */
    int getColorId() const;
    /** Whether the bound row holds a colour of its own. Any thread. */
    bool hasColorId() const;
    /** Stores "colorId" (saving later when asked; off the message thread the row is written by the update),
        makes every pad re-post its colour and posts ColorId. Nothing is stored without a bound row. */
    void setColorId (int id, bool save);
    /** The ColorId control: setColorId with saving. */
    void setColorIdAndSave (int id) { setColorId (id, true); }
    /** The colour of a column without one of its own (0 for an index outside the table). Any thread. */
    static int defaultColorId (int column) noexcept;

    /** StopPads: every playing pad stops at the pack's quantization. */
    void stopPads();

    //==============================================================================
    /** Binds a "samplePackColumns" row and applies it (see the notes); any other row unbinds. Answers
        whether a row is bound. Message thread. */
    bool bindRow (samples::Database::DatabaseItem::Ptr item);
    /** Deletes the row object: settings still apply to the audio, nothing is saved. Message thread. */
    void releaseRow();
    /** The bound row object, or null. Message thread. */
    samples::SamplePackColumn* getRow() const noexcept { return row.get(); }

    /** Settings handed to the pads, under the pad lock. Message thread. */
    void setOneShotRetrigger (bool on);
    void setMidiVelocityEnabled (bool on);
    void setFocusPadOnPlay (bool on);
    void updateAdsrSnap();
    void setBeatBlink (bool lit);

    /** Listeners, called last added first (null and duplicates ignored). Message thread. */
    void addListener (Listener* listener);
    void removeListener (Listener* listener);

    //==============================================================================
    /** Marks what changed in a group's parameter and raises the update. Any thread, the audio thread
        included: no lock, no allocation. */
    void audioProcessorParameterChanged (juce::AudioProcessor* processor, int parameterIndex,
                                         float newValue) override;
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    void elementChanged (samples::CollectionGenericElement* element) override;
    void elementDeleted (samples::CollectionGenericElement*) override {}

    /** Runs a raised update now (tests; the flag's poll does it otherwise). Message thread. */
    void deliverPendingUpdate() { updateFlag.deliverNow(); }
    /** Posts ColumnVuMeter when the groups' level moved since the last step. Message thread (the
        session's meter tick). */
    void stepMeter();

private:
    enum Mark
    {
        biFilterMark,
        eqBassMark,
        eqMidMark,
        eqTrebleMark,
        volumeMark,
        markCount
    };

    /** Row writes left to the update by a setter off the message thread. */
    enum RowWrite : uint32_t
    {
        muteWrite = 1,
        soloWrite = 2,
        colourWrite = 4,
        colourSavedWrite = 8
    };

    void registerControls();
    void createPads();
    void handleUpdate();
    void post (uint32_t id, const control::ControlValue& value) const;
    void postNormal (uint32_t id, double value) const;
    void recolourPads();
    void leaveRowWrite (uint32_t write) noexcept;
    void writePendingRows();
    void setEqBand (int band, uint32_t id, double value);
    double getEqBand (int band) const;
    bool isAttached (const juce::AudioProcessor* processor) const noexcept;
    int groupCount() const noexcept { return numGroups.load (std::memory_order_acquire); }
    GroupAudioProcessor* groupAt (int index) const noexcept;
    template <typename Apply> void forEachGroup (Apply&& apply) const;
    template <typename Apply> void forEachPad (Apply&& apply) const;
    static void raiseMark (std::atomic<int32_t>& mark, int32_t value) noexcept;

    DeviceMapper& deviceMapper;
    const int column;
    SessionServices* session;
    const int loopRows;
    const uint32_t device;

    mutable std::recursive_mutex padLock;
    std::vector<ChannelPad*> pads; // owned
    std::array<ChannelPad*, kMaxLoopPads> loopPads{};
    int loopPadCount = 0;

    std::array<std::atomic<GroupAudioProcessor*>, kMaxGroups> groups{};
    std::atomic<int> numGroups{0};

    std::atomic<double> lastMeterValue{0.0};
    std::unique_ptr<samples::SamplePackColumn> row;
    std::atomic<bool> rowBound{false};
    std::atomic<int> rowColourId{-1}; // the bound row's "colorId", readable on any thread
    std::atomic<uint32_t> rowWrites{0};
    LastFirstListeners<Listener> listeners;
    std::atomic<bool> muteChangedMark{false};
    std::atomic<bool> effectiveMute{false};
    std::array<std::atomic<int32_t>, markCount> marks{};
    task::MessageThreadFlag updateFlag{[this] { handleUpdate(); }};
};

} // namespace torvane_engine
