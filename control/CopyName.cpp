/*
 * Cuts a copy number off the name, then asks isTaken about the bare name and each numbered one in
 * turn.
 */
#include "control/CopyName.h"

namespace control
{

juce::String makeCopyName (const juce::String& name, const std::function<bool (const juce::String&)>& isTaken)
{
    auto base = name;

    const auto open = base.lastIndexOfChar ('(');
    if (open >= 0 && base.endsWithChar (')'))
    {
        const auto number = base.substring (open + 1, base.length() - 1);
        if (number.isNotEmpty() && juce::String (number.getIntValue()) == number)
            base = base.substring (0, open);
    }

    base = base.trimEnd();

    if (!isTaken (base))
        return base;

    // Counting starts at 1 whatever number was cut: "Kit (5)" tries "Kit", then "Kit (1)".
    for (int n = 1; n <= 99; ++n)
    {
        const auto candidate = base + " (" + juce::String (n) + ")";
        if (!isTaken (candidate))
            return candidate;
    }

    return base;
}

} // namespace control
