#pragma once

#include "effects/Tweak.h"

#include <atomic>

namespace fx
{

/** The value tweak of one (N = 1) or two (N = 2) doubles, 0.0 at construction, embedded by value in its
    owner. With one value the index arguments are ignored; with two they select value 0 or 1. Each value
    is read and written as a relaxed atomic, so a control thread may set what the audio thread reads. */
template <unsigned N> class MultiTweak final : public Tweak
{
    static_assert (N == 1 || N == 2, "a tweak holds one or two values");

public:
    /** All values 0.0. Any thread. */
    MultiTweak() noexcept = default;

    /** Every value x. Any thread. */
    explicit MultiTweak (double x) noexcept { setAll (x); }

    /** A copy of the other's values. Any thread. */
    MultiTweak (const MultiTweak& other) noexcept : Tweak() { assign (other); }

    /** Takes the other's values. Any thread. */
    MultiTweak& operator= (const MultiTweak& other) noexcept
    {
        assign (other);
        return *this;
    }

    unsigned getValueCount() const noexcept override { return N; }
    bool isSingleValue() const noexcept override { return N == 1; }
    double* valuePtr (int index) noexcept override { return &values[slot (index)]; }
    const double* valuePtr (int index) const noexcept override { return &values[slot (index)]; }

    void assign (const Tweak& other) noexcept override
    {
        for (unsigned i = 0; i < N; ++i)
            store (i, load (*other.valuePtr (static_cast<int> (i))));
    }

    void setAll (double value) noexcept override
    {
        for (unsigned i = 0; i < N; ++i)
            store (i, value);
    }

    bool isOn (int index = 0) const noexcept override { return getValue (index) == 1.0; }

    Tweak& setOn (bool on, int index = 0) noexcept override { return setValue (on ? 1.0 : 0.0, index); }

    double getValue (int index = 0) const noexcept override { return load (values[slot (index)]); }

    Tweak& setValue (double value, int index = 0) noexcept override
    {
        store (slot (index), value);
        return *this;
    }

    double getFirstValue() const noexcept override { return load (values[0]); }
    double* data() noexcept override { return values; }

private:
    double values[N] = {};

    static unsigned slot (int index) noexcept { return N == 1 || index <= 0 ? 0u : 1u; }

    static double load (const double& value) noexcept
    {
        return std::atomic_ref<double> (const_cast<double&> (value)).load (std::memory_order_relaxed);
    }

    void store (unsigned i, double value) noexcept
    {
        std::atomic_ref<double> (values[i]).store (value, std::memory_order_relaxed);
    }
};

} // namespace fx
