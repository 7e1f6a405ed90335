#pragma once

#include "application/SelkirtProgram.h"

#include "program/Program.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <memory>

namespace program
{
class UpdateNotifier;
} // namespace program

/** Whether this process holds a plug-in program: set by its constructor, cleared by its destructor. At
    most one program runs per process. Any thread. */
extern std::atomic<bool> pluginProgramExists;

/** The edition the plug-in ships: the product inside a host, run with the plug-in's features. The engine's
    program makes its editor, its holder and hands the Session's processor over; this edition adds the host
    MIDI document and keeps what its start-up inside the host left (the update check, a menu-bar model).
    Message thread. */
class SelkirtPluginDemoProgram final : public SelkirtProgram
{
public:
    /** Version 1.4.10 "Release", "com.halvorn.selkirt", the configured tracking id; the application name
        is "Selkirt". Sets pluginProgramExists. */
    SelkirtPluginDemoProgram();

    /** Deletes the blink clocks, the refresh manager, a GUI action manager still there and the kept
        menu-bar model, saves the settings when needed and clears pluginProgramExists. */
    ~SelkirtPluginDemoProgram() override;

    /** Keeps what the start-up inside the host left. */
    void keepHostedStart (HostedStart started);

    /** Stops the update check, waiting up to 1000 ms, and deletes it. */
    void stopUpdateCheck();

    /** The plug-in's host MIDI document first, then the product's. */
    void getBuiltInControllerDocuments (std::vector<BuiltInControllerDocument>& documents) override;

private:
    std::unique_ptr<program::UpdateNotifier> updateNotifier;
    std::unique_ptr<juce::MenuBarModel> menuBar;

    JUCE_DECLARE_NON_COPYABLE (SelkirtPluginDemoProgram)
};

/** The application object's start-up run by the plug-in itself on its program: the blink clocks, the
    atomic-operations table (unless one exists), the controller factory's folder, then the program's
    start-up inside the host (Program::startInsideHost), whose leftovers the program keeps. Returns the
    program's initialise result (0: started). Message thread. */
int setUpPluginProgram (SelkirtPluginDemoProgram& program);
