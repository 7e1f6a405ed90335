// Run-time edits of a built skin: 10,000 class additions posted from a worker until all are handled, a
// switch case handing 500 widgets over, and moving a node that holds 100 children.

#include "skin/layout/LayoutManager.h"
#include "skin/layout/SkinSource.h"
#include "skin/widgets/ComponentAdditionalBehaviour.h"

#include "skin/bench/support/BenchGui.h"

#include <benchmark/benchmark.h>

#include <map>
#include <thread>

namespace tree_edits_bench
{
// Times edits made to a skin that is already loaded. Each benchmark writes a body as text, and
// BenchSkin wraps it in a document with a few style classes, serves it from memory through
// TextSkinSource and loads it into its manager. The edits then go through that manager: classes
// added from a second thread while this one dispatches messages, a switch between two cases, and a
// move between two parents. The last two alternate direction, so that each iteration has work to
// do.
class EditBenchWidget : public juce::Component, public maquillage::ComponentAdditionalBehaviour
{
public:
    juce::String getTypeName() const override { return "bench-block"; }
};

class TextSkinSource : public maquillage::SkinSource
{
public:
    // The manifest is read here and not in the base constructor, because the readText() override
    // and the files map only become usable once the base part is built.
    explicit TextSkinSource (const juce::String& application)
        : SkinSource ("", -1), files ({{"manifest.xml", "<application/>"}, {"application.xml", application}})
    {
        readManifest();
    }

    juce::StringArray getFileList() const override { return {"manifest.xml", "application.xml"}; }

    // A path that is not in the map gives an empty string.
    juce::String readText (const juce::String& path) override
    {
        auto found = files.find (path);
        return found != files.end() ? found->second : juce::String();
    }

    // The skins in these benchmarks consist of text alone, so images, drawables and streams come
    // back empty.
    juce::Image readImage (const juce::String&) override { return {}; }
    std::unique_ptr<juce::Drawable> readDrawable (const juce::String&) override { return {}; }
    std::unique_ptr<juce::InputStream> createInputStream (const juce::String&) override { return {}; }

private:
    std::map<juce::String, juce::String> files;
};

/** A manager with its widget type, loading the body text. */
struct BenchSkin
{
    explicit BenchSkin (const juce::String& bodyContent)
        : source ("<application><head><style><page width=\"1200\" height=\"800\"/><row width=\"100%\" "
                  "height=\"10\" yPositionning=\"top\"/><red font-height=\"12\"/></style></head>"
                  "<body class=\"page\">" +
                  bodyContent + "</body></application>")
    {
        // The widget type has to be registered before loadSkin() meets its tag in the body.
        manager.getComponentFactory().registerWidgetType ("bench-block",
                                                          [] { return std::make_unique<EditBenchWidget>(); });
        manager.loadSkin (&source, -1, true, true, true, nullptr);
    }

    // The tree is cleared while both the manager and the source are still alive.
    ~BenchSkin() { manager.clear (true, true, true, false); }

    // Declared before the manager, which is given a pointer to it, so the source is destroyed
    // after the manager.
    TextSkinSource source;
    maquillage::LayoutManager manager;
};

void BM_PostedAddClassFromAWorker (benchmark::State& state)
{
    const skin_bench::BenchGui gui;
    BenchSkin skin (R"(<bench-block id="target"/>)");
    constexpr int kPosts = 10000;
    std::atomic<int> handled{0};

    // Counts styleChanged() calls on the target. The timed loop waits on this number, so it relies
    // on a notification for each posted class addition. The counter is atomic and can be changed
    // from whichever thread notifies.
    struct Counting : maquillage::LayoutComponent::Listener
    {
        std::atomic<int>& count;
        explicit Counting (std::atomic<int>& c) : count (c) {}
        void styleChanged (maquillage::LayoutComponent*) override { ++count; }
    } counting (handled);
    auto* target = skin.manager.getComponentsByName ("target").getFirst();
    target->addListener (&counting);

    for (auto _ : state)
    {
        // Reset before the worker starts; the total left by the previous iteration would otherwise
        // end the wait at once.
        handled = 0;
        std::thread worker (
            [&]
            {
                // Even posts add "row" and odd ones "red", 5,000 of each.
                for (int i = 0; i < kPosts; ++i)
                    skin.manager.addClass ("target", (i & 1) != 0 ? "red" : "row", false, false);
            });

        // This thread has to keep dispatching for the posted additions to be handled, so it runs
        // the message loop in slices of 1 ms and looks at the count between them.
        while (handled.load() < kPosts)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);

        // A std::thread must be joined before it is destroyed, or the program terminates.
        worker.join();
    }

    // The listener lives on this stack frame and goes before the skin does, so the target must let
    // go of it first.
    target->removeListener (&counting);
    state.counters["messages/s"] =
        benchmark::Counter ((double)kPosts * (double)state.iterations(), benchmark::Counter::kIsRate);
}

void BM_SwitchCaseHandingOver500Widgets (benchmark::State& state)
{
    juce::String body ("<bench-block id=\"caseA\" switchId=\"s\" switchCaseId=\"a\">");

    // All 500 widgets start in case "a".
    for (int i = 0; i < 500; ++i)
        body << "<bench-block id=\"w" << i << "\" class=\"row\"/>";

    body << "</bench-block><bench-block id=\"caseB\" switchId=\"s\" switchCaseId=\"b\"/>";
    const skin_bench::BenchGui gui;
    BenchSkin skin (body);
    auto* caseA = skin.manager.getComponentsByName ("caseA").getFirst();
    auto* caseB = skin.manager.getComponentsByName ("caseB").getFirst();

    // Each case holds a widget-less node of every id, waiting for the widget the other case shows.
    juce::OwnedArray<maquillage::LayoutComponent> waiting;

    for (auto* caseNode : {caseA, caseB})
        for (int i = 0; i < 500; ++i)
        {
            auto* node = waiting.add (new maquillage::LayoutComponent());
            // The name equals a widget's id, so "w7" exists as a waiting node in both cases beside
            // the widget of that id. That makes 1,000 waiting nodes.
            node->setName ("w" + juce::String (i));
            caseNode->addChildComponent (node);
            skin.manager.registerComponent (node, false);
        }

    // The widgets start in case "a", so the first switch goes to "b" and each later one goes back
    // the other way.
    bool toB = true;

    for (auto _ : state)
    {
        skin.manager.switchCase ("s", toB ? "b" : "a");
        toB = !toB;
    }

    // The manager must forget these nodes before the array deletes them, which happens when the
    // function returns and before the skin is destroyed.
    for (auto* node : waiting)
        skin.manager.unregisterComponent (node, false);

    // Clears the loaded tree while the waiting nodes still exist. The destructor of BenchSkin
    // calls clear() again later.
    skin.manager.clear (true, true, true, false);
}

void BM_MoveComponentWith100Children (benchmark::State& state)
{
    juce::String body ("<bench-block id=\"left\" class=\"page\"><bench-block id=\"moved\" class=\"page\">");

    for (int i = 0; i < 100; ++i)
        body << "<bench-block id=\"c" << i << "\" class=\"row\"/>";

    body << "</bench-block></bench-block><bench-block id=\"right\" class=\"page\"/>";
    const skin_bench::BenchGui gui;
    BenchSkin skin (body);
    // The node starts under "left", so the first move goes to "right"; flipping the target makes
    // each iteration change the parent.
    bool toRight = true;

    for (auto _ : state)
    {
        skin.manager.moveComponent ("moved", toRight ? "right" : "left", "", "");
        toRight = !toRight;
    }
}
} // namespace tree_edits_bench

// Five fixed iterations make 50,000 posted additions in a run.
BENCHMARK (tree_edits_bench::BM_PostedAddClassFromAWorker)->Unit (benchmark::kMillisecond)->Iterations (5);
BENCHMARK (tree_edits_bench::BM_SwitchCaseHandingOver500Widgets)->Unit (benchmark::kMillisecond);
BENCHMARK (tree_edits_bench::BM_MoveComponentWith100Children)->Unit (benchmark::kMillisecond);
