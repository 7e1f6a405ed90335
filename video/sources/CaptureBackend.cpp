/*
 * Holds one atomic pointer to an installed back end; lookups return that one, or else a V4L2 back
 * end built on first use.
 */
#include "video/sources/CaptureBackend.h"

#include "video/sources/V4L2CaptureBackend.h"

#include <atomic>

namespace video
{

namespace
{
    std::atomic<CaptureBackend*> installedBackend{nullptr};
}

CaptureBackend& CaptureBackend::getCurrent()
{
    if (auto* installed = installedBackend.load())
        return *installed;
    static V4L2CaptureBackend system;
    return system;
}

void CaptureBackend::setCurrent (CaptureBackend* backend) noexcept
{
    installedBackend = backend;
}

} // namespace video
