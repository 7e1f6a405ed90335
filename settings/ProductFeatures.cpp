#include "settings/ProductFeatures.h"

#ifndef SELKIRT_AUDIO_PLUGIN
#define SELKIRT_AUDIO_PLUGIN 0
#endif

ProductFeatures::ProductFeatures()
{
    bindNames();
}

ProductFeatures::ProductFeatures (const ProductFeatures& other)
{
    *this = other;
}

ProductFeatures& ProductFeatures::operator= (const ProductFeatures& other)
{
    pluginSupport = other.pluginSupport;
    toolDock = other.toolDock;
    contextualInfos = other.contextualInfos;
    mixableRanges = other.mixableRanges;
    sampler = other.sampler;
    smartlist = other.smartlist;
    prepareRepository = other.prepareRepository;
    autoplayRoot = other.autoplayRoot;
    recording = other.recording;
    musicNodeChilds = other.musicNodeChilds;
    lightSettings = other.lightSettings;
    bigCollectionHeader = other.bigCollectionHeader;
    cordelRequirements = other.cordelRequirements;
    persistentAutoplay = other.persistentAutoplay;
    samplersSupport = other.samplersSupport;
    permitHiddenDeckProcessing = other.permitHiddenDeckProcessing;
    autoplay = other.autoplay;
    mixPeaks = other.mixPeaks;
    soundCloudStreaming = other.soundCloudStreaming;
    torvaneSpec = other.torvaneSpec;
    selkirt = other.selkirt;
    audioPluginSpec = other.audioPluginSpec;
    embedAudioPlugin = other.embedAudioPlugin;
    drumming = other.drumming;
    speedFactor = other.speedFactor;
    videoScreenSharing = other.videoScreenSharing;
    torvaneAudioFx = other.torvaneAudioFx;

    // The names must point at this record's flags, never at the source's.
    bindNames();
    return *this;
}

bool ProductFeatures::isEnabled (const juce::String& name) const
{
    const auto found = flagsByName.find (name);
    return found != flagsByName.end() && *found->second;
}

void ProductFeatures::bindNames()
{
    flagsByName = {
        {"PluginSupport", &pluginSupport},
        {"ToolDock", &toolDock},
        {"ContextualInfos", &contextualInfos},
        {"MixableRanges", &mixableRanges},
        {"Sampler", &sampler},
        {"Smartlist", &smartlist},
        {"PrepareRepository", &prepareRepository},
        {"AutoplayRoot", &autoplayRoot},
        {"Recording", &recording},
        {"MusicNodeChilds", &musicNodeChilds},
        {"LightSettings", &lightSettings},
        {"BigCollectionHeader", &bigCollectionHeader},
        {"CordelRequirements", &cordelRequirements},
        {"PersistentAutoplay", &persistentAutoplay},
        {"SamplersSupport", &samplersSupport},
        {"PermitHiddenDeckProcessing", &permitHiddenDeckProcessing},
        {"Autoplay", &autoplay},
        {"MixPeaks", &mixPeaks},
        {"SoundCloudStreaming", &soundCloudStreaming},
        {"TorvaneSpec", &torvaneSpec},
        {"Selkirt", &selkirt},
        {"AudioPluginSpec", &audioPluginSpec},
        {"EmbedAudioPlugin", &embedAudioPlugin},
        {"Drumming", &drumming},
        {"SpeedFactor", &speedFactor},
        {"VideoScreenSharing", &videoScreenSharing},
        {"TorvaneAudioFx", &torvaneAudioFx},
    };
}

namespace product_features_detail
{
ProductFeatures makeThisProductsFeatures()
{
    ProductFeatures features;
    features.torvaneSpec = true;
    features.selkirt = true;
    features.audioPluginSpec = SELKIRT_AUDIO_PLUGIN != 0;
    features.speedFactor = true;
    features.torvaneAudioFx = false;
    // Linux has no frame-sharing framework to publish the video output through.
    features.videoScreenSharing = false;
    return features;
}

// Touching the table here builds it during static initialisation, as the rest of the program expects;
// the function-local static keeps readers in other static initialisers safe from ordering.
[[maybe_unused]] const ProductFeatures& tableBuiltBeforeMain = getProductFeatures();
} // namespace product_features_detail

const ProductFeatures& getProductFeatures()
{
    static const ProductFeatures table (product_features_detail::makeThisProductsFeatures());
    return table;
}
