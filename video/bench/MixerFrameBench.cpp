// The picture pipeline: one 1280 x 720 mixer frame over eight active 256 x 256 inputs (transition, the
// effect of model 0 and the picture control of model 1) beside eight alpha-blended textured quads drawn
// by the same Ogre set-up in the same run, and one effect-box update with nine changed models. Needs a
// display (run it under Xvfb).

#include "video/core/Core.h"
#include "video/fx/FxBox.h"
#include "video/fx/FxModel.h"
#include "video/core/MixerPlane.h"
#include "video/bench/support/RenderThreadMeasure.h"
#include "video/tests/support/Offscreen.h"

#include <OGRE/OgreTextureUnitState.h>

#include <juce_events/juce_events.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <numeric>
#include <vector>

namespace mixer_frame_bench
{

constexpr int kWidth = 1280, kHeight = 720, kInputs = 8, kInputSize = 256;
// Also the iteration count of the two frame benchmarks, so that iterations and stored samples
// match in number.
constexpr int kFrames = 60;
constexpr int kBoxUpdates = 300;

/** Seconds per measured step, taken once on the render thread of a core without views. */
struct Measured
{
    std::vector<double> mixerFrames, quadFrames, boxUpdates;
};

double secondsSince (juce::int64 start)
{
    return juce::Time::highResolutionTicksToSeconds (juce::Time::getHighResolutionTicks() - start);
}

/** A scene seen by one camera into a render texture of the frame's size. */
struct Target
{
    explicit Target (const std::string& name)
    {
        auto& root = Ogre::Root::getSingleton();
        scene = root.createSceneManager ("DefaultSceneManager", name + "Scene");
        camera = scene->createCamera (name + "Camera");
        scene->getRootSceneNode()->attachObject (camera);
        texture = Ogre::TextureManager::getSingleton().createManual (
            name + "Target", "General", Ogre::TEX_TYPE_2D, kWidth, kHeight, 0, Ogre::PF_A8R8G8B8,
            Ogre::TU_RENDERTARGET);
        target = texture->getBuffer()->getRenderTarget();
        // With automatic updates off, a frame is rendered only when drawAndWait asks for it.
        target->setAutoUpdated (false);
        viewport = target->addViewport (camera);
        viewport->setClearEveryFrame (true);
        viewport->setBackgroundColour (Ogre::ColourValue::Black);
        viewport->setOverlaysEnabled (false);
    }

    // A scene node does not own what is attached to it, so the root is emptied before the scene
    // manager goes.
    ~Target()
    {
        scene->getRootSceneNode()->detachAllObjects();
        Ogre::TextureManager::getSingleton().remove (texture);
        Ogre::Root::getSingleton().destroySceneManager (scene);
    }

    /** Draws the target and waits for the GPU (one pixel read back). */
    void drawAndWait()
    {
        target->update();
        std::uint8_t pixel[4];
        const Ogre::PixelBox box (1, 1, 1, Ogre::PF_BYTE_RGBA, pixel);
        // The GPU may still be working after update() has returned. Copying one pixel back makes
        // the CPU wait for the picture, so a time taken around this method covers the drawing and
        // not just its submission.
        texture->getBuffer()->blitToMemory (Ogre::Box (0, 0, 1, 1), box);
    }

    Ogre::SceneManager* scene = nullptr;
    Ogre::Camera* camera = nullptr;
    Ogre::TexturePtr texture;
    Ogre::RenderTarget* target = nullptr;
    Ogre::Viewport* viewport = nullptr;
};

std::vector<std::string> makeInputs()
{
    std::vector<std::string> inputs;
    for (int k = 0; k < kInputs; ++k)
    {
        inputs.push_back ("mixerBenchInput" + std::to_string (k));
        // The third component is k / 8, so input 4 gets 0.5; the fourth, 0.7, keeps every layer
        // partly transparent.
        video_testing::makeTexture (inputs.back(), kInputSize, kInputSize,
                                    [k] (float u, float v) {
                                        return std::array<float, 4>{u, v, (float)k / kInputs, 0.7f};
                                    });
    }
    return inputs;
}

// Stacks one full-screen rectangle per input in a single scene, so a frame blends each pixel
// kInputs times: the yardstick for measureMixer.
void measureQuads (Measured& measured, const std::vector<std::string>& inputs)
{
    Target quads ("mixerBenchQuads");
    std::vector<std::unique_ptr<Ogre::Rectangle2D>> rectangles;
    for (const auto& input : inputs)
    {
        auto material = Ogre::MaterialManager::getSingleton().create ("mixerBenchQuad_" + input, "General");
        auto* pass = material->getTechnique (0)->getPass (0);
        // Without depth test or write, no quad can hide another, and all of them are blended in
        // full.
        pass->setDepthCheckEnabled (false);
        pass->setDepthWriteEnabled (false);
        pass->setLightingEnabled (false);
        pass->setSceneBlending (Ogre::SBT_TRANSPARENT_ALPHA);
        pass->createTextureUnitState (input);
        material->load();
        auto& rectangle = rectangles.emplace_back (std::make_unique<Ogre::Rectangle2D> (true));
        rectangle->setCorners (-1, 1, 1, -1);
        // The corners are screen coordinates, which say nothing about a place in the scene; an
        // infinite box keeps culling from dropping the rectangle.
        Ogre::AxisAlignedBox infinite;
        infinite.setInfinite();
        rectangle->setBoundingBox (infinite);
        rectangle->setMaterial (material);
        quads.scene->getRootSceneNode()->attachObject (rectangle.get());
    }
    // An untimed first frame, so that one-off loading and set-up stay out of the samples.
    quads.drawAndWait();
    for (int frame = 0; frame < kFrames; ++frame)
    {
        const auto start = juce::Time::getHighResolutionTicks();
        quads.drawAndWait();
        measured.quadFrames.push_back (secondsSince (start));
    }
    // The rectangles belong to the vector, which is destroyed before the target, so they leave the
    // scene first.
    quads.scene->getRootSceneNode()->detachAllObjects();
}

void measureMixer (Measured& measured, const std::vector<std::string>& inputs)
{
    Target output ("mixerBenchOutput");
    {
        // The plane works on the output's scene and viewport and must not outlive them; the inner
        // block ends its life first.
        video::MixerPlane mixer ("mixerBenchPlane", output.scene, output.viewport, nullptr, nullptr, true);
        mixer.applyDescription (juce::URL ("halvorn_sampler_transition_screen/"));
        for (int k = 0; k < kInputs; ++k)
        {
            mixer.setTexture (inputs[(size_t)k], k, 1);
            mixer.setAlphaEnabled (k, true);
            mixer.setUniform ("alpha" + juce::String::charToString ((juce::juce_wchar) ('A' + k)), true, true,
                              0.7f);
        }
        video::FxModel effect, control;
        effect.setShaderUri (-1, "halvorn_fx_stripes/");
        effect.setEnabled (true);
        control.setShaderUri (-1, "halvorn_fx_picturecontrol/");
        control.setEnabled (true);
        // Four x values, then four y values: corner 2 takes corners[2] = 1 and corners[6] = 1,
        // hence (1, 1). Together the corners go round the unit square: (0, 0), (1, 0), (1, 1), (0,
        // 1).
        const float corners[] = {0, 1, 1, 0, 0, 0, 1, 1};
        for (int corner = 0; corner < 4; ++corner)
        {
            control.setNamedParameter ("perspectiveX" + juce::String (corner), corners[corner]);
            control.setNamedParameter ("perspectiveY" + juce::String (corner), corners[corner + 4]);
        }
        for (const auto* name : {"hueM", "contrastM", "brightnessM", "saturationM"})
            control.setNamedParameter (name, 1.2f);
        mixer.setFxModel (0, effect, true, true, true, true);
        mixer.setFxModel (1, control, true, true, true, true);
        // Active stages are drawn in index order before the output. The single read-back at the
        // end closes the time for the stages as well.
        const auto frame = [&]
        {
            for (int stage = 0; stage < video::SourcePlane::kStages; ++stage)
                if (mixer.isStageActive (stage))
                    mixer.getStageTexture (stage)->getBuffer()->getRenderTarget()->update();
            output.drawAndWait();
        };
        frame();
        for (int i = 0; i < kFrames; ++i)
        {
            const auto start = juce::Time::getHighResolutionTicks();
            frame();
            measured.mixerFrames.push_back (secondsSince (start));
        }

        video::FxBox box;
        box.registerTarget (&mixer, 0);
        for (int model = 0; model < video::FxBox::kModels; ++model)
        {
            box.setTarget (model, 0);
            box.setShaderUri (model, model == 1 ? "halvorn_fx_picturecontrol/" : "halvorn_fx_stripes/");
            box.setEnabled (model, true);
        }
        // This untimed pass deals with the targets, shaders and switches set above, so the timed
        // passes meet only new intensities.
        box.update (0.0); // one moment: the changes only, never the periodic re-hand
        for (int i = 0; i < kBoxUpdates; ++i)
        {
            // Set outside the timed part. Pass 142 gives model 3 the value 0.42 + 0.003 = 0.423;
            // two passes in a row never give a model the same value, so each update finds every
            // model changed.
            for (int model = 0; model < video::FxBox::kModels; ++model)
                box.setIntensity (model, (i % 100) / 100.0 + model * 0.001);
            const auto start = juce::Time::getHighResolutionTicks();
            box.update (0.0);
            measured.boxUpdates.push_back (secondsSince (start));
        }
        // The box was given the mixer's address, so its targets are cleared while the mixer is
        // still alive.
        box.stopRefresh();
        box.clearTargets();
    }
}

// The first benchmark to ask runs all the measurements; the others read the stored result. Running
// them once also matters because the textures and materials are created under fixed names, which
// Ogre does not accept twice.
const Measured& measure()
{
    static const Measured measured = []
    {
        Measured taken;
        video_bench::measureOnRenderThread (
            [&]
            {
                const auto inputs = makeInputs();
                measureQuads (taken, inputs);
                measureMixer (taken, inputs);
            });
        return taken;
    }();
    return measured;
}

// Counters in milliseconds; "ratio" is the mixer frame's mean over the quads' mean of the same run.
void BM_MixerFrame1280x720 (benchmark::State& state)
{
    const auto& measured = measure();
    video_bench::reportTimes (state, measured.mixerFrames, 1e3);
    // An empty list has the mean 0 instead of 0 / 0, and the test below then leaves the ratio out.
    // Means of 3 ms for the mixer and 2 ms for the quads give 1.5.
    const auto mean = [] (const std::vector<double>& v)
    { return v.empty() ? 0.0 : std::accumulate (v.begin(), v.end(), 0.0) / (double)v.size(); };
    if (mean (measured.quadFrames) > 0.0)
        state.counters["ratio"] = mean (measured.mixerFrames) / mean (measured.quadFrames);
}
// With manual time the figures come from the stored samples and not from the loop's own clock.
BENCHMARK (BM_MixerFrame1280x720)->UseManualTime()->Iterations (kFrames);

void BM_EightBlendedQuads1280x720 (benchmark::State& state)
{
    video_bench::reportTimes (state, measure().quadFrames, 1e3);
}
BENCHMARK (BM_EightBlendedQuads1280x720)->UseManualTime()->Iterations (kFrames);

// Counters in microseconds.
void BM_FxBoxUpdateNineChangedModels (benchmark::State& state)
{
    video_bench::reportTimes (state, measure().boxUpdates, 1e6);
}
BENCHMARK (BM_FxBoxUpdateNineChangedModels)->UseManualTime()->Iterations (kBoxUpdates);

} // namespace mixer_frame_bench
