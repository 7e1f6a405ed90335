#pragma once

namespace maquillage
{

/** The base of every style value: whether the value was given. Message thread. */
class LayoutSettableProperty
{
public:
    /** Whether the value was assigned. */
    bool isSet() const noexcept { return set; }

    /** Marks the value given or not. */
    void setIsSet (bool isNowSet) noexcept { set = isNowSet; }

protected:
    bool set = false;
};

} // namespace maquillage
