#pragma once

#include "foundation/tests/support/RunTool.h"

#include <juce_core/juce_core.h>

namespace video_testing
{

using testing_support::runFfmpeg;

/** A clip of testsrc2 colour bars, `seconds` long, made into `file` with the given encoder arguments. */
inline bool makeClip (const juce::File& file, const juce::String& size, double rate, double seconds,
                      juce::StringArray encoder)
{
    juce::StringArray arguments{"-f", "lavfi", "-i",
                                "testsrc2=size=" + size + ":rate=" + juce::String (rate) +
                                    ":duration=" + juce::String (seconds)};
    arguments.addArray (encoder);
    arguments.add (file.getFullPathName());
    return runFfmpeg (arguments);
}

/** A clip made on first use into a temporary file, deleted with it. */
struct TemporaryClip
{
    TemporaryClip (const juce::String& size, double rate, double seconds, juce::StringArray encoder)
        : ok (makeClip (file, size, rate, seconds, std::move (encoder)))
    {
    }

    juce::TemporaryFile holder{".mp4"};
    juce::File file = holder.getFile();
    bool ok = false;
};

/** A clip at 25 fps without B-frames, 64 x 48 unless told, whose frame n is one colour telling n: red
    (n mod 10) x 25, green (n / 10) x 25. */
inline bool makeIndexClip (const juce::File& file, double seconds, const juce::String& size = "64x48")
{
    return runFfmpeg ({"-f", "lavfi", "-i", "color=c=black:s=" + size + ":r=25:d=" + juce::String (seconds),
                       "-vf", "format=rgb24,geq=r='mod(N\\,10)*25':g='floor(N/10)*25':b=0", "-c:v", "libx264",
                       "-bf", "0", "-g", "25", "-qp", "0", "-pix_fmt", "yuv420p", file.getFullPathName()});
}

/** The frame number a BGRA picture of an index clip shows (its first pixel), -1 for black or none. */
inline int frameIndexOf (const std::uint8_t* bgra)
{
    if (bgra == nullptr)
        return -1;
    const auto units = [] (std::uint8_t v) { return (static_cast<int> (v) + 12) / 25; };
    return units (bgra[1]) * 10 + units (bgra[2]);
}

/** Files no slot can take, made in the folder: larger than any texture or stream, a picture whose header
    claims more pixels than its bytes hold, and a picture that is not there. */
struct HugeFiles
{
    explicit HugeFiles (const juce::File& folder)
        : widePicture (folder.getChildFile ("wide.png")), wideMovie (folder.getChildFile ("wide.avi")),
          bombPicture (folder.getChildFile ("bomb.png")), missingPicture (folder.getChildFile ("gone.png"))
    {
        juce::MemoryBlock png;
        made = runFfmpeg ({"-f", "lavfi", "-i", "color=c=red:s=32769x8", "-frames:v", "1",
                           widePicture.getFullPathName()}) &&
               runFfmpeg ({"-f", "lavfi", "-i", "color=c=red:s=20000x16:d=0.2", "-c:v", "mjpeg", "-pix_fmt",
                           "yuvj420p", wideMovie.getFullPathName()}) &&
               runFfmpeg ({"-f", "lavfi", "-i", "color=c=red:s=8x8", "-frames:v", "1",
                           bombPicture.getFullPathName()}) &&
               bombPicture.loadFileAsData (png) && png.getSize() > 24;
        // The header's width and height (after the signature, the chunk's length and type) claim
        // 23,000 x 23,000 pixels.
        for (int at : {16, 20})
        {
            const unsigned char claimed[] = {0x00, 0x00, 0x59, 0xd8};
            png.copyFrom (claimed, at, sizeof (claimed));
        }
        made = made && bombPicture.replaceWithData (png.getData(), png.getSize());
    }

    const juce::File widePicture, wideMovie, bombPicture, missingPicture;
    bool made = false;
};

} // namespace video_testing
