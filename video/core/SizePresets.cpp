/*
 * Looks up frame sizes by preset index in two fixed tables, one for video and one for capture,
 * through a shared bounds check.
 */
#include "video/core/SizePresets.h"

#include <array>

namespace video
{
namespace
{

    template <std::size_t N>
    std::pair<int, int> presetAt (const std::array<std::pair<int, int>, N>& table, int index) noexcept
    {
        // An index of 7 in the seven-row video table gives 0 x 0, while 3 gives 1280 x 720.
        if (index < 0 || index >= (int)N)
            return {0, 0};
        return table[(std::size_t)index];
    }

} // namespace

std::pair<int, int> videoSizePreset (int index) noexcept
{
    static constexpr std::array<std::pair<int, int>, 7> sizes{
        {{426, 240}, {640, 360}, {854, 480}, {1280, 720}, {1920, 1080}, {2560, 1440}, {3840, 2160}}};
    return presetAt (sizes, index);
}

std::pair<int, int> captureSizePreset (int index) noexcept
{
    static constexpr std::array<std::pair<int, int>, 5> sizes{
        {{320, 240}, {480, 360}, {640, 480}, {1280, 720}, {1920, 1080}}};
    return presetAt (sizes, index);
}

} // namespace video
