#include "engine/session/LearningMidiSetup.h"

namespace torvane_engine
{

juce::String LearningMidiSetup::makeCopyName (const juce::String& name,
                                              const std::function<bool (const juce::String&)>& isTaken)
{
    auto base = name;

    if (base.endsWithChar (')'))
    {
        const auto open = base.lastIndexOf (" (");
        const auto number = open >= 0 ? base.substring (open + 2, base.length() - 1) : juce::String();

        if (number.isNotEmpty() && number.containsOnly ("0123456789"))
            base = base.substring (0, open);
    }

    if (!isTaken (base))
        return base;

    juce::String candidate;

    for (int n = 1; n <= 99; ++n)
    {
        candidate = base + " (" + juce::String (n) + ")";

        if (!isTaken (candidate))
            break;
    }

    return candidate;
}

} // namespace torvane_engine
