/*
 * Builds the process's one settings record on its first use.
 */
#include "video/titler/TitlerSettings.h"

namespace video
{

TitlerSettings& TitlerSettings::get() noexcept
{
    static TitlerSettings settings;
    return settings;
}

} // namespace video
