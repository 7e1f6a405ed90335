// One keystroke in the search box of a 60-row searchable settings page: the words are taken again and
// every row is matched and placed or hidden. Reported per keystroke.

#include "settings/SearchablePropertyPage.h"

#include <juce_events/juce_events.h>

#include <benchmark/benchmark.h>

static void BM_SearchablePageKeystroke (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    settings::SearchablePropertyPage page;

    for (int i = 0; i < 60; ++i)
    {
        auto editor = std::make_unique<juce::Component> ("editor" + juce::String (i));
        editor->setSize (100, 20);
        page.addProperty ("Setting number " + juce::String (i), i % 2 == 0 ? "audio output level" : "video",
                          std::move (editor), 20);
    }

    page.setSize (600, 3000);
    const juce::StringArray texts{"a", "au", "aud", "audi", "audio", "audio o", "audio ou", "audio out"};
    int next = 0;

    for (auto _ : state)
    {
        page.getSearchBox().setText (texts[next], false);
        page.textEditorTextChanged (page.getSearchBox());
        next = (next + 1) % texts.size();
    }
}

BENCHMARK (BM_SearchablePageKeystroke)->Unit (benchmark::kMicrosecond);
