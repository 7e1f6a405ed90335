// The VST3 wrapper over the plug-in, against the one JUCE library (which hosts VST3 too, so the SDK's own
// sources are in it and only its headers come in here).

#include "plugin/client/PluginIdentity.h"

#include <juce_audio_plugin_client/juce_audio_plugin_client_VST3.cpp>
