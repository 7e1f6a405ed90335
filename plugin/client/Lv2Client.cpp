// The LV2 wrapper over the plug-in, against the one JUCE library. Its turtle description is written next to
// the library at build time by JUCE's helper, which loads the library and asks it.

#include "plugin/client/PluginIdentity.h"

#include <juce_audio_plugin_client/juce_audio_plugin_client_LV2.cpp>
