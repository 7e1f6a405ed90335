/*
 * Each chip computes one result from its pins when an input arrives and sets its output; the
 * integer paths use wrapping helpers for overflow, and the gate and the differences keep state
 * between inputs.
 */
#include "mapping/circuit/ArithmeticChips.h"

#include "mapping/circuit/Rounding.h"

#include <cstdlib>

namespace mapping
{

// The header declares these two extern, so their code has to be generated here. In the 7-bit one,
// inputs 125, 127, 1 end with a raw step of -126 after a step of +2, which becomes -126 + 128 = 2.
template class WrappingDifferenciation<UnsignedCharPin, unsigned char, 32, 128>;
template class WrappingDifferenciation<UnsignedShortPin, unsigned short, 4096, 16384>;

void NormalFactor::process (ChipPin*)
{
    output->setValue (juce::jlimit (0.0, 1.0, input->getValue() * factor->value));
}

void PolarFactor::process (ChipPin*)
{
    output->setValue (juce::jlimit (-1.0, 1.0, input->getValue() * factor->value));
}

void IntegerNormalFactor::process (ChipPin*)
{
    output->setValue (juce::jlimit (0.0, 1.0, static_cast<double> (input->value) * factor->value));
}

void IntegerFactor::process (ChipPin*)
{
    sendInteger (output, wrappingMultiply (input->value, factor->value));
}

void RoundedNormalIntegerFactor::process (ChipPin*)
{
    sendInteger (output, roundToInt32 (static_cast<double> (input->value) * factor->getValue()));
}

IntegerAccumulatorGate::IntegerAccumulatorGate()
    : flushValue (new IntPin (this)), gateValue (new IntPin (this)), incoming (new IntPin (this)),
      outgoing (new IntPin (this))
{
    addInputPin ("flushValue", flushValue, "1");
    addInputPin ("gateValue", gateValue, "1");
    addInputPin ("incoming", incoming, "0");
    addOutputPin ("outgoing", outgoing);
}

void IntegerAccumulatorGate::process (ChipPin* pin)
{
    // A step of 0 (a controller value sent twice) is no movement: with a gate of 0 it would otherwise
    // flush a whole step against the direction of travel.
    if (pin != incoming || incoming->value == 0)
        return;

    accumulated = wrappingAdd (accumulated, incoming->value);
    // Widened first, because the size of the most negative 32-bit sum does not fit in 32 bits.
    if (std::llabs (static_cast<long long> (accumulated)) < static_cast<long long> (gateValue->value))
        return;

    sendInteger (outgoing, accumulated > 0 ? flushValue->value : wrappingNegate (flushValue->value));
    // The excess is dropped: with gate 4 and flush 1, steps 3 and 3 sum to 6, send 1 and restart
    // from 0.
    accumulated = 0;
}

void IntegerAbs::process (ChipPin*)
{
    sendInteger (output, input->value < 0 ? wrappingNegate (input->value) : input->value);
}

void IntegerDifferenciation::process (ChipPin*)
{
    sendInteger (output, wrappingSubtract (input->value, previous));
    // Inputs 5 then 3 send 5 and -2.
    previous = input->value;
}

void RoundDoubleToInteger::process (ChipPin*)
{
    sendInteger (output, roundToInt32 (input->value));
}

void IntegerSign::process (ChipPin*)
{
    output->setValue (input->value >= 0);
}

} // namespace mapping
