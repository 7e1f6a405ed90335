#pragma once

#include "video/ShaderDescription.h"

namespace video
{

/** Lets a generator shader loaded on the render side declare its inputs as controls of its pad. */
class SyncISF
{
public:
    /** Nothing to free here. */
    virtual ~SyncISF() = default;

    /** The factor applied to shader inputs (1.0). Render thread. */
    virtual float getDefaultFactor() = 0;

    /** Whether inputs may be declared (true). Render thread. */
    virtual bool isAvailable() = 0;

    /** The slot's pad offers one control per input (an empty list withdraws them); nothing here. Render
        thread. */
    virtual void declareShaderInputs (int slot, const juce::Array<ShaderDescription::Input>& inputs)
    {
        juce::ignoreUnused (slot, inputs);
    }
};

} // namespace video
