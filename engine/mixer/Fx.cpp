/*
 * Turns control values into actions on one mini-effect and mirrors the result outwards. A setter
 * changes the mini effect or the roll; effect, switch, lock, X and Y changes are then posted as
 * control states. Effect, lock, X and Y also go to the bound library rows, directly on the message
 * thread or otherwise as a bit in rowWrites that settleRows works off later. In the other
 * direction bindRow reads a row and replays its values through the same setters. attachUnit must
 * have supplied a mini effect before the stored values can take hold.
 */
#include "engine/mixer/Fx.h"

#include "engine/core/DeviceMapper.h"
#include "engine/core/EngineServices.h"

#include "control/ControlCenter.h"
#include "control/ControlInfo.h"
#include "control/ControlState.h"
#include "control/ControllableHost.h"
#include "control/MethodValueControl.h"
#include "effects/MiniFx.h"
#include "library/Collection.h"
#include "library/SamplePack.h"
#include "library/SamplePackColumn.h"
#include "library/SampleSession.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace torvane_engine
{

namespace effect_slot_detail
{
    constexpr double kEpsilon = std::numeric_limits<double>::epsilon();
    // Far below the smallest gap between two toggle lengths, 0.0625 beats, so at most one toggle
    // matches any roll length.
    constexpr double kToggleTolerance = 0.001;
    constexpr double kAttachedTimeDivisionBeats = 2.0;
    constexpr int kNoQuantization = 9;

    // Without a JUCE message manager this answers false, so row writes are then left to rowFlag as
    // they are for any other thread.
    bool onMessageThread() noexcept
    {
        return juce::MessageManager::existsAndIsCurrentThread();
    }

    struct ToggleRow
    {
        double beats;
        const char* name;
        const char* label;
    };

    // The row's position is also the toggle number and the offset of its control id: row 3, half a
    // beat, gets id 8 + 3 = 11. Reordering rows therefore changes what an id does.
    constexpr ToggleRow kToggles[] = {{0.0625, "ToggleRollOnesixteenth", "Toggle Roll Onesixteenth"},
                                      {0.125, "ToggleRollOneeighth", "Toggle Roll Oneeighth"},
                                      {0.25, "ToggleRollOnequarter", "Toggle Roll Onequarter"},
                                      {0.5, "ToggleRollOnehalf", "Toggle Roll Onehalf"},
                                      {1.0, "ToggleRollOne", "Toggle Roll One"},
                                      {2.0, "ToggleRollTwo", "Toggle Roll Two"}};
    constexpr int kToggleCount = (int)std::size (kToggles);
} // namespace effect_slot_detail

// The device number is the slot index plus one: slot 0 gets device 1, and the index -1 gives
// device 0.
Fx::Fx (DeviceMapper& mapper, int slotIndex, SessionServices* services)
    : control::Controlled (nullptr), deviceMapper (mapper), session (services),
      device (static_cast<uint32_t> (slotIndex + 1)), index (slotIndex)
{
    if (session != nullptr)
        addListener (session->getVideoListener());
}

Fx::~Fx()
{
    if (session != nullptr)
        removeListener (session->getVideoListener());

    // Each row object drops this listener before it is deleted. The retired session row needs no
    // such step, because retire has already removed the listener from it.
    if (sessionRow != nullptr)
        sessionRow->removeListener (this);
    sessionRow.reset();
    if (columnRow != nullptr)
        columnRow->removeListener (this);
    columnRow.reset();
    if (packRow != nullptr)
        packRow->removeListener (this);
    packRow.reset();
}

void Fx::registerControls()
{
    setAddress (family, device, "Fx");
    addEffectControls();

    if (auto* centre = deviceMapper.getServices().getControlCenter())
        centre->registerControllable (*this);

    // Unlike the control centre, which may be absent, the mapper is told every time.
    deviceMapper.registerControlled (*this, family, device);
}

void Fx::addEffectControls()
{
    using Direction = control::ControlInfo::Direction;
    using Self = Fx;
    using effect_slot_detail::kToggles;

    addControl (
        new control::IntegerMethodValueControl<Self> (this, &Self::getSelectedEffect, &Self::selectFx),
        Ids::selectFx, "SelectFxControl", "selectFxControl", Direction::inOut);
    addControl (new control::LogicMethodValueControl<Self> (this, &Self::isOn, &Self::setOn), Ids::onOff,
                "OnOffControl", "onOffControl", Direction::inOut);
    addControl (new control::LogicMethodValueControl<Self> (this, &Self::isLocked, &Self::setLock), Ids::lock,
                "LockControl", "lockControl", Direction::inOut);
    addControl (new control::NormalMethodValueControl<Self> (this, &Self::getParamX, &Self::setParamX),
                Ids::paramX, "ParamX", "Param X", Direction::inOut);
    addControl (new control::NormalMethodValueControl<Self> (this, &Self::getParamY, &Self::setParamY),
                Ids::paramY, "ParamY", "param Y", Direction::inOut);
    addControl (new control::LogicMethodValueControl<Self> (this, &Self::isRollOn, &Self::setRollOn),
                Ids::rollOnOff, "RollOnOff", "Roll On/Off", Direction::inOut);
    addControl (
        new control::NormalMethodValueControl<Self> (this, &Self::getRollLength, &Self::setRollLength),
        Ids::rollLength, "RollLength", "Roll Length", Direction::inOut);

    using Setter = void (Self::*) (bool);
    using Getter = bool (Self::*)() const;
    // Each control calls a method that has no room for a toggle number, so the number is baked in
    // as a template argument. Entry n must carry argument n, since the loop pairs it with
    // kToggles[n]. A row added to kToggles without an entry here would leave null method pointers
    // in the last place.
    const std::array<std::pair<Setter, Getter>, effect_slot_detail::kToggleCount> toggles{
        {{&Self::setToggle<0>, &Self::getToggle<0>},
         {&Self::setToggle<1>, &Self::getToggle<1>},
         {&Self::setToggle<2>, &Self::getToggle<2>},
         {&Self::setToggle<3>, &Self::getToggle<3>},
         {&Self::setToggle<4>, &Self::getToggle<4>},
         {&Self::setToggle<5>, &Self::getToggle<5>}}};

    for (size_t n = 0; n < toggles.size(); ++n)
        addControl (new control::LogicMethodValueControl<Self> (this, toggles[n].second, toggles[n].first),
                    Ids::toggleRollSixteenth + (uint32_t)n, kToggles[n].name, kToggles[n].label,
                    Direction::inOut);
}

void Fx::attachUnit (brio::MiniFx* unit)
{
    if (unit != nullptr)
    {
        // The unit is set up before its pointer is published, so a control thread that loads it
        // through getMiniFx finds the beat length and quantization in place.
        unit->requestBeatLength (true, false, effect_slot_detail::kAttachedTimeDivisionBeats);
        unit->setQuantizeType (effect_slot_detail::kNoQuantization);
    }
    miniFx.store (unit, std::memory_order_release);
}

bool Fx::isFocusedSlot() const
{
    return session != nullptr && session->isFocusedFx (index);
}

// Posts under the slot's own address and, while the slot is focused, a second time under (32, 1)
// with the same id. For slot 2 the first address has family 31, device 3. With no current host
// nothing is posted.
void Fx::postState (uint32_t id, const control::ControlValue& value) const
{
    auto* host = control::ControllableHost::getCurrent();
    if (host == nullptr)
        return;

    using control::ControlAddress;
    host->postState (
        control::ControlState (ControlAddress (ControlAddress::controlTag, family, device, 0, id), value));
    if (isFocusedSlot())
        host->postState (control::ControlState (
            ControlAddress (ControlAddress::controlTag, kFocusedFamily, kFocusedDevice, 0, id), value));
}

//==============================================================================
void Fx::selectFx (int effectIndex)
{
    if (session == nullptr || effectIndex < 0 || effectIndex >= session->getEffectNames().size())
        return;

    int selected = 0;
    if (auto* unit = getMiniFx())
    {
        unit->setEffect (effectIndex);
        // The index is read back from the unit, so the posted state and the listeners carry what
        // it really selected; without a unit they get 0. The rows instead store the id of the
        // requested effect.
        selected = unit->getSelectedIndex();
    }

    postState (Ids::selectFx, control::ControlValue (control::ControlValue::integerTag, selected));

    if (isFocusedSlot())
        session->focusedFxSelectionChanged();

    if (!effect_slot_detail::onMessageThread())
    {
        // The index is stored before the bit is set, so whoever takes the bit also sees the index.
        // If 3 and then 5 are chosen before the message thread gets round to it, one write is
        // made, for 5.
        rowEffectIndex.store (effectIndex, std::memory_order_release);
        leaveRowWrite (effectWrite);
    }
    else if (columnRow != nullptr || sessionRow != nullptr)
    {
        const auto effectId = effectIdOfIndex (effectIndex);
        if (columnRow != nullptr)
            columnRow->setEffectId ((int)effectId, true);
        if (sessionRow != nullptr)
            sessionRow->setEffectId (effectId, true);
    }

    listeners.call ([this, selected] (Listener& l) { l.fxSelected (this, selected); });
}

int Fx::getSelectedEffect() const
{
    auto* unit = getMiniFx();
    return unit != nullptr ? unit->getSelectedIndex() : 0;
}

void Fx::setOn (bool on)
{
    auto* unit = getMiniFx();
    if (unit == nullptr)
        return;

    // A locked effect turns every "off" into "on", which then usually ends at the comparison below
    // because the unit is already running.
    on = on || isLocked();
    if (on == unit->isPowerOn())
        return;

    unit->setPower (on, true);
    postState (Ids::onOff, control::ControlValue (control::ControlValue::logicTag, on));
    listeners.call ([this, on] (Listener& l) { l.fxOnOffChanged (this, on); });
}

bool Fx::isOn() const
{
    auto* unit = getMiniFx();
    return unit != nullptr && unit->isPowerOn();
}

void Fx::setLock (bool locked)
{
    // The new lock state is in place before setOn runs. On unlocking this matters: setOn (false)
    // would be turned back into "on" if isLocked still answered true. Setting the same state again
    // does nothing.
    if (lockedOn.exchange (locked, std::memory_order_acq_rel) == locked)
        return;

    setOn (locked);
    postState (Ids::lock, control::ControlValue (control::ControlValue::logicTag, locked));
    if (!effect_slot_detail::onMessageThread())
    {
        leaveRowWrite (lockWrite);
        return;
    }
    if (columnRow != nullptr)
        columnRow->setEffectLockParam (locked, true);
    if (sessionRow != nullptr)
        sessionRow->setEffectLockParam (locked, true);
}

// Axis 0 is X, any other value Y. The unit's own reading after the change is what gets stored,
// posted and told to listeners, so a value it adjusts is reported as adjusted. Without a unit, 0
// is posted and the rows stay untouched.
void Fx::setParam (int axis, double value)
{
    if (!std::isfinite (value))
        return;

    double applied = 0.0;
    if (auto* unit = getMiniFx())
    {
        if (axis == 0)
            unit->setValueX (value);
        else
            unit->setValueY (value);
        applied = axis == 0 ? unit->getValueX() : unit->getValueY();
        if (!effect_slot_detail::onMessageThread())
            leaveRowWrite (axis == 0 ? xWrite : yWrite);
        else
            writeParamRows (axis, applied);
    }
    postState (axis == 0 ? Ids::paramX : Ids::paramY,
               control::ControlValue (control::ControlValue::normalTag, applied));
    if (axis == 0)
        listeners.call ([this, applied] (Listener& l) { l.fxParamXChanged (this, applied); });
    else
        listeners.call ([this, applied] (Listener& l) { l.fxParamYChanged (this, applied); });
}

void Fx::setParamX (double x)
{
    setParam (0, x);
}

double Fx::getParamX() const
{
    auto* unit = getMiniFx();
    return unit != nullptr ? unit->getValueX() : 0.0;
}

void Fx::setParamY (double y)
{
    setParam (1, y);
}

double Fx::getParamY() const
{
    auto* unit = getMiniFx();
    return unit != nullptr ? unit->getValueY() : 0.0;
}

//==============================================================================
void Fx::sendRoll()
{
    if (session != nullptr)
        session->setFxRoll (index, isRollOn() ? getRollLength() : 0.0);
}

void Fx::setRollOn (bool on)
{
    if (rollOn.exchange (on, std::memory_order_acq_rel) == on)
        return;
    // Cleared before sendRoll so that no toggle still reads as on after the roll has stopped.
    if (!on)
        rollLength.store (0.0, std::memory_order_release);
    sendRoll();
}

void Fx::setRollLength (double beats)
{
    // Takes 2.0 but refuses 0, 2.5 and NaN. The epsilon test amounts to "unchanged" and spares the
    // audio graph a repeated roll.
    if (!std::isfinite (beats) || beats <= 0.0 || beats > kMaxRollBeats ||
        std::abs (beats - getRollLength()) <= effect_slot_detail::kEpsilon)
        return;
    rollLength.store (beats, std::memory_order_release);
    sendRoll();
}

void Fx::setToggleRoll (int n, bool on)
{
    if (n < 0 || n >= effect_slot_detail::kToggleCount)
        return;

    // Going from toggle 2 to toggle 3 leaves rollOn true, but 0.25 differs from the wanted 0.5, so
    // the new length is stored and sent. Switching off wants 0 whatever n is, so any toggle's
    // "off" stops the roll.
    const double wanted = on ? effect_slot_detail::kToggles[n].beats : 0.0;
    if (rollOn.exchange (on, std::memory_order_acq_rel) == on &&
        std::abs (getRollLength() - wanted) <= effect_slot_detail::kEpsilon)
        return;
    rollLength.store (wanted, std::memory_order_release);
    sendRoll();
}

bool Fx::isToggleRoll (int n) const noexcept
{
    return n >= 0 && n < effect_slot_detail::kToggleCount &&
           std::abs (getRollLength() - effect_slot_detail::kToggles[n].beats) <
               effect_slot_detail::kToggleTolerance;
}

//==============================================================================
juce::int64 Fx::effectIdOfIndex (int effectIndex) const
{
    // StringArray answers an empty string for an index out of range, which leads to -1 here. A row
    // holding -1 is later read by effectIndexOfId as "no effect".
    const auto name = session != nullptr ? session->getEffectNames()[effectIndex] : juce::String();
    auto* collection = deviceMapper.getServices().getLibrary();
    if (name.isEmpty() || collection == nullptr)
        return -1;
    return collection->getEffectId (name);
}

// Answers -1 when the id can't be resolved to a name, and the caller then leaves the selection
// alone. A name the library knows but the session doesn't list falls back to index 0.
int Fx::effectIndexOfId (juce::int64 effectId) const
{
    auto* collection = deviceMapper.getServices().getLibrary();
    if (effectId < 0 || collection == nullptr || session == nullptr)
        return -1;
    const auto name = collection->getEffectName (effectId);
    if (name.isEmpty())
        return -1;
    // The library keeps effect names in upper case.
    return std::max (session->getEffectNames().indexOf (name, true), 0);
}

void Fx::applyStoredEffect (juce::int64 effectId, double x, double y, bool locked)
{
    const int effectIndex = effectIndexOfId (effectId);
    if (effectIndex >= 0)
        selectFx (effectIndex);
    setParamX (x);
    setParamY (y);
    setLock (locked);
}

void Fx::applySessionRow()
{
    if (sessionRow == nullptr)
        return;
    // All values are copied out first, because the setters that follow write back to this very
    // row.
    const auto effectId = sessionRow->getEffectId();
    const double x = sessionRow->getEffectXParam(), y = sessionRow->getEffectYParam();
    const bool locked = sessionRow->getEffectLockParam();
    applyStoredEffect (effectId, x, y, locked);
}

void Fx::retire (std::unique_ptr<samples::SampleSession> rowObject)
{
    // The row object may be the one whose callback is running: it goes once that call has returned.
    if (rowObject == nullptr)
        return;
    rowObject->removeListener (this);
    retiredSessionRow = std::move (rowObject);
    rowFlag.raise();
}

void Fx::settleRows()
{
    retiredSessionRow.reset();
    // The mark is cleared before the rebuild, so a session change heard during it can ask for
    // another round.
    if (std::exchange (packRebuildPending, false))
        rebuildPackRow();
    writePendingRows();
}

void Fx::leaveRowWrite (uint32_t write) noexcept
{
    // Bits add up until the message thread takes them: X then Y gives 4 | 8 = 12. The bit goes in
    // before the flag is raised, so the run it triggers finds it.
    rowWrites.fetch_or (write, std::memory_order_acq_rel);
    rowFlag.raise();
}

void Fx::writeParamRows (int axis, double applied)
{
    if (columnRow != nullptr)
        axis == 0 ? columnRow->setEffectXParam (applied, true) : columnRow->setEffectYParam (applied, true);
    if (sessionRow != nullptr)
        axis == 0 ? sessionRow->setEffectXParam (applied, true) : sessionRow->setEffectYParam (applied, true);
}

// Takes and clears all bits in one step; a setter arriving afterwards sets its bit anew and raises
// the flag again. Bits are used up even when no row is bound.
void Fx::writePendingRows()
{
    // The values are read now: rows bound since the write get what the slot has.
    const auto writes = rowWrites.exchange (0, std::memory_order_acq_rel);
    if ((writes & effectWrite) != 0 && (columnRow != nullptr || sessionRow != nullptr))
    {
        const auto effectId = effectIdOfIndex (rowEffectIndex.load (std::memory_order_acquire));
        if (columnRow != nullptr)
            columnRow->setEffectId ((int)effectId, true);
        if (sessionRow != nullptr)
            sessionRow->setEffectId (effectId, true);
    }
    if ((writes & lockWrite) != 0)
    {
        const bool locked = isLocked();
        if (columnRow != nullptr)
            columnRow->setEffectLockParam (locked, true);
        if (sessionRow != nullptr)
            sessionRow->setEffectLockParam (locked, true);
    }
    if ((writes & xWrite) != 0)
        writeParamRows (0, getParamX());
    if ((writes & yWrite) != 0)
        writeParamRows (1, getParamY());
}

void Fx::rebindSessionRow()
{
    const auto defaultId = packRow != nullptr ? packRow->getDefaultSessionId() : (juce::int64)-1;
    // The same session keeps its object and its listener; only a different default, or none,
    // replaces it.
    if (sessionRow != nullptr && sessionRow->getId() == defaultId)
        return;

    retire (std::move (sessionRow));
    if (defaultId == -1 || packRow == nullptr)
        return;

    auto* library = deviceMapper.getServices().getLibrary();
    auto* database = library != nullptr ? library->getDatabase() : nullptr;
    if (database == nullptr)
        return;
    if (auto item = database->getItem (samples::SampleSession::getTableName(), defaultId))
    {
        sessionRow = std::make_unique<samples::SampleSession> (item);
        sessionRow->addListener (this);
    }
}

bool Fx::bindRow (samples::Database::DatabaseItem::Ptr item)
{
    if (item != nullptr && item->getTableName() == samples::SamplePackColumn::getTableName())
    {
        // A row with the same id keeps its object and is merely applied again. elementChanged
        // relies on this: it passes the item of the object whose callback is running, which must
        // not be deleted there.
        if (columnRow == nullptr || columnRow->getId() != item->getId())
        {
            releaseRow();
            columnRow = std::make_unique<samples::SamplePackColumn> (item);
            columnRow->addListener (this);
        }
        const auto effectId = (juce::int64)columnRow->getEffectId();
        const double x = columnRow->getEffectXParam(), y = columnRow->getEffectYParam();
        const bool locked = columnRow->getEffectLockParam();
        applyStoredEffect (effectId, x, y, locked);
        return true;
    }

    if (item != nullptr && item->getTableName() == "samplePacks")
    {
        if (packRow == nullptr || packRow->getId() != item->getId())
        {
            if (packRow != nullptr)
                packRow->removeListener (this);
            packRow = std::make_unique<samples::SamplePack> (item);
            packRow->addListener (this);
        }
        // The session row has to match the pack's current default before its values are applied.
        // The answer is true even if the pack has no default session.
        rebindSessionRow();
        applySessionRow();
        return true;
    }

    // Null or a row of another table drops every row object, while the mini effect keeps its
    // present settings.
    releaseRow();
    retire (std::move (sessionRow));
    if (packRow != nullptr)
        packRow->removeListener (this);
    packRow.reset();
    return false;
}

void Fx::releaseRow()
{
    if (columnRow != nullptr)
        columnRow->removeListener (this);
    columnRow.reset();
}

void Fx::rebuildPackRow()
{
    if (packRow == nullptr)
        return;
    // The item is held and packRow emptied first, since bindRow would otherwise see the same id
    // and keep the old pack object.
    const auto item = packRow->getItem();
    packRow->removeListener (this);
    packRow.reset();
    bindRow (item);
}

void Fx::elementChanged (samples::CollectionGenericElement* element)
{
    // Unbound rows are null as well, so a null element would match one of them below and then be
    // dereferenced.
    if (element == nullptr)
        return;

    if (element == columnRow.get() || element == packRow.get())
    {
        bindRow (element->getItem());
        return;
    }

    // The pack's idea of its default session is read again once the library has told every row of the
    // change (a fresh pack object reads the sessions as they now are).
    if (element == sessionRow.get())
    {
        packRebuildPending = true;
        rowFlag.raise();
    }
}

void Fx::elementDeleted (samples::CollectionGenericElement* element)
{
    if (element == nullptr || element != sessionRow.get())
        return;
    // retire also raises rowFlag, so marking the rebuild is enough for settleRows to look up the
    // pack's default session again.
    retire (std::move (sessionRow));
    packRebuildPending = true;
}

void Fx::addListener (Listener* listener)
{
    listeners.add (listener);
}

void Fx::removeListener (Listener* listener)
{
    listeners.remove (listener);
}

} // namespace torvane_engine
