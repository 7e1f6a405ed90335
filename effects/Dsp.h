#pragma once

#include "effects/DspConfig.h"
#include "effects/DspInstance.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace xfx
{

/** One DSP block type for the rest of the system: its parameter list with display names and hidden
    entries, one instance per sample rate (the current one processes), and the value texts. Parameter
    changes may come from any thread: they are stored at once (getParameter reports them) and reach
    the current instance at the start of the next process call; built and switched in rate on the
    main thread or while processing is stopped. */
class Dsp
{
public:
    /** A parameter as the wrapper presents it. */
    struct Parameter
    {
        juce::String name;
        int32_t kind = -1;
        float defaultValue = 0.0f;
        float minimum = 0.0f;
        float maximum = 0.0f;
        /** The value in the first instance's array. */
        float* value = nullptr;
    };

    /** The block's version and names. */
    struct Info
    {
        int32_t version = 0;
        juce::String name;
        juce::String maker;
    };

    /** Builds the first instance at the configuration's rate and switches it on with the defaults.
        Main thread; allocates. */
    Dsp (const DspDescriptor& descriptor, DspConfig config);

    /** Switches every instance off and destroys them. Never while processing. */
    virtual ~Dsp();

    Dsp (const Dsp&) = delete;
    Dsp& operator= (const Dsp&) = delete;

    /** Hands the parameter changes made since the last call to the current instance, then processes the
        interleaved frames in place. Audio thread: allocates nothing. */
    void process (float* samples, int32_t frames) noexcept;

    /** Stores a value for visible parameter `index`; the instance hears it at the next process. Any
        thread. */
    void setParameter (int index, float value) noexcept;

    /** The value of visible parameter `index` (0 for an index past the visible ones). Any thread. */
    float getParameter (int index) const noexcept;

    /** The number of visible parameters. Any thread. */
    int getParameterCount() const noexcept { return static_cast<int> (visible.size()); }

    /** The record of visible parameter `index`. Any thread. */
    const Parameter& getParameterInfo (int index) const;

    /** The block's version and names. Any thread. */
    const Info& getInfo() const noexcept { return info; }

    /** Renames the block. Main thread. */
    void setName (const juce::String& name) { info.name = name; }

    /** Renames real parameter `real`. Main thread. */
    void setParameterName (int real, const juce::String& name);

    /** Changes the kind of real parameter `real`. Main thread. */
    void setParameterKind (int real, int32_t kind);

    /** Takes real parameter `real` out of the visible list. Main thread. */
    void hideParameter (int real);

    /** Replaces a visible index by its real index. Any thread. */
    void toRealIndex (int& index) const noexcept;

    /** Makes the instance of this rate current (creating it the first time), switches it on and hands it
        every parameter's current value in real order. Nothing for the current rate. Audio thread or
        stopped; allocates the first time a rate is seen. */
    void setSampleRate (int32_t rate);

    /** The rate of the current instance. Any thread. */
    int32_t getSampleRate() const noexcept { return config.sampleRate; }

    /** Stores the tail the owner declares, in ms. Main thread. */
    void setDeclaredTail (int32_t ms) noexcept { tailMs = ms; }

    /** The declared tail in ms. Any thread. */
    int32_t getDeclaredTail() const noexcept { return tailMs; }

    /** The number of instances made so far. Any thread. */
    int getNumInstances() const noexcept { return static_cast<int> (instances.size()); }

    /** The current instance. Processing thread. */
    DspInstance& getInstance() const noexcept { return *current; }

    /** Writes the value text of visible parameter `index` into a buffer of `size` (56) bytes. Caller's
        thread. */
    virtual void formatValue (int index, char* text, int size, float value) const;

    /** Switches the current instance on with its own values. Processing thread. */
    virtual void activate();

    /** Switches the current instance off. Processing thread. */
    virtual void deactivate();

private:
    const DspDescriptor& descriptor;
    DspInstance* current = nullptr;
    Info info;
    DspConfig config;
    int32_t tailMs = 0;
    std::map<int32_t, DspInstance*> instances;
    std::vector<Parameter> parameterList;
    std::vector<int> visible;
    std::vector<int> reverse;
    std::unique_ptr<std::atomic<float>[]> pending;
    std::atomic<uint64_t> pendingMask{0};

    void applyPendingChanges() noexcept;
    std::vector<float> defaultValues() const;
};

} // namespace xfx
