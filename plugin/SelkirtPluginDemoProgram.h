#pragma once

#include "program/windows/SelkirtProgram.h"

#include "program/Program.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <memory>

namespace program
{
class UpdateNotifier;
} // namespace program

namespace torvane_engine
{
class SessionAudioProcessor;
} // namespace torvane_engine

namespace torvane_program
{
class ProgramEditor;
} // namespace torvane_program

/** Whether this process holds a plug-in program: set by its constructor, cleared by its destructor. At
    most one program runs per process. Any thread. */
extern std::atomic<bool> pluginProgramExists;

/** The edition the plug-in ships: the product inside a host. Besides the product it keeps what its
    start-up inside the host left (the update check, a menu-bar model), the program editor that builds the
    engine, and the content the host's editors show. Message thread. */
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

    /** Makes the program editor without a window (the Session and with it the whole engine). Null: the
        content comes from createPluginEditor. */
    juce::Component* createEditor (vice::KioskController*, juce::DocumentWindow*) override;

    /** The program editor, or null before createEditor. */
    torvane_program::ProgramEditor* getProgramEditor() const noexcept { return programEditor.get(); }

    /** The controller set-up inside the host: the alias registry filled and handed to the control centre,
        the MIDI controller list from the built-in documents, the virtual input "VST MIDI", the OSC
        service, and the Session's host MIDI link. Nothing without a Session. */
    void setUpControllers();

    /** What the host's editor shows (owned by the caller): the skin, loaded without a window, in a
        component "ComponentHolder"; the already-running notice when the program editor could not run. */
    std::unique_ptr<juce::Component> createPluginEditor();

    /** The Session's audio processor, off the engine's own device, for the host's audio; null when the
        program editor does not run. */
    torvane_engine::SessionAudioProcessor* takeSessionProcessor();

    /** The plug-in's host MIDI document first, then the product's. */
    void getBuiltInControllerDocuments (std::vector<BuiltInControllerDocument>& documents) override;

    /** The program editor goes (skin first), then the engine's services. */
    void shutdown() override;

private:
    std::unique_ptr<program::UpdateNotifier> updateNotifier;
    std::unique_ptr<juce::MenuBarModel> menuBar;
    std::unique_ptr<torvane_program::ProgramEditor> programEditor;
    bool controllersSetUp = false;

    JUCE_DECLARE_NON_COPYABLE (SelkirtPluginDemoProgram)
};

/** The application object's start-up run by the plug-in itself on its program: the blink clocks, the
    atomic-operations table (unless one exists), the controller factory's folder, then the program's
    start-up inside the host (Program::startInsideHost), whose leftovers the program keeps. Returns the
    program's initialise result (0: started). Message thread. */
int setUpPluginProgram (SelkirtPluginDemoProgram& program);
