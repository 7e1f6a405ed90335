/*
 * Holds what each of two sources adds to one tweak, with a presence flag beside each value so that
 * a contribution of 0.0 differs from none. A user clears it, sets the contributions that apply and
 * passes it to a combinator.
 */
#pragma once

#include "effects/CombinableTweak.h"
#include "effects/MultiTweak.h"

namespace fx
{

template <unsigned N> class MultiCombinableTweak;

/** The contributions of two sources: a presence flag and a value each, all cleared at construction.
    Owner's thread. */
template <> class MultiCombinableTweak<2u> final : public CombinableTweak
{
public:
    bool isSingleValue() const noexcept override { return false; }
    unsigned getValueCount() const noexcept override { return 2; }

    void clear() noexcept override
    {
        present[0] = present[1] = false;
        values.setAll (0.0);
    }

    void setContribution (int index, double value) noexcept override
    {
        // Index 2 would write past the flags, and MultiTweak would clamp it to slot 1 and
        // overwrite the second source.
        if (index < 0 || index > 1)
            return;
        present[index] = true;
        values.setValue (value, index);
    }

    bool hasContribution (int index) const noexcept override
    {
        return index >= 0 && index < 2 && present[index];
    }
    // Writing through this pointer does not mark the source as present.
    double* valuePtr (int index) noexcept override { return values.valuePtr (index); }
    const double* valuePtr (int index) const noexcept override { return values.valuePtr (index); }
    bool isOn (int index) const noexcept override { return values.isOn (index); }
    Tweak& asTweak() noexcept override { return values; }
    const Tweak& asTweak() const noexcept override { return values; }

private:
    bool present[2] = {false, false};
    MultiTweak<2u> values;
};

} // namespace fx
