/*
 * Surrounds an effect's own hooks with the work effects have in common: activation, a guard
 * against non-finite samples, optional polling and optional time tweaks. Other threads leave an
 * activation request in pendingState; process takes it at the start of a block, runs the effect in
 * that state and settles the state at the end. Tweak calls go to the effect for indices below its
 * own count and to the time tweaks from there on.
 */
#include "effects/Fx.h"

#include "effects/AsyncTweakPoller.h"
#include "effects/InvalidTweak.h"
#include "effects/NonFiniteGuard.h"
#include "effects/TimeTweaks.h"
#include "effects/TimeTweaksController.h"
#include "effects/TweakPollerController.h"

namespace fx
{

struct Fx::Impl : public TimeTweaksController, public TweakPollerController
{
    // While this runs, the owner's impl is still null and the derived effect is not yet
    // constructed, so the constructors of the time tweaks and the poller must not call back into
    // the owner.
    Impl (Fx& effect, const juce::String& effectName, ParametersWrapper* wrapper)
        : owner (effect), name (effectName), parameters (wrapper)
    {
        if (parameters != nullptr && parameters->hasTimeTweaks())
        {
            ownedTimeTweaks = std::make_unique<TimeTweaks> (&owner, parameters.get());
            timeTweaks = ownedTimeTweaks.get();
        }
        if (parameters != nullptr && parameters->needsTweakPoller())
        {
            ownedPoller = std::make_unique<AsyncTweakPoller> (&owner);
            poller = ownedPoller.get();
        }
    }

    ~Impl() override
    {
        // The time tweaks were built with a plain pointer to the wrapper, so they go before it.
        ownedTimeTweaks.reset();
        ownedPoller.reset();
        parameters.reset();
    }

    Fx& owner;
    juce::String name;
    std::unique_ptr<ParametersWrapper> parameters;
    std::unique_ptr<TimeTweaks> ownedTimeTweaks;
    std::unique_ptr<AsyncTweakPoller> ownedPoller;
};

Fx::Fx (const juce::String& name, ParametersWrapper* parameters) : impl (new Impl (*this, name, parameters))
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
    return impl->timeTweaks;
}

void Fx::declarePorts (audio::PortsDescription& ports)
{
    doDeclarePorts (ports);
}

void Fx::prepare (const audio::ProcessSetup& setup)
{
    doPrepare (setup);
    if (impl->poller != nullptr)
        impl->poller->prepare (setup);
}

// A start requested while off lets doProcess see starting (1) for one block, and that call returns
// on (2). A stop passes through stopping (3) to off (0) in the same way. doProcess runs in every
// state, off included.
int Fx::process (juce::AudioBuffer<float>& block)
{
    // The exchange leaves -1, meaning no request, so a request is taken by one block only.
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

    // A NaN or an infinity would stay in the effect's state for good: it never reaches the effect, and
    // an effect that makes one anyway gives silence for that block rather than pass it on.
    if (!hasOnlyFiniteSamples (block))
        silenceNonFiniteSamples (block);
    doProcess (block);
    if (!hasOnlyFiniteSamples (block))
        block.clear();
    if (impl->poller != nullptr)
        impl->poller->process (block);

    // The state is read again because doProcess may have changed it through setBlockState.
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
    // The poller was prepared after the effect, so it is released before it.
    if (impl->poller != nullptr)
        impl->poller->release();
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
    // The decision rests on the state of the last block, not on a start that is still pending.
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
    // A stop that no block has taken yet becomes a start. If there is none, a start is posted only
    // when nothing is pending (-1), so a newer request stays in place. The failed exchange
    // overwrites expected, which is why it is set again.
    int32_t expected = stopping;
    if (!pendingState.compare_exchange_strong (expected, starting, std::memory_order_acq_rel))
    {
        expected = -1;
        pendingState.compare_exchange_strong (expected, starting, std::memory_order_acq_rel);
    }
}

void Fx::addPolledTweak (int tweakIndex, double periodMs)
{
    if (impl->poller != nullptr)
        impl->poller->addPoll (tweakIndex, periodMs);
}

int Fx::redirectedIndex (int index) const
{
    return impl->timeTweaks != nullptr ? impl->timeTweaks->redirectedIndex (index) : -1;
}

bool Fx::hasTimeTweaks() const
{
    return getTimeTweaks() != nullptr;
}

void Fx::applyBeatSync (bool continuous)
{
    if (auto* t = getTimeTweaks())
        t->applyBeatSync (continuous);
}

void Fx::setBeatDuration (bool continuous, double ms)
{
    if (auto* t = getTimeTweaks())
        t->setBeatDuration (continuous, ms);
}

double Fx::getBeatDuration (bool continuous) const
{
    auto* t = getTimeTweaks();
    return t != nullptr ? t->getBeatDuration (continuous) : 0.0;
}

void Fx::setBeatLength (double beats)
{
    if (auto* t = getTimeTweaks())
        t->setBeatLength (beats);
}

double Fx::getBeatLength() const
{
    auto* t = getTimeTweaks();
    return t != nullptr ? t->getBeatLength() : -1.0;
}

int Fx::resolveIndex (int index) const
{
    const int redirected = redirectedIndex (index);
    // If redirectedIndex answers 5 for index 1, tweak 1 reads and writes time tweak 5; an answer
    // of -1 keeps index 1.
    return redirected > 0 ? redirected : index;
}

int Fx::getNumTweaks() const
{
    auto* t = getTimeTweaks();
    return getNumEffectTweaks() + (t != nullptr ? t->getNumTweaks() : 0);
}

const TweakInfo& Fx::getTweakInfo (int index) const
{
    if (index < 0)
        return TweakInfo::invalid();
    // The index is used as given, without the redirection getTweak applies, so this describes the
    // effect's own tweak.
    if (index < getNumEffectTweaks())
        return getEffectTweakInfo (index);
    auto* t = getTimeTweaks();
    return t != nullptr ? t->getTweakInfo (index) : TweakInfo::invalid();
}

const Tweak& Fx::getTweak (int index) const
{
    index = resolveIndex (index);
    if (index < 0)
        return InvalidTweak::get();
    if (index < getNumEffectTweaks())
        return getEffectTweak (index);
    auto* t = getTimeTweaks();
    return t != nullptr ? t->getTweak (index) : InvalidTweak::get();
}

void Fx::setTweak (int index, const Tweak& value)
{
    index = resolveIndex (index);
    if (index < 0 || index >= getNumTweaks())
        return;
    if (index < getNumEffectTweaks())
    {
        setEffectTweak (index, value);
        if (auto* t = getTimeTweaks())
            t->setFreeValue (index, value.getFirstValue());
    }
    else
    {
        // An index that reaches this branch is below getNumTweaks but not below the effect's own
        // count, which is possible only with time tweaks, so the pointer is not null.
        getTimeTweaks()->setTweak (index, value);
    }
    notifyTweakableChanged();
}

juce::String Fx::getTweakText (int index, int valueIndex) const
{
    index = resolveIndex (index);
    if (index < 0)
        return {};
    if (index < getNumEffectTweaks())
        return getEffectTweakText (index, valueIndex);
    auto* t = getTimeTweaks();
    return t != nullptr ? t->getTweakText (index, valueIndex) : juce::String();
}

juce::String Fx::getEffectTweakText (int index, int valueIndex) const
{
    return defaultTweakText (getEffectTweak (index), getEffectTweakInfo (index), valueIndex);
}

} // namespace fx
