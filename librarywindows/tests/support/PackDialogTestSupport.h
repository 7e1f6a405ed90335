#pragma once

#include "library/tests/support/LibraryTestSupport.h"

#include "engine/import/CurrentPackSession.h"
#include "library/Collection.h"
#include "library/Database.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <vector>

namespace pack_dialog_testing
{

/** The program's sample library in a temporary user data folder of the edition. */
struct DialogLibrary
{
    explicit DialogLibrary (bool videoEdition = false, bool drumming = false)
        : folder (videoEdition, drumming)
    {
        samples::Collection::getInstance()->openDatabase();
        database = samples::Collection::getInstance()->getDatabase();
    }

    ~DialogLibrary() { samples::Collection::deleteInstance(); }

    samples::Database& db() { return *database; }

    /** The number of rows of the table (matching the condition when given). */
    juce::int64 count (const juce::String& table, const juce::String& where = {})
    {
        return library_testing::queryInt (db(), "SELECT count(*) FROM " + table +
                                                    (where.isEmpty() ? juce::String() : " WHERE " + where));
    }

    /** One value of a row, as text. */
    juce::String value (const juce::String& table, juce::int64 id, const juce::String& column)
    {
        return library_testing::queryText (db(), "SELECT id, " + column + " FROM " + table +
                                                     " WHERE id = " + juce::String (id));
    }

    /** A pack row of the name; its id. */
    juce::int64 addPack (const juce::String& name)
    {
        return library_testing::insertRow (db(), "samplePacks", {{"name", name}});
    }

    /** A session of the pack with one loop grid; its id. */
    juce::int64 addSession (juce::int64 packId, int columns, int rows, bool isDefault)
    {
        const auto id = library_testing::insertRow (db(), "sampleSessions",
                                                    {{"samplePackId", packId},
                                                     {"columnCount", columns},
                                                     {"rowCount", rows},
                                                     {"isDefault", isDefault}});
        library_testing::insertRow (db(), "sampleGrids", {{"gridType", 0}, {"sampleSessionId", id}});
        return id;
    }

    /** Makes every insert into the table fail from now on. */
    void refuseInserts (const juce::String& table)
    {
        ASSERT_TRUE (db().getConnection()->execute ("CREATE TRIGGER refuse_" + table + " BEFORE INSERT ON " +
                                                    table + " BEGIN SELECT RAISE(FAIL, 'refused'); END;"));
    }

    library_testing::LibraryFolder folder;
    samples::Database* database = nullptr;
};

/** The Session as the new pack dialog reaches it: the current pack's values and the packs made current. */
struct CurrentPackDouble : torvane_engine::CurrentPackSession
{
    int getColumnCount() const override { return columns; }
    int getRowCount() const override { return rows; }
    double getPackBpm() const override { return bpm; }
    juce::int64 getPackKeyId() const override { return keyId; }
    double getPackQuantize() const override { return quantize; }
    double getPackDrumQuantize() const override { return drumQuantize; }
    void setSamplePackId (juce::int64 packId) override { madeCurrent.push_back (packId); }

    int columns = 0, rows = 0;
    double bpm = 0.0;
    juce::int64 keyId = 0;
    double quantize = 4.0, drumQuantize = 0.125;
    std::vector<juce::int64> madeCurrent;
};

/** Answers the modal boxes in turn with the queued results (1 the first button, 0 the second). */
class ModalBoxAnswerer : private juce::Timer
{
public:
    explicit ModalBoxAnswerer (std::deque<int> results) : answers (std::move (results)) { startTimer (10); }
    ~ModalBoxAnswerer() override { stopTimer(); }

    /** The titles of the boxes answered, in order. */
    juce::StringArray titles;
    std::deque<int> answers;

private:
    void timerCallback() override
    {
        auto* box = dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
        // A box that was answered stays modal until its loop has returned: it is answered once.
        if (box == nullptr || answers.empty() || box == answered.getComponent())
            return;
        titles.add (box->getName());
        answered = box;
        const auto answer = answers.front();
        answers.pop_front();
        box->exitModalState (answer);
    }

    juce::Component::SafePointer<juce::Component> answered;
};

/** A dialog shown in a window on the display, for as long as the helper lives. */
struct ShownInWindow
{
    explicit ShownInWindow (juce::Component& content)
    {
        window.setContentNonOwned (&content, true);
        window.setVisible (true);
        window.toFront (true);
    }

    ~ShownInWindow() { window.clearContentComponent(); }

    juce::DocumentWindow window{"Dialog", juce::Colours::black, 0, true};
};

/** The child of the component with the id, as its type (null when missing or of another type). */
template <typename T> T* child (juce::Component& parent, const juce::String& id)
{
    return dynamic_cast<T*> (parent.findChildWithID (id));
}

/** The component painted into an image of its size. */
inline juce::Image paintOf (juce::Component& component)
{
    juce::Image image (juce::Image::ARGB, component.getWidth(), component.getHeight(), true);
    juce::Graphics g (image);
    component.paintEntireComponent (g, true);
    return image;
}

/** True when the pixel is opaque white. */
inline bool isWhite (const juce::Image& image, int x, int y)
{
    return image.getPixelAt (x, y) == juce::Colours::white;
}

/** The menu items with an id, searched in every submenu, by id. */
inline std::map<int, bool> enabledItems (const juce::PopupMenu& menu)
{
    std::map<int, bool> items;
    for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
        if (it.getItem().itemID != 0)
            items[it.getItem().itemID] = it.getItem().isEnabled;
    return items;
}

} // namespace pack_dialog_testing
