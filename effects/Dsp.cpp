/*
 * Keeps one instance of a block type per sample rate behind a parameter list that can be renamed
 * and thinned out. A change goes into the first instance's value array, which stays the reference
 * for all rates, and into a pending slot whose bit is set in a mask; the next process call hands
 * the marked values to the current instance. Callers use visible indices, while the pending slots,
 * the mask and the instances go by real index.
 */
#include "effects/Dsp.h"

#include <limits>

namespace xfx
{

namespace
{
    // Kinds 1 to 4 keep their number, 5 becomes 0 and 7 becomes 5. The rest, 6 included, become
    // -1, so a parameter gets kind 6 only through setParameterKind.
    int32_t mapKind (int32_t tableKind) noexcept
    {
        switch (tableKind)
        {
        case 1:
            return 1;
        case 2:
            return 2;
        case 3:
            return 3;
        case 4:
            return 4;
        case 5:
            return 0;
        case 7:
            return 5;
        default:
            return -1;
        }
    }

    float readValue (const float* value) noexcept
    {
        return std::atomic_ref<float> (*const_cast<float*> (value)).load (std::memory_order_relaxed);
    }
} // namespace

Dsp::Dsp (const DspDescriptor& type, DspConfig configuration) : descriptor (type), config (configuration)
{
    info.version = descriptor.version;
    info.name = descriptor.name;
    info.maker = descriptor.maker;

    current = descriptor.getPrototype().create (config.sampleRate, config.channels, config.tempo);
    instances[config.sampleRate] = current;

    const int n = current->parameterCount;
    // Each parameter needs its own bit in the 64-bit pendingMask, so real index 63 is the highest
    // that fits.
    jassert (n <= 64);
    parameterList.resize (static_cast<size_t> (n));
    visible.assign (static_cast<size_t> (n), 0);
    reverse.assign (static_cast<size_t> (n), 0);
    pending.reset (new std::atomic<float>[static_cast<size_t> (n)]);
    for (int i = 0; i < n; ++i)
    {
        const auto& row = current->parameters[i];
        auto& p = parameterList[static_cast<size_t> (i)];
        // These addresses stay in the first instance's array even after setSampleRate makes
        // another one current, so that instance must live as long as the list.
        p.value = current->valueAddress (i);
        p.name = row.name;
        p.kind = mapKind (row.kind);
        p.defaultValue = row.defaultValue;
        p.minimum = row.minimum;
        // A row with both bounds at 0 gets the range 0 to 1, which keeps normalising from dividing
        // by 0.
        p.maximum = row.minimum == 0.0f && row.maximum == 0.0f ? 1.0f : row.maximum;
        pending[static_cast<size_t> (i)].store (row.defaultValue, std::memory_order_relaxed);
    }

    const auto defaults = defaultValues();
    current->setActive (1, defaults.data());
    Dsp::activate();
}

Dsp::~Dsp()
{
    current->setActive (0, nullptr);
    for (auto& [rate, instance] : instances)
    {
        instance->setActive (0, nullptr);
        instance->destroy();
    }
}

std::vector<float> Dsp::defaultValues() const
{
    std::vector<float> defaults;
    for (const auto& p : parameterList)
        defaults.push_back (p.defaultValue);
    return defaults;
}

void Dsp::applyPendingChanges() noexcept
{
    // The exchange clears the mask, so a change made after it sets its bit again and waits for the
    // next call. Acquire pairs with the release in setParameter. A mask of 5 delivers parameters 0
    // and 2.
    uint64_t mask = pendingMask.exchange (0, std::memory_order_acquire);
    for (int real = 0; mask != 0; ++real, mask >>= 1)
        if ((mask & 1u) != 0)
            current->parameterChanged (real,
                                       pending[static_cast<size_t> (real)].load (std::memory_order_relaxed));
}

void Dsp::process (float* samples, int32_t frames) noexcept
{
    applyPendingChanges();
    current->process (samples, frames);
}

void Dsp::setParameter (int index, float value) noexcept
{
    if (index < 0 || index >= getParameterCount())
        return;
    toRealIndex (index);
    auto& p = parameterList[static_cast<size_t> (index)];
    // Both stores come before the bit is set with release order, or process could see the bit and
    // hand over an old value. Several changes between two process calls share one bit, and the
    // last value stored arrives.
    std::atomic_ref<float> (*p.value).store (value, std::memory_order_relaxed);
    pending[static_cast<size_t> (index)].store (value, std::memory_order_relaxed);
    pendingMask.fetch_or (uint64_t (1) << index, std::memory_order_release);
}

float Dsp::getParameter (int index) const noexcept
{
    if (index < 0 || index >= getParameterCount())
        return 0.0f;
    toRealIndex (index);
    return readValue (parameterList[static_cast<size_t> (index)].value);
}

const Dsp::Parameter& Dsp::getParameterInfo (int index) const
{
    toRealIndex (index);
    return parameterList[static_cast<size_t> (index)];
}

void Dsp::setParameterName (int real, const juce::String& name)
{
    parameterList[static_cast<size_t> (real)].name = name;
}

void Dsp::setParameterKind (int real, int32_t kind)
{
    parameterList[static_cast<size_t> (real)].kind = kind;
}

// An index plus its entry in visible gives the real index; reverse leads back the same way. With
// four parameters, hiding real 1 leaves visible as 0, 1, 1, so visible 1 is now real 2, and
// reverse as 0, max, -1, -1. The max entry marks a hidden parameter, and hiding it again does
// nothing.
void Dsp::hideParameter (int real)
{
    auto& offset = reverse[static_cast<size_t> (real)];
    if (offset == std::numeric_limits<int>::max())
        return;
    const int v = real + offset;
    visible.erase (visible.begin() + v);
    for (size_t i = static_cast<size_t> (v); i < visible.size(); ++i)
        visible[i] += 1;
    offset = std::numeric_limits<int>::max();
    for (size_t r = static_cast<size_t> (real) + 1; r < reverse.size(); ++r)
        if (reverse[r] != std::numeric_limits<int>::max())
            reverse[r] -= 1;
}

void Dsp::toRealIndex (int& index) const noexcept
{
    if (index >= 0 && index < getParameterCount())
        index += visible[static_cast<size_t> (index)];
}

void Dsp::setSampleRate (int32_t rate)
{
    if (rate == config.sampleRate)
        return;

    auto found = instances.find (rate);
    DspInstance* instance = nullptr;
    if (found == instances.end())
    {
        instance = descriptor.getPrototype().create (rate, config.channels, config.tempo);
        instances[rate] = instance;
    }
    else
    {
        instance = found->second;
    }

    const auto defaults = defaultValues();
    instance->setActive (1, defaults.data());
    current = instance;
    config.sampleRate = rate;

    // The instance made current missed the changes made while another one was: hand it every value.
    pendingMask.store (0, std::memory_order_relaxed);
    for (int real = 0; real < static_cast<int> (parameterList.size()); ++real)
        current->parameterChanged (real, readValue (parameterList[static_cast<size_t> (real)].value));
}

void Dsp::formatValue (int index, char* text, int size, float value) const
{
    toRealIndex (index);
    current->formatValue (index, text, size, value);
}

void Dsp::activate()
{
    // Value 0 is the start of the instance's own array, so switching on keeps the values it holds.
    current->setActive (1, current->valueAddress (0));
}

void Dsp::deactivate()
{
    current->setActive (0, current->valueAddress (0));
}

} // namespace xfx
