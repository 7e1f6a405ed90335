// The video object's tests keep their user cache in a folder of their own.

#include "video/tests/support/ProcessCacheHome.h"

namespace video_engine_cache_home
{
[[maybe_unused]] const bool installed = video_testing::ProcessCacheHome::install();
} // namespace video_engine_cache_home
