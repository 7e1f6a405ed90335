#include "videobridge/VideoImagePickerComponent.h"

#include "video/sources/ImageExtractor.h"

#include "skin/widgets/LayoutComponentFactory.h"

namespace video
{

namespace
{

    // Media that are no file: a live camera, another program's shared output.
    bool isLiveMediaPath (const juce::String& path)
    {
        return path.startsWith ("device://") || path.startsWith ("frameshare://");
    }

} // namespace

VideoImagePickerComponent::VideoImagePickerComponent()
{
    setOpaque (true);
}

VideoImagePickerComponent::~VideoImagePickerComponent()
{
    stopTimer (kRefreshTimerId);
}

void VideoImagePickerComponent::registerType (maquillage::LayoutComponentFactory& factory)
{
    factory.registerComponentType<VideoImagePickerComponent>();
}

void VideoImagePickerComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);

    if (image.isValid())
        g.drawImageWithin (image, 0, 0, getWidth(), getHeight(), juce::RectanglePlacement::centred, false);
}

juce::String VideoImagePickerComponent::getTypeName() const
{
    return kTypeName;
}

void VideoImagePickerComponent::setControlValue (const control::ControlAddress&,
                                                 const control::ControlValue& value)
{
    const auto* path = value.isString() ? value.getString() : nullptr;

    if (path == nullptr)
        return;

    // A relative path names no file here (and juce::File takes absolute paths only).
    if (isLiveMediaPath (*path) || !juce::File::isAbsolutePath (*path) || !juce::File (*path).existsAsFile())
    {
        filePath = {};
        return;
    }

    filePath = *path;
    startTimer (kRefreshTimerId, kRefreshDelayMs);
}

juce::String VideoImagePickerComponent::invokeMethod (const juce::String& name, const juce::String& argument)
{
    if (name == "seek")
    {
        seekPosition = argument.getDoubleValue();
        seekNormal = -1.0;
        startTimer (kRefreshTimerId, kRefreshDelayMs);
    }
    else if (name == "seekNormal")
    {
        seekNormal = argument.getDoubleValue();
        seekPosition = -1.0;
        startTimer (kRefreshTimerId, kRefreshDelayMs);
    }
    else if (name == "save")
    {
        savePicture (argument);
    }

    return {};
}

void VideoImagePickerComponent::timerCallback (int timerId)
{
    if (timerId != kRefreshTimerId)
        return;

    stopTimer (kRefreshTimerId);
    refresh();
}

void VideoImagePickerComponent::refresh()
{
    // Nothing is shown before a position was asked for.
    if ((seekPosition == -1.0 && seekNormal == -1.0) || filePath.isEmpty())
        return;

    image = ImageExtractor().extract (juce::File (filePath), seekPosition, seekNormal);
    repaint();
}

bool VideoImagePickerComponent::savePicture (const juce::String& path) const
{
    if (!image.isValid() || !juce::File::isAbsolutePath (path))
        return false;

    const juce::File target (path);

    if (target.isDirectory())
        return false;

    juce::MemoryOutputStream encoded;

    if (juce::PNGImageFormat png; !png.writeImageToStream (image, encoded))
        return false;

    // The new picture is written beside the target and moved over it only once complete: a full disk or
    // a lost folder leaves the old picture, and no partial file. A short write leaves the stream's status
    // good, so the written size is checked as well.
    juce::TemporaryFile temporary (target);
    {
        juce::FileOutputStream out (temporary.getFile(), kSaveBufferBytes);

        if (!out.openedOk())
            return false;

        out.write (encoded.getData(), encoded.getDataSize());
        out.flush();

        if (out.getStatus().failed())
            return false;
    }

    if (temporary.getFile().getSize() != static_cast<juce::int64> (encoded.getDataSize()))
        return false;

    return temporary.overwriteTargetFileWithTemporary();
}

} // namespace video
