#pragma once

#include "mapping/circuit/ActionTrigger.h"
#include "mapping/circuit/LogicPin.h"
#include "mapping/circuit/NormalPin.h"
#include "mapping/circuit/PolarPin.h"
#include "mapping/circuit/ValuePin.h"

namespace control
{

/** A trigger of the types without argument ("Trigger" selected at first); its actions carry source id 0
    whatever the prototype's. */
class NullaryActionTrigger : public ActionTrigger
{
public:
    NullaryActionTrigger();
    void makeAction (int32_t type, ControlAction& action) override;
};

/** A trigger of a Logic argument from "logic". */
class LogicActionTrigger : public ActionTrigger
{
public:
    LogicActionTrigger();
    void makeAction (int32_t type, ControlAction& action) override;

private:
    mapping::LogicPin* const logic;
};

/** A trigger of an Integer argument from "integer". */
class IntegerActionTrigger : public ActionTrigger
{
public:
    IntegerActionTrigger();
    void makeAction (int32_t type, ControlAction& action) override;

private:
    mapping::IntPin* const integer;
};

/** A trigger of a Modifier argument from "modifier". */
class ModifierActionTrigger : public ActionTrigger
{
public:
    ModifierActionTrigger();
    void makeAction (int32_t type, ControlAction& action) override;

private:
    mapping::ModPin* const modifier;
};

/** A trigger of a Normal argument from "normal", clamped to 0..1 by the value. */
class NormalActionTrigger : public ActionTrigger
{
public:
    NormalActionTrigger();
    void makeAction (int32_t type, ControlAction& action) override;

private:
    mapping::NormalPin* const normal;
};

/** A trigger of a Polar argument from "polar", clamped to -1..1 by the value. */
class PolarActionTrigger : public ActionTrigger
{
public:
    PolarActionTrigger();
    void makeAction (int32_t type, ControlAction& action) override;

private:
    mapping::PolarPin* const polar;
};

/** A trigger of a Real argument from "real", unclamped. */
class RealActionTrigger : public ActionTrigger
{
public:
    RealActionTrigger();
    void makeAction (int32_t type, ControlAction& action) override;

private:
    mapping::DoublePin* const real;
};

/** A trigger of a Scratch argument from seven value pins; it emits only when "input" arrives. */
class ScratchActionTrigger : public ActionTrigger
{
public:
    ScratchActionTrigger();
    void process (mapping::ChipPin* pin) override;
    void makeAction (int32_t type, ControlAction& action) override;

private:
    mapping::LogicPin* const touch;
    mapping::LogicPin* const move;
    mapping::LogicPin* const usePosition;
    mapping::DoublePin* const speed;
    mapping::DoublePin* const position;
    mapping::DoublePin* const timeStamp;
    mapping::LogicPin* const shouldPitchBend;
};

} // namespace control
