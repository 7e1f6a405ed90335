#include "sharing/Muxer.h"

#include "audio/AvWrapper.h"

#include <cstdio>

namespace transcode
{

juce::File Muxer::getMuxedFile (const juce::File& videoFile)
{
    return videoFile.getSiblingFile (videoFile.getFileNameWithoutExtension() + "_mux" +
                                     videoFile.getFileExtension());
}

video::AvWrapper& Muxer::getFfmpeg()
{
    auto& wrapper = *video::AvWrapper::getInstance();
    // The video engine binds the same lock when it starts; the audio edition has none to do it.
    if (wrapper.getSharedLock() == nullptr)
        wrapper.setSharedLock (&ffmpegutils::AvWrapper::getLock());
    return wrapper;
}

void Muxer::reportProgress (double progress)
{
    if (owner != nullptr)
        owner->setMuxProgress (progress);
}

bool Muxer::replaceVideo (const juce::File& muxedFile, const juce::File& videoFile)
{
    // rename replaces the target in one step: there is never a moment without a recording at the path.
    return std::rename (muxedFile.getFullPathName().toRawUTF8(), videoFile.getFullPathName().toRawUTF8()) ==
           0;
}

} // namespace transcode
