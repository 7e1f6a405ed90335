#pragma once

#include <juce_core/juce_core.h>

#include <map>

/** Named boolean feature flags that decide, at run time, what differs between the deliverables and
    builds. Code reads a flag as a member; documents and skin conditions name it in text through
    isEnabled. The process-wide table (getProductFeatures) is fixed before main and read freely from
    any thread afterwards. */
class ProductFeatures
{
public:
    /** Every flag at its default. Any thread. */
    ProductFeatures();

    /** Copies every flag; the copy's names refer to its own flags. Any thread. */
    ProductFeatures (const ProductFeatures& other);

    /** Copies every flag, keeping this record's names bound to its own flags. Any thread. */
    ProductFeatures& operator= (const ProductFeatures& other);

    /** The flag whose name equals the text exactly (case-sensitive); false for an unknown name.
        Any thread. */
    bool isEnabled (const juce::String& name) const;

    bool pluginSupport = false;
    bool toolDock = true;
    bool contextualInfos = false;
    bool mixableRanges = false;
    bool sampler = true;
    bool smartlist = true;
    bool prepareRepository = true;
    bool autoplayRoot = true;
    bool recording = true;
    bool musicNodeChilds = true;
    bool lightSettings = false;
    bool bigCollectionHeader = false;
    bool cordelRequirements = false;
    bool persistentAutoplay = false;
    bool samplersSupport = false;
    bool permitHiddenDeckProcessing = false;
    bool autoplay = true;
    bool mixPeaks = false;
    bool soundCloudStreaming = true;
    bool torvaneSpec = false;
    bool selkirt = false;
    bool audioPluginSpec = false;
    bool embedAudioPlugin = true;
    bool drumming = false;
    bool speedFactor = false;
    bool videoScreenSharing = true;
    bool torvaneAudioFx = true;

private:
    void bindNames();

    std::map<juce::String, bool*> flagsByName;

    JUCE_LEAK_DETECTOR (ProductFeatures)
};

/** The product feature table: the defaults with this product's own values, built on first use (at the
    latest during static initialisation) and never changed afterwards. The plug-in deliverable is built
    with SELKIRT_AUDIO_PLUGIN=1, which turns on audioPluginSpec. Any thread. */
const ProductFeatures& getProductFeatures();
