#include "sharing/Muxer.h"

#include <cstdio>

namespace transcode
{

juce::File Muxer::getMuxedFile (const juce::File& videoFile)
{
    return videoFile.getSiblingFile (videoFile.getFileNameWithoutExtension() + "_mux" +
                                     videoFile.getFileExtension());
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
