#include "foundation/lube/SampleRateType.h"

namespace lube
{

const SampleRateType& SampleRateType::getInstance()
{
    static const auto* const instance = new SampleRateType();
    return *instance;
}

bool SampleRateType::isPrettyPrintable (const ValueData&) const
{
    return true;
}

juce::String SampleRateType::prettyPrint (const ValueData& data) const
{
    const double rate = read (data);
    return rate <= 0.0 ? juce::String ("N/A") : juce::String (rate) + " Hz";
}

} // namespace lube
