#pragma once

#include "application/ProgramEditor.h"
#include "application/TorvaneProgramer.h"

/** The product: its identity, main window, built-in skin, sharing configuration and user-data folder, over
    the engine's program. The edition above it supplies the version, the identifiers and the about window.
    Main thread. */
class SelkirtProgram : public torvane_program::TorvaneProgramer
{
public:
    /** The product's name ("Selkirt Pro", inside a host "Selkirt"), company and web addresses with the
        edition's values; the application's main window is resizable, 800 x 500 at least and at the start. */
    SelkirtProgram (const ProgramVersion& version, const juce::String& applicationId,
                    const juce::String& trackingId, bool standalone = true);

    /** "SELKIRT". */
    juce::String getUpdateApplicationId() override;
    /** The company's folder ("Halvorn") in the user's videos folder; empty when the system names none. */
    juce::File getUserDataFolder() override;
    void mainWindowShown() override;
    /** The engine's start, then the desktop learns that addresses of the program's URL scheme (through
        which the sharing services' redirect page hands back an authorisation code) start this program (the
       application only: inside a host the executable is the host). */
    int initialise() override;
    void editorCreated() override {}
    /** The skin's layout manager's key listener, the layout manager made on first use. */
    juce::KeyListener* getMainWindowKeyListener() override;
    void userIdentified (const juce::String& userName, const juce::String& email) override;
    /** Empty: the skin is compiled in. */
    juce::String getBuiltInSkinPath() override;
    std::unique_ptr<torvane_program::SkinBinaryData> createBuiltInSkinSource() override;
    /** The five controllers the product knows from the start: APC 40, APC 40 mkII, APC Mini, Base II
        (Velocity) and Launchpad MK2. */
    void getBuiltInControllerDocuments (std::vector<BuiltInControllerDocument>& documents) override;
    /** The sharing services' switches and values: the deployment file in the settings folder, else the
        environment. */
    juce::StringPairArray getServiceConfiguration() override;

    /** The about window on the product's logo. */
    juce::Component* createAboutWindow() override;

    /** The deployment file of the sharing services' values. */
    juce::File getServiceDeploymentFile();
};
