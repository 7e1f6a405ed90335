/*
 * Turns a sound file and a list of slides into a movie with one reused image as its canvas.
 * createVideo first encodes the picture track into a temporary file beside the destination, then
 * has the muxer join the sound to it, and last renames the result into place. The drawing
 * functions only paint into the image they are given; the encode step inside createVideo copies
 * that image to the encoder with a time and a number. One flag carries a failure or a stop through
 * the remaining steps, so a broken encode is neither muxed nor renamed.
 */
#include "sharing/WebmFormat.h"

#include "sharing/Manager.h"
#include "sharing/MuxerHvVideo.h"
#include "sharing/VideoEncoderHvVideo.h"

#include <cstdio>

namespace transcode
{

namespace
{
    constexpr juce::int64 kEndCardHash = 0x48564543415244; // the end card's key in the image cache

    /** The closing card: the program's name over a dark field, authored here. */
    juce::Image paintEndCard()
    {
        juce::Image card (juce::Image::ARGB, WebmFormat::kWidth, WebmFormat::kHeight, true,
                          juce::SoftwareImageType());
        juce::Graphics g (card);
        const auto bounds = card.getBounds().toFloat();
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xff10141c), bounds.getCentre(),
                                                 juce::Colour (0xff000000), bounds.getTopLeft(), true));
        g.fillAll();
        // The positions are fixed for a 1080-line card: the 320-pixel ring centred at 400 spans
        // 240 to 560, above the lines of text starting at 620 and 820. Reducing it by 110 on each
        // side leaves a disc 100 across.
        const auto ring = juce::Rectangle<float> (320.0f, 320.0f).withCentre ({bounds.getCentreX(), 400.0f});
        g.setColour (juce::Colour (0xffe0a030));
        g.drawEllipse (ring, 24.0f);
        g.fillEllipse (ring.reduced (110.0f));
        g.setColour (juce::Colours::white);
        g.setFont (juce::Font (150.0f, juce::Font::bold));
        g.drawText ("HalVorn", card.getBounds().withTop (620).withHeight (180), juce::Justification::centred);
        g.setFont (juce::Font (60.0f));
        g.setColour (juce::Colour (0xffb0b8c8));
        g.drawText ("Made live", card.getBounds().withTop (820).withHeight (90),
                    juce::Justification::centred);
        return card;
    }

    /** Clears the frame to opaque black. */
    void clearToBlack (juce::Image& frame)
    {
        frame.clear (frame.getBounds(), juce::Colours::black);
    }
} // namespace

WebmFormat::WebmFormat() : VideoFormat ("Webm video format", {".webm"}) {}

juce::AudioFormat* WebmFormat::getAudioFormat (Manager& manager)
{
    return manager.findOutputFormatByExtension (".ogg");
}

std::unique_ptr<VideoFormat> WebmFormat::createForJob() const
{
    return std::make_unique<WebmFormat>();
}

juce::Image WebmFormat::getEndCard()
{
    // JUCE's cache may drop an image that nothing else holds, so a later call can find null again
    // and repaint the card.
    auto card = juce::ImageCache::getFromHashCode (kEndCardHash);
    if (card.isNull())
    {
        card = paintEndCard();
        juce::ImageCache::addImageToCache (card, kEndCardHash);
    }
    return card;
}

void WebmFormat::drawSlide (juce::Image& frame, const juce::Image& picture, const juce::String& text1,
                            const juce::String& text2)
{
    const int w = frame.getWidth(), h = frame.getHeight();
    // A first line moves the split to a third of the width, 640 of 1920; without one the picture
    // gets the full width. The caption column is then zero wide, so a second line alone is not
    // drawn.
    const int split = text1.isNotEmpty() ? juce::roundToInt (w / 3.0) : w;
    auto text = text1;
    if (text2.isNotEmpty())
        text += (text1.isNotEmpty() ? "\n" : "") + text2;

    clearToBlack (frame);
    juce::Graphics g (frame);
    // At 1920 wide the margin is 77, which leaves a picture 640 - 154 = 486 wide beside a caption.
    const int margin = juce::roundToInt (w / 25.0);
    if (picture.isValid())
        g.drawImageWithin (picture, margin, 0, split - 2 * margin, h, juce::RectanglePlacement::centred,
                           false);

    if (text.isEmpty() || w - split <= 0)
        return;
    juce::AttributedString caption;
    caption.append (text, juce::Font ((float)juce::roundToInt (h * 0.125)), juce::Colours::white);
    juce::TextLayout layout;
    layout.createLayout (caption, (float)(w - split));
    // The layout wraps at the column's width, then its measured size is centred. A block 800 wide
    // in the 1280 column starts at 640 + 240 = 880.
    const auto x = (float)split + ((float)(w - split) - layout.getWidth()) / 2.0f;
    const auto y = ((float)h - layout.getHeight()) / 2.0f;
    layout.draw (g, {x, y, (float)w - x, (float)h - y});
}

void WebmFormat::drawEndCard (juce::Image& frame)
{
    // The frame is not cleared first: the opaque card covers a frame of its own 16:9 shape, but
    // another shape would keep old pixels at the edges.
    juce::Graphics g (frame);
    g.drawImageWithin (getEndCard(), 0, 0, frame.getWidth(), frame.getHeight(),
                       juce::RectanglePlacement::centred, false);
}

bool WebmFormat::createVideo (const juce::File& audioFile, const juce::File& videoFile)
{
    // The picture track is made beside the destination and only a complete movie takes its name.
    const auto pictures = videoFile.getSiblingFile (videoFile.getFileNameWithoutExtension() + "_slides")
                              .withFileExtension (videoFile.getFileExtension())
                              .getNonexistentSibling (false);
    MuxerHvVideo muxer (audioFile, pictures);
    // The slideshow outlasts the sound by its end card: the picture goes on after the sound ends.
    muxer.setCompletionMode (Muxer::continueVideo);
    // Needed before encoding, since the sound's length sets the times of the last slide and of
    // what follows it.
    const auto d = muxer.getAudioDurationMs();

    juce::Image frame (juce::Image::ARGB, kWidth, kHeight, true, juce::SoftwareImageType());
    VideoEncoderHvVideo encoder;
    bool encoded = encoder.open (pictures.getFullPathName(), kWidth, kHeight);
    // A stop between frames ends the encode: the loops below go no further once a frame failed.
    auto encode = [&] (juce::int64 ptsMs, int frameNumber)
    {
        if (!encoded || shouldStop())
        {
            encoded = false;
            return;
        }
        // The encoder gets the bare pixel pointer and no line stride, so the rows must be packed.
        // A software ARGB image gives 1920 * 4 = 7680 bytes a row.
        const juce::Image::BitmapData pixels (frame, juce::Image::BitmapData::readOnly);
        encoded = encoder.encodeFrame (pixels.data, kWidth, kHeight, ptsMs, frameNumber);
        if (encoded)
            ++framesEncoded;
    };

    clearToBlack (frame);
    encode (0, 0);
    encode (40, 1);
    const auto n = (int)slides.size();
    for (int i = 0; i < n && encoded; ++i)
    {
        const auto& slide = slides[(size_t)i];
        drawSlide (frame, slide.picture, slide.text1, slide.text2);
        // Slide i is passed with the next slide's start plus 40 ms, and the last with the sound's
        // length plus 40. Starts of 0, 1000 and 2000 in a 3000 ms sound give 1040, 2040 and 3040.
        encode ((i + 1 < n ? slides[(size_t)i + 1].startMs : d) + 40, i + 2);
    }
    clearToBlack (frame);
    encode (d + 80, n + 2);
    for (int k = 0; k < endCardSeconds && encoded; ++k)
    {
        drawEndCard (frame);
        encode (d + 80 + 1000 * k, n + 2 + k);
    }
    // close() stands first so that it also runs after a failed or stopped encode; the other order
    // would skip it.
    encoded = encoder.close() && encoded;

    const bool muxed = encoded && muxer.muxFiles();
    // One rename over the destination: a reader sees the old file or the whole new movie.
    if (!muxed ||
        std::rename (pictures.getFullPathName().toRawUTF8(), videoFile.getFullPathName().toRawUTF8()) != 0)
    {
        pictures.deleteFile();
        Muxer::getMuxedFile (pictures).deleteFile();
        return false;
    }
    return true;
}

} // namespace transcode
