#pragma once

namespace vice
{

/** Hears that the set of displays or their areas changed. */
class DisplayChangeListener
{
public:
    /** Nothing to free here. */
    virtual ~DisplayChangeListener() = default;

    /** The displays changed. Message thread. */
    virtual void displayChanged() = 0;
};

} // namespace vice
