#include "dsp/Backend.h"

#include "dsp/KernelList.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace brx
{
namespace
{

    Backend* record = nullptr;

} // namespace

Backend& Backend::instance()
{
    if (record == nullptr)
        record = new Backend();

    return *record;
}

void Backend::destroyInstance()
{
    // The accelerated back end's release step would run here for kind 1; there is nothing to release.
    delete record;
    record = nullptr;
}

int32_t Backend::currentKind() noexcept
{
    return record != nullptr ? record->kindValue : -1;
}

bool selectBackend (Backend& backend, int32_t kind)
{
    if (kind != 0)
    {
        // Kind 1 needs the accelerated library, which this platform lacks: its start fails, nothing changes.
        if (kind == 1)
            initialiseIpp();
        return false;
    }

    kernelTable = plainKernels();
    backend.kindValue = kind;
    return true;
}

bool initialiseIpp()
{
    return false;
}

void initialiseBackend()
{
    auto& backend = Backend::instance();

    if (!selectBackend (backend, 1))
        selectBackend (backend, 0);

    // Flush-to-zero and denormals-are-zero are per thread here: this sets them for the selecting thread.
    juce::FloatVectorOperations::disableDenormalisedNumberSupport (true);
}

void shutdownBackend()
{
    Backend::instance();
    Backend::destroyInstance();
}

} // namespace brx
