#pragma once

#include "mapping/circuit/Chip.h"
#include "mapping/circuit/ConversionChip.h"
#include "mapping/circuit/LogicPin.h"
#include "mapping/circuit/NormalPin.h"
#include "mapping/circuit/PolarPin.h"
#include "mapping/circuit/ValuePin.h"

#include <cstdint>

namespace mapping
{

/** A multiplier: "output" = "input" × "factor", recomputed whichever of the two arrives. Threads as for
    Chip. */
template <typename InputPin, typename FactorPin, typename OutputPin> class FactorChip : public Chip
{
protected:
    /** Registers "input" ("0"), "factor" ("1") and "output". Building thread. */
    FactorChip() : input (new InputPin (this)), factor (new FactorPin (this)), output (new OutputPin (this))
    {
        addInputPin ("input", input, "0");
        addInputPin ("factor", factor, "1");
        addOutputPin ("output", output);
    }

    InputPin* const input;
    FactorPin* const factor;
    OutputPin* const output;
};

/** A normal times a double, limited to 0..1. */
class NormalFactor : public FactorChip<NormalPin, DoublePin, NormalPin>
{
public:
    void process (ChipPin* pin) override;
};

/** A polar value times a double, limited to -1..1. */
class PolarFactor : public FactorChip<PolarPin, DoublePin, PolarPin>
{
public:
    void process (ChipPin* pin) override;
};

/** An integer times a double as a normal, limited to 0..1. */
class IntegerNormalFactor : public FactorChip<IntPin, DoublePin, NormalPin>
{
public:
    void process (ChipPin* pin) override;
};

/** The 32-bit product of two integers, wrapping round on overflow. */
class IntegerFactor : public FactorChip<IntPin, IntPin, IntPin>
{
public:
    void process (ChipPin* pin) override;
};

/** An integer times a normal, rounded (halves to even). */
class RoundedNormalIntegerFactor : public FactorChip<IntPin, NormalPin, IntPin>
{
public:
    void process (ChipPin* pin) override;
};

/** Sums the steps pushed into "incoming" and, once the sum reaches "gateValue" in size, sends one step of
    "flushValue" in its direction and starts again from 0. A step of 0 changes nothing and sends nothing.
    Threads as for Chip. */
class IntegerAccumulatorGate : public Chip
{
public:
    /** A gate of 1 that flushes steps of 1. Building thread. */
    IntegerAccumulatorGate();
    void process (ChipPin* pin) override;

private:
    IntPin* const flushValue;
    IntPin* const gateValue;
    IntPin* const incoming;
    IntPin* const outgoing;
    int32_t accumulated = 0;
};

/** The absolute value; the most negative integer passes unchanged. */
class IntegerAbs : public ConversionChip<IntPin, IntPin>
{
public:
    void process (ChipPin* pin) override;
};

/** The difference to the previous input (0 before the first), wrapping round on overflow. */
class IntegerDifferenciation : public ConversionChip<IntPin, IntPin>
{
public:
    void process (ChipPin* pin) override;

private:
    int32_t previous = 0;
};

/** The step between successive values of an endless encoder whose values wrap round a range: a jump
    against the direction of travel of at least half the threshold's size is read as running over the
    end of the range. Threads as for Chip. */
template <typename InputPin, typename Value, int threshold, int range>
class WrappingDifferenciation : public ConversionChip<InputPin, IntPin>
{
public:
    void process (ChipPin*) override
    {
        const Value current = this->input->value;
        const int step = int (current) - int (previous);
        const int previousStep = int (previous) - int (beforePrevious);
        int result = step;

        if (step > 0 && previousStep < 0)
            result = step < threshold ? step : step - range;
        else if (step < 0 && previousStep > 0)
            result = step > -threshold ? step : step + range;

        beforePrevious = previous;
        previous = current;
        this->output->value = result;
        this->output->traverse();
    }

private:
    Value previous = 0;
    Value beforePrevious = 0;
};

/** The steps of a 7-bit encoder value. */
class MidiValueWrappingDifferenciation
    : public WrappingDifferenciation<UnsignedCharPin, unsigned char, 32, 128>
{
};

/** The steps of a 14-bit encoder value. */
class HiResMidiValueWrappingDifferenciation
    : public WrappingDifferenciation<UnsignedShortPin, unsigned short, 4096, 16384>
{
};

/** A double rounded to an integer (halves to even; beyond the 32-bit range its limits). */
class RoundDoubleToInteger : public ConversionChip<DoublePin, IntPin>
{
public:
    void process (ChipPin* pin) override;
};

/** On for 0 and positive integers, off for negative ones. */
class IntegerSign : public ConversionChip<IntPin, LogicPin>
{
public:
    void process (ChipPin* pin) override;
};

extern template class WrappingDifferenciation<UnsignedCharPin, unsigned char, 32, 128>;
extern template class WrappingDifferenciation<UnsignedShortPin, unsigned short, 4096, 16384>;

} // namespace mapping
