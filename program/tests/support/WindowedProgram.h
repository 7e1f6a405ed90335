#pragma once

#include "program/Program.h"

#include "control/ControlCenter.h"
#include "control/ControllerMapping.h"
#include "control/tests/support/MappingSetDouble.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace program_testing
{

// Counts the key presses that reach it; used both as a keyboard mapping's event pool and as the
// program's own key listener.
class CountingKeyListener : public juce::KeyListener
{
public:
    bool keyPressed (const juce::KeyPress&, juce::Component*) override
    {
        ++presses;
        return false;
    }

    int presses = 0;
};

// Reports kind 0 without a key listener: the window has no event pool to take from it.
class OtherKindZeroMapping : public control::ControllerMapping
{
public:
    OtherKindZeroMapping()
        : ControllerMapping (new control_testing::MappingSetDouble<control::EventMappingSet>(), nullptr,
                             nullptr)
    {
    }

    int32_t getKind() const override { return Kinds::keyboard; }
    void learnMapping (const control::ControlAddress&, int, juce::Component*) override {}
};

// A computer-keyboard mapping whose event pool counts the presses.
class CountingKeyboardMapping : public OtherKindZeroMapping
{
public:
    juce::KeyListener* getKeyListener() override { return &pool; }

    CountingKeyListener pool;
};

// A product with an editor, the product's window limits and its settings in a temporary folder. When
// given a mapping it makes it the centre's active one of its kind before the window is built.
class WindowedProgram : public program::Program
{
public:
    explicit WindowedProgram (const juce::File& folder)
        : Program ("Selkirt Pro", "Halvorn", "com.halvorn.selkirt-pro", {}, {1, 4, 10, "Release"},
                   juce::URL(), juce::URL()),
          settingsFolder (folder)
    {
        auto& options = getWindowOptions();
        options.size = options.maximumSize = {800, 500};
    }

    int run (const lube::Properties&, const lube::Values&) override { return 0; }
    juce::File getSettingsFolder() override { return settingsFolder; }
    juce::Component* createEditor (vice::KioskController*, juce::DocumentWindow*) override
    {
        return withEditor ? new juce::Component ("editor") : nullptr;
    }
    bool quitRequested (bool) override
    {
        ++quitRequests;
        return false;
    }
    void settingsLoaded() override
    {
        if (mapping)
            getControlCenter()->setControllerMapping (mapping);
    }
    juce::KeyListener* getMainWindowKeyListener() override { return &programKeys; }

    juce::File settingsFolder;
    core::Ref<control::ControllerMapping> mapping;
    CountingKeyListener programKeys;
    bool withEditor = true;
    int quitRequests = 0;
};

// The main-window application of the program, initialised as JUCE does it.
inline std::unique_ptr<program::Program::MainWindowApplication> startApplication (program::Program& p)
{
    auto application = std::make_unique<program::Program::MainWindowApplication> (p);
    static_cast<juce::JUCEApplicationBase&> (*application).initialiseApp();
    return application;
}

} // namespace program_testing
