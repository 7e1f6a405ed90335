/*
 * Drives a drop zone that lies over two possible targets and checks who gets each drag event.
 * Drags of items and of files are sent straight to the host's callbacks with positions in the
 * host's coordinates. If an interested target lies beneath, the host passes the event on in that
 * target's coordinates; otherwise it takes the drag itself, changes its cursor and paints an
 * overlay. The targets and the host record what reaches them, so the tests can compare the order
 * of calls, the positions and the state left after a drop, an exit or a deletion.
 */
#include "foundation/vice/DropZone.h"

#include "foundation/tests/ComponentTestSupport.h"
#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

using Details = juce::DragAndDropTarget::SourceDetails;
using Point = juce::Point<int>;

// A target as the drop zone finds it: the parent of the component under the pointer.
struct Target final : juce::Component, juce::DragAndDropTarget, juce::FileDragAndDropTarget
{
    Target() { addAndMakeVisible (face); }
    // The face covers the whole target, so a lookup at any point inside finds the face and has to
    // go up to its parent.
    void resized() override { face.setBounds (getLocalBounds()); }

    bool isInterestedInDragSource (const Details&) override { return interested; }
    void itemDragEnter (const Details& d) override { record ("enter", d.localPosition); }
    void itemDragMove (const Details& d) override { record ("move", d.localPosition); }
    void itemDragExit (const Details& d) override { record ("exit", d.localPosition); }
    void itemDropped (const Details& d) override { record ("drop", d.localPosition); }

    bool isInterestedInFileDrag (const juce::StringArray&) override { return interested; }
    void fileDragEnter (const juce::StringArray&, int x, int y) override { record ("file enter", {x, y}); }
    void fileDragMove (const juce::StringArray&, int x, int y) override { record ("file move", {x, y}); }
    // A file exit brings no position; an empty point is recorded so that calls and positions keep
    // the same length.
    void fileDragExit (const juce::StringArray&) override { record ("file exit", {}); }
    void filesDropped (const juce::StringArray&, int x, int y) override { record ("file drop", {x, y}); }

    void record (const std::string& what, Point at)
    {
        calls.push_back (what);
        positions.push_back (at);
    }

    juce::Component face;
    // Answers for item drags and file drags alike, so one switch takes the target out of both.
    bool interested = true;
    std::vector<std::string> calls;
    std::vector<Point> positions;
};

// Accepts whatever reaches it and notes where it was dropped, which separates drops on the host
// from drops passed on to a target.
struct Host final : juce::Component, vice::DropZone
{
    void paint (juce::Graphics& g) override { paintOverlay (g); }

    bool isInterestedInDrag (const juce::var&, juce::Component*) override { return true; }
    void itemDroppedHere (const juce::var&, juce::Component*, int x, int y) override
    {
        droppedHere.push_back ({x, y});
    }
    bool isInterestedInFiles (const juce::StringArray&) override { return true; }
    void filesDroppedHere (const juce::StringArray&, int x, int y) override { filesHere.push_back ({x, y}); }

    void componentBeingDeleted (juce::Component& c) override
    {
        ++deletionsHeard;
        // The base class must still hear of the deletion, or it would keep a pointer to the dead
        // target.
        vice::DropZone::componentBeingDeleted (c);
    }

    std::vector<Point> droppedHere, filesHere;
    int deletionsHeard = 0;
};

// The window's content holds two targets side by side and, over them, the host inside a parent of its own.
struct Scene
{
    Scene()
    {
        content.setSize (400, 200);
        content.addAndMakeVisible (left);
        content.addAndMakeVisible (*right);
        // Added after the targets and therefore in front of them, so the zone has to look beneath
        // its own parent to find one.
        content.addAndMakeVisible (hostParent);
        hostParent.addAndMakeVisible (host);
        left.setBounds (0, 0, 200, 200);
        right->setBounds (200, 0, 200, 200);
        hostParent.setBounds (content.getLocalBounds());
        host.setBounds (content.getLocalBounds());
        // A cursor other than the default makes it visible whether the zone puts back the one it
        // found.
        host.setMouseCursor (juce::MouseCursor::CrosshairCursor);
        window.setContentNonOwned (&content, true);
        window.setVisible (true);
    }

    Details at (Point p, juce::Component* source = nullptr) const { return {"item", source, p}; }

    juce::DocumentWindow window{"Drop", juce::Colours::black, 0, true};
    // dragSource stands for a drag that began somewhere other than on the host, which matters for
    // the overlay.
    juce::Component content, hostParent, dragSource;
    Target left;
    // Held by pointer so that a test can delete this target in the middle of a drag or after it.
    std::unique_ptr<Target> right = std::make_unique<Target>();
    Host host;
};

bool cursorIs (juce::Component& c, juce::MouseCursor::StandardCursorType type)
{
    return c.getMouseCursor() == juce::MouseCursor (type);
}

} // namespace

TEST (DropZone, ItemDragOverATargetUnderTheHostIsForwardedInTheTargetsCoordinates)
{
    Scene scene;
    auto& host = scene.host;
    EXPECT_TRUE (host.isInterestedInDragSource (scene.at ({250, 40})));
    host.itemDragEnter (scene.at ({250, 40}, &scene.dragSource));
    EXPECT_EQ (host.getItemSubTarget(), scene.right.get());
    host.itemDragMove (scene.at ({260, 50}, &scene.dragSource));
    host.itemDragMove (scene.at ({20, 50}, &scene.dragSource)); // over the left one: the right one is left
    // Leaving one target and entering the next takes two moves. This move sends the exit to the
    // right target, the host counts as dragged over in between, and the following move enters the
    // left target.
    EXPECT_EQ (host.getItemSubTarget(), nullptr);
    EXPECT_TRUE (host.isDragOver()) << "entered at the next move";
    host.itemDragMove (scene.at ({30, 60}, &scene.dragSource));
    EXPECT_FALSE (host.isDragOver());
    host.itemDropped (scene.at ({30, 60}, &scene.dragSource));

    EXPECT_EQ (scene.right->calls, (std::vector<std::string>{"enter", "move", "exit"}));
    // The right target starts at x = 200, so the host's (250, 40) is (50, 40) there. The left one
    // starts at 0 and its positions stay the same.
    EXPECT_EQ (scene.right->positions[0], Point (50, 40));
    EXPECT_EQ (scene.left.calls, (std::vector<std::string>{"enter", "move", "drop"}));
    EXPECT_EQ (scene.left.positions[2], Point (30, 60));
    EXPECT_TRUE (host.droppedHere.empty());

    EXPECT_EQ (host.getItemSubTarget(), nullptr) << "a drop leaves no target behind";
    scene.right.reset();
    // The count would be 1 if the zone were still registered as a listener on the deleted target.
    EXPECT_EQ (host.deletionsHeard, 0) << "a target that was left is no longer listened to";
    EXPECT_TRUE (cursorIs (host, juce::MouseCursor::CrosshairCursor));
}

TEST (DropZone, WithoutAnInterestedTargetTheHostTakesTheDragAndShowsTheOverlay)
{
    Scene scene;
    auto& host = scene.host;
    // With both targets refusing, the same positions must fall back to the host.
    scene.left.interested = false;
    scene.right->interested = false;

    host.itemDragEnter (scene.at ({100, 100}, &scene.dragSource));
    EXPECT_TRUE (host.isDragOver());
    EXPECT_TRUE (cursorIs (host, juce::MouseCursor::DraggingHandCursor));

    const auto image = component_test_support::snapshotOver (host);
    component_test_support::keepSnapshot (image, "drop-zone");
    // White keeps 0.4 of its 255 under the overlay, which gives 102; the tolerance of 3 allows for
    // rounding.
    EXPECT_NEAR (image.getPixelAt (100, 20).getRed(), 102, 3) << "black at 0.6 over white";
    EXPECT_GT (image.getPixelAt (2, 100).getRed(), 150) << "the light outline";
    // Scans 100 pixels of the middle row around the centre at x = 200 and counts those clearly
    // brighter than the overlay's 102, without depending on the font's exact shapes.
    auto textPixels = 0;
    for (int x = 150; x < 250; ++x)
        textPixels += image.getPixelAt (x, 100).getRed() > 150 ? 1 : 0;
    EXPECT_GT (textPixels, 3) << "the caption in the middle";

    host.itemDragMove (scene.at ({120, 110}, &scene.dragSource));
    host.itemDropped (scene.at ({120, 110}, &scene.dragSource));
    EXPECT_EQ (host.droppedHere, (std::vector<Point>{{120, 110}}));
    EXPECT_FALSE (host.isDragOver());
    EXPECT_TRUE (cursorIs (host, juce::MouseCursor::CrosshairCursor)) << "restored at the drop";

    // A second drag shows that the cursor is saved anew each time and not just once.
    host.itemDragEnter (scene.at ({100, 100}, &scene.dragSource));
    EXPECT_TRUE (cursorIs (host, juce::MouseCursor::DraggingHandCursor)) << "saved again for the next drag";
    host.itemDragExit (scene.at ({100, 100}, &scene.dragSource));
    EXPECT_TRUE (cursorIs (host, juce::MouseCursor::CrosshairCursor));

    // The drag counts as over the host even when it started there; only the overlay is held back,
    // so the pixel stays at the full 255.
    host.itemDragEnter (scene.at ({100, 100}, &host));
    EXPECT_TRUE (host.isDragOver());
    const auto fromItself = component_test_support::snapshotOver (host);
    EXPECT_EQ (fromItself.getPixelAt (100, 20).getRed(), 255) << "a drag started on the host paints nothing";
    host.itemDragExit (scene.at ({100, 100}, &host));
}

TEST (DropZone, ExitOverTheCurrentTargetKeepsItAndADeletedTargetIsForgotten)
{
    Scene scene;
    auto& host = scene.host;
    host.itemDragEnter (scene.at ({250, 40}, &scene.dragSource));
    // The exit's position, x = 260, still lies inside the right target, so the target is kept and
    // hears no exit.
    host.itemDragExit (scene.at ({260, 40}, &scene.dragSource));
    EXPECT_EQ (host.getItemSubTarget(), scene.right.get());
    EXPECT_EQ (scene.right->calls, (std::vector<std::string>{"enter"}));

    scene.right.reset();
    EXPECT_EQ (host.getItemSubTarget(), nullptr);
    // The move and the exit at the place of the deleted target must not reach through an old
    // pointer; the host handles them itself.
    host.itemDragMove (scene.at ({260, 40}, &scene.dragSource));
    host.itemDragExit (scene.at ({260, 40}, &scene.dragSource));
    EXPECT_EQ (host.deletionsHeard, 1);
}

TEST (DropZone, FileDragsReachTheirTargetsInTheTargetsCoordinates)
{
    Scene scene;
    auto& host = scene.host;
    const juce::StringArray files{"/tmp/a.wav"};
    EXPECT_TRUE (host.isInterestedInFileDrag (files));
    host.fileDragEnter (files, 10, 10);
    // The host itself counts as dragged over after the enter, although the left target lies at
    // (10, 10). The move to x = 210 then enters the right target at 210 - 200 = 10.
    EXPECT_TRUE (host.isDragOver());
    host.fileDragMove (files, 210, 30);
    host.fileDragMove (files, 220, 35);
    EXPECT_FALSE (host.isDragOver());
    host.filesDropped (files, 230, 40);

    EXPECT_EQ (scene.right->calls, (std::vector<std::string>{"file enter", "file move", "file drop"}));
    EXPECT_EQ (scene.right->positions, (std::vector<Point>{{10, 30}, {20, 35}, {30, 40}}));
    // After the drop no target is remembered, so the next file drag starts afresh.
    EXPECT_EQ (host.getFileSubTarget(), nullptr);
    EXPECT_TRUE (host.filesHere.empty());
    EXPECT_TRUE (cursorIs (host, juce::MouseCursor::CrosshairCursor));

    scene.left.interested = false;
    scene.right->interested = false;
    host.fileDragEnter (files, 10, 10);
    host.filesDropped (files, 15, 12);
    EXPECT_EQ (host.filesHere, (std::vector<Point>{{15, 12}}));

    // A disabled host turns file drags away, even though its own isInterestedInFiles still says
    // yes.
    host.setEnabled (false);
    EXPECT_FALSE (host.isInterestedInFileDrag (files));
}
