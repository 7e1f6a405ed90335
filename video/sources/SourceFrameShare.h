#pragma once

#include "video/sources/Source.h"

namespace video
{

/** Live video another application publishes ("frameshare://" + a server's position in the sharing
    directory): the source connects and disconnects the process's one input client; it holds no picture
    itself. */
class SourceFrameShare : public Source
{
public:
    /** An unconnected 1280 x 720 input. Render thread. */
    SourceFrameShare() = default;

    /** Disconnects whichever input client is connected. Render thread. */
    ~SourceFrameShare() override;

    juce::String getTypeName() const override { return "SourceFrameShare"; }

    /** Disconnects, then connects to the server whose index the path's trailing digits give (0 without
        digits) on the render tree's OpenGL context; false without a tree or such a server. Render thread. */
    bool load (const juce::String& path) override;

    /** Disconnects whichever input client is connected; true. Render thread. */
    bool unload() override;

    juce::String getTextureName() const override { return textureName; }
    int getWidth() const override { return width; }
    int getHeight() const override { return height; }
    bool setWidth (int w) override;
    bool setHeight (int h) override;

    /** Nothing to upload: true. Render thread. */
    bool update (bool) override { return true; }

    void setActive (bool flag) override { active = flag; }
    void setRenderTree (SamplerCoreRenderTree* tree) override { renderTree = tree; }

    /** The slot's active flag. Render thread. */
    bool isActive() const noexcept { return active; }

    /** The number at the end of the path, 0 when it ends in no digit. Any thread. */
    static int getServerIndex (const juce::String& path);

private:
    SamplerCoreRenderTree* renderTree = nullptr;
    juce::String textureName;
    bool active = false;
    int width = 1280, height = 720;
};

} // namespace video
