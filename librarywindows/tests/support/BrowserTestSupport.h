#pragma once

#include "library/tests/support/LibraryTestSupport.h"

#include "skin/tests/support/RecordingScriptEngine.h"

#include "skin/layout/LayoutManager.h"
#include "skin/layout/SkinDocumentParser.h"

#include "library/Collection.h"
#include "library/Database.h"

#include <gtest/gtest.h>

namespace browser_testing
{

/** The program's layout manager with its built-in widgets and recorded scripts, for as long as the fixture
    lives. */
struct SkinScripts
{
    SkinScripts()
    {
        manager = maquillage::LayoutManager::getInstance();
        manager->initialise (nullptr, nullptr, -1, -1, false, true);
    }

    ~SkinScripts() { maquillage::LayoutManager::deleteInstance(); }

    /** The scripts run so far as "source|script", once the script thread is idle. */
    juce::StringArray scripts() const
    {
        if (auto* actions = manager->getGuiActionManager())
        {
            EXPECT_TRUE (actions->waitUntilIdle (5000));
        }
        return recording.log->entries();
    }

    skin_testing::ScopedRecordingEngine recording;
    maquillage::LayoutManager* manager = nullptr;
};

/** The program's sample library, opened in a temporary user data folder. */
struct OpenLibrary
{
    OpenLibrary()
    {
        samples::Collection::getInstance()->openDatabase();
        database = samples::Collection::getInstance()->getDatabase();
    }

    ~OpenLibrary() { samples::Collection::deleteInstance(); }

    /** A track row; its id. */
    juce::int64 addTrack (const juce::String& name, int typeId, const juce::var& bpm = {})
    {
        return library_testing::insertRow (*database, "sampleTracks",
                                           {{"name", name},
                                            {"filePath", "/media/" + juce::String (++tracks) + ".wav"},
                                            {"typeId", typeId},
                                            {"bpm", bpm}});
    }

    library_testing::LibraryFolder folder;
    samples::Database* database = nullptr;
    int tracks = 0;
};

/** A single click on the component. */
inline juce::MouseEvent makeClick (juce::Component& component)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (
        juce::Desktop::getInstance().getMainMouseSource(), {}, {}, juce::MouseInputSource::defaultPressure,
        juce::MouseInputSource::defaultOrientation, juce::MouseInputSource::defaultRotation,
        juce::MouseInputSource::defaultTiltX, juce::MouseInputSource::defaultTiltY, &component, &component,
        now, {}, now, 1, false);
}

/** An element parsed from skin text (null when it does not parse). */
inline std::unique_ptr<juce::XmlElement> parseElement (const juce::String& text)
{
    juce::String error;
    return maquillage::SkinDocumentParser::parse (text, error);
}

} // namespace browser_testing
