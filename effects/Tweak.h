#pragma once

namespace fx
{

/** One automatable effect parameter holding one or two values, normalised to 0..1 by convention
    (booleans are 0.0 and 1.0; a value is "on" when it is exactly 1.0). Values are written on callers'
    threads and read on the audio thread, each as a relaxed atomic. */
class Tweak
{
public:
    /** Any thread. */
    virtual ~Tweak() = default;

    /** The number of values held (1 or 2). Any thread. */
    virtual unsigned getValueCount() const noexcept = 0;

    /** True for a one-value tweak. Any thread. */
    virtual bool isSingleValue() const noexcept = 0;

    /** The writable address of value `index`. Owner's thread. */
    virtual double* valuePtr (int index) noexcept = 0;

    /** The address of value `index`. Owner's thread. */
    virtual const double* valuePtr (int index) const noexcept = 0;

    /** Copies the other tweak's values into this one. Any thread. */
    virtual void assign (const Tweak& other) noexcept = 0;

    /** Sets every value. Any thread. */
    virtual void setAll (double value) noexcept = 0;

    /** True when value `index` is exactly 1.0. Any thread. */
    virtual bool isOn (int index = 0) const noexcept = 0;

    /** Value `index` becomes 1.0 or 0.0. Any thread. */
    virtual Tweak& setOn (bool on, int index = 0) noexcept = 0;

    /** Value `index`. Any thread. */
    virtual double getValue (int index = 0) const noexcept = 0;

    /** Sets value `index`. Any thread. */
    virtual Tweak& setValue (double value, int index = 0) noexcept = 0;

    /** Value 0. Any thread. */
    virtual double getFirstValue() const noexcept = 0;

    /** The value array. Owner's thread. */
    virtual double* data() noexcept = 0;

protected:
    Tweak() = default;
    Tweak (const Tweak&) = default;
    Tweak& operator= (const Tweak&) = default;
};

} // namespace fx
