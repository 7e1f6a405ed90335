/*
 * Presents a block's visible parameters as tweaks, converting between the block's units and
 * normalised values through each parameter's bounds. The tweak records are copied once in the
 * constructor, so hiding, renaming or changing the kind of a parameter has to happen before the
 * effect is built.
 */
#include "effects/DspFx.h"

#include <array>

namespace fx
{

DspFx::DspFx (xfx::Dsp* block)
    : UnitFx (block->getInfo().name, new audio::DspUnit (block), new DspParametersWrapper (block)),
      dsp (block)
{
    std::vector<ParameterDescription> entries;
    getParametersWrapper()->describeParameters (entries);
    tweakInfos.reserve (entries.size());
    // The time flag is the reverse of the parameter's: nothing reads it, and presets carry it as it is.
    for (const auto& entry : entries)
        tweakInfos.push_back ({entry.name, 1, entry.isTimeCapable == 0 ? 1 : 0, 3, entry.value, 1});
}

void DspFx::setDeclaredTail (int ms) noexcept
{
    dsp->setDeclaredTail (ms);
}

const TweakInfo& DspFx::getEffectTweakInfo (int index) const
{
    return tweakInfos[static_cast<size_t> (index)];
}

const Tweak& DspFx::getEffectTweak (int index) const
{
    // The stored tweak is refreshed from the block at each read, so changes made through the
    // parameters wrapper show up too. With bounds 20 and 220, a value of 70 reads as 0.25.
    auto& tweak = tweakAt (index);
    if (index >= 0 && index < getNumEffectTweaks())
    {
        const auto& p = dsp->getParameterInfo (index);
        tweak.setValue (
            static_cast<double> ((dsp->getParameter (index) - p.minimum) / (p.maximum - p.minimum)));
    }
    return tweak;
}

void DspFx::setEffectTweak (int index, const Tweak& value)
{
    if (index >= 0 && index < getNumEffectTweaks())
    {
        const auto& p = dsp->getParameterInfo (index);
        dsp->setParameter (index,
                           p.minimum + (p.maximum - p.minimum) * static_cast<float> (value.getValue (0)));
    }
    tweakAt (index).assign (value);
}

juce::String DspFx::getEffectTweakText (int index, int) const
{
    if (index < 0 || index >= getNumEffectTweaks())
        return {};
    std::array<char, 56> text{};
    dsp->formatValue (index, text.data(), static_cast<int> (text.size()), dsp->getParameter (index));
    // A formatValue override may fill all 56 bytes, so the last one is made the terminator before
    // the text is read.
    text.back() = '\0';
    return juce::String (text.data());
}

} // namespace fx
