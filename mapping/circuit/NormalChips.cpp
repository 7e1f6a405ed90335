/*
 * These chips turn a normal or polar input into another kind of value, by a formula or by mapping
 * one range onto another. Range chips first ask a holds helper whether the input lies in a range,
 * then interpolate linearly; where two ranges meet, the one tested first wins. Those with range
 * pins run on "input" only, so a new range takes effect with the next input. The others recompute
 * whichever pin changed.
 */
#include "mapping/circuit/NormalChips.h"

#include "mapping/circuit/Rounding.h"

#include <algorithm>
#include <cmath>

namespace mapping
{

namespace
{

    // x from the normal range (a, b) onto the integer range (c, d), rounded; c for a range of one point.
    // The integer range's width wraps round like every 32-bit difference.
    int mapOntoIntegers (double x, const Double2Pin& from, const Int2Pin& onto)
    {
        const auto a = from.first;
        const auto b = from.second;
        // Keeps the division below from dividing by zero.
        if (b == a)
            return onto.first;

        const auto width = static_cast<double> (wrappingSubtract (onto.second, onto.first));
        // Nothing is limited here: 0.25 from (0, 1) onto (0, 100) gives 25, and 1.5 would give
        // 150. Callers that need limits test the range first.
        return roundToInt32 (static_cast<double> (onto.first) + width * (x - a) / (b - a));
    }

    // Takes the ends in either order. The tolerance matters because inputs are floats: 0.1 arrives
    // as about 0.1000000015, just above an end given as 0.1, and still counts as inside.
    bool holdsTolerantly (const Double2Pin& range, double x)
    {
        constexpr double tolerance = 1e-5;
        const auto low = std::min (range.first, range.second);
        const auto high = std::max (range.first, range.second);
        return (x > low && x < high) || std::abs (x - range.first) <= tolerance ||
               std::abs (x - range.second) <= tolerance;
    }

    // Takes the ends in either order but compares them exactly, unlike holdsTolerantly.
    bool holdsInclusively (const Double2Pin& range, double x)
    {
        return std::min (range.first, range.second) <= x && x <= std::max (range.first, range.second);
    }

    // A range given as "1 0.5" holds nothing, since no x is both at least 1 and at most 0.5.
    bool holdsRising (const Double2Pin& range, double x)
    {
        return range.first <= x && x <= range.second;
    }

    // (x − a) ÷ (b − a), or 0 for a range of one point.
    double positionIn (const Double2Pin& range, double x)
    {
        return range.second == range.first ? 0.0 : (x - range.first) / (range.second - range.first);
    }

    // Registers the pin and hands it back with its own type, so that a constructor can fill a
    // const member in its initializer list. Members initialize in the order the class declares
    // them, so that order is also the order of registration.
    template <typename Pin> Pin* addPin (Chip& chip, const char* name, const char* defaultText, Pin* pin)
    {
        chip.addInputPin (name, pin, defaultText);
        return pin;
    }

} // namespace

NormalInvert::NormalInvert() : on (addPin (*this, "on", "off", new LogicPin (this))) {}

void NormalInvert::process (ChipPin*)
{
    // A change of "on" alone sends the current input again, inverted or plain.
    output->setValue (on->getValue() ? 1.0 - input->getValue() : input->getValue());
}

void NormalMap::process (ChipPin*)
{
    output->setValue (mapFunction (input->getValue()));
}

void NormalMap::setMapFunction (MapFunction function) noexcept
{
    // Null becomes the identity, so process can call the pointer without a check. Nothing is sent
    // here; the new function applies from the next process.
    mapFunction = function != nullptr ? function : &NormalMap::identity;
}

NormalDiscretizeToInteger::NormalDiscretizeToInteger()
    : intervals (addPin (*this, "intervals", "10", new IntPin (this)))
{
}

void NormalDiscretizeToInteger::process (ChipPin*)
{
    // With 10 intervals, 0.26 gives 2.6 and goes out as 3.
    sendInteger (output, roundToInt32 (static_cast<double> (intervals->value) * input->getValue()));
}

NormalMapToInteger::NormalMapToInteger()
    : backwardIntegerRange (addPin (*this, "backwardIntegerRange", "-64 -1", new Int2Pin (this))),
      backwardNormalRange (addPin (*this, "backwardNormalRange", "0.5 1", new Double2Pin (this))),
      forwardIntegerRange (addPin (*this, "forwardIntegerRange", "0 63", new Int2Pin (this))),
      forwardNormalRange (addPin (*this, "forwardNormalRange", "0 0.5", new Double2Pin (this)))
{
}

void NormalMapToInteger::process (ChipPin* pin)
{
    if (pin != input)
        return;

    const auto x = input->getValue();
    // With the default ranges 0.5 lies in both, and the forward one gives 63. An input of 1 falls
    // to the backward range and gives -64 + 63 × 0.5 / 0.5 = -1.
    if (holdsTolerantly (*forwardNormalRange, x))
        sendInteger (output, mapOntoIntegers (x, *forwardNormalRange, *forwardIntegerRange));
    else if (holdsTolerantly (*backwardNormalRange, x))
        sendInteger (output, mapOntoIntegers (x, *backwardNormalRange, *backwardIntegerRange));
    else
        sendInteger (output, 0);
}

NormalInRange::NormalInRange()
    : rangeBegin (addPin (*this, "range begin", "0", new NormalPin (this))),
      rangeEnd (addPin (*this, "range end", "1", new NormalPin (this)))
{
}

void NormalInRange::process (ChipPin*)
{
    const auto x = input->getValue();
    // All three values are widened floats, so an input equal to an end compares as equal. A begin
    // above the end is never on.
    output->setValue (x >= rangeBegin->getValue() && x <= rangeEnd->getValue());
}

void NormalCenter::process (ChipPin*)
{
    // Maps 0 to -1, 0.5 to 0 and 1 to 1; PolarNorm is the reverse.
    output->setValue (2.0 * input->getValue() - 1.0);
}

NormalMapToPolar::NormalMapToPolar()
    : negativeNormalRange (addPin (*this, "negativeNormalRange", "0 0.5", new Double2Pin (this))),
      positiveNormalRange (addPin (*this, "positiveNormalRange", "0.5 1", new Double2Pin (this)))
{
}

void NormalMapToPolar::process (ChipPin* pin)
{
    if (pin != input)
        return;

    const auto x = input->getValue();
    // With the defaults, 0.125 has position 0.25 and gives -0.75, while 0.75 falls to the positive
    // range and gives 0.5. A one-point negative range needs its own case, as position 0 would
    // otherwise give -1.
    if (holdsRising (*negativeNormalRange, x))
        output->setValue (negativeNormalRange->second == negativeNormalRange->first
                              ? 0.0
                              : positionIn (*negativeNormalRange, x) - 1.0);
    else if (holdsRising (*positiveNormalRange, x))
        output->setValue (positionIn (*positiveNormalRange, x));
    else
        output->setValue (0.0);
}

NormalDiscretizeToSelector::NormalDiscretizeToSelector()
    : intervals (addPin (*this, "intervals", "10", new IntPin (this)))
{
}

void NormalDiscretizeToSelector::process (ChipPin*)
{
    // The step through float can change the result: 0.35 is stored as about 0.349999994, and ten
    // times that is 3.49999994, which as a float becomes exactly 3.5. NormalDiscretizeToInteger
    // would round the unnarrowed product to 3.
    const auto product = static_cast<float> (static_cast<double> (intervals->value) * input->getValue());
    sendInteger (output, roundToInt32 (static_cast<double> (product)));
}

NormalMapToSelector::NormalMapToSelector()
    : selectorRange (addPin (*this, "selectorRange", "0 100", new Int2Pin (this))),
      normalRange (addPin (*this, "normalRange", "0 1", new Double2Pin (this)))
{
}

void NormalMapToSelector::process (ChipPin* pin)
{
    // There is no range test, so an input outside "normalRange" runs past the selector range: with
    // "0 0.5" onto "0 100", an input of 1 gives 200.
    if (pin == input)
        sendInteger (output, mapOntoIntegers (input->getValue(), *normalRange, *selectorRange));
}

void PolarSign::process (ChipPin*)
{
    output->setValue (input->getValue() >= 0.0);
}

void PolarNorm::process (ChipPin*)
{
    output->setValue (0.5 * input->getValue() + 0.5);
}

void PolarAbs::process (ChipPin*)
{
    output->setValue (std::abs (input->getValue()));
}

NormalMapToIncDecSelector::NormalMapToIncDecSelector()
    : input (new NormalPin (this)), incOutput (new IntPin (this)), decOutput (new IntPin (this)),
      backwardSelectorRange (new Int2Pin (this)), backwardNormalRange (new Double2Pin (this)),
      forwardSelectorRange (new Int2Pin (this)), forwardNormalRange (new Double2Pin (this))
{
    addInputPin ("input", input, "0");
    addOutputPin ("incOutput", incOutput);
    addOutputPin ("decOutput", decOutput);
    addInputPin ("backwardSelectorRange", backwardSelectorRange, "-64 -1");
    addInputPin ("backwardNormalRange", backwardNormalRange, "0.5 1");
    addInputPin ("forwardSelectorRange", forwardSelectorRange, "0 63");
    addInputPin ("forwardNormalRange", forwardNormalRange, "0 0.5");
}

void NormalMapToIncDecSelector::process (ChipPin* pin)
{
    if (pin != input)
        return;

    const auto x = input->getValue();
    // Stays 0 when neither range holds the input, which then goes out on "incOutput".
    int step = 0;
    if (holdsInclusively (*forwardNormalRange, x))
        step = mapOntoIntegers (x, *forwardNormalRange, *forwardSelectorRange);
    else if (holdsInclusively (*backwardNormalRange, x))
        step = mapOntoIntegers (x, *backwardNormalRange, *backwardSelectorRange);

    // One output is sent for each input, and the other keeps its last value. By default 0.5 sends
    // 63 on "incOutput", and 1 gives step -1 and sends 1 on "decOutput".
    if (step < 0)
        sendInteger (decOutput, wrappingNegate (step));
    else
        sendInteger (incOutput, step);
}

} // namespace mapping
