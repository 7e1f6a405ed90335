/*
 * Decodes picture bytes, choosing the reader by their leading signature. PNG and JPEG data first
 * become a common buffer of four bytes per pixel, in the order red, green, blue, alpha, which
 * fromRgba copies into a JUCE image; GIF data goes straight to JUCE. The PNG path learns of errors
 * from return values, while the JPEG path also leaves libjpeg through a long jump. Either way a
 * reported failure ends in a null image.
 */
#include "control/IconDecoder.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include <jpeglib.h>

namespace control
{

namespace
{
    juce::Image fromRgba (const std::vector<uint8_t>& rgba, int w, int h)
    {
        // The image starts uncleared because the loops below write every pixel.
        juce::Image image (juce::Image::ARGB, w, h, false);
        const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);

        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
            {
                const auto* p = &rgba[(size_t (y) * size_t (w) + size_t (x)) * 4];
                pixels.setPixelColour (x, y, juce::Colour (p[0], p[1], p[2], p[3]));
            }

        return image;
    }

    juce::Image decodePng (const void* data, size_t size)
    {
        // The simplified interface reports every error through its result: nothing jumps out of here.
        png_image image;
        // libpng's simplified interface expects a zeroed structure with its version set before the
        // first call.
        std::memset (&image, 0, sizeof (image));
        image.version = PNG_IMAGE_VERSION;

        if (png_image_begin_read_from_memory (&image, data, size) == 0)
            return {};

        if (image.width == 0 || image.height == 0 || image.width > IconDecoder::kMaxSide ||
            image.height > IconDecoder::kMaxSide)
        {
            png_image_free (&image);
            return {};
        }

        // Set after the header is read, this makes libpng convert the file's own layout;
        // PNG_IMAGE_SIZE depends on it and now counts four bytes per pixel.
        image.format = PNG_FORMAT_RGBA;
        std::vector<uint8_t> rgba (PNG_IMAGE_SIZE (image));

        if (png_image_finish_read (&image, nullptr, rgba.data(), 0, nullptr) == 0)
        {
            png_image_free (&image);
            return {};
        }

        return fromRgba (rgba, int (image.width), int (image.height));
    }

    struct JpegErrors
    {
        // Must stay the first member: leaveJpeg casts the address of this manager back to the
        // whole JpegErrors.
        jpeg_error_mgr manager;
        std::jmp_buf jump;
    };

    void leaveJpeg (j_common_ptr info)
    {
        // libjpeg requires that error_exit does not return, so control goes back to the setjmp in
        // readJpeg, which destroys the decompressor.
        std::longjmp (reinterpret_cast<JpegErrors*> (info->err)->jump, 1);
    }

    void quietJpeg (j_common_ptr) {}

    // Reads a JPEG into rgba; false for anything damaged or too large. Kept free of objects with destructors
    // between the jump point and the jumps.
    bool readJpeg (const void* data, size_t size, std::vector<uint8_t>& rgba, int& w, int& h)
    {
        jpeg_decompress_struct info;
        JpegErrors errors;
        info.err = jpeg_std_error (&errors.manager);
        errors.manager.error_exit = leaveJpeg;
        errors.manager.output_message = quietJpeg;

        if (setjmp (errors.jump) != 0)
        {
            jpeg_destroy_decompress (&info);
            return false;
        }

        jpeg_create_decompress (&info);
        jpeg_mem_src (&info, static_cast<const unsigned char*> (data), static_cast<unsigned long> (size));

        if (jpeg_read_header (&info, TRUE) != JPEG_HEADER_OK || info.image_width == 0 ||
            info.image_height == 0 || info.image_width > IconDecoder::kMaxSide ||
            info.image_height > IconDecoder::kMaxSide)
        {
            jpeg_destroy_decompress (&info);
            return false;
        }

        info.out_color_space = JCS_RGB;
        jpeg_start_decompress (&info);
        w = int (info.output_width);
        h = int (info.output_height);
        rgba.assign (size_t (w) * size_t (h) * 4, 255);

        // Each line is read into the end of its own four-byte-per-pixel row and spread out from the left.
        while (info.output_scanline < info.output_height)
        {
            auto* rowStart = &rgba[size_t (info.output_scanline) * size_t (w) * 4];
            // The three-byte pixels start w bytes in and so end exactly with the row. With w = 4
            // they fill bytes 4 to 15; pixel 3 moves from 13-15 to 12-14, an overlap that needs
            // memmove. Going left to right, no write reaches a pixel that is still unread.
            auto* line = rowStart + size_t (w);
            jpeg_read_scanlines (&info, &line, 1);

            for (int x = 0; x < w; ++x)
            {
                std::memmove (rowStart + size_t (x) * 4, line + size_t (x) * 3, 3);
                rowStart[size_t (x) * 4 + 3] = 255;
            }
        }

        jpeg_finish_decompress (&info);
        jpeg_destroy_decompress (&info);
        return true;
    }
} // namespace

juce::Image IconDecoder::decode (const void* data, size_t size)
{
    // Eight bytes is the length of the PNG signature; the shorter JPEG and GIF tests fit within
    // it.
    if (data == nullptr || size < 8)
        return {};

    const auto* bytes = static_cast<const uint8_t*> (data);

    if (png_sig_cmp (bytes, 0, 8) == 0)
        return decodePng (data, size);

    if (bytes[0] == 0xFF && bytes[1] == 0xD8)
    {
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        return readJpeg (data, size, rgba, w, h) ? fromRgba (rgba, w, h) : juce::Image();
    }

    if (std::memcmp (bytes, "GIF8", 4) == 0)
        return juce::ImageFileFormat::loadFrom (data, size);

    return {};
}

} // namespace control
