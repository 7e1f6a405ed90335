#pragma once

#include "effects/DspParameterDesc.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace xfx
{

/** One running DSP block (or, as a prototype, a block type's template of one): its creation settings,
    its parameter values in their own units, and its operations. Values are read and written as relaxed
    atomics, because the wrapper's parameter records read them from other threads; the state behind
    them is touched only by the thread that processes. */
class DspInstance
{
public:
    /** Any thread, never while processing. */
    virtual ~DspInstance() = default;

    /** Prints the block's short name and version text. Any thread. */
    virtual void describe() const = 0;

    /** A new instance of this block type for the rate, channel count and tempo, with its buffers
        allocated. The prototype's operation. Allocates. */
    virtual DspInstance* create (int32_t sampleRate, int32_t channels, float tempo) const = 0;

    /** on = 1 switches on (copying `newValues` first when it was off), 0 switches off. Processing
        thread or stopped. */
    virtual void setActive (int32_t on, const float* newValues) = 0;

    /** Processes frames of `channels` interleaved floats in place. Audio thread: allocates nothing. */
    virtual void process (float* samples, int32_t frames) noexcept = 0;

    /** Frees the instance. Never while processing. */
    virtual void destroy() { delete this; }

    /** Stores a parameter value and updates what depends on it. Processing thread. */
    virtual void parameterChanged (int32_t index, float value) = 0;

    /** Writes the block's own value text (at most `size` bytes). Caller's thread. */
    virtual void formatValue (int32_t index, char* text, int size, float value) const;

    /** Value `index`. Any thread. */
    float getValue (int32_t index) const noexcept
    {
        return std::atomic_ref<float> (values[static_cast<size_t> (index)]).load (std::memory_order_relaxed);
    }

    /** Sets value `index`. Any thread. */
    void setValue (int32_t index, float value) noexcept
    {
        std::atomic_ref<float> (values[static_cast<size_t> (index)]).store (value, std::memory_order_relaxed);
    }

    /** The address of value `index`, for the wrapper's parameter records. */
    float* valueAddress (int32_t index) noexcept { return &values[static_cast<size_t> (index)]; }

    int32_t channels = 2;
    int32_t sampleRate = 44100;
    float tempo = 120.0f;
    int32_t active = 0;
    int32_t parameterCount = 0;
    const DspParameterDesc* parameters = nullptr;

protected:
    /** A block of the given table, its values at the table's defaults. */
    DspInstance (const DspParameterDesc* table, int32_t count);

    /** Copies the creation settings. */
    void setUp (int32_t rate, int32_t channelCount, float beatsPerMinute) noexcept;

    /** Copies `count` values in. */
    void copyValues (const float* newValues) noexcept;

private:
    std::unique_ptr<float[]> values;
};

/** A block type: its version, names and prototype. A static record. */
struct DspDescriptor
{
    int32_t version;
    const char* name;
    const char* maker;
    const DspInstance& (*getPrototype)();
};

} // namespace xfx
