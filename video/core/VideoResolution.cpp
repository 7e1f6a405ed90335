/*
 * Keeps two process-wide sizes, each in one atomic 64-bit word with the width in the upper half
 * and the height in the lower. The setters build such a word from a mode or a size and store it;
 * the getters load it and split it again. No lock is needed, since a width and its height change
 * in one store.
 */
#include "video/core/VideoResolution.h"

#include <algorithm>
#include <array>
#include <atomic>

namespace video
{

namespace
{

    using Size = std::pair<int, int>;

    constexpr std::array<Size, 7> generatorSizes{
        {{426, 240}, {640, 360}, {854, 480}, {1280, 720}, {1920, 1080}, {2560, 1440}, {3840, 2160}}};
    constexpr std::array<Size, 5> captureSizes{
        {{320, 240}, {480, 360}, {640, 480}, {1280, 720}, {1920, 1080}}};

    // Width and height packed into one word, so that a reader never sees half of a change.
    std::atomic<int64_t> generatorResolution{(int64_t{1280} << 32) | 720};
    std::atomic<int64_t> captureSize{0};

    template <size_t N> int64_t packed (const std::array<Size, N>& table, int mode) noexcept
    {
        // A mode outside the table packs to 0, which reads back as 0 x 0; generator mode 2 gives
        // 854 in the upper half and 480 in the lower.
        if (mode < 0 || mode >= static_cast<int> (N))
            return 0;
        const auto [w, h] = table[static_cast<size_t> (mode)];
        return (static_cast<int64_t> (w) << 32) | static_cast<int64_t> (h);
    }

    juce::Point<int> unpacked (int64_t value) noexcept
    {
        return {static_cast<int> (value >> 32), static_cast<int> (value & 0xffffffff)};
    }

} // namespace

void VideoResolution::setGeneratorResolutionMode (int mode) noexcept
{
    generatorResolution.store (packed (generatorSizes, mode));
}

void VideoResolution::setGeneratorResolution (int width, int height) noexcept
{
    // Negative sizes become 0: the sign bits of a negative height would otherwise fill the upper
    // half and overwrite the width.
    const auto w = static_cast<int64_t> (std::max (0, width)),
               h = static_cast<int64_t> (std::max (0, height));
    generatorResolution.store ((w << 32) | h);
}

void VideoResolution::setCaptureMode (int mode) noexcept
{
    captureSize.store (packed (captureSizes, mode));
}

juce::Point<int> VideoResolution::getGeneratorResolution() noexcept
{
    return unpacked (generatorResolution.load());
}

juce::Point<int> VideoResolution::getCaptureSize() noexcept
{
    return unpacked (captureSize.load());
}

} // namespace video
