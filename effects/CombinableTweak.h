#pragma once

#include "effects/Tweak.h"

#include "foundation/core/RefCounted.h"

namespace fx
{

/** The contributions of several modulation sources to one tweak, before they are merged. Owner's
    thread. */
class CombinableTweak
{
public:
    /** Merges the contributions into one value. Shared through core::Ref. */
    class Combinator : public core::RefCounted
    {
    public:
        /** Writes the merged value to out[0]; true when the target tweak should be set to it. Caller's
            thread. */
        virtual bool combine (const CombinableTweak& sources, double* out) const = 0;
    };

    /** Any thread. */
    virtual ~CombinableTweak() = default;

    /** True for one source. Owner's thread. */
    virtual bool isSingleValue() const noexcept = 0;

    /** The number of sources. Owner's thread. */
    virtual unsigned getValueCount() const noexcept = 0;

    /** Forgets every contribution. Owner's thread. */
    virtual void clear() noexcept = 0;

    /** Marks contribution `index` present with this value. Owner's thread. */
    virtual void setContribution (int index, double value) noexcept = 0;

    /** True when contribution `index` is present. Owner's thread. */
    virtual bool hasContribution (int index) const noexcept = 0;

    /** The address of contribution `index`. Owner's thread. */
    virtual double* valuePtr (int index) noexcept = 0;

    /** The address of contribution `index`. Owner's thread. */
    virtual const double* valuePtr (int index) const noexcept = 0;

    /** True when contribution `index` is exactly 1.0. Owner's thread. */
    virtual bool isOn (int index) const noexcept = 0;

    /** The contributions as a value tweak. Owner's thread. */
    virtual Tweak& asTweak() noexcept = 0;

    /** The contributions as a value tweak. Owner's thread. */
    virtual const Tweak& asTweak() const noexcept = 0;
};

} // namespace fx
