// The wrappers' shared helpers, for the format the build names.

#include "plugin/client/PluginIdentity.h"

#include <juce_audio_plugin_client/juce_audio_plugin_client_utils.cpp>
