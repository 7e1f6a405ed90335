/*
 * Implements a range as two limit objects, each holding a bound and whether it is open. Copying,
 * assignment and printing of the range are passed on to the limits, and the printed brackets carry
 * the openness.
 */
#include "foundation/lube/Range.h"

namespace lube
{

// The bases are default-constructed rather than copied, so only the openness and the bound carry
// over.
Range<double>::LeftLimit::LeftLimit (const LeftLimit& other) noexcept
    : Object(), Serializable(), open (other.open), bound (other.bound)
{
}

Range<double>::LeftLimit& Range<double>::LeftLimit::operator= (const LeftLimit& other) noexcept
{
    open = other.open;
    bound = other.bound;
    return *this;
}

Range<double>::LeftLimit::~LeftLimit() = default;

juce::String Range<double>::LeftLimit::toString() const
{
    // An open limit has its bracket turned away from the range, which is "]" on this side and "["
    // on the right.
    return (open ? "]" : "[") + juce::String (bound);
}

bool Range<double>::LeftLimit::parse (TokenStream&)
{
    // Fails without consuming a token.
    return false;
}

Range<double>::RightLimit::RightLimit (const RightLimit& other) noexcept
    : Object(), Serializable(), open (other.open), bound (other.bound)
{
}

Range<double>::RightLimit& Range<double>::RightLimit::operator= (const RightLimit& other) noexcept
{
    open = other.open;
    bound = other.bound;
    return *this;
}

Range<double>::RightLimit::~RightLimit() = default;

juce::String Range<double>::RightLimit::toString() const
{
    return juce::String (bound) + (open ? "[" : "]");
}

bool Range<double>::RightLimit::parse (TokenStream&)
{
    return false;
}

// The order of the bounds is not checked: with left 2 and right 1 no number passes both limits, so
// the range contains nothing.
Range<double>::Range (double leftBound, bool leftOpen, double rightBound, bool rightOpen) noexcept
    : left (leftBound, leftOpen), right (rightBound, rightOpen)
{
}

Range<double>::Range (const Range& other) noexcept
    : Object(), Serializable(), left (other.left), right (other.right)
{
}

Range<double>& Range<double>::operator= (const Range& other) noexcept
{
    left = other.left;
    right = other.right;
    return *this;
}

Range<double>::~Range() = default;

juce::String Range<double>::toString() const
{
    return left.toString() + ", " + right.toString();
}

bool Range<double>::parse (TokenStream&)
{
    return false;
}

const Range<double>& Range<double>::getUnitRange()
{
    // Built once on the first call, with thread-safe initialisation; callers share this one
    // object.
    static const Range unitRange (0.0, false, 1.0, false);
    return unitRange;
}

} // namespace lube
