#pragma once

#include "video/sources/VideoDriverBase.h"
#include "video/tests/support/VideoClips.h"

#include <atomic>
#include <vector>

namespace video_testing
{

/** A video driver that keeps what it was asked to show, without Ogre: the frame number of each picture
    (-1 for black), and the fills. Storage is reserved up front, so recording allocates nothing. */
class RecordingVideoDriver : public video::VideoDriverBase
{
public:
    struct Fill
    {
        int red, green, blue, alpha;
    };

    RecordingVideoDriver()
    {
        shown.reserve (100000);
        fills.reserve (100000);
    }

    void createTexture (const juce::String& name, int w, int h) override
    {
        textureName = name;
        width = w;
        height = h;
        ++texturesCreated;
    }

    void showFrame (const void* pixels, int byteSize) override
    {
        const bool whole = pixels != nullptr && byteSize >= width * height * 4;
        shown.push_back (whole ? frameIndexOf (static_cast<const std::uint8_t*> (pixels)) : -1);
    }

    void fillColour (int red, int green, int blue, int alpha) override
    {
        fills.push_back ({red, green, blue, alpha});
    }

    int getPixelFormat() const override { return 28; }
    int getBytesPerPixel() const override { return 4; }

    juce::String makeUniqueTextureName (const juce::String& base) const override
    {
        return base + "_randomseed_" + juce::String (++names);
    }

    /** The frame last shown, -2 before any. */
    int lastShown() const { return shown.empty() ? -2 : shown.back(); }

    juce::String textureName;
    int width = 0, height = 0;
    int texturesCreated = 0;
    std::vector<int> shown;
    std::vector<Fill> fills;
    mutable std::atomic<int> names{0};
};

} // namespace video_testing
