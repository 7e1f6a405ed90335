#pragma once

#include <juce_core/juce_core.h>

namespace lube
{

/** Turns a number into display text and reads it back. A formatter does not change after construction,
    so one may be used from several threads. */
class NumberFormatter
{
public:
    /** Destroys the formatter. Any thread. */
    virtual ~NumberFormatter() = default;

    /** The display text of the value. Any thread. */
    virtual juce::String format (double value) const = 0;

    /** Reads a text into value; answers false, leaving value unchanged, when the text holds no number.
        Any thread. */
    virtual bool parse (juce::String text, double& value) const = 0;

    /** Whether parse accepts the text; nothing is changed. Any thread. */
    virtual bool isValid (const juce::String& text) const;

private:
    JUCE_LEAK_DETECTOR (NumberFormatter)
};

} // namespace lube
