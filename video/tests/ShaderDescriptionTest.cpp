#include "video/fx/ShaderDescription.h"

#include "video/core/Core.h"

#include "foundation/sys/FileWatchService.h"
#include "foundation/tests/support/TestSupport.h"

#include <OGRE/OgreMaterialManager.h>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace
{

using video::ShaderDescription;
using Input = ShaderDescription::Input;

} // namespace

TEST (ShaderDescriptionHeader, OnlyACommentOpeningBeforeItClosesIsAHeader)
{
    struct Case
    {
        const char* text;
        bool valid;
    };
    // The first text has both comment marks, but the closing one comes first, so finding the two
    // marks is not enough. The others lack a comment, have an empty one, or have one that is not
    // JSON.
    const Case cases[] = {
        {"*/ {\"INPUTS\": []} /* void main() {}", false},
        {"void main() {}", false},
        {"/**/", false},
        {"/* not json */", false},
        {"/* {\"DESCRIPTION\": \"Glow\", \"CREDIT\": \"me\", \"CATEGORIES\": [\"a\", \"b\"]} */", true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        ShaderDescription::Header header;
        // The result of parse() and the later isValid() must agree, so a caller may rely on
        // either.
        EXPECT_EQ (header.parse (c.text), c.valid);
        EXPECT_EQ (header.isValid(), c.valid);
    }
    ShaderDescription::Header header;
    // Takes the last entry of the table, the one valid header, by its index: keep it at 4 when
    // adding cases.
    header.parse (cases[4].text);
    EXPECT_EQ (header.getDescription(), "Glow");
    EXPECT_EQ (header.getCredit(), "me");
    EXPECT_EQ (header.getCategories(), juce::StringArray ({"a", "b"}));
}

TEST (ShaderDescriptionInput, RangesAndNormalisedValuesMapNumbersOnly)
{
    // The value is a place between the two ends: 10 + 0.5 * (20 - 10) = 15.
    Input ranged ("level", "float", 0.5, 10, 20);
    EXPECT_DOUBLE_EQ (static_cast<double> (ranged.getRangeValue()), 15.0);
    // A flag has no place in a range and must come back as a bool, not as a scaled number.
    Input flag ("on", "bool", true, 0, 1);
    EXPECT_TRUE (flag.getRangeValue().isBool());
    Input knob ("k", "float", 0.0, 0, 4);
    // The other direction stores the scaled number: 0 + 0.25 * (4 - 0) = 1.
    knob.setNormalisedValue (0.25);
    EXPECT_DOUBLE_EQ (static_cast<double> (knob.getValue()), 1.0);
    // The type of the given value decides here, not the input's declared "float": a bool is stored
    // unscaled.
    knob.setNormalisedValue (true);
    EXPECT_TRUE (knob.getValue().isBool());

    // Back to 0..1: a value inside its range, an integer, one beyond it, an empty range, a flag.
    const std::pair<Input, double> places[] = {{Input ("a", "float", 1.0, 0, 4), 0.25},
                                               {Input ("b", "float", 15, 10, 20), 0.5},
                                               {Input ("c", "float", 30.0, 10, 20), 1.0},
                                               {Input ("d", "float", 3.0, 3.0, 3.0), 0.0}};
    // For "b" the place is (15 - 10) / (20 - 10) = 0.5. For "c" the quotient would be 2 and is
    // held at 1; for "d" the range has no width, and the answer is 0 instead of a division by
    // zero.
    for (const auto& [input, place] : places)
        EXPECT_DOUBLE_EQ (static_cast<double> (input.getNormalisedValue()), place) << input.getName();
    EXPECT_TRUE (flag.getNormalisedValue().isBool());
}

TEST (ShaderDescription, HeaderInputsBecomeUniformsByTypeAndShape)
{
    // The inputs differ in what decides their uniform: no default at all, a flag, and colours
    // whose default is an array of four, an array of three, or a single number.
    const juce::String text = "/* {\"INPUTS\": ["
                              "{\"NAME\": \"amount\", \"TYPE\": \"float\"},"
                              "{\"NAME\": \"invert\", \"TYPE\": \"bool\", \"DEFAULT\": true},"
                              "{\"NAME\": \"tint\", \"TYPE\": \"color\", \"DEFAULT\": [1, 0, 0, 1]},"
                              "{\"NAME\": \"rgb\", \"TYPE\": \"color\", \"DEFAULT\": [1, 0, 0]},"
                              "{\"NAME\": \"lone\", \"TYPE\": \"color\", \"DEFAULT\": 1}]} */\n"
                              "void main() { gl_FragColor = IMG_PIXEL(x, y); }";
    const auto prepared = ShaderDescription::prepare (text, juce::File ("/shaders/fx.glsl"));
    // The kind is a sum of flags, so one text can be plain GLSL and carry a header as well.
    EXPECT_EQ (prepared.kind, ShaderDescription::plainGlsl + ShaderDescription::jsonHeader);
    const auto& source = prepared.source;
    // A flag is an int the render system can upload, copied into a global of the flag's own name before
    // the shader's main.
    EXPECT_TRUE (source.contains ("uniform float amount;\nuniform int selkirt_flag_invert;\nbool invert;\n"
                                  "uniform vec4 tint;\nuniform vec3 rgb;\n"));
    // The generated main stands last because GLSL needs the globals and selkirtIsfMain declared
    // before they are used.
    EXPECT_TRUE (source.endsWith (
        "void main()\n{\n    invert = selkirt_flag_invert != 0;\n    selkirtIsfMain();\n}\n"));
    // A colour's default gives its vector size, four numbers for vec4 and three for vec3. A single
    // number gives none, so no uniform is declared, though the input still counts among the five
    // below.
    EXPECT_FALSE (source.contains ("lone;"));
    // The image macro is rewritten as the GLSL call, with its arguments kept.
    EXPECT_TRUE (source.contains ("texture2D(x, y)"));
    // The definition has to precede the shader's own text, which may use the name anywhere.
    EXPECT_TRUE (source.startsWith ("#define isf_FragNormCoord"));
    const auto inputs = prepared.header.getInputs();
    ASSERT_EQ (inputs.size(), 5);
    // The header gives "amount" neither a default nor a maximum, so these are the values filled
    // in: 0 and 1.
    EXPECT_EQ (static_cast<int> (inputs[0].getDefaultValue()), 0);
    EXPECT_EQ (static_cast<int> (inputs[0].getMaximum()), 1);
}

TEST (ShaderDescription, InputPragmasMapChannelsAndKeepFilesInsideTheShadersFolder)
{
    // The path need not exist: prepare() is handed the text, and the test uses the path as the
    // base for relative channel files.
    const auto shader = juce::File ("/packs/one/glow.glsl");
    const juce::String text = "#pragma shadertoy;\n#pragma autoreload;\n"
                              "#pragma input iChannel0 audio\n"
                              "#pragma input iChannel1 %builtin%tex00\n"
                              "#pragma input iChannel2 noise.png\n"
                              "#pragma input iChannel3 ../../etc/passwd\n"
                              "#pragma input iChannel3 one two three\n"
                              "void mainImage(out vec4 c, in vec2 p) { c = vec4(1.0); }\n";
    const auto prepared = ShaderDescription::prepare (text, shader);
    EXPECT_EQ (prepared.kind, ShaderDescription::plainGlsl + ShaderDescription::shadertoy);
    EXPECT_TRUE (prepared.autoReload);
    EXPECT_EQ (prepared.channels.at ("ichannel0"), "audio");
    EXPECT_EQ (prepared.channels.at ("iChannel1"), "%builtin%tex00");
    // A bare file name is resolved against the folder of the shader, here /packs/one.
    EXPECT_EQ (prepared.channels.at ("iChannel2"), "/packs/one/noise.png");
    // Two lines name iChannel3 and neither may leave an entry: one path climbs out of the folder,
    // the other line has more words than a name and a source.
    EXPECT_EQ (prepared.channels.count ("iChannel3"), 0u) << "a path out of the shader's folder is dropped";
    EXPECT_FALSE (prepared.source.contains ("#pragma input"));
    // The sampler is declared even though iChannel3 got no source, so a shader that mentions it
    // still has the name.
    EXPECT_TRUE (prepared.source.contains ("uniform sampler2D iChannel3;"));
    EXPECT_TRUE (prepared.source.contains ("mainImage(color, gl_FragCoord.xy);"));
}

TEST (ShaderDescription, SamplesCompileOnTheRenderThreadOnlyAndErrorsLeaveThemUncompiled)
{
    testing_support::TempDirectory folder;
    const auto toy = folder.file ("toy.glsl");
    toy.replaceWithText (
        "#pragma shadertoy;\n"
        "void mainImage(out vec4 c, in vec2 p) { c = vec4(p / iResolution.xy, 0.5, 1.0); }\n");
    const auto isf = folder.file ("isf.glsl");
    isf.replaceWithText ("/* {\"INPUTS\": [{\"NAME\": \"amount\", \"TYPE\": \"float\", \"DEFAULT\": 0.5},"
                         "{\"NAME\": \"invert\", \"TYPE\": \"bool\", \"DEFAULT\": false},"
                         "{\"NAME\": \"tint\", \"TYPE\": \"color\", \"DEFAULT\": [1, 0, 0, 1]}]} */\n"
                         "void main() { vec4 c = tint * amount; if (invert) c = 1.0 - c;"
                         " gl_FragColor = vec4(c.rgb, isf_FragNormCoord.x); }\n");
    const auto broken = folder.file ("broken.glsl");
    broken.replaceWithText ("void main() { this is not glsl }\n");

    // done is set last on the render thread and read first here. That order makes the plain map
    // and bool below readable after the wait, without a lock.
    std::atomic<bool> done{false};
    std::map<std::string, bool> compiled;
    bool materialMade = false;
    video::Core core (64);
    // Installed before start(), so the hook is in place when the render thread draws its first
    // frame.
    core.getRenderTree().setFrameHook (
        [&] (video::SamplerCoreRenderTree&)
        {
            // The hook is called again on later frames; the work is to be done once, and the
            // results must not change while the test reads them.
            if (done)
                return;
            for (const auto& [name, file] :
                 {std::pair ("toy", toy), std::pair ("isf", isf), std::pair ("broken", broken)})
                compiled[name] = ShaderDescription::create (name, file)->isCompiled();
            // The material is named "cachingMaterial_" plus the description's name. It is looked
            // up here because the material manager belongs to the running core.
            materialMade =
                Ogre::MaterialManager::getSingleton().resourceExists ("cachingMaterial_toy", "Popular");
            done = true;
        });
    core.start();
    ASSERT_TRUE (testing_support::waitUntil ([&] { return done.load(); }, std::chrono::seconds (30)));
    core.stop();
    EXPECT_TRUE (compiled["toy"]);
    EXPECT_TRUE (compiled["isf"]);
    EXPECT_FALSE (compiled["broken"]);
    EXPECT_TRUE (materialMade);

    // This thread is not the render thread, so create() hands back an object without source or
    // program instead of failing or returning null.
    const auto offThread = ShaderDescription::create ("late", toy);
    EXPECT_TRUE (offThread->getSource().isEmpty());
    EXPECT_FALSE (offThread->isCompiled());
}

TEST (ShaderDescription, ARewrittenFileReachesItsListenersLastAddedFirstWhileAnyListens)
{
    testing_support::TempDirectory folder;
    const auto shader = folder.file ("glow.glsl");
    shader.replaceWithText ("void main() {}\n");
    // Runs before a listener is added, since that is what begins the watch.
    sys::FileWatchService::start();
    auto description = ShaderDescription::create ("glow", shader);
    // create() off the render thread leaves the source empty; setFile() is what reads the text
    // here.
    description->setFile (shader);
    EXPECT_TRUE (description->getSource().startsWith ("void main() {}"));
    EXPECT_FALSE (description->isWatching()) << "no listener, no watch";

    struct Recorder final : ShaderDescription::Listener
    {
        // Both recorders share one log and one mutex by reference, so the log shows the order in
        // which they were told.
        Recorder (std::vector<int>& log, std::mutex& m, int t) : order (log), mutex (m), tag (t) {}
        void shaderDescriptionChanged (ShaderDescription*) override
        {
            const std::lock_guard<std::mutex> hold (mutex);
            order.push_back (tag);
            onMessageThread = juce::MessageManager::getInstance()->isThisTheMessageThread();
        }
        std::vector<int>& order;
        std::mutex& mutex;
        int tag;
        // Starts as true, so the check for false below can pass only if a notice has set it.
        std::atomic<bool> onMessageThread{true};
    };
    std::vector<int> order;
    std::mutex mutex;
    Recorder first (order, mutex, 1), second (order, mutex, 2);
    description->addListener (&first);
    description->addListener (&second);
    // A repeated add must neither add a second entry nor move the first: otherwise 1 would be told
    // before 2.
    description->addListener (&first);
    EXPECT_TRUE (description->isWatching());

    shader.replaceWithText ("/* {\"DESCRIPTION\": \"new\"} */ void main() {}\n");
    ASSERT_TRUE (testing_support::waitUntil (
        [&]
        {
            const std::lock_guard<std::mutex> hold (mutex);
            return order.size() >= 2;
        }));
    {
        const std::lock_guard<std::mutex> hold (mutex);
        // One rewrite may cause several notices, so only the first two entries are compared.
        EXPECT_EQ (std::vector<int> (order.begin(), order.begin() + 2), (std::vector<int>{2, 1}));
    }
    EXPECT_FALSE (first.onMessageThread.load());
    // The file was read again before the listeners were told, so the new header is already there.
    EXPECT_TRUE (description->hasHeader());
    EXPECT_EQ (description->getHeader().getDescription(), juce::String ("new"));

    // The watch lasts until the last listener leaves, and both must leave before these local
    // objects are destroyed.
    description->removeListener (&first);
    description->removeListener (&second);
    EXPECT_FALSE (description->isWatching());
}

namespace
{
/** Holds the watcher thread in its first change notice until opened; counts the notices. */
struct HoldingShaderListener final : ShaderDescription::Listener
{
    void shaderDescriptionChanged (ShaderDescription*) override
    {
        // exchange() returns the old value, so the first notice alone waits and later ones pass.
        // The wait is bounded, so a failing test cannot hold the watcher thread forever.
        if (!held.exchange (true))
            testing_support::waitUntilWithoutMessageLoop ([this] { return open.load(); },
                                                          std::chrono::seconds (30));
        ++changes;
    }
    std::atomic<bool> held{false};
    std::atomic<bool> open{false};
    std::atomic<int> changes{0};
};

struct CountingShaderListener final : ShaderDescription::Listener
{
    // The watcher thread raises the count while the owner thread of the next test reads it, hence
    // the atomic.
    void shaderDescriptionChanged (ShaderDescription*) override { ++changes; }
    std::atomic<int> changes{0};
};
} // namespace

TEST (ShaderDescription, EndingTheWatchWhileTheFileChangesNeverWaitsForTheNotice)
{
    testing_support::TempDirectory folder;
    const auto shader = folder.file ("busy.glsl");
    shader.replaceWithText ("void main() {}\n");
    sys::FileWatchService::start();

    std::atomic<bool> stop{false};
    std::thread writer (
        [&]
        {
            // Every pass writes a different text, so events keep coming for as long as watches
            // begin and end.
            for (int i = 0; !stop.load(); ++i)
                shader.replaceWithText ("// " + juce::String (i) + "\nvoid main() {}\n");
        });

    // Watches begin and end, by the last listener leaving and by destruction, while notices arrive.
    std::atomic<bool> finished{false};
    std::thread owner (
        [&]
        {
            // One listener serves all rounds, so its count grows over the whole test and is not
            // reset between them.
            CountingShaderListener listener;
            for (int round = 0; round < 300; ++round)
            {
                auto description = ShaderDescription::create ("busy", shader);
                description->setFile (shader);
                description->addListener (&listener);
                // Gives notices up to 5 ms to get under way; in round 10, for example, until more
                // than 5 have been counted in total. The result is ignored, because a round must
                // also work when none has come.
                testing_support::waitUntilWithoutMessageLoop (
                    [&] { return listener.changes.load() > round / 2; }, std::chrono::milliseconds (5));
                // Even rounds end the watch by removing the listener. Odd rounds destroy the
                // description with the listener still added.
                if (round % 2 == 0)
                    description->removeListener (&listener);
            }
            finished = true;
        });

    // The rounds run on their own thread so that a deadlock shows up as a timeout here instead of
    // hanging the test.
    const bool returned = testing_support::waitUntilWithoutMessageLoop ([&] { return finished.load(); },
                                                                        std::chrono::seconds (30));
    // Done before the outcome is judged: a std::thread destroyed while still joinable ends the
    // process.
    stop = true;
    writer.join();
    if (!returned)
    {
        owner.detach(); // stuck for good: the failure is reported, the process ends without it
        FAIL() << "the owner hung ending a watch";
    }
    // Reached only when the rounds are finished, because FAIL() returns from the test.
    owner.join();
}

TEST (ShaderDescription, AWatcherThatLostEventsHasTheFileReadAgain)
{
    testing_support::TempDirectory folder;
    const auto shader = folder.file ("lost.glsl");
    shader.replaceWithText ("void main() {}\n");
    sys::FileWatchService::start();
    auto description = ShaderDescription::create ("lost", shader);
    description->setFile (shader);
    HoldingShaderListener listener;
    description->addListener (&listener);

    shader.replaceWithText ("// first\nvoid main() {}\n");
    // Once held is set the watcher thread sits inside the notice and takes no further events, so
    // the kernel's queue can fill up.
    ASSERT_TRUE (testing_support::waitUntilWithoutMessageLoop ([&] { return listener.held.load(); }));

    // While the watcher thread is held, more events than the kernel queues, then the change that matters:
    // its own event is lost in the overflow.
    const auto queued =
        juce::File ("/proc/sys/fs/inotify/max_queued_events").loadFileAsString().getIntValue();
    // An unreadable limit counts as 0, and then 16384 is used. With a limit of 32768 the loop
    // makes 32868 files.
    for (int i = 0; i < juce::jmax (16384, queued) + 100; ++i)
        ASSERT_TRUE (folder.file ("f" + juce::String (i)).create().wasOk());
    shader.replaceWithText ("/* {\"DESCRIPTION\": \"after\"} */ void main() {}\n");
    // The watcher goes on to read the queue, where the overflow is all that tells of the last
    // write.
    listener.open = true;

    // The new description can appear only if the overflow itself has the file read again.
    EXPECT_TRUE (testing_support::waitUntilWithoutMessageLoop (
        [&] { return description->getHeader().getDescription() == "after"; }, std::chrono::seconds (30)));
    description->removeListener (&listener);
}
