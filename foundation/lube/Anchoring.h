#pragma once

namespace lube
{

/** The value a surface keeps beside its orientation: how it is anchored. Created, compared and stored
    only. A plain value: any thread with its own copies. */
class Anchoring
{
public:
    /** Anchoring 1. */
    Anchoring() = default;

    /** The given anchoring. */
    explicit Anchoring (int newValue) noexcept : value (newValue) {}

    int getValue() const noexcept { return value; }

    bool operator!= (const Anchoring& other) const noexcept { return value != other.value; }

private:
    int value = 1;
};

} // namespace lube
