#pragma once

#include "engine/mixer/Fx.h"

#include "datasources/DataSourceListener.h"

#include <atomic>
#include <mutex>

namespace maquillage
{
class DataSourceBase;
class DataSourceRegistry;
} // namespace maquillage

namespace torvane_engine
{

/** One fixed set of effect controls, under the container "FocusedFx" (family 32, device 1), that always
    acts on the effect slot in focus: the thirteen controls of a slot, forwarded to it, and "Focus", which
    chooses the slot. It keeps the selection of the effect names list the skin shows
    ("data://focusedFxNames") in step with the focused slot's effect, both ways.

    Commands and value requests come on the control centre's callers' threads; the focus lock serialises
    them with setFocus, so nothing is forwarded to a slot being replaced. The target and focus index are
    atomics, so the names list's callbacks (on the thread that changed the list) read them without the
    lock, which would otherwise be taken in the opposite order to the list's own. */
class FocusedFx : public Fx, public maquillage::DataSourceListener
{
public:
    /** The focus control's id. */
    static constexpr uint32_t kFocusId = 14;
    /** Slots there can be at most. */
    static constexpr int kMaxSlots = 21;
    /** The names list the skin shows. */
    static constexpr const char* kNamesUri = "data://focusedFxNames";

    /** Registers the controls under (32, 1), focuses slot 0 and, with a registry (a skin), follows the
        names list. The session and the registry are not owned; either may be null (tests, no skin).
        Message thread, after the slots exist. */
    FocusedFx (DeviceMapper& deviceMapper, SessionServices* session,
               maquillage::DataSourceRegistry* registry = nullptr);

    /** Leaves the names list. Message thread. */
    ~FocusedFx() override;

    /** Sets the address (32, 1, "FocusedFx"), adds controls 1 to 13 and Focus, registers. Message thread,
        once (the constructor does it). */
    void registerControls() override;

    /** Focus: the slot of that index becomes the target and its states are posted under (32, 1); an
        index outside 0..20 is ignored, one of a missing slot is kept with no target. Control threads. */
    void setFocus (int slotIndex);
    /** The focus index, -1 when none. Any thread. */
    int getFocus() const noexcept { return focusIndex.load (std::memory_order_acquire); }
    /** Whether a target exists and is that slot. Any thread. */
    bool isFocused (int slotIndex) const noexcept;
    /** Forgets the target (session shut-down), without the lock. Message thread. */
    void clearFocus() noexcept;
    /** The focused slot, or null. Any thread. */
    Fx* getTarget() const noexcept { return target.load (std::memory_order_acquire); }

    /** Selects the target's effect in the names list, notifying. The thread that selected the effect. */
    void syncNamesSelection();

    /** The held names list, or null. Message thread. */
    maquillage::DataSourceBase* getNamesSource() const noexcept { return namesSource; }

    /** Controls 1 to 13 go to the target under its own address (false without one); Focus is ours. The
        caller's thread. */
    bool performCommand (const control::ControlCommand& command,
                         const control::Modifiers& modifiers) override;
    bool applyCommand (const control::ControlCommand& command, const control::Modifiers& modifiers) override;
    bool getValue (const control::ControlAddress& address, control::ControlValue& value) const override;

    void dataSourceChanged (const maquillage::DataSourceBase* source) override;
    void selectionChanged (const maquillage::DataSourceBase* source) override;
    void dataSourceReplaced (const maquillage::DataSourceBase* oldSource,
                             const maquillage::DataSourceBase* newSource) override;
    void dataSourceIsBeingDeleted (const maquillage::DataSourceBase* source) override;

private:
    bool isForwarded (const control::ControlAddress& address) const noexcept;
    control::ControlCommand toTarget (const control::ControlCommand& command) const;
    void followNamesSelection (const maquillage::DataSourceBase* source);

    mutable std::recursive_mutex focusLock;
    std::atomic<Fx*> target{nullptr};
    std::atomic<int> focusIndex{-1};
    std::atomic<uint32_t> targetFamily{kFamily};
    std::atomic<uint32_t> targetDevice{0};
    maquillage::DataSourceRegistry* registry;
    maquillage::DataSourceBase* namesSource = nullptr;
};

} // namespace torvane_engine
