#include "effects/Fx.h"

#include "effects/InvalidTweak.h"

namespace fx
{

struct Fx::Impl
{
    Fx& owner;
    juce::String name;
    std::unique_ptr<ParametersWrapper> parameters;
};

Fx::Fx (const juce::String& name, ParametersWrapper* parameters)
    : impl (new Impl{*this, name, std::unique_ptr<ParametersWrapper> (parameters)})
{
}

Fx::~Fx()
{
    impl.reset();
}

juce::String Fx::getName() const
{
    return impl->name;
}

ParametersWrapper* Fx::getParametersWrapper() const noexcept
{
    return impl->parameters.get();
}

TimeTweaks* Fx::getTimeTweaks() const noexcept
{
    return nullptr;
}

void Fx::declarePorts (audio::PortsDescription& ports)
{
    doDeclarePorts (ports);
}

void Fx::prepare (const audio::ProcessSetup& setup)
{
    doPrepare (setup);
}

int Fx::process (juce::AudioBuffer<float>& block)
{
    const int32_t request = pendingState.exchange (-1, std::memory_order_acq_rel);
    if (request == stopping)
    {
        state.store (stopping, std::memory_order_relaxed);
    }
    else if (request == starting)
    {
        state.store (starting, std::memory_order_relaxed);
        stopRequested.store (false, std::memory_order_relaxed);
    }

    doProcess (block);

    int32_t now = state.load (std::memory_order_relaxed);
    if (now == starting)
        now = on;
    else if (now == stopping)
        now = off;
    state.store (now, std::memory_order_relaxed);
    return now;
}

void Fx::release()
{
    doRelease();
}

void Fx::setActivation (int mode)
{
    if (mode == 2)
        pendingState.store (starting, std::memory_order_release);
    else if (mode == 0)
        pendingState.store (stopping, std::memory_order_release);
    activationRequested (mode);
}

void Fx::requestStop() noexcept
{
    const int32_t now = state.load (std::memory_order_relaxed);
    if (now != starting && now != on)
        return;
    pendingState.store (stopping, std::memory_order_release);
    stopRequested.store (true, std::memory_order_relaxed);
}

void Fx::cancelStopRequest() noexcept
{
    if (!stopRequested.exchange (false, std::memory_order_relaxed))
        return;
    int32_t expected = stopping;
    if (!pendingState.compare_exchange_strong (expected, starting, std::memory_order_acq_rel))
    {
        expected = -1;
        pendingState.compare_exchange_strong (expected, starting, std::memory_order_acq_rel);
    }
}

void Fx::addPolledTweak (int, double) {}

int Fx::redirectedIndex (int) const
{
    return -1;
}

bool Fx::hasTimeTweaks() const
{
    return getTimeTweaks() != nullptr;
}

void Fx::applyBeatSync (bool) {}

void Fx::setBeatDuration (bool, double) {}

double Fx::getBeatDuration (bool) const
{
    return 0.0;
}

void Fx::setBeatLength (double) {}

double Fx::getBeatLength() const
{
    return -1.0;
}

int Fx::resolveIndex (int index) const
{
    const int redirected = redirectedIndex (index);
    return redirected > 0 ? redirected : index;
}

int Fx::getNumTweaks() const
{
    return getNumEffectTweaks();
}

const TweakInfo& Fx::getTweakInfo (int index) const
{
    if (index >= 0 && index < getNumEffectTweaks())
        return getEffectTweakInfo (index);
    return TweakInfo::invalid();
}

const Tweak& Fx::getTweak (int index) const
{
    index = resolveIndex (index);
    if (index >= 0 && index < getNumEffectTweaks())
        return getEffectTweak (index);
    return InvalidTweak::get();
}

void Fx::setTweak (int index, const Tweak& value)
{
    index = resolveIndex (index);
    if (index < 0 || index >= getNumEffectTweaks())
        return;
    setEffectTweak (index, value);
    notifyTweakableChanged();
}

juce::String Fx::getTweakText (int index, int valueIndex) const
{
    index = resolveIndex (index);
    if (index >= 0 && index < getNumEffectTweaks())
        return getEffectTweakText (index, valueIndex);
    return {};
}

juce::String Fx::getEffectTweakText (int index, int valueIndex) const
{
    return defaultTweakText (getEffectTweak (index), getEffectTweakInfo (index), valueIndex);
}

} // namespace fx
