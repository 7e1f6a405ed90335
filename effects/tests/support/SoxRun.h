#pragma once

#include "foundation/tests/support/RunTool.h"

#include <juce_core/juce_core.h>

#include <vector>

namespace testing_support
{

/** Writes `samples` as a raw native float file. */
inline bool writeRawFloats (const juce::File& file, const std::vector<float>& samples)
{
    file.deleteFile();
    juce::FileOutputStream out (file);
    return out.openedOk() && out.write (samples.data(), samples.size() * sizeof (float));
}

/** Reads a raw native float file. */
inline std::vector<float> readRawFloats (const juce::File& file)
{
    juce::MemoryBlock block;
    file.loadFileAsData (block);
    std::vector<float> samples (block.getSize() / sizeof (float));
    std::memcpy (samples.data(), block.getData(), samples.size() * sizeof (float));
    return samples;
}

/** Runs sox over a raw mono or stereo float file at `rate` with `effectArguments` (one or more effects, e.g.
    "biquad b0 b1 b2 a0 a1 a2"); answers whether it ended well. */
inline bool runSox (const juce::File& in, const juce::File& out, int channels, int rate,
                    const juce::StringArray& effectArguments)
{
    juce::StringArray args{"sox",
                           "-V1",
                           "-t",
                           "f32",
                           "-r",
                           juce::String (rate),
                           "-c",
                           juce::String (channels),
                           in.getFullPathName(),
                           "-t",
                           "f32",
                           out.getFullPathName()};
    args.addArray (effectArguments);

    return runTool (args) && out.existsAsFile();
}

/** "biquad b0 b1 b2 a0 a1 a2" as sox's arguments. */
inline juce::StringArray biquadArguments (const double* c)
{
    juce::StringArray args{"biquad"};
    for (int i = 0; i < 6; ++i)
        args.add (juce::String (c[i], 17));
    return args;
}

} // namespace testing_support
