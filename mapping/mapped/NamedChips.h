#pragma once

#include "mapping/mapped/Chip.h"

#include "mapping/circuit/ActionTriggers.h"
#include "mapping/circuit/ArithmeticChips.h"
#include "mapping/circuit/CommandSink.h"
#include "mapping/circuit/CommandSource.h"
#include "mapping/circuit/ControlCommandPin.h"
#include "mapping/circuit/Countdown.h"
#include "mapping/circuit/GateChips.h"
#include "mapping/circuit/LogicChips.h"
#include "mapping/circuit/Metronom.h"
#include "mapping/circuit/NormalChips.h"
#include "mapping/circuit/TestChip.h"
#include "mapping/circuit/ToTrigger.h"
#include "mapping/keyboard/KeyboardEventSource.h"

namespace mapped
{

// The named chips of this layer, each by the class name it answers. Circuit documents name them by their
// registered names (Plugin), which differ from these for "ActionTrigger", "MappingTest" and "MappedTest".

using NullaryActionTrigger = NamedChip<control::NullaryActionTrigger, "NullaryActionTrigger">;
using LogicActionTrigger = NamedChip<control::LogicActionTrigger, "LogicActionTrigger">;
using NormalActionTrigger = NamedChip<control::NormalActionTrigger, "NormalActionTrigger">;
using PolarActionTrigger = NamedChip<control::PolarActionTrigger, "PolarActionTrigger">;
using IntegerActionTrigger = NamedChip<control::IntegerActionTrigger, "IntegerActionTrigger">;
using RealActionTrigger = NamedChip<control::RealActionTrigger, "RealActionTrigger">;
using ScratchActionTrigger = NamedChip<control::ScratchActionTrigger, "ScratchActionTrigger">;
using ModifierActionTrigger = NamedChip<control::ModifierActionTrigger, "ModifierActionTrigger">;
using CommandSink = NamedChip<control::CommandSink, "CommandSink">;
using CommandSource = NamedChip<control::CommandSource, "CommandSource">;

using LogicInvert = NamedChip<mapping::LogicInvert, "LogicInvert">;
using LogicFilter = NamedChip<mapping::LogicFilter, "LogicFilter">;
using LogicAnd = NamedChip<mapping::LogicAnd, "LogicAnd">;
using LogicOr = NamedChip<mapping::LogicOr, "LogicOr">;
using LogicXor = NamedChip<mapping::LogicXor, "LogicXor">;
using LogicOn = NamedChip<mapping::LogicOn, "LogicOn">;
using LogicOff = NamedChip<mapping::LogicOff, "LogicOff">;
using LogicToTrigger = NamedChip<mapping::LogicToTrigger, "LogicToTrigger">;
using NormalToTrigger = NamedChip<mapping::ToTrigger<mapping::NormalPin>, "NormalToTrigger">;

using NormalInvert = NamedChip<mapping::NormalInvert, "NormalInvert">;
using NormalMap = NamedChip<mapping::NormalMap, "NormalMap">;
using NormalInRange = NamedChip<mapping::NormalInRange, "NormalInRange">;
using NormalCenter = NamedChip<mapping::NormalCenter, "NormalCenter">;
using NormalMapToPolar = NamedChip<mapping::NormalMapToPolar, "NormalMapToPolar">;
using NormalDiscretizeToInteger = NamedChip<mapping::NormalDiscretizeToInteger, "NormalDiscretizeToInteger">;
using NormalMapToInteger = NamedChip<mapping::NormalMapToInteger, "NormalMapToInteger">;
using NormalDiscretizeToSelector =
    NamedChip<mapping::NormalDiscretizeToSelector, "NormalDiscretizeToSelector">;
using NormalMapToIncDecSelector = NamedChip<mapping::NormalMapToIncDecSelector, "NormalMapToIncDecSelector">;
using NormalMapToSelector = NamedChip<mapping::NormalMapToSelector, "NormalMapToSelector">;
using PolarSign = NamedChip<mapping::PolarSign, "PolarSign">;
using PolarNorm = NamedChip<mapping::PolarNorm, "PolarNorm">;
using PolarAbs = NamedChip<mapping::PolarAbs, "PolarAbs">;

using NormalFactor = NamedChip<mapping::NormalFactor, "NormalFactor">;
using PolarFactor = NamedChip<mapping::PolarFactor, "PolarFactor">;
using IntegerNormalFactor = NamedChip<mapping::IntegerNormalFactor, "IntegerNormalFactor">;
using IntegerFactor = NamedChip<mapping::IntegerFactor, "IntegerFactor">;
using RoundedNormalIntegerFactor =
    NamedChip<mapping::RoundedNormalIntegerFactor, "RoundedNormalIntegerFactor">;

using Countdown = NamedChip<mapping::Countdown, "Countdown">;
using Metronom = NamedChip<mapping::Metronom, "Metronom">;

using MappingTestChip = NamedChip<mapping::TestChip, "MappingTestChip">;
using MappedTestChip = NamedChip<mapped::TestChip, "MappedTestChip">;

using GateCommand = NamedChip<mapping::Gate<control::ControlCommandPin>, "GateCommand">;
using GateDoubleValue = NamedChip<mapping::Gate<mapping::DoublePin>, "GateDoubleValue">;
using IntegerAccumulatorGate = NamedChip<mapping::IntegerAccumulatorGate, "IntegerAccumulatorGate">;
using GateLogicValue = NamedChip<mapping::Gate<mapping::LogicPin>, "GateLogicValue">;
using GateIntegerValue = NamedChip<mapping::Gate<mapping::IntPin>, "GateIntegerValue">;
using SwitchLogic = NamedChip<mapping::Switch<mapping::LogicPin>, "SwitchLogic">;
using SwitchTrigger = NamedChip<mapping::Switch<mapping::TriggerPin>, "SwitchTrigger">;
using SwitchInvLogic = NamedChip<mapping::SwitchInv<mapping::LogicPin>, "SwitchInvLogic">;
using SwitchInvTrigger = NamedChip<mapping::SwitchInv<mapping::TriggerPin>, "SwitchInvTrigger">;
using SwitchCommand = NamedChip<mapping::Switch<control::ControlCommandPin>, "SwitchCommand">;
using SyncedInputsSwitchCommand =
    NamedChip<mapping::SyncedInputsSwitch<control::ControlCommandPin>, "SyncedInputsSwitchCommand">;
using SwitchInteger = NamedChip<mapping::Switch<mapping::IntPin>, "SwitchInteger">;

using IntegerAbs = NamedChip<mapping::IntegerAbs, "IntegerAbs">;
using IntegerDifferenciation = NamedChip<mapping::IntegerDifferenciation, "IntegerDifferenciation">;
using MidiValueWrappingDifferenciation =
    NamedChip<mapping::MidiValueWrappingDifferenciation, "MidiValueWrappingDifferenciation">;
using HiResMidiValueWrappingDifferenciation =
    NamedChip<mapping::HiResMidiValueWrappingDifferenciation, "HiResMidiValueWrappingDifferenciation">;
using RoundDoubleToInteger = NamedChip<mapping::RoundDoubleToInteger, "RoundDoubleToInteger">;
using IntegerSign = NamedChip<mapping::IntegerSign, "IntegerSign">;
using KeyboardEventSource = NamedChip<control::KeyboardEventSource, "KeyboardEventSource">;

} // namespace mapped
