// Attaching and detaching a text editor on a value that 100 other listeners already follow, and the
// classifier of limited strings learning 100,000 texts, then listing its classes once.

#include "foundation/lube/CaseSensitiveStringClassifier.h"
#include "foundation/lube/StringTypeEditor.h"
#include "foundation/lube/Value.h"
#include "foundation/lube/Values.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace value_editor_bench
{

struct SilentListener : lube::ValueListener
{
    void valueTypeChanged (const lube::Value*) override {}
    void valueDataChanged (const lube::Value*) override {}
};

void BM_TextEditorAttachDetach (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    core::Ref<lube::Value> value (new lube::Value ("a text to edit"));
    std::vector<SilentListener> others (100);
    for (auto& listener : others)
        value->addValueListener (&listener);

    lube::StringType::Editor editor;
    for (auto _ : state)
    {
        for (int i = 0; i < 10000; ++i)
        {
            editor.edit (value);
            editor.stopEditing();
        }
    }
    state.SetItemsProcessed ((int64_t)state.iterations() * 10000);

    for (auto& listener : others)
        value->removeValueListener (&listener);
}
BENCHMARK (BM_TextEditorAttachDetach)->Unit (benchmark::kMillisecond);

void BM_ClassifierClassifyThenList (benchmark::State& state)
{
    std::vector<lube::Value> texts;
    texts.reserve (100000);
    juce::Random random (3);
    for (int i = 0; i < 100000; ++i)
        texts.emplace_back (juce::String ("class ") + juce::String (random.nextInt (5000)));

    for (auto _ : state)
    {
        lube::CaseSensitiveStringClassifier classifier;
        for (const auto& text : texts)
            classifier.classify (text);
        benchmark::DoNotOptimize (classifier.getClasses().size());
    }
    state.SetItemsProcessed ((int64_t)state.iterations() * 100000);
}
BENCHMARK (BM_ClassifierClassifyThenList)->Unit (benchmark::kMillisecond);

} // namespace value_editor_bench
