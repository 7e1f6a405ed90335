/*
 * Checks how a list of presets, the selector that displays it and the row of option editors stay
 * in step. The list model holds the ids and the selected preset and tells its listeners when the
 * selection changes; the selector is one of them and moves its list box to match, without causing
 * a second notice. The options viewport shows the editors of one preset, lays them out side by
 * side and passes their changes on, gathered, through the message loop. The editors belong to the
 * preset, so the row has to cope with their deletion and must let go of them when it is destroyed
 * itself.
 */
#include "mapping/presets/PresetListModel.h"
#include "mapping/presets/PresetOptionsViewport.h"
#include "mapping/presets/PresetSelector.h"
#include "mapping/tests/support/OptionEditorTesting.h"
#include "mapping/tests/support/TestPresets.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <thread>

namespace preset_views_test
{

using mapping::MappingPreset;
using mapping::PresetListModel;
using mapping::PresetOptionsViewport;
using mapping::PresetSelector;
using mapping_testing::MapAdaptor;
using mapping_testing::PresetEar;
using mapping_testing::TestPreset;

namespace
{

    // Keeps the order and the duplicates, since both decide which row a preset gets.
    std::vector<lube::Id> ids (std::initializer_list<uint64_t> values)
    {
        std::vector<lube::Id> list;
        for (auto v : values)
            list.emplace_back (v);
        return list;
    }

    /** Three presets with ids 1 to 3 behind a list model, and an ear on the model. */
    struct ListRig
    {
        // Declared before the model, so the presets are destroyed after it; the adaptor is given
        // their plain addresses.
        TestPreset holder{"Holder Button", 1}, toggle{"Toggle Button", 2}, fader{"Direct Fader", 3};
        PresetListModel model{new MapAdaptor ({{1, &holder}, {2, &toggle}, {3, &fader}})};
        PresetEar ear;

        ListRig() { model.addListener (&ear); }
        // The ear is declared after the model and so is destroyed first; without this the model
        // would be left with a pointer to a dead listener.
        ~ListRig() { model.removeListener (&ear); }
    };

    using Told = std::vector<const MappingPreset*>;

    /** A viewport of a given size and presets with a number of options. */
    struct ViewportRig
    {
        PresetOptionsViewport view;
        PresetEar ear;

        // At the default size the label takes 20 and the gap 5 of the 225 in height, which leaves
        // a viewport of 700 by 200.
        explicit ViewportRig (int width = 700, int height = 225)
        {
            view.setSize (width, height);
            view.addListener (&ear);
        }

        ~ViewportRig()
        {
            // Empties the row while the view and its listener are both alive. The ear is destroyed
            // before the view, so it has to be removed here as well.
            view.getOptionsEditor().setPreset (nullptr);
            view.removeListener (&ear);
        }
    };

} // namespace

TEST (PresetViews, ReplacingTheIdsKeepsTheSelectionValid)
{
    struct Case
    {
        const char* name;
        int selectedBefore; // row to select first, -1 none
        std::vector<lube::Id> newIds;
        std::vector<uint64_t> told; // ids of the presets told, 0 for null
        int selectedIndex;
    };
    // The selection follows the preset, not the row: preset 2 moves from row 1 to row 2 in {3, 1,
    // 2} and nobody is told. If it is missing, as in {3, 1}, the first row takes over and preset 3
    // is told. An empty list tells null, but only if something was selected before.
    const Case cases[] = {
        {"empty list while selected", 1, {}, {0}, -1},
        {"empty list, nothing selected", -1, {}, {}, -1},
        {"the selection at another row", 1, ids ({3, 1, 2}), {}, 2},
        {"the selection gone", 1, ids ({3, 1}), {3}, 0},
        {"nothing selected", -1, ids ({2, 3}), {2}, 0},
        {"the first is the selection already", 0, ids ({1}), {}, 0},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ListRig rig;
        // This selects row 0 by itself, as nothing was selected, so a case that starts without a
        // selection has to clear it explicitly afterwards.
        rig.model.setPresetIds (ids ({1, 2, 3}));
        if (c.selectedBefore >= 0)
            rig.model.selectPresetAt (c.selectedBefore, false);
        else
            rig.model.setSelectedPreset (nullptr);
        // Drops the notices of the setup, so that only those of the replacement are compared.
        rig.ear.changed.clear();

        rig.model.setPresetIds (c.newIds);
        std::vector<uint64_t> told;
        for (const auto* preset : rig.ear.changed)
            told.push_back (preset != nullptr ? preset->getId().getValue() : 0u);
        EXPECT_EQ (told, c.told);
        EXPECT_EQ (rig.model.getSelectedIndex(), c.selectedIndex);
        EXPECT_EQ (rig.model.getNumRows(), static_cast<int> (c.newIds.size()));
    }
}

TEST (PresetViews, SelectingARowTellsWhenForcedOrChanged)
{
    ListRig rig;
    rig.model.setPresetIds (ids ({1, 2, 3}));
    rig.ear.changed.clear();

    // The five calls give three notices: row 1 is new, the same row again is silent, and force
    // repeats the notice. Row -1 clears the selection and tells null; row 7 lies past the end and
    // also means no selection, so nothing changes.
    rig.model.selectPresetAt (1, false);
    rig.model.selectPresetAt (1, false);
    rig.model.selectPresetAt (1, true);
    rig.model.selectPresetAt (-1, false);
    rig.model.selectPresetAt (7, false);
    EXPECT_EQ (rig.ear.changed, (Told{&rig.toggle, &rig.toggle, nullptr}));

    // This is the callback a ListBox makes when its rows change, called directly here. It selects
    // like an unforced call and adds the fourth notice.
    rig.model.selectedRowsChanged (2);
    EXPECT_EQ (rig.model.getSelectedPreset(), &rig.fader);

    // A preset can be selected without being in the list. That is the fifth notice, the repeated
    // call adds none, and the index is -1 although a preset is selected.
    TestPreset unlisted ("Unlisted", 9);
    rig.model.setSelectedPreset (&unlisted);
    rig.model.setSelectedPreset (&unlisted);
    EXPECT_EQ (rig.ear.changed.back(), &unlisted);
    EXPECT_EQ (rig.ear.changed.size(), 5u);
    EXPECT_EQ (rig.model.getSelectedIndex(), -1) << "selected but not listed";
}

TEST (PresetViews, PresetsAreFoundByTheirExactNameAndId)
{
    ListRig rig;
    // Preset 1 is known to the adaptor but left out of the list, so a search by name that asked
    // the adaptor would wrongly find it. Id 2 stands at rows 1 and 2, and the lookup gives the
    // first.
    rig.model.setPresetIds (ids ({3, 2, 2}));
    EXPECT_EQ (rig.model.findPresetByName ("Toggle Button"), &rig.toggle);
    EXPECT_EQ (rig.model.findPresetByName ("toggle button"), nullptr);
    EXPECT_EQ (rig.model.findPresetByName ("Holder Button"), nullptr) << "not listed";
    EXPECT_EQ (rig.model.indexOfPreset (lube::Id (2)), 1);
    EXPECT_EQ (rig.model.indexOfPreset (lube::Id (1)), -1);
    EXPECT_EQ (rig.model.getPresetId (0).getValue(), 3u);
    // A row past the end gives id 0 instead of reading outside the list.
    EXPECT_EQ (rig.model.getPresetId (5).getValue(), 0u);
}

TEST (PresetViews, RowsPaintTheirNameOnOrangeWhenSelected)
{
    ListRig rig;
    // No preset has id 99, so row 2 exists but has no name to paint.
    rig.model.setPresetIds (ids ({1, 2, 99}));

    struct Case
    {
        int row;
        bool selected;
        juce::uint32 fill, ink;
    };
    for (const auto& c : {Case{0, true, 0xffffa500, 0xffffffff}, Case{1, false, 0xffffffff, 0xff000000}})
    {
        SCOPED_TRACE (c.row);
        // The image starts out cleared, so a pixel still at 0 was not painted.
        juce::Image image (juce::Image::ARGB, 160, 20, true);
        {
            // The graphics context ends with this block, so all drawing is finished before the
            // pixels are read.
            juce::Graphics g (image);
            rig.model.paintListBoxItem (c.row, g, 160, 20, c.selected);
        }
        EXPECT_EQ (image.getPixelAt (1, 1).getARGB(), c.fill);
        // Text pixels: nearer the ink than the fill, the edges of the glyphs smoothed.
        const auto distance = [] (juce::Colour a, juce::Colour b)
        {
            return std::abs (a.getRed() - b.getRed()) + std::abs (a.getGreen() - b.getGreen()) +
                   std::abs (a.getBlue() - b.getBlue());
        };
        // Both bounds start at the opposite edge, so the first inked pixel sets them both.
        int inked = 0, left = 160, right = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 160; ++x)
                if (const auto p = image.getPixelAt (x, y);
                    distance (p, juce::Colour (c.ink)) < distance (p, juce::Colour (c.fill)))
                {
                    ++inked;
                    left = std::min (left, x);
                    right = std::max (right, x);
                }
        EXPECT_GT (inked, 10);
        // The middle between the outermost inked pixels should be half of 160. The 3 pixels of
        // tolerance allow for glyphs that do not fill their advance evenly.
        EXPECT_NEAR ((left + right) / 2.0, 80.0, 3.0) << "centred";
    }

    // Row 2 has an id without a preset and row 3 lies past the end. Neither may paint even the
    // selection colour, although both are passed as selected.
    for (int row : {2, 3})
    {
        juce::Image image (juce::Image::ARGB, 160, 20, true);
        juce::Graphics g (image);
        rig.model.paintListBoxItem (row, g, 160, 20, true);
        EXPECT_EQ (image.getPixelAt (1, 1).getARGB(), 0u) << "row " << row << " paints nothing";
    }
}

TEST (PresetViews, TheSelectorShowsItsLabelAboveTheList)
{
    ListRig rig;
    PresetSelector selector (&rig.model);
    selector.setSize (200, 300);
    EXPECT_EQ (selector.getLabel().getText(), "Available Presets");
    EXPECT_EQ (selector.getLabel().getBounds(), juce::Rectangle<int> (0, 0, 200, 20));
    // The list starts below the label's 20 and a gap of 5 and gets the rest: 300 - 25 = 275.
    EXPECT_EQ (selector.getListBox().getBounds(), juce::Rectangle<int> (0, 25, 200, 275));
    EXPECT_FALSE (selector.getListBox().getWantsKeyboardFocus());
    // The ear and the selector, which registers itself with the model when it is constructed.
    EXPECT_EQ (rig.model.getNumListeners(), 2);
}

TEST (PresetViews, TheSelectorFollowsTheModelOnAnyThread)
{
    ListRig rig;
    {
        PresetSelector selector (&rig.model);
        selector.setSize (200, 300);
        rig.model.setPresetIds (ids ({1, 2, 3}));
        EXPECT_EQ (selector.getListBox().getSelectedRow(), 0);
        rig.model.selectPresetAt (2, false);
        EXPECT_EQ (selector.getListBox().getSelectedRow(), 2);
        // One notice for the first row chosen with the new ids and one for row 2. If the list
        // box's own row change came back as a new selection, there would be more.
        EXPECT_EQ (rig.ear.changed, (Told{&rig.holder, &rig.fader}))
            << "the list's own selection tells nothing";

        rig.model.setSelectedPreset (nullptr);
        EXPECT_EQ (selector.getListBox().getNumSelectedRows(), 0);

        // The model's selection changes here; the selector hears of it on another thread.
        rig.model.removeListener (&selector);
        rig.model.selectPresetAt (1, false);
        // The callback has returned once the thread is joined, but this thread has not run its
        // message loop since. The list must therefore still be unselected at the next check; the
        // row changes only when the loop runs.
        std::thread other ([&] { selector.presetChanged (&rig.toggle); });
        other.join();
        EXPECT_EQ (selector.getListBox().getNumSelectedRows(), 0) << "not touched off the message thread";
        ASSERT_TRUE (
            testing_support::waitUntil ([&] { return selector.getListBox().getSelectedRow() == 1; }));
        // Registered again so that the count after this block shows the selector removing itself
        // on destruction.
        rig.model.addListener (&selector);
    }
    EXPECT_EQ (rig.model.getNumListeners(), 1) << "the selector left the model";
}

TEST (PresetViews, ClickingTheSelectedRowTellsNothing)
{
    ListRig rig;
    PresetSelector selector (&rig.model);
    selector.setSize (200, 300);
    selector.addToDesktop (0);
    selector.setVisible (true);
    rig.model.setPresetIds (ids ({1, 2, 3}));
    rig.model.selectPresetAt (1, false);
    rig.ear.changed.clear();

    const auto click = [&] (int row)
    {
        auto& list = selector.getListBox();
        auto* content = list.getViewport()->getViewedComponent();
        // Finds the component of a row by a point 5 pixels below its top edge, so the row has to
        // be within the laid out content.
        auto* rowComponent = content->getComponentAt (20, row * list.getRowHeight() + 5);
        // A fatal assertion returns from the lambda only, not from the test, and needs the lambda
        // to return void.
        ASSERT_NE (rowComponent, nullptr);
        // Press and release are both sent, because a list box handles a row that is already
        // selected on release and any other on press.
        rowComponent->mouseDown (mapping_testing::mouseAt (*rowComponent, {20.0f, 5.0f}));
        rowComponent->mouseUp (mapping_testing::mouseAt (*rowComponent, {20.0f, 5.0f}));
    };
    click (1);
    EXPECT_TRUE (rig.ear.changed.empty());
    click (2);
    EXPECT_EQ (rig.ear.changed, (Told{&rig.fader}));
    EXPECT_EQ (selector.getListBox().getSelectedRow(), 2);
}

TEST (PresetViews, TheOptionsRowIsSizedToItsEditors)
{
    struct Case
    {
        int options;
        bool lessScrollBar;
        int width;
    };
    // Each option takes 150 in width. Four of them need 600 and fit in the view's 700, yet the row
    // is already lower by the thickness of the scroll bar, so its height cannot be derived from
    // whether it overflows.
    for (const auto& c : {Case{1, false, 150}, Case{3, false, 450}, Case{4, true, 600}, Case{6, true, 900}})
    {
        SCOPED_TRACE (c.options);
        ViewportRig rig;
        TestPreset preset ("Options", 1, {}, c.options);
        auto& row = rig.view.getOptionsEditor();
        row.setPreset (&preset);

        auto& viewport = rig.view.getViewport();
        const auto height = viewport.getHeight() - (c.lessScrollBar ? viewport.getScrollBarThickness() : 0);
        EXPECT_EQ (row.getWidth(), c.width);
        EXPECT_EQ (row.getHeight(), height);
        ASSERT_EQ (row.getShownEditors().size(), static_cast<size_t> (c.options));
        // Each editor stands in a slot of 150 with a margin of 5 on every side: editor 2 starts at
        // 5 + 300 = 305 and is 140 wide.
        for (int i = 0; i < c.options; ++i)
            EXPECT_EQ (row.getShownEditors()[static_cast<size_t> (i)]->getBounds(),
                       juce::Rectangle<int> (5 + 150 * i, 5, 140, height - 10))
                << "editor " << i;
        EXPECT_EQ (rig.view.getLabel().getText(), "Preset Options");
        EXPECT_EQ (rig.view.getLabel().getBounds(), juce::Rectangle<int> (0, 0, 700, 20));
        EXPECT_EQ (viewport.getBounds(), juce::Rectangle<int> (0, 25, 700, 200));
        // The preset is declared after the rig and so dies first; its editors are deleted here,
        // while the row that shows them is still there to notice.
        preset.clearOptionEditors();
    }
}

TEST (PresetViews, AShortRowStandsCentredInTheViewport)
{
    struct Case
    {
        int options, viewWidth, left;
    };
    // The left edge is half the spare width, rounded down and not below 0: (700 - 300) / 2 = 200,
    // (301 - 300) / 2 = 0, (303 - 300) / 2 = 1, and a row of 750 in a view of 700 starts at 0.
    for (const auto& c : {Case{2, 700, 200}, Case{2, 301, 0}, Case{2, 303, 1}, Case{5, 700, 0}})
    {
        SCOPED_TRACE (juce::String (c.options) + " in " + juce::String (c.viewWidth));
        ViewportRig rig (c.viewWidth);
        TestPreset preset ("Options", 1, {}, c.options);
        auto& row = rig.view.getOptionsEditor();
        row.setPreset (&preset);
        EXPECT_EQ (row.getScreenX() - rig.view.getViewport().getScreenX(), c.left);
        EXPECT_EQ (row.getWidth(), 150 * c.options) << "the row keeps its own bounds";
        EXPECT_EQ (row.getX(), c.left);
        // The viewed component is not the row but a parent at least as wide as the viewport. That
        // gives the row space to be centred in without being stretched itself: 700 for two
        // options, 750 for five.
        EXPECT_EQ (rig.view.getViewport().getViewedComponent()->getWidth(),
                   std::max (c.viewWidth, 150 * c.options));
        preset.clearOptionEditors();
    }
}

TEST (PresetViews, TheRowShowsTheNumberedEditorsThenTheExtraOne)
{
    ViewportRig rig;
    TestPreset preset ("Options", 1, {}, 3, true);
    // Option 1 yields no editor. The row closes the gap, so editors 0 and 2 and the extra one
    // stand side by side and the width is 3 * 150 = 450.
    preset.nullOptions = {1};
    auto& row = rig.view.getOptionsEditor();
    row.setPreset (&preset);

    ASSERT_EQ (row.getShownEditors().size(), 3u);
    EXPECT_EQ (row.getShownEditors()[0], preset.getOptionEditor (0));
    EXPECT_EQ (row.getShownEditors()[1], preset.getOptionEditor (2));
    EXPECT_EQ (row.getShownEditors()[2], preset.extraEditor.get());
    EXPECT_EQ (row.getWidth(), 450);
    EXPECT_EQ (preset.getOptionEditor (0)->getParentComponent(), &row);

    preset.options = 4;
    // Setting the preset that is already shown does nothing, even if its number of options has
    // changed; setting null first would be needed to rebuild the row.
    row.setPreset (&preset);
    EXPECT_EQ (row.getShownEditors().size(), 3u) << "the shown preset is not shown again";

    row.setPreset (nullptr);
    EXPECT_TRUE (row.getShownEditors().empty());
    EXPECT_EQ (row.getNumChildComponents(), 0);
    EXPECT_EQ (row.getWidth(), 450) << "emptied without resizing";
    EXPECT_EQ (row.getCurrentPreset(), nullptr);
    EXPECT_NE (preset.getOptionEditor (0), nullptr) << "the editors stay the preset's";
    preset.clearOptionEditors();
}

TEST (PresetViews, OptionChangesLeaveTheViewportOncePerRoundOfTheLoop)
{
    ViewportRig rig;
    TestPreset preset ("Options", 1, {}, 2);
    rig.view.getOptionsEditor().setPreset (&preset);
    auto* first = preset.getOptionEditor (0);
    auto* second = preset.getOptionEditor (1);

    // Three changes from two editors must end as one notice, which names the preset and not the
    // editor.
    first->parameterChanged (nullptr);
    second->parameterChanged (nullptr);
    first->parameterChanged (nullptr);
    EXPECT_TRUE (rig.ear.optionChanged.empty()) << "not before the loop runs";
    ASSERT_TRUE (testing_support::waitUntil ([&] { return !rig.ear.optionChanged.empty(); }));
    // The wait ends at the first notice. Draining the loop lets any further posted one arrive, so
    // the comparison proves that there was just one.
    testing_support::drainMessages();
    EXPECT_EQ (rig.ear.optionChanged, (Told{&preset}));

    rig.view.getOptionsEditor().setPreset (nullptr);
    // The editor still exists, as the preset owns it, but the row no longer listens to it after it
    // was taken out.
    first->parameterChanged (nullptr);
    testing_support::drainMessages();
    EXPECT_EQ (rig.ear.optionChanged.size(), 1u) << "a detached editor is not heard";
    preset.clearOptionEditors();
}

TEST (PresetViews, AnEditorDeletedWhileShownIsForgotten)
{
    ViewportRig rig;
    TestPreset preset ("Options", 1, {}, 3);
    auto& row = rig.view.getOptionsEditor();
    row.setPreset (&preset);
    // Deletes the editors behind the row's back, as the preset may do at any time because it owns
    // them.
    preset.clearOptionEditors();
    EXPECT_TRUE (row.getShownEditors().empty());
    // The new size causes another layout, which would reach the deleted editors if the row still
    // kept their pointers.
    row.setSize (500, 100);
    row.setPreset (nullptr);
    EXPECT_EQ (row.getNumChildComponents(), 0);
}

TEST (PresetViews, TheViewportDetachesItsEditorsWhenDestroyed)
{
    // Declared outside the block so that the editors outlive the view that shows them.
    TestPreset preset ("Options", 1, {}, 2);
    {
        PresetOptionsViewport view;
        view.setSize (400, 200);
        view.getOptionsEditor().setPreset (&preset);
    }
    EXPECT_EQ (preset.getOptionEditor (0)->getParentComponent(), nullptr);
    // If the view had stayed registered with the editor, this call and the messages after it would
    // reach a destroyed object.
    preset.getOptionEditor (0)->parameterChanged (nullptr);
    testing_support::drainMessages();
}

TEST (PresetViews, TheViewportsAreaIsPaintedInTheListBackground)
{
    ViewportRig rig (300, 225);
    rig.view.setColour (juce::ListBox::backgroundColourId, juce::Colour (0xff123456));
    const auto image = mapping_testing::paintOf (rig.view);
    // The viewport starts at y = 25, so y = 120 lies inside it, while y = 22 falls in the gap
    // between 20 and 25 and has to stay transparent.
    EXPECT_EQ (image.getPixelAt (150, 120).getARGB(), 0xff123456u);
    EXPECT_EQ (image.getPixelAt (150, 22).getARGB(), 0u) << "the gap under the label is not filled";
}

} // namespace preset_views_test
