#include "application/SkinPictureDecoder.h"

#include <png.h>

#include <cstring>
#include <vector>

namespace torvane_program
{
namespace
{
    constexpr unsigned char kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

    // The simplified reader catches every libpng error itself and answers false.
    juce::Image decodePng (const void* data, size_t size)
    {
        png_image png;
        std::memset (&png, 0, sizeof (png));
        png.version = PNG_IMAGE_VERSION;

        if (png_image_begin_read_from_memory (&png, data, size) == 0)
            return {};

        png.format = PNG_FORMAT_BGRA;
        const auto width = (int)png.width, height = (int)png.height;

        // Sizes come from the header: a picture larger than any skin could show is refused before allocating.
        if (width <= 0 || height <= 0 || width > 16384 || height > 16384)
        {
            png_image_free (&png);
            return {};
        }

        std::vector<juce::uint8> pixels (PNG_IMAGE_SIZE (png));

        if (png_image_finish_read (&png, nullptr, pixels.data(), 0, nullptr) == 0)
        {
            png_image_free (&png);
            return {};
        }

        juce::Image image (juce::Image::ARGB, width, height, false);
        const juce::Image::BitmapData bitmap (image, juce::Image::BitmapData::writeOnly);
        const auto* source = pixels.data();

        for (int y = 0; y < height; ++y)
        {
            for (int x = 0; x < width; ++x, source += 4)
            {
                juce::PixelARGB pixel (source[3], source[2], source[1], source[0]);
                pixel.premultiply();
                *reinterpret_cast<juce::PixelARGB*> (bitmap.getPixelPointer (x, y)) = pixel;
            }
        }

        return image;
    }
} // namespace

juce::Image decodeSkinPicture (const void* data, size_t size)
{
    if (data == nullptr || size == 0)
        return {};

    // The toolkit takes anything that starts like a PNG for one, so that is what goes to the guarded reader.
    if (size >= 4 && std::memcmp (data, kPngSignature, 4) == 0)
        return decodePng (data, size);

    return juce::ImageFileFormat::loadFrom (data, size);
}

} // namespace torvane_program
