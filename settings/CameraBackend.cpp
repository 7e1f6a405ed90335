/*
 * Keeps the process's one back end in a function-local static, created on first use.
 */
#include "settings/CameraBackend.h"

namespace settings
{

namespace
{
    std::unique_ptr<CameraBackend>& installedBackend()
    {
        static std::unique_ptr<CameraBackend> backend;
        return backend;
    }
} // namespace

void CameraBackend::install (std::unique_ptr<CameraBackend> backend)
{
    // The assignment deletes the previous back end, so a pointer got earlier from getInstalled
    // must not be used after this.
    installedBackend() = std::move (backend);
}

CameraBackend* CameraBackend::getInstalled() noexcept
{
    return installedBackend().get();
}

} // namespace settings
