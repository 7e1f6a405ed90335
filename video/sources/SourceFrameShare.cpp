/*
 * Connects the process-wide sharing client to the server numbered at the end of the path. load,
 * unload and the destructor all act on that one client, so unloading one source also cuts a
 * connection another made.
 */
#include "video/sources/SourceFrameShare.h"

#include "video/core/SamplerCoreRenderTree.h"

#include "program/video/VideoOutputSharingInterface.h"

namespace video
{

SourceFrameShare::~SourceFrameShare()
{
    unload();
}

int SourceFrameShare::getServerIndex (const juce::String& path)
{
    auto start = path.length();
    while (start > 0 && juce::CharacterFunctions::isDigit (path[start - 1]))
        --start;
    const auto digits = path.substring (start);
    // Trailing digits beyond the int range name no server.
    return digits.length() > 9 ? -1 : digits.getIntValue();
}

bool SourceFrameShare::load (const juce::String& newPath)
{
    // Runs before the checks, so a failed load still ends the earlier connection.
    unload();
    auto* sharing = VideoOutputSharingInterface::getCurrent();
    if (renderTree == nullptr || sharing == nullptr)
        return false;
    return sharing->connectClient (getServerIndex (newPath), renderTree->getRenderContext());
}

bool SourceFrameShare::unload()
{
    textureName = {};
    if (auto* sharing = VideoOutputSharingInterface::getCurrent())
        sharing->disconnectClient();
    return true;
}

bool SourceFrameShare::setWidth (int w)
{
    width = w;
    return true;
}

bool SourceFrameShare::setHeight (int h)
{
    height = h;
    return true;
}

} // namespace video
