#pragma once

#include "control/ControlValue.h"

#include <juce_core/juce_core.h>

#include <cstdint>

namespace control
{

// How the member-function adapters (MethodInputControl, MethodOutputControl, MethodValueControl) turn an
// owner's C++ value into a control value and back, one struct per value kind. `holds` says whether a
// control value carries a payload the owner's setter can take; a value of another kind is not handed on.

/** Logic controls: bool getters and setters. */
struct LogicMethodKind
{
    using Type = bool;
    using Parameter = bool;
    static constexpr int32_t kind = ControlValue::Kind::logic;
    static bool holds (const ControlValue& value) noexcept { return value.isLogic(); }
    static bool read (const ControlValue& value) noexcept { return value.getLogic(); }
    static ControlValue make (bool value) noexcept { return ControlValue (ControlValue::logicTag, value); }
};

/** Integer controls: int getters and setters. */
struct IntegerMethodKind
{
    using Type = int;
    using Parameter = int;
    static constexpr int32_t kind = ControlValue::Kind::integer;
    static bool holds (const ControlValue& value) noexcept { return value.isInteger(); }
    static int read (const ControlValue& value) noexcept { return value.getInteger(); }
    static ControlValue make (int value) noexcept { return ControlValue (ControlValue::integerTag, value); }
};

/** Normal controls: double getters and setters; the value stored is clamped to 0 to 1. */
struct NormalMethodKind
{
    using Type = double;
    using Parameter = double;
    static constexpr int32_t kind = ControlValue::Kind::normal;
    static bool holds (const ControlValue& value) noexcept { return value.isNormal(); }
    static double read (const ControlValue& value) noexcept { return value.getNormal(); }
    static ControlValue make (double value) noexcept { return ControlValue (ControlValue::normalTag, value); }
};

/** Real controls: double getters and setters. */
struct RealMethodKind
{
    using Type = double;
    using Parameter = double;
    static constexpr int32_t kind = ControlValue::Kind::real;
    static bool holds (const ControlValue& value) noexcept { return value.isReal(); }
    static double read (const ControlValue& value) noexcept { return value.getReal(); }
    static ControlValue make (double value) noexcept { return ControlValue (ControlValue::realTag, value); }
};

/** String controls: getters returning a juce::String, setters taking one by reference. */
struct StringMethodKind
{
    using Type = juce::String;
    using Parameter = const juce::String&;
    static constexpr int32_t kind = ControlValue::Kind::string;
    static bool holds (const ControlValue& value) noexcept { return value.isString(); }
    static juce::String read (const ControlValue& value)
    {
        auto* text = value.getString();
        return text != nullptr ? *text : juce::String();
    }
    static ControlValue make (const juce::String& value)
    {
        return ControlValue (ControlValue::stringTag, value);
    }
};

} // namespace control
