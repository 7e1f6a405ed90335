#pragma once

#include "foundation/lube/NumberFormatter.h"

#include <juce_core/juce_core.h>

namespace lube
{

/** Writes numbers with a fixed number of decimals and a unit, and reads them back forgivingly: reading
    removes every character that cannot belong to a number, wherever it stands, so "1,234.5" reads as
    1234.5 and "1e3" as 13. Value editors feed it what the user typed. Any thread. */
class DecimalNumberFormatter : public NumberFormatter
{
public:
    /** decimals below 0 asks for the general form without unit, 0 for whole numbers; the unit follows the
        number; with emptyMeansNotANumber an empty input reads as not-a-number, which prints as empty. */
    DecimalNumberFormatter (int decimals, const juce::String& unit, bool emptyMeansNotANumber);

    /** The value with the formatter's decimals and unit. Any thread. */
    juce::String format (double value) const override;

    /** Reads the number out of the text, removing the unit and every unknown character. Any thread. */
    bool parse (juce::String text, double& value) const override;

    /** The number of decimal places. Any thread. */
    int getDecimals() const noexcept { return decimals; }

    /** The unit written after the number. Any thread. */
    const juce::String& getUnit() const noexcept { return unit; }

private:
    int decimals;
    juce::String unit;
    bool emptyMeansNotANumber;

    JUCE_LEAK_DETECTOR (DecimalNumberFormatter)
};

} // namespace lube
