#include "foundation/vice/KioskController.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace
{

struct KioskWindow final : juce::DocumentWindow
{
    explicit KioskWindow (bool show) : juce::DocumentWindow ("Kiosk", juce::Colours::black, 7, true)
    {
        setBounds (120, 140, 640, 400);
        setVisible (show);
        kiosk.initialise (this);
    }

    ~KioskWindow() override { kiosk.setKioskMode (false); }

    vice::KioskController kiosk;
};

juce::Rectangle<int> kioskDisplayArea (juce::Component& window)
{
    return juce::Desktop::getInstance().getDisplays().getDisplayForRect (window.getScreenBounds())->totalArea;
}

} // namespace

TEST (KioskController, AHiddenWindowCannotEnterKioskModeAndNothingToDoSucceeds)
{
    KioskWindow window (false);
    EXPECT_TRUE (window.kiosk.setKioskMode (false)) << "nothing to do";
    EXPECT_FALSE (window.kiosk.setKioskMode (true));
    EXPECT_FALSE (window.kiosk.isKioskActive());
    EXPECT_EQ (juce::Desktop::getInstance().getKioskModeComponent(), nullptr);

    vice::KioskController unbound;
    EXPECT_FALSE (unbound.setKioskMode (true));
}

TEST (KioskController, KioskModeCoversTheDisplayAndLeavingRestoresTheEarlierBounds)
{
    KioskWindow window (true);
    const auto before = window.getBounds();

    ASSERT_TRUE (window.kiosk.setKioskMode (true));
    EXPECT_TRUE (window.kiosk.isKioskActive());
    EXPECT_EQ (juce::Desktop::getInstance().getKioskModeComponent(), &window);
    EXPECT_EQ (window.getBounds(), kioskDisplayArea (window));
    EXPECT_TRUE (window.kiosk.setKioskMode (true)) << "already there";

    ASSERT_TRUE (window.kiosk.setKioskMode (false));
    EXPECT_FALSE (window.kiosk.isKioskActive());
    EXPECT_EQ (juce::Desktop::getInstance().getKioskModeComponent(), nullptr);
    EXPECT_EQ (window.getBounds(), before);
}

TEST (KioskController, BoundsHandedOverDuringKioskModeAreRestoredWhenItEnds)
{
    KioskWindow window (true);

    ASSERT_TRUE (window.kiosk.setKioskMode (true));
    window.kiosk.setRestoreBounds ("30 40 500 300");
    ASSERT_TRUE (window.kiosk.setKioskMode (false));
    EXPECT_EQ (window.getBounds(), juce::Rectangle<int> (30, 40, 500, 300));
}

TEST (KioskController, TheFlagAloneReportsKioskMode)
{
    KioskWindow window (false);
    window.kiosk.setKioskFlag (true);
    EXPECT_TRUE (window.kiosk.isKioskActive());
    EXPECT_TRUE (window.kiosk.setKioskMode (true)) << "nothing to do";

    window.kiosk.setKioskFlag (false);
    EXPECT_FALSE (window.kiosk.isKioskActive());
}
