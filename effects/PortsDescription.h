#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>

namespace audio
{

/** The ports a unit declares (at most 32 inputs and 32 outputs, each a name and whether it forms a
    stereo pair with the next one) and the tail time it declares with them. Filled on the main thread
    when an effect is built; a plain value afterwards. */
class PortsDescription
{
public:
    /** The most inputs, and the most outputs, one description holds. */
    static constexpr int kMaxPorts = 32;

    /** One declared port. */
    struct Port
    {
        juce::String name;
        bool pairedWithNext = false;
    };

    /** No ports, a tail of 10 ms. Any thread. */
    PortsDescription() = default;

    /** Appends an unpaired input; false (and nothing added) when 32 are declared. Declaring thread. */
    bool addInput (const juce::String& name);

    /** Appends an unpaired output; false (and nothing added) when 32 are declared. Declaring thread. */
    bool addOutput (const juce::String& name);

    /** Appends two inputs, the first paired with the second; false (and nothing added) when fewer than
        two places are left. Declaring thread. */
    bool addInputPair (const juce::String& first, const juce::String& second);

    /** Appends two outputs, the first paired with the second; false (and nothing added) when fewer than
        two places are left. Declaring thread. */
    bool addOutputPair (const juce::String& first, const juce::String& second);

    /** Sets the declared tail in milliseconds. Declaring thread. */
    void setTailMs (int32_t ms) noexcept { tailMs = ms; }

    /** The declared tail in milliseconds. Any thread. */
    int32_t getTailMs() const noexcept { return tailMs; }

    /** The number of declared inputs. Any thread. */
    int32_t getNumInputs() const noexcept { return numInputs; }

    /** The number of declared outputs. Any thread. */
    int32_t getNumOutputs() const noexcept { return numOutputs; }

    /** Input i (0 <= i < 32; unused entries are empty). Any thread. */
    const Port& getInput (int i) const noexcept { return inputs[static_cast<size_t> (i)]; }

    /** Output i (0 <= i < 32; unused entries are empty). Any thread. */
    const Port& getOutput (int i) const noexcept { return outputs[static_cast<size_t> (i)]; }

private:
    int32_t numInputs = 0;
    int32_t numOutputs = 0;
    std::array<Port, kMaxPorts> inputs;
    std::array<Port, kMaxPorts> outputs;
    int32_t tailMs = 10;

    static bool append (std::array<Port, kMaxPorts>& ports, int32_t& count, const juce::String& first,
                        const juce::String* second);
};

} // namespace audio
