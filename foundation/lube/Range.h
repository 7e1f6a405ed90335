#pragma once

#include "foundation/lube/Serializable.h"

#include <juce_core/juce_core.h>

namespace lube
{

template <typename T> class Range;

/** A numeric range whose ends are each open (the bound itself excluded) or closed. The number types
    report their natural range in one, and it prints as "[0, 255]" or "]0, 1]". It cannot be read back
    from text. Each limit is an object of its own. A plain value: the thread that owns it. */
template <> class Range<double> : public Serializable
{
public:
    /** The lower bound: printed "[" bound when closed, "]" bound when open. */
    class LeftLimit : public Serializable
    {
    public:
        /** A limit at the bound, open or closed. Any thread. */
        LeftLimit (double boundToUse, bool isOpen) noexcept : open (isOpen), bound (boundToUse) {}
        /** A new object with the same bound and openness. Any thread. */
        LeftLimit (const LeftLimit& other) noexcept;
        /** Takes the other's bound and openness. Owner's thread. */
        LeftLimit& operator= (const LeftLimit& other) noexcept;
        ~LeftLimit() override;

        /** "[" or "]" followed by the bound. Owner's thread. */
        juce::String toString() const override;
        /** Not supported: false. Owner's thread. */
        bool parse (TokenStream& tokens) override;

        /** Whether x lies above (open) or at or above (closed) the bound. Owner's thread. */
        bool admits (double x) const noexcept { return open ? x > bound : x >= bound; }

        bool open;
        double bound;

    private:
        JUCE_LEAK_DETECTOR (LeftLimit)
    };

    /** The upper bound: printed bound "[" when open, bound "]" when closed. */
    class RightLimit : public Serializable
    {
    public:
        /** A limit at the bound, open or closed. Any thread. */
        RightLimit (double boundToUse, bool isOpen) noexcept : open (isOpen), bound (boundToUse) {}
        /** A new object with the same bound and openness. Any thread. */
        RightLimit (const RightLimit& other) noexcept;
        /** Takes the other's bound and openness. Owner's thread. */
        RightLimit& operator= (const RightLimit& other) noexcept;
        ~RightLimit() override;

        /** The bound followed by "[" or "]". Owner's thread. */
        juce::String toString() const override;
        /** Not supported: false. Owner's thread. */
        bool parse (TokenStream& tokens) override;

        /** Whether x lies below (open) or at or below (closed) the bound. Owner's thread. */
        bool admits (double x) const noexcept { return open ? x < bound : x <= bound; }

        bool open;
        double bound;

    private:
        JUCE_LEAK_DETECTOR (RightLimit)
    };

    /** A range from the left bound to the right bound, each open or closed. Any thread. */
    Range (double leftBound, bool leftOpen, double rightBound, bool rightOpen) noexcept;
    /** A new object with copies of both limits. Any thread. */
    Range (const Range& other) noexcept;
    /** Takes the other's limits. Owner's thread. */
    Range& operator= (const Range& other) noexcept;
    ~Range() override;

    /** The left limit's text, ", ", the right limit's text. Owner's thread. */
    juce::String toString() const override;
    /** Not supported: false. Owner's thread. */
    bool parse (TokenStream& tokens) override;

    /** Whether x lies inside both limits; a not-a-number never does. Owner's thread. */
    bool contains (double x) const noexcept { return left.admits (x) && right.admits (x); }

    /** The lower limit. Owner's thread. */
    const LeftLimit& getLeft() const noexcept { return left; }
    /** The upper limit. Owner's thread. */
    const RightLimit& getRight() const noexcept { return right; }

    /** The process-wide range from 0 to 1 with both ends included, with which callers initialise the
        record before asking a type for its range. Any thread (never changed). */
    static const Range& getUnitRange();

private:
    LeftLimit left;
    RightLimit right;

    JUCE_LEAK_DETECTOR (Range)
};

} // namespace lube
