#pragma once

#include "control/ControlCenter.h"
#include "control/ControlInfo.h"
#include "control/ControlState.h"
#include "control/ControlValue.h"
#include "control/Controlled.h"
#include "control/ValueControl.h"
#include "program/AliasRegistry.h"

#include <atomic>
#include <map>
#include <mutex>

namespace midi_testing
{

/** Controls whose states a controller shows, on device 1 of family 9: "light" (Logic), "level" (Normal),
    "turns" (Real) and "name" (String) are outputs, "knob" (Normal) is an input only. Values are set by
    the test and read by the centre. */
class FeedbackBoard : public control::Controlled
{
public:
    static constexpr uint32_t family = 9;
    enum Id : uint32_t
    {
        light = 1,
        level,
        turns,
        name,
        knob
    };

    FeedbackBoard()
    {
        using Kind = control::ControlValue::Kind;
        using Direction = control::ControlInfo::Direction;
        setAddress (family, 1, "Feedback");
        addControl (new Value (*this, Kind::logic, light), light, "light", "", Direction::inOut);
        addControl (new Value (*this, Kind::normal, level), level, "level", "", Direction::inOut);
        addControl (new Value (*this, Kind::real, turns), turns, "turns", "", Direction::out);
        addControl (new Value (*this, Kind::string, name), name, "name", "", Direction::out);
        addControl (new Value (*this, Kind::normal, knob), knob, "knob", "", Direction::in);
    }

    static control::ControlAddress address (uint32_t id)
    {
        return control::ControlAddress (control::ControlAddress::controlTag, family, 1, 0, id);
    }

    /** When set, every value a command sets is posted to this centre as the control's new state. */
    std::atomic<control::ControlCenter*> poster{nullptr};

    /** Sets the value the centre reads for the control. Any thread. */
    void set (uint32_t id, const control::ControlValue& value)
    {
        const std::lock_guard held (lock);
        values[id] = value;
    }

private:
    std::mutex lock;
    std::map<uint32_t, control::ControlValue> values;

    struct Value : control::ValueControl
    {
        Value (FeedbackBoard& owner, int32_t valueKind, uint32_t controlId)
            : Control (valueKind), ValueControl (valueKind), board (owner), id (controlId)
        {
        }
        void setValue (const control::ControlValue& value) override
        {
            board.set (id, value);
            if (auto* centre = board.poster.load())
                centre->postState (control::ControlState (address (id), value));
        }
        void getValue (control::ControlValue& value) const override
        {
            const std::lock_guard held (board.lock);
            const auto found = board.values.find (id);
            if (found != board.values.end())
                value = found->second;
        }
        FeedbackBoard& board;
        const uint32_t id;
    };
};

} // namespace midi_testing
