#pragma once

#include "control/AliasTranslator.h"

namespace osc_bench
{

/** An alias registry that registers nothing: the benchmarks give only the look-ups. */
class QuietAliases : public control::AliasTranslator
{
public:
    void registerControllable (const control::Controllable&) override {}
    void addAlias (const juce::String&, const control::ControlAddress&) override {}
    void addSynonym (const juce::String&, const juce::String&) override {}
    void registrationFinished() override {}
    void clear() override {}
    void getRandomAddress (control::ControlAddress&) const override {}
};

} // namespace osc_bench
