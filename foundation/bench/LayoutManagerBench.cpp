// Costs of the hand-built dialogs' layout: one layout of a three-level nested manager holding 200
// components, and one refill of a calendar whose style holds 50 special dates and 20 periods (the
// look-up walks every period for each of the 42 cells).

#include "foundation/vice/CalendarComponent.h"
#include "foundation/vice/HorizontalLayoutManager.h"
#include "foundation/vice/VerticalLayoutManager.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

static void BM_NestedLayoutOf200Components (benchmark::State& state)
{
    std::vector<std::unique_ptr<juce::Component>> components;
    vice::VerticalLayoutManager outer;
    for (int row = 0; row < 10; ++row)
    {
        auto* columns = new vice::HorizontalLayoutManager();
        for (int column = 0; column < 4; ++column)
        {
            auto* cell = new vice::VerticalLayoutManager();
            for (int i = 0; i < 5; ++i)
            {
                components.push_back (std::make_unique<juce::Component>());
                cell->addComponent (components.back().get(), i == 0 ? 20 : -1);
            }
            columns->addLayout (cell, column == 0 ? 100 : -1);
        }
        outer.addLayout (columns);
    }

    int width = 800;
    for (auto _ : state)
    {
        outer.layoutComponents ({0, 0, width, 600});
        width = width == 800 ? 801 : 800; // a new size each time, so that every component really moves
    }
}
BENCHMARK (BM_NestedLayoutOf200Components);

static void BM_CalendarRefreshWithMarkedDays (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    vice::CalendarStyle style;
    for (int i = 0; i < 50; ++i)
        style.specialDates[vice::CalendarStyle::noonOf (2025, i % 12, 1 + i % 28)] = {
            "Day", {juce::Colours::red, juce::Colours::white}};
    for (int i = 0; i < 20; ++i)
        style.periods.push_back ({vice::CalendarStyle::noonOf (2025, i % 12, 3),
                                  vice::CalendarStyle::noonOf (2025, i % 12, 9),
                                  "Period",
                                  {juce::Colours::blue, juce::Colours::yellow}});

    vice::CalendarComponent calendar ("Calendar", style);
    calendar.setSize (200, 150);
    calendar.setDate (vice::CalendarStyle::noonOf (2025, 4, 7), true);
    for (auto _ : state)
        calendar.refresh();
}
BENCHMARK (BM_CalendarRefreshWithMarkedDays);
