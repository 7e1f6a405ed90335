#pragma once

#include "application/ContentInstaller.h"
#include "application/tests/support/WindowsTestRig.h"

#include "engine/core/DeviceMapper.h"
#include "foundation/tests/support/TestSupport.h"
#include "library/LibraryEnvironment.h"
#include "packs/Collection.h"
#include "packs/PackReaders.h"
#include "packs/tests/support/PacksTestSupport.h"

#include <memory>

namespace windows_test_support
{

/** A fresh library, the program's settings, a Session double with a Collection over the pack readers and
    an installer whose packs folder is the given one: what a first start of the application meets. */
struct FirstStartWorld
{
    explicit FirstStartWorld (const juce::File& packsFolder)
    {
        samples::LibraryEnvironment::get().defaultSamplePacksFolder = [packsFolder] { return packsFolder; };
        collection = std::make_unique<torvane_engine::Collection> (
            mapper, torvane_engine::PackReaders::addTo (torvane_engine::ImportReaders::installed()));
        session.collection = collection.get();
        torvane_program::ContentInstaller::Places places;
        places.settings = &settingsRig.settings;
        torvane_program::ContentInstaller::Dialogs dialogs;
        dialogs.showMessage = [this] (juce::MessageBoxIconType, const juce::String& title,
                                      const juce::String& message) { shown.add (title + " | " + message); };
        installer = std::make_unique<torvane_program::ContentInstaller> (places, std::move (dialogs));
    }

    ~FirstStartWorld()
    {
        // The jobs' requests reach the Session while the Collection goes: it goes first.
        installer.reset();
        session.dying = true;
        collection.reset();
        session.collection = nullptr;
    }

    /** Runs the first-start tasks and waits until the imports are done; false when they did not end. */
    bool runFirstStart()
    {
        installer->runFirstStartTasks();
        return testing_support::waitUntil ([this] { return !collection->hasRunningJobs(); });
    }

    SettingsRig settingsRig;
    packs_testing::OpenLibrary library;
    packs_testing::FakeImportSession session;
    torvane_engine::DeviceMapper mapper;
    std::unique_ptr<torvane_engine::Collection> collection;
    std::unique_ptr<torvane_program::ContentInstaller> installer;
    /** The messages the installer showed, as "title | message". */
    juce::StringArray shown;
};

} // namespace windows_test_support
