#pragma once

#include "engine/mixer/LastFirstListeners.h"

#include "control/Controlled.h"
#include "foundation/task/MessageThreadFlag.h"
#include "library/CollectionGenericElement.h"

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

namespace brio
{
class MiniFx;
}

namespace samples
{
class SamplePack;
class SamplePackColumn;
class SampleSession;
} // namespace samples

namespace torvane_engine
{

class DeviceMapper;

/** The controllable face of one mini-effect slot of the audio graph, under the container "Fx" (family
    31, device slot + 1): slot 0 is the master's, slot c + 1 column c's. It chooses one of the named
    effects, switches it on and off, locks it on, moves its X and Y and drives a beat-synchronised roll on
    the same channel; it posts its states (also under the focused effect's address while it is the
    focused slot), stores the choice in the column's row or the pack's default session and tells its
    listeners.

    Setters and getters run on the thread that performs the command or reads the value (message, MIDI,
    OSC, the control centre's); the fields they share are atomics and the mini effect guards its own
    state. Binding and row callbacks run on the message thread, and the row objects are the message
    thread's alone: a setter on another thread acts on the mini effect at once and leaves its row write to
    the message thread. */
class Fx : public control::Controlled, public samples::CollectionGenericElement::Listener
{
public:
    /** Told of the slot's changes; every operation does nothing by default. The setter's thread. */
    class Listener
    {
    public:
        /** SelectFxControl was applied, with the index the mini effect reports. */
        virtual void fxSelected (Fx*, int /*effectIndex*/) {}
        /** The effect was switched on or off. */
        virtual void fxOnOffChanged (Fx*, bool /*on*/) {}
        /** ParamX was applied, with the mini effect's X. */
        virtual void fxParamXChanged (Fx*, double /*x*/) {}
        /** ParamY was applied, with the mini effect's Y. */
        virtual void fxParamYChanged (Fx*, double /*y*/) {}

    protected:
        ~Listener() = default;
    };

    /** What the slots and the focused effect need of the session. */
    class SessionServices
    {
    public:
        /** The names of the mini-effect factory's effects, in its order. Control threads. */
        virtual juce::StringArray getEffectNames() const = 0;

        /** Whether the slot is the focused one. Any thread. */
        virtual bool isFocusedFx (int slot) const = 0;

        /** Tells the focused effect that its slot's selection changed (it updates its names list).
            Control threads. */
        virtual void focusedFxSelectionChanged() {}

        /** Hands the slot's roll to the audio graph: beats > 0 rolls, 0 stops. Control threads. */
        virtual void setFxRoll (int slot, double beats) = 0;

        /** The slot of that index, or null. Control threads. */
        virtual Fx* getFx (int index) const = 0;

        /** The session's video object, told of the slots' changes, or null. Message thread. */
        virtual Listener* getVideoListener() { return nullptr; }

    protected:
        ~SessionServices() = default;
    };

    /** Control ids. */
    struct Ids
    {
        static constexpr uint32_t selectFx = 1, onOff = 2, lock = 3, paramX = 4, paramY = 5, rollOnOff = 6,
                                  rollLength = 7, toggleRollSixteenth = 8, toggleRollTwo = 13;
    };

    /** The family of every slot, and the focused effect's address. */
    static constexpr uint32_t kFamily = 31;
    static constexpr uint32_t kFocusedFamily = 32;
    static constexpr uint32_t kFocusedDevice = 1;

    /** The longest roll, in beats. */
    static constexpr double kMaxRollBeats = 2.0;

    /** A slot of that index (-1 for the focused effect) with no mini effect and no row; in the video
        edition the session's video object listens. The session is not owned and may be null (tests).
        Message thread. */
    Fx (DeviceMapper& deviceMapper, int slotIndex, SessionServices* session);

    /** Leaves the video object and deletes the row objects. Message thread. */
    ~Fx() override;

    /** Sets the address (31, slot + 1, "Fx"), adds the thirteen controls and registers with the control
        centre (when there is one) and the mapper. Message thread, once. */
    virtual void registerControls();

    /** Follows the audio graph's mini effect of this slot (null detaches); a mini effect gets a 2-beat
        time division and no quantization, so switching it acts at once. Message thread. */
    void attachUnit (brio::MiniFx* miniFx);

    /** The attached mini effect, or null. Any thread. */
    brio::MiniFx* getMiniFx() const noexcept { return miniFx.load (std::memory_order_acquire); }

    /** The slot index. Any thread. */
    int getIndex() const noexcept { return index; }

    //==============================================================================
    /** SelectFxControl: selects the effect, posts what the mini effect reports, stores its "effects" id
        and tells the listeners; an index outside the names is refused. */
    void selectFx (int effectIndex);
    /** The mini effect's selected index, 0 without one. */
    int getSelectedEffect() const;

    /** OnOffControl: switches the effect at once; a locked effect stays on. */
    void setOn (bool on);
    bool isOn() const;

    /** LockControl: locking switches the effect on, unlocking off; stores "effectLockParam". */
    void setLock (bool locked);
    bool isLocked() const noexcept { return lockedOn.load (std::memory_order_acquire); }

    /** ParamX and ParamY: the mini effect's X and Y, stored in the rows. Non-finite values refused. */
    void setParamX (double x);
    double getParamX() const;
    void setParamY (double y);
    double getParamY() const;

    /** RollOnOff: turning the roll off also clears its length. */
    void setRollOn (bool on);
    bool isRollOn() const noexcept { return rollOn.load (std::memory_order_acquire); }

    /** RollLength in beats: taken only in (0, 2] and when it differs. */
    void setRollLength (double beats);
    double getRollLength() const noexcept { return rollLength.load (std::memory_order_acquire); }

    /** The toggle of roll length n (0: 1/16, 1: 1/8, 2: 1/4, 3: 1/2, 4: 1, 5: 2 beats). */
    void setToggleRoll (int n, bool on);
    /** Whether the roll length is within 0.001 of toggle n's. */
    bool isToggleRoll (int n) const noexcept;

    //==============================================================================
    /** Binds a column's "samplePackColumns" row or, for the master slot, the "samplePacks" row and its
        default session, and applies the stored effect, X, Y and lock; any other row unbinds. Answers
        whether a row is bound. Message thread. */
    bool bindRow (samples::Database::DatabaseItem::Ptr item);
    /** Deletes the column row object. Message thread. */
    void releaseRow();

    /** The bound row objects, or null. Message thread. */
    samples::SamplePackColumn* getColumnRow() const noexcept { return columnRow.get(); }
    samples::SamplePack* getPackRow() const noexcept { return packRow.get(); }
    samples::SampleSession* getSessionRow() const noexcept { return sessionRow.get(); }

    void elementChanged (samples::CollectionGenericElement* element) override;
    void elementDeleted (samples::CollectionGenericElement* element) override;

    /** Listeners, called last added first (null and duplicates ignored). Message thread. */
    void addListener (Listener* listener);
    void removeListener (Listener* listener);

protected:
    /** Adds controls 1 to 13, bound to this object. Message thread, during registration. */
    void addEffectControls();

    /** Whether this slot is the session's focused one. Any thread. */
    bool isFocusedSlot() const;

    DeviceMapper& deviceMapper;
    SessionServices* session;
    uint32_t family = kFamily;
    uint32_t device;

private:
    template <int N> void setToggle (bool on) { setToggleRoll (N, on); }
    template <int N> bool getToggle() const { return isToggleRoll (N); }

    void postState (uint32_t id, const control::ControlValue& value) const;
    void sendRoll();
    void setParam (int axis, double value);
    int effectIndexOfId (juce::int64 effectId) const;
    juce::int64 effectIdOfIndex (int effectIndex) const;
    void applyStoredEffect (juce::int64 effectId, double x, double y, bool locked);
    void applySessionRow();
    void rebindSessionRow();
    void rebuildPackRow();
    void retire (std::unique_ptr<samples::SampleSession> row);
    void settleRows();
    void leaveRowWrite (uint32_t write) noexcept;
    void writeParamRows (int axis, double applied);
    void writePendingRows();

    /** Row writes left to the message thread by a setter on another thread. */
    enum RowWrite : uint32_t
    {
        effectWrite = 1,
        lockWrite = 2,
        xWrite = 4,
        yWrite = 8
    };

    const int index;
    std::atomic<brio::MiniFx*> miniFx{nullptr};
    std::atomic<bool> lockedOn{false};
    std::atomic<bool> rollOn{false};
    std::atomic<double> rollLength{0.0};
    std::unique_ptr<samples::SamplePackColumn> columnRow;
    std::unique_ptr<samples::SamplePack> packRow;
    std::unique_ptr<samples::SampleSession> sessionRow;
    std::unique_ptr<samples::SampleSession> retiredSessionRow;
    std::atomic<uint32_t> rowWrites{0};
    std::atomic<int> rowEffectIndex{0};
    LastFirstListeners<Listener> listeners;
    bool packRebuildPending = false;
    task::MessageThreadFlag rowFlag{[this] { settleRows(); }};
};

} // namespace torvane_engine
