#pragma once

#include <juce_graphics/juce_graphics.h>

namespace lube
{

/** One of four orientations, 0 to 3, that a surface carries: 0 and 1 draw vertical lines, 2 and 3
    horizontal ones. A plain value: any thread with its own copies. */
class Orientation
{
public:
    /** Orientation 1. */
    Orientation() = default;

    /** The given orientation. */
    explicit Orientation (int newValue) noexcept : value (newValue) {}

    int getValue() const noexcept { return value; }

    /** 0 -> 1 -> 2 -> 3 -> 0. */
    void next() noexcept { value = (value + 1) & 3; }

    bool isBelowTwo() const noexcept { return value < 2; }
    bool isAboveOne() const noexcept { return value > 1; }
    bool isZero() const noexcept { return value == 0; }
    bool isOne() const noexcept { return value == 1; }
    bool isTwo() const noexcept { return value == 2; }
    bool isThree() const noexcept { return value == 3; }
    bool isOneOrTwo() const noexcept { return value == 1 || value == 2; }
    bool isZeroOrThree() const noexcept { return value == 0 || value == 3; }

    bool operator!= (const Orientation& other) const noexcept { return value != other.value; }

    /** Steps one of the coordinates: 0 second forwards, 1 second backwards, 2 first forwards, 3 first
        backwards. */
    void advance (int& first, int firstStep, int& second, int secondStep) const noexcept;

    /** A vertical line at x = position (0 and 1) or a horizontal one at y = position (2 and 3). Message
        thread, or any thread drawing into its own image. */
    void drawLine (juce::Graphics& g, int width, int height, int position) const;

private:
    int value = 1;
};

} // namespace lube
