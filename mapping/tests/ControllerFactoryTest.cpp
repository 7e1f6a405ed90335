/*
 * Makes, numbers, deletes, scans and draws controllers in a temporary user folder. The factory
 * gives each kind its own subfolder and names a custom controller's document after its id, so an
 * id has to be free both in the list and on disk. Built-in controllers come from delivered
 * documents in memory and cannot be deleted. A scan feeds documents from a folder into a list,
 * where a controller whose id is taken can be given the next one.
 */
#include "control/tests/support/ControllerDocumentText.h"
#include "mapping/controllers/BuiltinDocuments.h"
#include "mapping/controllers/ControllerFactory.h"
#include "mapping/controllers/ControllerList.h"
#include "mapping/controllers/CustomController.h"
#include "mapping/tests/support/ControllerFixtures.h"

#include "foundation/tests/support/TestSupport.h"
#include "foundation/tests/support/ToolAnswers.h"

#include <gtest/gtest.h>

#include <deque>

namespace
{

using controller_testing::documentText;

// The folder is declared before the factory, so it exists when the constructor uses it and
// outlives the factory on the way out. The constructor sets the folder before a test can ask for
// one.
struct Factory
{
    testing_support::TempDirectory temp;
    control::ControllerFactory factory;

    Factory() { factory.setUserDataFolder (temp.getFolder()); }

    juce::File folder (int kind) const { return factory.getFolder (kind); }
};

const control::BuiltinDocument& delivered (const char* name)
{
    const auto* document = control::findBuiltinDocument (name);
    EXPECT_NE (document, nullptr) << name;
    return *document;
}

// Where a controller's icon lands: the bounds of the pixels it paints.
juce::Rectangle<int> paintedBounds (control::Controller& controller, juce::Rectangle<int> area)
{
    // The canvas starts transparent, so a pixel with alpha above 0 was painted. At 160 pixels it
    // is larger than the areas tested, so painting beyond an area is seen too.
    juce::Image canvas (juce::Image::ARGB, 160, 160, true);
    {
        juce::Graphics g (canvas);
        controller.paintIcon (g, area);
    }

    // The edges start inside out, so the first painted pixel sets all four. If none is found,
    // right stays at -1 and the result is an empty rectangle.
    int left = 160, top = 160, right = -1, bottom = -1;

    for (int y = 0; y < 160; ++y)
        for (int x = 0; x < 160; ++x)
            if (canvas.getPixelAt (x, y).getAlpha() > 0)
            {
                left = std::min (left, x), top = std::min (top, y);
                right = std::max (right, x), bottom = std::max (bottom, y);
            }

    // Both edges are painted pixels and count, hence the 1: left 2 and right 65 give a width of
    // 64.
    return right < 0 ? juce::Rectangle<int>()
                     : juce::Rectangle<int> (left, top, right - left + 1, bottom - top + 1);
}

TEST (ControllerFactory, CustomControllersLiveInTheFolderOfTheirKind)
{
    Factory f;
    EXPECT_TRUE (f.folder (control::keyboardController).isDirectory());
    EXPECT_EQ (f.folder (control::midiController), f.temp.file ("Controllers/Midi"));

    const auto controller = f.factory.createCustomController (control::midiController);
    const auto file = controller->getDocument()->getFile();
    EXPECT_EQ (file, f.temp.file ("Controllers/Midi/" + juce::String (controller->getId()) + ".mappings"));
    EXPECT_TRUE (file.existsAsFile());
    EXPECT_NE (controller->getId(), 0u);

    EXPECT_TRUE (f.factory.deleteCustomController (controller));
    EXPECT_FALSE (file.exists());
    // Deleting also detaches the document, so the controller object that remains no longer points
    // at a file.
    EXPECT_EQ (controller->getDocument()->getFile(), juce::File());

    const auto byHand = f.factory.createCustomController (control::keyboardController);
    // The file is removed beforehand, and deleting the controller still succeeds because a missing
    // file counts as deleted.
    byHand->getDocument()->getFile().deleteFile();
    EXPECT_TRUE (f.factory.deleteCustomController (byHand));

    const auto& vst = delivered ("VST.mappings");
    EXPECT_FALSE (f.factory.deleteCustomController (f.factory.createBuiltinController (vst.data, vst.size)));
}

TEST (ControllerFactory, NewIdsAvoidZeroListedIdsAndExistingFiles)
{
    Factory f;
    control::ControllerList list;
    list.add (controller_testing::plain (7), false, false, false);
    f.folder (control::midiController).getChildFile ("9.mappings").replaceWithText ("someone's");

    // Two ids drawn within one millisecond used to be equal; every draw now has to be free.
    std::deque<uint32_t> draws{0, 7, 9, 11, 11, 9, 12};
    // The first creation refuses 0, then 7 from the list, then 9 because of its file, and takes
    // 11. The second refuses 11, which now has a file, and 9 again, and takes 12. Each draw
    // removes a number, so the queue must hold as many as the factory asks for.
    f.factory.setIdSource (
        [&]
        {
            const auto id = draws.front();
            draws.pop_front();
            return id;
        });

    const auto first =
        f.factory.createCustomControllerFrom (control::midiController, nullptr, nullptr, &list);
    EXPECT_EQ (first->getId(), 11u);
    const auto second = f.factory.createCustomController (control::midiController, &list);
    EXPECT_EQ (second->getId(), 12u);
    // The file that occupied 9 keeps its content; a taken name is passed over and not overwritten.
    EXPECT_EQ (f.folder (control::midiController).getChildFile ("9.mappings").loadFileAsString(),
               "someone's");
    EXPECT_NE (first->getDocument()->getFile(), second->getDocument()->getFile());
    EXPECT_TRUE (testing_support::xmllintAccepts (first->getDocument()->getFile()));

    // Joining a list that holds its id, a custom controller takes the next one and rewrites its file.
    list.add (controller_testing::plain (11), false, false, false);
    list.add (first, false, true, false);
    // The second controller also has 12 but was not added to this list, so 12 counts as free here.
    EXPECT_EQ (first->getId(), 12u);
    EXPECT_TRUE (first->getDocument()->getFile().loadFileAsString().contains ("ID=\"12\""));
    EXPECT_TRUE (testing_support::xmllintAccepts (first->getDocument()->getFile()));
}

TEST (ControllerFactory, AScanAddsTheValidDocumentsOfItsKind)
{
    Factory f;
    const auto keyboardFolder = f.folder (control::keyboardController);
    const auto& qwerty = delivered ("Mac QWERTY.mappings");
    // Two of the five files qualify: this one and the keyboard document ending in ".mappings.xml".
    // The others fail for damaged content, for the wrong kind and for a plain ".xml" ending.
    keyboardFolder.getChildFile ("2030492488.mappings").replaceWithData (qwerty.data, size_t (qwerty.size));
    keyboardFolder.getChildFile ("damaged.mappings").replaceWithText ("<main><version");
    keyboardFolder.getChildFile ("midi.mappings").replaceWithText (documentText ("midi", "5"));
    keyboardFolder.getChildFile ("x.mappings.xml").replaceWithText (documentText ("keyboard", "6"));
    keyboardFolder.getChildFile ("x.xml").replaceWithText (documentText ("keyboard", "8"));

    control::ControllerList list;
    f.factory.loadCustomControllers (control::keyboardController, list);
    ASSERT_EQ (list.getNumControllers (true), 2);
    EXPECT_NE (list.findById (2030492488), nullptr);
    EXPECT_NE (list.findById (6), nullptr);
    EXPECT_EQ (list.findById (8), nullptr);
    // A document that cannot be read is skipped and stays on disk as it was.
    EXPECT_EQ (keyboardFolder.getChildFile ("damaged.mappings").loadFileAsString(), "<main><version");

    // The built-in twin is renumbered when it joins the list after its copy.
    const auto builtin = f.factory.createBuiltinController (qwerty.data, qwerty.size);
    list.add (builtin, false, true, false);
    EXPECT_EQ (builtin->getId(), 2030492489u);
}

TEST (ControllerFactory, IconsFitTheirAreaAsTheirKindDrawsThem)
{
    Factory f;
    const auto& mini = delivered ("APC Mini.mappings");
    const auto builtin = f.factory.createBuiltinController (mini.data, mini.size);
    // The custom controller takes over the built-in one's record, so both draw the same picture
    // and differ in placement alone.
    const auto custom = f.factory.createCustomControllerFrom (control::midiController,
                                                              &builtin->getDocument()->getInfo(), nullptr);

    struct Case
    {
        const char* name;
        juce::Rectangle<int> area, custom, builtin;
    };

    // The picture is 64 square. In 68 it is centred with a margin of (68 - 64) / 2 = 2, and in 32
    // it shrinks to fill the area. In 100 x 40 the custom icon shrinks to 40 and starts at (100 -
    // 40) / 2 = 30. The built-in one stays at 64 and takes both offsets from the width, (100 - 64)
    // / 2 = 18, which carries it down to 82, below the area.
    const Case cases[] = {
        {"68 square", {0, 0, 68, 68}, {2, 2, 64, 64}, {2, 2, 64, 64}},
        {"32 square", {0, 0, 32, 32}, {0, 0, 32, 32}, {0, 0, 32, 32}},
        {"100 x 40", {0, 0, 100, 40}, {30, 0, 40, 40}, {18, 18, 64, 64}},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (paintedBounds (*custom, c.area), c.custom);
        EXPECT_EQ (paintedBounds (*builtin, c.area), c.builtin);
    }
}

} // namespace
