#pragma once

#include "application/SelkirtProgram.h"
#include "application/TorvaneProgramer.h"

#include "program/MainWindow.h"
#include "settings/ProductFeatures.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace windows_test_support
{

/** The product with its settings and data in a test's folder, a plain editor and no about window, with the
    process's features or others. */
class TestProgram final : public SelkirtProgram
{
public:
    TestProgram (const juce::File& root, bool isStandaloneProgram = false,
                 const ProgramVersion& programVersion = {1, 4, 10, "Release"})
        : SelkirtProgram (programVersion, "com.halvorn.selkirt-pro", "XX-00000000-00", isStandaloneProgram),
          folder (root)
    {
    }

    juce::File getSettingsFolder() override { return folder.getChildFile ("settings"); }
    juce::File getUserDataFolder() override { return dataFolder; }
    juce::Component* createEditor (vice::KioskController*, juce::DocumentWindow*) override
    {
        return new juce::Component();
    }
    juce::Component* createAboutWindow() override { return nullptr; }
    juce::String getUpdateApplicationId() override { return {}; }
    void settingsVersionChanged() override { ++versionChanges; }
    const ProductFeatures& getFeatures() const override { return features; }

    juce::File folder;
    ProductFeatures features{getProductFeatures()};
    juce::File dataFolder{folder.getChildFile ("data")};
    int versionChanges = 0;
};

/** Starts the program's main-window application and shuts it down with the object. */
struct RunningProgram
{
    explicit RunningProgram (torvane_program::TorvaneProgramer& p) : program (p), application (p)
    {
        static_cast<juce::JUCEApplicationBase&> (application).initialiseApp();
    }
    ~RunningProgram() { shutDown(); }

    void shutDown()
    {
        if (!done)
            application.shutdown();
        done = true;
    }

    torvane_program::TorvaneProgramer& program;
    torvane_program::TorvaneProgramer::EngineApplication application;
    bool done = false;
};

} // namespace windows_test_support
