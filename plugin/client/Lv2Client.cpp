// The LV2 wrapper over the plug-in, against the one JUCE library. Its turtle description is written next to
// the library at build time by JUCE's helper, which loads the library and asks it.

#include "plugin/client/PluginIdentity.h"

// JUCE's entry point is renamed so that the library's own, below, can hand hosts its descriptor with the run
// wrapped.
#define lv2_descriptor juceLv2Descriptor
#include <juce_audio_plugin_client/juce_audio_plugin_client_LV2.cpp>
#undef lv2_descriptor

#include "plugin/client/Lv2HeldRun.h"

LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor (uint32_t index)
{
    // JUCE's run with the audio thread's cancellation held off throughout: a host's audio library that
    // cancels the thread (JACK's, as jalv quits) would otherwise unwind JUCE's own code around the block, its
    // noexcept buffer calls and its callback lock among it, and end the host.
    static const LV2_Descriptor descriptor = []
    {
        auto wrapped = *juceLv2Descriptor (0);
        setLv2HeldRun (wrapped.run);
        wrapped.run = runLv2WithCancellationHeldOff;
        return wrapped;
    }();
    return index == 0 ? &descriptor : nullptr;
}
