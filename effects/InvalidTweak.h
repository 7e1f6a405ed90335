#pragma once

#include "effects/Tweak.h"

namespace fx
{

/** The null tweak answered for unknown indexes: one value, 0.0, that no setter changes. One
    process-wide instance. */
class InvalidTweak final : public Tweak
{
public:
    /** The process-wide instance. Any thread. */
    static InvalidTweak& get() noexcept;

    unsigned getValueCount() const noexcept override { return 1; }
    bool isSingleValue() const noexcept override { return true; }
    double* valuePtr (int) noexcept override { return &value; }
    const double* valuePtr (int) const noexcept override { return &value; }
    void assign (const Tweak&) noexcept override {}
    void setAll (double) noexcept override {}
    bool isOn (int = 0) const noexcept override { return false; }
    Tweak& setOn (bool, int = 0) noexcept override { return *this; }
    double getValue (int = 0) const noexcept override { return value; }
    Tweak& setValue (double, int = 0) noexcept override { return *this; }
    double getFirstValue() const noexcept override { return value; }
    double* data() noexcept override { return &value; }

private:
    InvalidTweak() = default;
    double value = 0.0;
};

} // namespace fx
