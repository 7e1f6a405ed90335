/*
 * Checks how surfaces get their names, inherit and announce styles, turn, share a lifetime with
 * their components and paint. Probe surfaces write their names into a log that several of them can
 * share, so one vector shows the order in which a whole tree was told; a probe listener counts
 * what reaches the outside. Listeners are registered by plain pointer and taken off again before
 * either side goes out of scope. The painting tests render into an image and judge single pixels,
 * with sizes chosen so that the expected edges can be worked out by hand.
 */
#include "foundation/lube/ComponentSurface.h"
#include "foundation/lube/CustomSurface.h"
#include "foundation/lube/Surface.h"
#include "foundation/tests/ComponentTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace surface_test
{

/** A surface that records what reaches it. */
struct ProbeSurface : lube::CustomSurface<juce::Component>
{
    // The log is borrowed and may be null, in which case style changes go unrecorded. It must
    // outlive the surface, so the tests declare it before the surfaces that write to it.
    explicit ProbeSurface (const juce::String& name = {}, std::vector<juce::String>* logToUse = nullptr)
        : CustomSurface (name), log (logToUse)
    {
    }

    void styleChanged() override
    {
        if (log != nullptr)
            log->push_back (getName());
    }

    // Counts layouts from construction on, so a test takes a baseline first and compares
    // differences instead of absolute numbers.
    void resized() override { ++layouts; }

    std::vector<juce::String>* log;
    int layouts = 0;
};

/** A listener that counts and keeps the last notification of each kind. */
struct ProbeListener : lube::SurfaceListener
{
    void surfaceStyleChanged (lube::Surface*, const lube::Style& style) override
    {
        // Counts every call, even one that brings the same colour again, so a superfluous
        // notification shows up in the number.
        ++styles;
        lastColour = style.getColour();
    }

    void surfaceOrientationChanged (lube::Surface*, lube::Orientation orientation) override
    {
        orientations.push_back (orientation.getValue());
    }

    int styles = 0;
    juce::Colour lastColour;
    std::vector<int> orientations;
};

lube::Style styleOfColour (juce::Colour colour)
{
    lube::Style style;
    style.setColour (colour);
    return style;
}

// Reads the number behind the word "surface": "surface12" gives 12. A name without that word
// leaves an empty string, which reads as 0.
int numberOf (const juce::String& defaultName)
{
    return defaultName.fromFirstOccurrenceOf ("surface", false, false).getIntValue();
}

TEST (Surface, SurfacesMadeInTurnGetConsecutiveDefaultNames)
{
    ProbeSurface first;
    ProbeSurface second;
    EXPECT_TRUE (first.getDefaultName().startsWith ("surface"));
    // Only the step between the two numbers is compared, since surfaces made earlier in the same
    // process may already have moved the numbering on.
    EXPECT_EQ (numberOf (first.getDefaultName()) + 1, numberOf (second.getDefaultName()));
    EXPECT_EQ (first.getDefaultName(), first.getSurfaceName());

    // An explicit name takes the place of the default one, and the anchor's title and description
    // are both derived from it.
    second.setName ("Volume");
    EXPECT_EQ ("Volume", second.getSurfaceName());
    EXPECT_EQ ("Volume", second.getAnchorTitle());
    EXPECT_EQ ("Volume's description", second.getAnchorDescription());
}

TEST (Surface, ComponentSurfaceFollowsItsComponentsName)
{
    juce::Component parent;
    auto owned = std::make_unique<juce::Component> ("Gain");
    auto* plain = owned.get();
    // Adding by pointer leaves ownership with the unique_ptr. As it is declared after the parent,
    // the child is destroyed first and takes itself out of the parent.
    parent.addAndMakeVisible (plain);

    auto* surface = lube::Surface::getSurfaceOf (plain);
    ASSERT_NE (nullptr, surface);
    // Asking twice must give the same object: the surface is attached to the component once and
    // found again afterwards.
    EXPECT_EQ (surface, lube::Surface::getSurfaceOf (plain));
    EXPECT_EQ (plain, surface->getComponent());
    EXPECT_EQ ("Gain", surface->getSurfaceName());

    // An empty name counts as no name, so the surface goes back to its default name and does not
    // report an empty one.
    plain->setName ({});
    EXPECT_EQ (surface->getDefaultName(), surface->getSurfaceName());
    EXPECT_EQ (lube::Surface::getSurfaceOf (&parent), surface->getParentSurface());
    EXPECT_EQ (nullptr, lube::Surface::getSurfaceOf (nullptr));
}

TEST (Surface, StyleIsInheritedThroughPlainComponentsAndFallsBackAtTheTop)
{
    ProbeSurface root ("root");
    juce::Component middle;
    ProbeSurface leaf ("leaf");
    root.addAndMakeVisible (middle);
    middle.addAndMakeVisible (leaf);

    // The addresses are compared, not the values: with no style set anywhere up the tree, the leaf
    // hands out the shared fallback object itself.
    EXPECT_EQ (&lube::Style::getFallbackStyle(), &leaf.getStyle());
    // The test never asked for a surface of the plain component, yet it has one by now, because
    // the tree needs it as a link between root and leaf.
    EXPECT_NE (nullptr, lube::ComponentSurface::findAttached (&middle));

    root.setStyle (styleOfColour (juce::Colours::red));
    EXPECT_EQ (juce::Colours::red, leaf.getStyle().getColour());
    EXPECT_FALSE (leaf.hasOwnStyle());

    // The nearest style upwards wins: middle's blue now hides root's red from the leaf, while
    // root, which lies above, stays red.
    lube::Surface::getSurfaceOf (&middle)->setStyle (styleOfColour (juce::Colours::blue));
    EXPECT_EQ (juce::Colours::blue, leaf.getStyle().getColour());
    EXPECT_EQ (juce::Colours::red, root.getStyle().getColour());
}

TEST (Surface, SettingTheInheritedStyleMakesACopyAndTellsNobody)
{
    std::vector<juce::String> log;
    ProbeSurface root ("root", &log);
    ProbeSurface child ("child", &log);
    root.addAndMakeVisible (child);
    root.setStyle (styleOfColour (juce::Colours::red));
    // Setting root's style has already told both surfaces, so the log must be emptied for the
    // check below to see only what the child's own call causes.
    log.clear();

    ProbeListener listener;
    child.addListener (&listener);
    // The child already shows red through root. Storing that same red gives it a style of its own
    // but leaves the effective style as it was, so neither the listener nor styleChanged hears of
    // it.
    child.setStyle (child.getStyle());
    EXPECT_TRUE (child.hasOwnStyle());
    EXPECT_EQ (0, listener.styles);
    EXPECT_TRUE (log.empty());
    child.removeListener (&listener);
}

TEST (Surface, ChangedStyleTellsTheSubtreeChildrenFirstThenOnceTheListeners)
{
    std::vector<juce::String> log;
    ProbeSurface root ("root", &log);
    ProbeSurface a ("a", &log);
    ProbeSurface a1 ("a1", &log);
    juce::Component plain;
    ProbeSurface b1 ("b1", &log);
    root.addAndMakeVisible (a);
    a.addAndMakeVisible (a1);
    root.addAndMakeVisible (plain);
    plain.addAndMakeVisible (b1);

    ProbeListener listener;
    root.addListener (&listener);
    root.setStyle (styleOfColour (juce::Colours::green));
    // Each surface is told after its descendants: a1 before a, then b1, and root last. The plain
    // component has no probe and so leaves no entry, but the change still passes through it to b1.
    EXPECT_EQ ((std::vector<juce::String>{"a1", "a", "b1", "root"}), log);
    EXPECT_EQ (1, listener.styles);
    EXPECT_EQ (juce::Colours::green, listener.lastColour);

    // The same style again changes nothing.
    root.setStyle (styleOfColour (juce::Colours::green));
    EXPECT_EQ (1, listener.styles);

    // Reset: the style inherited from above (none here: the fallback) is sent.
    root.resetStyle();
    EXPECT_FALSE (root.hasOwnStyle());
    EXPECT_EQ (2, listener.styles);
    EXPECT_EQ (lube::Style::getFallbackStyle().getColour(), listener.lastColour);
    root.removeListener (&listener);
}

TEST (Surface, OrientationTurnsRoundAndTellsOnlyOnChange)
{
    ProbeSurface surface;
    ProbeListener listener;
    surface.addListener (&listener);
    const int layoutsBefore = surface.layouts;

    // 1 is the orientation a new surface already has, so this call must neither notify nor lay
    // out.
    surface.setOrientation (lube::Orientation (1));
    EXPECT_TRUE (listener.orientations.empty());
    EXPECT_EQ (layoutsBefore, surface.layouts);

    surface.setOrientation (lube::Orientation (3));
    // Turning from 3 wraps round to 0. With the call before it that makes two changes: the
    // listener gets 3 and then 0, and two layouts are added to the baseline.
    surface.turnOrientation();
    EXPECT_EQ (0, surface.getOrientation().getValue());
    EXPECT_EQ ((std::vector<int>{3, 0}), listener.orientations);
    EXPECT_EQ (layoutsBefore + 2, surface.layouts);

    // Anchoring lays out when it changes, silently.
    surface.setAnchoring (lube::Anchoring (1));
    // Anchoring 1 is the starting value, so the count stays at two. Going to 2 is a real change
    // and adds the third layout, while the listener still holds its two orientations.
    EXPECT_EQ (layoutsBefore + 2, surface.layouts);
    surface.setAnchoring (lube::Anchoring (2));
    EXPECT_EQ (2, surface.getAnchoring().getValue());
    EXPECT_EQ (layoutsBefore + 3, surface.layouts);
    EXPECT_EQ (2u, listener.orientations.size());
    surface.removeListener (&listener);
}

// Reports its destruction through a flag that it refers to, so the flag must outlive the
// component.
struct TrackedComponent : juce::Component
{
    explicit TrackedComponent (bool& deletedFlag) : deleted (deletedFlag) {}
    ~TrackedComponent() override { deleted = true; }
    bool& deleted;
};

TEST (Surface, ComponentAndItsSurfaceDieTogether)
{
    // The component goes first: its surface goes with it and leaves no entry behind.
    auto* plain = new juce::Component();
    auto* attached = lube::Surface::getSurfaceOf (plain);
    EXPECT_EQ (attached, lube::ComponentSurface::findAttached (plain));
    delete plain;
    EXPECT_EQ (nullptr, lube::ComponentSurface::findAttached (plain));

    // The surface goes first while it owns its component: the component goes too.
    bool deleted = false;
    // The component has to come from new, because the surface that owns it deletes it.
    auto* tracked = new TrackedComponent (deleted);
    auto* surface = new lube::ComponentSurface (*tracked);
    EXPECT_TRUE (surface->ownsComponent());
    delete surface;
    EXPECT_TRUE (deleted);
    EXPECT_EQ (nullptr, lube::ComponentSurface::findAttached (tracked));
}

struct PaintingSurface : lube::CustomSurface<juce::Component>
{
    void paintSurface (juce::Graphics& g, const lube::Style& style) override
    {
        painted = style;
        drawNameWithStyle (g, style);
    }

    // Stays empty until the first paint, which lets a test tell "never painted" from "painted with
    // a default style".
    std::optional<lube::Style> painted;
};

TEST (Surface, CustomSurfacePaintsWithTheEffectiveStyleAndItsLookAndFeel)
{
    juce::LookAndFeel_V4 lookAndFeel;
    PaintingSurface surface;
    surface.setName ("Volume");
    surface.setLookAndFeel (&lookAndFeel);
    surface.setStyle (styleOfColour (juce::Colours::red));
    surface.setSize (120, 30);

    const auto image = component_test_support::snapshotOver (surface);
    component_test_support::keepSnapshot (image, "surface_name_with_style");
    ASSERT_TRUE (surface.painted.has_value());
    // The style that was set holds only a colour. The one handed to painting also carries the
    // component's look and feel, so it was completed on the way.
    EXPECT_EQ (&lookAndFeel, surface.painted->getStoredLookAndFeel());
    EXPECT_EQ (juce::Colours::red, surface.painted->getColour());

    // The frame round the whole area, and some text inside it.
    EXPECT_EQ (juce::Colours::red, image.getPixelAt (0, 0));
    EXPECT_EQ (juce::Colours::red, image.getPixelAt (119, 29));
    // This point lies inside the frame and to the right of the text, so white shows that the frame
    // is an outline and not a filled area.
    EXPECT_EQ (juce::Colours::white, image.getPixelAt (110, 15));
    bool textDrawn = false;
    // The loops leave out the outermost pixels, because the red frame would pass the test by
    // itself. Blended text still passes: red at half strength on white is about (255, 127, 127), a
    // difference of 128, while plain white gives 0.
    for (int x = 1; x < 60 && !textDrawn; ++x)
        for (int y = 1; y < 29 && !textDrawn; ++y)
            textDrawn = image.getPixelAt (x, y).getRed() > image.getPixelAt (x, y).getGreen() + 50;
    EXPECT_TRUE (textDrawn);
    surface.setLookAndFeel (nullptr);
}

struct RedComponent : lube::CustomSurface<juce::Component>
{
    void paintSurface (juce::Graphics& g, const lube::Style&) override { g.fillAll (juce::Colours::red); }
};

TEST (Surface, AnchorPictureIsTheSnapshotCentredWithItsProportionsKept)
{
    RedComponent surface;
    surface.setSize (40, 20);

    // The image starts out fully transparent, so an alpha of 0 further down means that nothing was
    // drawn there.
    juce::Image image (juce::Image::ARGB, 100, 100, true);
    {
        // The inner scope destroys the graphics context before the image is read, so that pending
        // drawing is finished by then.
        juce::Graphics g (image);
        surface.paintAnchor (g, {0, 0, 100, 100}, nullptr, 0);
    }
    component_test_support::keepSnapshot (image, "surface_anchor");

    // A 40 x 20 picture in a 100 x 100 area is scaled by the smaller of 2.5 and 5, which gives 100
    // x 50, centred from y = 25 to y = 75. So y = 20 and 80 stay empty, while 30 and 70 are red
    // across nearly the whole width.
    EXPECT_EQ (0, image.getPixelAt (50, 20).getAlpha());
    EXPECT_EQ (juce::Colours::red, image.getPixelAt (50, 30));
    EXPECT_EQ (juce::Colours::red, image.getPixelAt (1, 50));
    EXPECT_EQ (juce::Colours::red, image.getPixelAt (98, 70));
    EXPECT_EQ (0, image.getPixelAt (50, 80).getAlpha());
}

} // namespace surface_test
