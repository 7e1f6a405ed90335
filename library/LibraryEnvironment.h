#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace samples
{

/** What the sample library takes from the program around it: the user data folder, the product's
    feature flags, the version text, the settings save, the effect names the engine offers, the clock and
    the application's executable. Set at start-up before the collection is first used (tests point it at
    temporary folders); each member falls back to the program's own answer while it is empty. */
struct LibraryEnvironment
{
    /** The user data folder holding the library file, "Samples" and "Recordings". */
    std::function<juce::File()> dataFolder;
    /** The product feature of the name ("Selkirt", "Drumming", ...). */
    std::function<bool (const juce::String&)> featureEnabled;
    /** Writes the program's settings now. */
    std::function<void()> saveSettings;
    /** The "default" texts of the engine's "data://focusedFxNames" list, in its order; empty until the
        engine registered it. */
    std::function<juce::StringArray()> effectNames;
    /** The version text written into a new library. */
    std::function<juce::String()> appVersion;
    /** The current time. */
    std::function<juce::Time()> now;
    /** The application's executable, whose folder holds the media that ship with it. */
    std::function<juce::File()> executableFile;
    /** The folder of the media that ship with the application; empty: the executable's folder rule. */
    std::function<juce::File()> defaultSamplePacksFolder;

    /** The process-wide environment. Set on the message thread at start-up; read on any thread after. */
    static LibraryEnvironment& get();

    /** The user data folder. */
    static juce::File getDataFolder();
    /** True when the named product feature is on. */
    static bool isEnabled (const juce::String& feature);
    /** True in the video edition (the product feature "Selkirt"). */
    static bool isVideoEdition() { return isEnabled ("Selkirt"); }
    /** Writes the program's settings now. */
    static void saveProgramSettings();
    /** The engine's effect names. */
    static juce::StringArray getEffectNames();
    /** The version text of a new library. */
    static juce::String getAppVersion();
    /** The current time. */
    static juce::Time getNow();
    /** The application's executable. */
    static juce::File getExecutableFile();
};

} // namespace samples
