#include "mapping/mapped/NormalHistory.h"
#include "mapping/mapped/Plugin.h"
#include "mapping/tests/support/PopupTesting.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace normal_history_test
{

using mapped::HistoryComponent;
using mapped::NormalHistory;
using mapped::NormalHistoryChip;
using mapping_testing::CloseEar;
using mapping_testing::pressCloseButton;

namespace
{

    std::atomic<int64_t> fakeNow{1'000'000};

    int64_t fakeClock()
    {
        return fakeNow.load();
    }

    /** A history on the fake clock, values pushed at chosen moments, painted into an image. */
    struct HistoryRig
    {
        core::Ref<NormalHistory> history{new NormalHistory()};

        HistoryRig() { chip().setClock (&fakeClock); }

        NormalHistoryChip& chip() const { return *history->getHistoryChip(); }

        void pushAt (int64_t time, double value) const
        {
            fakeNow = time;
            ASSERT_TRUE (chip().findInputPin ("input")->setValueText (juce::String (value), true));
        }

        juce::Image paintAt (int64_t time, int width = 110, int height = 110) const
        {
            fakeNow = time;
            HistoryComponent component (&chip());
            component.setSize (width, height);
            juce::Image image (juce::Image::ARGB, width, height, true);
            juce::Graphics g (image);
            component.paintEntireComponent (g, false);
            return image;
        }
    };

    /** The brightest green around a pixel: the trace is drawn at full strength, the grid and axes at 0.4. */
    int greenAround (const juce::Image& image, int x, int y)
    {
        int most = 0;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (x + dx >= 0 && y + dy >= 0 && x + dx < image.getWidth() && y + dy < image.getHeight())
                    most = std::max (most, static_cast<int> (image.getPixelAt (x + dx, y + dy).getGreen()));
        return most;
    }

    bool traceAt (const juce::Image& image, int x, int y)
    {
        return greenAround (image, x, y) > 60;
    }

    int brightestGreen (const juce::Image& image)
    {
        int most = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                most = std::max (most, static_cast<int> (image.getPixelAt (x, y).getGreen()));
        return most;
    }

    constexpr int64_t t0 = 5'000'000;

} // namespace

TEST (NormalHistory, EachTraversalAppendsTheTimeAndValue)
{
    HistoryRig rig;
    EXPECT_EQ (rig.chip().getNumSamples(), 0u) << "construction records nothing";
    rig.pushAt (t0, 0.25);
    rig.pushAt (t0 + 10, 0.5);
    rig.pushAt (t0 + 10, 0.5);
    const auto recent = rig.chip().copyRecent (t0 + 20);
    ASSERT_EQ (recent.size(), 3u);
    EXPECT_EQ (recent[0].time, t0 + 10);
    EXPECT_FLOAT_EQ (recent[0].value, 0.5f);
    EXPECT_EQ (recent[2].time, t0);
    EXPECT_FLOAT_EQ (recent[2].value, 0.25f);
}

TEST (NormalHistory, SamplesNoPaintingReachesAreDropped)
{
    HistoryRig rig;
    rig.pushAt (t0, 0.1);
    rig.pushAt (t0 + 100, 0.2);
    rig.pushAt (t0 + 200, 0.3);
    rig.pushAt (t0 + 1500, 0.4);
    EXPECT_EQ (rig.chip().getNumSamples(), 2u) << "the newest sample older than a second stays";
    const auto recent = rig.chip().copyRecent (t0 + 1500);
    ASSERT_EQ (recent.size(), 2u);
    EXPECT_EQ (recent[1].time, t0 + 200);

    // The chip's own clock is the wall clock in milliseconds: between two readings of it taken around.
    const auto before = juce::Time::currentTimeMillis();
    const auto wall = NormalHistoryChip::wallClock();
    const auto after = juce::Time::currentTimeMillis();
    EXPECT_GE (wall, before);
    EXPECT_LE (wall, after);
}

TEST (NormalHistory, FewerThanTwoSamplesPaintOnlyTheGridAndAxes)
{
    for (int samples : {0, 1})
    {
        SCOPED_TRACE (samples);
        HistoryRig rig;
        if (samples == 1)
            rig.pushAt (t0 - 300, 0.75);
        const auto image = rig.paintAt (t0);
        EXPECT_EQ (image.getPixelAt (30, 80).getARGB(), 0xff000000u) << "the black background";
        EXPECT_LE (brightestGreen (image), 52) << "no trace at full strength";

        // The axes are solid, the grid dashed.
        int axis = 0, grid = 0;
        for (int x = 6; x < 105; ++x)
        {
            axis += greenAround (image, x, 105) > 20 ? 1 : 0;
            grid += greenAround (image, x, 55) > 20 ? 1 : 0;
        }
        EXPECT_EQ (axis, 99);
        EXPECT_GT (grid, 10);
        EXPECT_LT (grid, 90);
        EXPECT_EQ (image.getPixelAt (2, 2).getARGB(), 0xff000000u);
    }
}

TEST (NormalHistory, TheTraceIsAStepLineOverTheLastSecond)
{
    struct Probe
    {
        int x, y;
        bool trace;
    };
    struct Case
    {
        const char* name;
        std::vector<std::pair<int64_t, double>> samples; // age before the clock, value
        int64_t clock;
        std::vector<Probe> probes;
    };
    // 110 by 110: the plot spans 5..105; an age of t ms lies at x = 105 - t / 10; a value v at
    // y = 105 - 100 v.
    const Case cases[] = {
        {"younger than a second",
         {{500, 0.25}, {200, 0.75}},
         t0,
         {{95, 30, true}, {85, 55, true}, {70, 80, true}, {30, 80, false}, {95, 80, false}}},
        {"the clock advanced",
         {{500, 0.25}, {200, 0.75}},
         t0 + 300,
         {{70, 30, true}, {40, 80, true}, {20, 80, false}, {95, 80, false}}},
        {"a value older than a second",
         {{3000, 0.25}, {200, 0.75}},
         t0,
         {{95, 30, true}, {8, 80, true}, {50, 80, true}}},
        {"a sample newer than the clock",
         {{500, 0.25}, {-20, 0.75}},
         t0,
         {{106, 55, true}, {106, 30, true}, {100, 30, false}, {70, 80, true}}},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        HistoryRig rig;
        for (const auto& [age, value] : c.samples)
            rig.pushAt (t0 - age, value);
        const auto image = rig.paintAt (c.clock);
        for (const auto& p : c.probes)
            EXPECT_EQ (traceAt (image, p.x, p.y), p.trace) << p.x << ", " << p.y;
    }
}

TEST (NormalHistory, TinyComponentsDrawOnOneLine)
{
    HistoryRig rig;
    rig.pushAt (t0 - 500, 0.25);
    rig.pushAt (t0 - 200, 0.75);

    const auto narrow = rig.paintAt (t0, 10, 110);
    const auto flat = rig.paintAt (t0, 110, 8);
    for (int y = 0; y < 110; ++y)
        for (int x : {0, 1, 2, 8, 9})
            EXPECT_EQ (narrow.getPixelAt (x, y).getGreen(), 0) << x << ", " << y;
    for (int x = 0; x < 110; ++x)
        for (int y : {0, 1, 2})
            EXPECT_EQ (flat.getPixelAt (x, y).getGreen(), 0) << x << ", " << y;
    EXPECT_TRUE (traceAt (narrow, 5, 30));
    EXPECT_TRUE (traceAt (flat, 70, 5));
}

TEST (NormalHistory, TheWindowShowsTheHistorySoFar)
{
    HistoryRig rig;
    rig.pushAt (t0, 0.5);
    rig.history->openPopup();
    auto* window = rig.history->getWindow();
    ASSERT_NE (window, nullptr);
    EXPECT_EQ (window->getName(), "Oscilloscope");
    EXPECT_EQ (window->getWidth(), 400);
    EXPECT_EQ (window->getHeight(), 400);
    EXPECT_FALSE (window->isResizable());
    EXPECT_TRUE (window->isAlwaysOnTop());
    auto* content = window->getContentComponent();
    EXPECT_NE (dynamic_cast<HistoryComponent*> (content), nullptr);
    rig.history->openPopup();
    EXPECT_EQ (rig.history->getWindow(), window);
    EXPECT_EQ (window->getContentComponent(), content);

    pressCloseButton (window);
    EXPECT_EQ (rig.history->getWindow(), nullptr);
    rig.pushAt (t0 + 10, 0.6);
    rig.history->openPopup();
    EXPECT_NE (rig.history->getWindow(), nullptr);
    EXPECT_EQ (rig.chip().getNumSamples(), 2u) << "reopening keeps the history";

    std::unique_ptr<mapped::Chip> clone (rig.history->clone());
    EXPECT_EQ (clone->className(), "NormalHistory");
    EXPECT_EQ (static_cast<NormalHistory*> (clone.get())->getWindow(), nullptr);
    EXPECT_EQ (static_cast<NormalHistory*> (clone.get())->getHistoryChip()->getNumSamples(), 0u);
}

TEST (NormalHistory, DestroyingTheChipClosesItsWindowSilently)
{
    std::vector<std::string> log;
    CloseEar ear ("ear", &log);
    juce::Component::SafePointer<mapped::PopupWindow> window;
    {
        HistoryRig rig;
        rig.history->openPopup();
        window = rig.history->getWindow();
        window->addListener (&ear);
    }
    EXPECT_EQ (window, nullptr);
    EXPECT_TRUE (log.empty());

    mapped::Plugin plugin;
    auto made = plugin.getChipFactory().create ("NormalHistory");
    ASSERT_TRUE (made);
    EXPECT_EQ (made->className(), "NormalHistory");
    juce::String text;
    ASSERT_TRUE (made->getChip()->findInputPin ("input")->getValueText (text));
    EXPECT_EQ (text, "0");
}

} // namespace normal_history_test
