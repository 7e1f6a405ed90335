#pragma once

#include "control/ControlValue.h"
#include "skin/widgets/ComponentAdditionalBehaviour.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace maquillage
{
class LayoutComponentFactory;
} // namespace maquillage

namespace video
{

/** The skin widget "videoImagePickerComponent": one still picture of a media file, which the skin moves
    through and saves. Its value is the file's path; the methods "seek" (milliseconds), "seekNormal" (a
    share of the length) and "save" (a PNG path) drive it. Each change restarts a 50 ms timer, so a quick
    series of changes makes one new picture, taken on the message thread by a fresh image extractor.
    Message thread only. */
class VideoImagePickerComponent : public juce::Component,
                                  public maquillage::ComponentAdditionalBehaviour,
                                  public juce::MultiTimer
{
public:
    /** The widget's type name in skin documents. */
    static constexpr const char* kTypeName = "videoImagePickerComponent";

    /** The timer that takes the next picture, and its delay after the last change, in ms. */
    static constexpr int kRefreshTimerId = 0;
    static constexpr int kRefreshDelayMs = 50;

    /** The output buffer of a save, in bytes. */
    static constexpr int kSaveBufferBytes = 32768;

    /** No picture, no file, no position. */
    VideoImagePickerComponent();

    ~VideoImagePickerComponent() override;

    /** Adds the widget type to a skin's component factory. */
    static void registerType (maquillage::LayoutComponentFactory& factory);

    /** Opaque black, with the picture fitted and centred over it. */
    void paint (juce::Graphics& g) override;

    /** "videoImagePickerComponent". */
    juce::String getTypeName() const override;

    /** Takes a String value as the file's path: a camera ("device://"), a shared input ("frameshare://")
        or a path with no file clears the file and keeps the shown picture; any other path becomes the
        file and a new picture follows (once a position was asked for). Other kinds are ignored. */
    void setControlValue (const control::ControlAddress& address,
                          const control::ControlValue& value) override;

    /** The widget's value: always none (the path goes one way only). */
    control::ControlValue getControlValue (const control::ControlAddress& = {}) const override { return {}; }

    /** "seek" (ms) and "seekNormal" (0 to 1) move the picture; "save" writes it as PNG to the path given.
        Numbers are read as juce::String::getDoubleValue reads them; other names are ignored. Answers
        nothing. */
    juce::String invokeMethod (const juce::String& name, const juce::String& argument) override;

    /** Timer 0 stops and takes the picture of the file at the asked position. */
    void timerCallback (int timerId) override;

    /** Writes the shown picture as PNG to the path, through a temporary file beside it that then replaces
        the target, so a failed write leaves an existing file as it was. False, writing nothing, without a
        picture or an absolute path, or when the write failed. */
    bool savePicture (const juce::String& path) const;

    /** The picture shown; null until one was taken. */
    const juce::Image& getImage() const noexcept { return image; }

    /** The media file's path; empty for none. */
    const juce::String& getFilePath() const noexcept { return filePath; }

    /** The asked position (ms) and share of the length; -1 when unset. */
    double getSeekPosition() const noexcept { return seekPosition; }
    double getSeekNormal() const noexcept { return seekNormal; }

private:
    void refresh();

    juce::Image image;
    double seekPosition = -1.0;
    double seekNormal = -1.0;
    juce::String filePath;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VideoImagePickerComponent)
};

} // namespace video
