#pragma once

#include "mapping/circuit/ConversionChip.h"
#include "mapping/circuit/LogicPin.h"
#include "mapping/circuit/NormalPin.h"
#include "mapping/circuit/PolarPin.h"
#include "mapping/circuit/Value2Pin.h"
#include "mapping/circuit/ValuePin.h"

namespace mapping
{

/** A normal to a normal. */
class NormalFilter : public ConversionChip<NormalPin, NormalPin>
{
};

/** A normal to an integer. */
class NormalToInteger : public ConversionChip<NormalPin, IntPin>
{
};

/** A normal to on or off. */
class NormalToLogic : public ConversionChip<NormalPin, LogicPin>
{
};

/** A normal to a polar value. */
class NormalToPolar : public ConversionChip<NormalPin, PolarPin>
{
};

/** A normal to selector steps. */
class NormalToSelector : public ConversionChip<NormalPin, IntPin>
{
};

/** A polar value to on or off. */
class PolarToLogic : public ConversionChip<PolarPin, LogicPin>
{
};

/** A polar value to a normal. */
class PolarToNormal : public ConversionChip<PolarPin, NormalPin>
{
};

/** 1 − "input" while "on" is on, else "input". */
class NormalInvert : public NormalFilter
{
public:
    NormalInvert();
    void process (ChipPin* pin) override;

private:
    LogicPin* const on;
};

/** "input" through a plain function, the identity unless a caller replaces it. */
class NormalMap : public NormalFilter
{
public:
    using MapFunction = double (*) (double);

    NormalMap() = default;
    void process (ChipPin* pin) override;

    /** Replaces the function (null: the identity). The propagating thread. */
    void setMapFunction (MapFunction function) noexcept;

    /** The function in use. The propagating thread. */
    MapFunction getMapFunction() const noexcept { return mapFunction; }

private:
    static double identity (double x) noexcept { return x; }
    MapFunction mapFunction = &NormalMap::identity;
};

/** "input" × "intervals", rounded: 0 to 1 gives 0 … "intervals". */
class NormalDiscretizeToInteger : public NormalToInteger
{
public:
    NormalDiscretizeToInteger();
    void process (ChipPin* pin) override;

private:
    IntPin* const intervals;
};

/** "input" mapped from "forwardNormalRange" onto "forwardIntegerRange" or, outside it, from
    "backwardNormalRange" onto "backwardIntegerRange" (each range within 1e-5 of its ends); 0 outside both.
    Runs on "input" only. */
class NormalMapToInteger : public NormalToInteger
{
public:
    NormalMapToInteger();
    void process (ChipPin* pin) override;

private:
    Int2Pin* const backwardIntegerRange;
    Double2Pin* const backwardNormalRange;
    Int2Pin* const forwardIntegerRange;
    Double2Pin* const forwardNormalRange;
};

/** On while "input" lies from "range begin" to "range end", both included. */
class NormalInRange : public NormalToLogic
{
public:
    NormalInRange();
    void process (ChipPin* pin) override;

private:
    NormalPin* const rangeBegin;
    NormalPin* const rangeEnd;
};

/** 2 × "input" − 1. */
class NormalCenter : public NormalToPolar
{
public:
    NormalCenter() = default;
    void process (ChipPin* pin) override;
};

/** "negativeNormalRange" onto -1 … 0 and, outside it, "positiveNormalRange" onto 0 … 1; 0 outside both,
    and for a range whose first end is above its second. Runs on "input" only. */
class NormalMapToPolar : public NormalToPolar
{
public:
    NormalMapToPolar();
    void process (ChipPin* pin) override;

private:
    Double2Pin* const negativeNormalRange;
    Double2Pin* const positiveNormalRange;
};

/** "input" × "intervals", rounded first to a 32-bit float, then to an integer. */
class NormalDiscretizeToSelector : public NormalToSelector
{
public:
    NormalDiscretizeToSelector();
    void process (ChipPin* pin) override;

private:
    IntPin* const intervals;
};

/** "input" mapped from "normalRange" onto "selectorRange", unlimited. Runs on "input" only. */
class NormalMapToSelector : public NormalToSelector
{
public:
    NormalMapToSelector();
    void process (ChipPin* pin) override;

private:
    Int2Pin* const selectorRange;
    Double2Pin* const normalRange;
};

/** On for 0 and positive polar values. */
class PolarSign : public PolarToLogic
{
public:
    PolarSign() = default;
    void process (ChipPin* pin) override;
};

/** A polar value to 0 … 1: 0.5 × "input" + 0.5. */
class PolarNorm : public PolarToNormal
{
public:
    PolarNorm() = default;
    void process (ChipPin* pin) override;
};

/** The size of a polar value. */
class PolarAbs : public PolarToNormal
{
public:
    PolarAbs() = default;
    void process (ChipPin* pin) override;
};

/** "input" mapped from "forwardNormalRange" onto "forwardSelectorRange" or, outside it, from
    "backwardNormalRange" onto "backwardSelectorRange" (ends included); a step v of 0 or more goes out on
    "incOutput", a negative one as −v on "decOutput", and "incOutput" 0 outside both ranges. Runs on
    "input" only. */
class NormalMapToIncDecSelector : public Chip
{
public:
    NormalMapToIncDecSelector();
    void process (ChipPin* pin) override;

private:
    NormalPin* const input;
    IntPin* const incOutput;
    IntPin* const decOutput;
    Int2Pin* const backwardSelectorRange;
    Double2Pin* const backwardNormalRange;
    Int2Pin* const forwardSelectorRange;
    Double2Pin* const forwardNormalRange;
};

} // namespace mapping
