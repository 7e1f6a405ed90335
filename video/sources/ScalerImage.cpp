/*
 * Makes ARGB images whose pixel block is longer than the picture, so that the scaler's writes past
 * the last row stay inside the allocation. makeScalerImage wraps a SparePixelData in an ordinary
 * juce::Image. A clone is of the same class, so hasScalerSpare can tell such images by the dynamic
 * type of their pixel data.
 */
#include "video/sources/ScalerImage.h"

#include <cstring>

namespace video
{

namespace
{
    /** JUCE's software pixel data, with the spare bytes after the pixels. */
    class SparePixelData : public juce::ImagePixelData
    {
    public:
        SparePixelData (int w, int h)
            : juce::ImagePixelData (juce::Image::ARGB, w, h), lineStride (4 * juce::jmax (1, w))
        {
            // For 426 x 240 pixels the stride is 1704, so 408960 bytes of pixels come before the
            // 64 spare ones.
            pixels.allocate (bytes() + scalerSpareBytes, false);
        }

        std::unique_ptr<juce::LowLevelGraphicsContext> createLowLevelContext() override
        {
            sendDataChangeMessage();
            return std::make_unique<juce::LowLevelGraphicsSoftwareRenderer> (juce::Image (*this));
        }

        void initialiseBitmapData (juce::Image::BitmapData& bitmap, int x, int y,
                                   juce::Image::BitmapData::ReadWriteMode mode) override
        {
            const auto offset = (size_t)x * 4 + (size_t)y * (size_t)lineStride;
            bitmap.data = pixels + offset;
            // Counts from the requested pixel to the end of the last row; the spare bytes are left
            // out.
            bitmap.size = bytes() - offset;
            bitmap.pixelFormat = pixelFormat;
            bitmap.lineStride = lineStride;
            bitmap.pixelStride = 4;
            if (mode != juce::Image::BitmapData::readOnly)
                sendDataChangeMessage();
        }

        juce::ImagePixelData::Ptr clone() override
        {
            auto* copy = new SparePixelData (width, height);
            // The copy allocates its own spare bytes; only the pixels are copied, as the spare
            // ones hold no picture.
            std::memcpy (copy->pixels, pixels, bytes());
            return *copy;
        }

        std::unique_ptr<juce::ImageType> createType() const override
        {
            return std::make_unique<juce::SoftwareImageType>();
        }

    private:
        size_t bytes() const noexcept { return (size_t)lineStride * (size_t)juce::jmax (1, height); }

        juce::HeapBlock<juce::uint8> pixels;
        const int lineStride;
    };
} // namespace

juce::Image makeScalerImage (int width, int height)
{
    if (width <= 0 || height <= 0)
        return {};
    return juce::Image (juce::ImagePixelData::Ptr (new SparePixelData (width, height)));
}

bool hasScalerSpare (const juce::Image& image)
{
    return dynamic_cast<const SparePixelData*> (image.getPixelData()) != nullptr;
}

} // namespace video
