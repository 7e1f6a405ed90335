#pragma once

#include "video/fx/ShaderDescription.h"

#include <vector>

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

    /** The slot's pad declares one control per input, in order (nothing without a pad). The thread that
        read the shader description. */
    virtual void declareShaderInputs (int slot, const std::vector<ShaderDescription::Input>& inputs) = 0;
};

} // namespace video
