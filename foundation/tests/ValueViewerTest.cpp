/*
 * Checks which viewer a lube::Value gets and what that viewer then shows. The tests build values
 * through makeValue, hand them to view() and read the result back as text, child components or
 * pixels. The result of view() tells whether the value was accepted, and later changes to an
 * accepted value must reach the viewer without another call. RecordingLookAndFeel tells a viewer
 * that draws its text through the look-and-feel from one that draws it directly.
 */
#include "foundation/lube/AnyValueViewer.h"
#include "foundation/lube/PresentableValueViewer.h"
#include "foundation/lube/PrettyPrintableValueViewer.h"
#include "foundation/lube/SerializableValueViewer.h"
#include "foundation/lube/ValueViewerCreation.h"
#include "foundation/tests/ComponentTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace value_viewer_test
{

using ValueRef = core::Ref<lube::Value>;

// The value is put into its reference before setUp runs, so the callback works on an object that
// already has an owner.
ValueRef makeValue (const std::function<void (lube::Value&)>& setUp)
{
    ValueRef value (new lube::Value());
    setUp (*value);
    return value;
}

// Serves as the value that no viewer accepts: AnyValueViewer refuses it and createValueViewer
// returns null for it. The last constructor argument makes the stream keep its own copy of the
// three bytes.
ValueRef streamValue()
{
    return makeValue ([] (lube::Value& v)
                      { v.setInputStream (new juce::MemoryInputStream ("abc", 3, true)); });
}

/** A look-and-feel that offers styled text and records what it was asked to draw. */
struct RecordingLookAndFeel : juce::LookAndFeel_V4, lube::StyledTextLookAndFeelMethods
{
    // Leaves the size range as it was, because the tests with this look-and-feel examine drawing
    // only.
    void measureStyledText (lube::SizeRange&, const juce::String&, const lube::Style&) override {}

    // Records the call and paints nothing. Both arrays grow by one entry per call, so equal
    // indexes belong to the same call.
    void drawStyledText (juce::Graphics&, const juce::Rectangle<int>& area, const juce::String& text,
                         const lube::Style&) override
    {
        drawnAreas.add (area);
        drawnTexts.add (text);
    }

    juce::Array<juce::Rectangle<int>> drawnAreas;
    juce::StringArray drawnTexts;
};

// Casts to a reference, so a viewer of another class throws std::bad_cast and fails the test at
// once. The pointer must not be null.
template <typename Viewer> const juce::String& textOf (lube::ValueViewer* viewer)
{
    return dynamic_cast<Viewer&> (*viewer).getText();
}

TEST (ValueViewer, AnyValueViewerChoosesByWhatTheTypeCanDo)
{
    struct Case
    {
        const char* name;
        std::function<void (lube::Value&)> setUp;
        const char* viewerName;
        // Null in the rows that expect the presentable viewer, since the text is read only from a
        // PrettyPrintableValueViewer.
        const char* text;
    };
    const Case cases[] = {
        {"boolean", [] (lube::Value& v) { v.setBool (true); }, "PrettyPrintableValueViewer", "true"},
        {"check box", [] (lube::Value& v) { v.setPrettyBool (true); }, "PresentableValueViewer", nullptr},
        {"selector yes", [] (lube::Value& v) { v.setPrettyBoolSelector (true); },
         "PrettyPrintableValueViewer", "Yes"},
        {"selector no", [] (lube::Value& v) { v.setPrettyBoolSelector (false); },
         "PrettyPrintableValueViewer", "No"},
        {"string", [] (lube::Value& v) { v.setString ("abc"); }, "PresentableValueViewer", nullptr},
        {"undefined", [] (lube::Value&) {}, "PrettyPrintableValueViewer", "?"},
    };

    // One viewer serves all rows, so each view() also has to remove the child that the row before
    // left behind. That is why the loop asks for exactly one child.
    lube::AnyValueViewer any;
    // The size is set before the first value arrives, so a child has to be given its bounds when
    // it is added; no later resize would do it.
    any.setSize (100, 24);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ASSERT_TRUE (any.view (makeValue (c.setUp)));
        auto* current = any.getCurrentViewer();
        ASSERT_NE (nullptr, current);
        EXPECT_EQ (c.viewerName, current->getComponent()->getName());
        EXPECT_EQ (1, any.getNumChildComponents());
        EXPECT_EQ (current->getComponent(), any.getChildComponent (0));
        EXPECT_EQ (any.getLocalBounds(), current->getComponent()->getBounds());
        if (c.text != nullptr)
        {
            EXPECT_EQ (c.text, textOf<lube::PrettyPrintableValueViewer> (current));
        }
    }

    // The last row left a viewer in place, so a refused value must also take the old child away
    // and reset the current viewer.
    EXPECT_FALSE (any.view (streamValue()));
    EXPECT_EQ (nullptr, any.getCurrentViewer());
    EXPECT_EQ (0, any.getNumChildComponents());

    // Puts a child in place first. Without it, the check after the null reference would pass even
    // if nothing were removed.
    EXPECT_TRUE (any.view (makeValue ([] (lube::Value& v) { v.setInt32 (3); })));
    EXPECT_FALSE (any.view (ValueRef()));
    EXPECT_EQ (0, any.getNumChildComponents());
}

TEST (ValueViewer, ViewersTakeNoClicksButTheAnyViewersChildrenDo)
{
    lube::PresentableValueViewer presentable;
    lube::PrettyPrintableValueViewer prettyPrintable;
    lube::SerializableValueViewer serializable;
    lube::AnyValueViewer any;

    // The casts give the braced list a single element type, which the loop needs to deduce it.
    for (juce::Component* viewer : {(juce::Component*)&presentable, (juce::Component*)&prettyPrintable,
                                    (juce::Component*)&serializable})
    {
        // The flags start as the opposite of the expected result, so a call that left them
        // untouched would fail. The same holds for the pair used with the AnyValueViewer below.
        bool self = true, children = true;
        viewer->getInterceptsMouseClicks (self, children);
        EXPECT_FALSE (self);
        EXPECT_FALSE (children);
    }

    bool self = true, children = false;
    any.getInterceptsMouseClicks (self, children);
    // The container itself takes no clicks but lets its children have them. Whether a click is
    // taken then depends on the child, and the three viewers above decline for themselves and for
    // their own children.
    EXPECT_FALSE (self);
    EXPECT_TRUE (children);
}

TEST (ValueViewer, PresentableViewerLetsACheckBoxPaintItself)
{
    lube::PresentableValueViewer viewer;
    viewer.setSize (60, 24);
    ASSERT_TRUE (viewer.view (makeValue ([] (lube::Value& v) { v.setPrettyBool (true); })));

    const auto image = component_test_support::snapshotOver (viewer, juce::Colours::black);
    component_test_support::keepSnapshot (image, "viewer_presentable");

    // The probes fit a box 20 pixels wide and high from (4, 2) to (23, 21), which is the height of
    // 24 less 2 above and below. The light grey mark starts 4 pixels further in, at (8, 6), and
    // ends at (19, 17), so it is 12 pixels wide and high. The pixels just outside the mark, (7, 6)
    // and (20, 18), must still be black.
    EXPECT_EQ (juce::Colours::black, image.getPixelAt (4, 1));
    EXPECT_NE (juce::Colours::black, image.getPixelAt (4, 2));
    EXPECT_NE (juce::Colours::black, image.getPixelAt (23, 21));
    EXPECT_EQ (juce::Colours::black, image.getPixelAt (7, 6));
    EXPECT_EQ (juce::Colour (230, 230, 230), image.getPixelAt (8, 6));
    EXPECT_EQ (juce::Colour (230, 230, 230), image.getPixelAt (19, 17));
    EXPECT_EQ (juce::Colours::black, image.getPixelAt (20, 18));

    // Nothing to show: the name in a frame.
    viewer.stopViewing();
    // This snapshot uses the default backdrop, which the test of the serializable viewer matches
    // against white. Black in two opposite corners therefore has to come from the frame.
    const auto empty = component_test_support::snapshotOver (viewer);
    EXPECT_EQ (juce::Colours::black, empty.getPixelAt (0, 0));
    EXPECT_EQ (juce::Colours::black, empty.getPixelAt (59, 23));
}

TEST (ValueViewer, TextViewersFollowTheValueUntilTheyViewAnother)
{
    lube::PrettyPrintableValueViewer viewer;
    auto first = makeValue ([] (lube::Value& v) { v.setInt32 (5); });
    auto second = makeValue ([] (lube::Value& v) { v.setBool (false); });

    ASSERT_TRUE (viewer.view (first));
    EXPECT_EQ ("5", viewer.getText());
    // The text is read straight after the setter with no message loop in between, so the viewer
    // has to update during the call.
    first->setInt32 (7);
    EXPECT_EQ ("7", viewer.getText());

    ASSERT_TRUE (viewer.view (second));
    EXPECT_EQ ("false", viewer.getText());
    // The local reference keeps the first value alive, so a viewer that still listened to it would
    // now show 9.
    first->setInt32 (9);
    EXPECT_EQ ("false", viewer.getText());
    second->setBool (true);
    EXPECT_EQ ("true", viewer.getText());

    lube::SerializableValueViewer serializable;
    // The value went to 9 while no viewer showed it, so the text must be read from the value when
    // viewing starts.
    ASSERT_TRUE (serializable.view (first));
    EXPECT_EQ ("9", serializable.getText());
    first->setInt32 (-4);
    EXPECT_EQ ("-4", serializable.getText());
    // Returns false, as view() does when nothing ends up being shown, and drops both the text and
    // the reference to the value.
    EXPECT_FALSE (serializable.stopViewing());
    EXPECT_EQ ("", serializable.getText());
    EXPECT_EQ (nullptr, serializable.getViewedValue().get());
}

TEST (ValueViewer, ChangeOfTypeKeepsOnlyViewersThatCanShowTheNewType)
{
    lube::PresentableValueViewer presentable;
    lube::PrettyPrintableValueViewer prettyPrintable;
    auto value = makeValue ([] (lube::Value& v) { v.setString ("abc"); });
    ASSERT_TRUE (presentable.view (value));
    ASSERT_TRUE (prettyPrintable.view (value));

    // Replaces a string by an int32. The presentable viewer can't show that and lets the value go
    // by itself, while the pretty-printable viewer stays with the same value object and takes its
    // new text.
    value->setInt32 (12);
    EXPECT_EQ (nullptr, presentable.getViewedValue().get());
    EXPECT_EQ (value, prettyPrintable.getViewedValue());
    EXPECT_EQ ("12", prettyPrintable.getText());

    // Still listening after the re-view: later changes arrive.
    value->setInt32 (13);
    EXPECT_EQ ("13", prettyPrintable.getText());

    // The viewer held the last reference: re-viewing must not lose the value on the way.
    lube::PrettyPrintableValueViewer sole;
    {
        auto held = makeValue ([] (lube::Value& v) { v.setBool (true); });
        ASSERT_TRUE (sole.view (held));
    }
    sole.getViewedValue()->setString ("now a text");
    EXPECT_EQ ("now a text", sole.getText());
}

TEST (ValueViewer, PrettyPrintableViewerDrawsInsideItsMarginThroughTheLookAndFeel)
{
    // Declared before the viewer and so destroyed after it, even when a failing ASSERT leaves the
    // test before the look-and-feel is reset.
    RecordingLookAndFeel lookAndFeel;
    lube::PrettyPrintableValueViewer viewer;
    viewer.setLookAndFeel (&lookAndFeel);
    viewer.setSize (80, 20);
    ASSERT_TRUE (viewer.view (makeValue ([] (lube::Value& v) { v.setBool (true); })));

    component_test_support::snapshotOver (viewer);
    ASSERT_EQ (1, lookAndFeel.drawnAreas.size());
    // The margin is 3 pixels left and right and 1 pixel above and below: 80 - 6 = 74 wide and 20 -
    // 2 = 18 high.
    EXPECT_EQ (juce::Rectangle<int> (3, 1, 74, 18), lookAndFeel.drawnAreas[0]);
    EXPECT_EQ ("true", lookAndFeel.drawnTexts[0]);
    // Goes back to the default look-and-feel before the picture is kept, because the recorder
    // paints no text.
    viewer.setLookAndFeel (nullptr);

    component_test_support::keepSnapshot (component_test_support::snapshotOver (viewer),
                                          "viewer_pretty_printable");
}

TEST (ValueViewer, SerializableViewerDrawsTheWholeAreaWithTheStylesEllipsis)
{
    RecordingLookAndFeel lookAndFeel;
    lube::SerializableValueViewer viewer;
    viewer.setLookAndFeel (&lookAndFeel);
    viewer.setSize (60, 20);
    const juce::String longText ("a text far too long for sixty pixels");
    ASSERT_TRUE (viewer.view (makeValue ([&] (lube::Value& v) { v.setString (longText); })));

    const auto image = component_test_support::snapshotOver (viewer);
    component_test_support::keepSnapshot (image, "viewer_serializable");
    // No text came through the look-and-feel, although it offers styled text: this viewer draws
    // with the style itself.
    EXPECT_TRUE (lookAndFeel.drawnAreas.isEmpty());

    // The reference picture is drawn with the same style over the full 60 by 20 pixels on white.
    // Comparing with it leaves the test independent of how the installed font looks.
    juce::Image expected (juce::Image::ARGB, 60, 20, true);
    {
        juce::Graphics g (expected);
        g.fillAll (juce::Colours::white);
        lube::Style::getFallbackStyle().drawText (g, {0, 0, 60, 20}, longText);
    }
    // ASSERT stops at the first pixel that differs; otherwise one wrong offset could report up to
    // 1200 failures.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 60; ++x)
            ASSERT_EQ (expected.getPixelAt (x, y), image.getPixelAt (x, y)) << x << ", " << y;
    viewer.setLookAndFeel (nullptr);
}

TEST (ValueViewer, CreatedViewerFitsTheValue)
{
    struct Case
    {
        const char* name;
        ValueRef value;
        const char* viewerName;
    };
    // The pretty-printable viewer accepts a string too, as an earlier test shows, yet a string
    // gets the presentable one here. The order of preference is therefore part of what these rows
    // fix.
    const Case cases[] = {
        {"check box", makeValue ([] (lube::Value& v) { v.setPrettyBool (false); }), "PresentableValueViewer"},
        {"string", makeValue ([] (lube::Value& v) { v.setString ("x"); }), "PresentableValueViewer"},
        {"boolean", makeValue ([] (lube::Value& v) { v.setBool (false); }), "PrettyPrintableValueViewer"},
        {"file", makeValue ([] (lube::Value& v) { v.setFile (juce::File ("/tmp/x")); }),
         "SerializableValueViewer"},
        {"stream", streamValue(), nullptr},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        std::unique_ptr<lube::ValueViewer> viewer (lube::createValueViewer (*c.value));
        if (c.viewerName == nullptr)
        {
            // Null is the regular answer for a value without a viewer, so callers have to test for
            // it.
            EXPECT_EQ (nullptr, viewer);
            continue;
        }
        ASSERT_NE (nullptr, viewer);
        EXPECT_EQ (c.viewerName, viewer->getComponent()->getName());
        // createValueViewer only uses the value to choose. The new viewer is empty until its owner
        // calls view().
        EXPECT_EQ (nullptr, viewer->getViewedValue().get());
        EXPECT_TRUE (viewer->view (c.value));
    }
}

} // namespace value_viewer_test
