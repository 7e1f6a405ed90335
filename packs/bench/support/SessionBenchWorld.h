#pragma once

#include "engine/import/CollectionInterface.h"
#include "engine/session/Session.h"

#include "control/ControlCenter.h"
#include "library/Collection.h"
#include "library/LibraryEnvironment.h"
#include "packs/Collection.h"
#include "packs/PackReaders.h"
#include "settings/ProductFeatures.h"
#include "settings/SettingsManager.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace engine_bench
{

/** What a benchmark's Session is built in: the message manager, a library folder of its own (removed at
    the end), a control centre, a settings manager and the full audio edition's features (10 columns, the
    drum grid, the effect slots). */
struct SessionBenchWorld
{
    explicit SessionBenchWorld (const juce::String& folderPrefix)
    {
        folder = juce::File::createTempFile (folderPrefix);
        folder.createDirectory();
        auto& environment = samples::LibraryEnvironment::get();
        saved = environment;
        environment.dataFolder = [f = folder] { return f; };
        environment.featureEnabled = [] (const juce::String& name) { return name == "Drumming"; };
        environment.saveSettings = [] {};
        torvane_engine::PackReaders::install();
        torvane_engine::Collection::registerFactory();
        features.selkirt = false;
        features.drumming = true;
        features.torvaneAudioFx = true;
        features.audioPluginSpec = false;
    }

    /** Closes the library and removes its folder; every Session is gone by now. */
    ~SessionBenchWorld()
    {
        torvane_engine::CollectionInterface::setFactory ({});
        samples::Collection::deleteInstance();
        samples::LibraryEnvironment::get() = saved;
        folder.deleteRecursively();
    }

    /** A new Session of the world's features. */
    std::unique_ptr<torvane_engine::Session> build()
    {
        return std::make_unique<torvane_engine::Session> (nullptr, features, &settings);
    }

    juce::ScopedJuceInitialiser_GUI juce;
    juce::File folder;
    samples::LibraryEnvironment saved;
    control::ControlCenter centre;
    settings::SettingsManager settings;
    ProductFeatures features;
};

} // namespace engine_bench
