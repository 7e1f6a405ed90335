// The generator shader and the titler text on the render thread of a core without views: a shader
// source's update and render of one 1280 x 720 frame, for the built-in audio-reactive ray marcher and for
// a plain one-colour shader in the same run (each frame waits for the GPU by reading one pixel back); the
// rasterising of a text layer per change, in ms; a scrolling text layer's update per frame, in µs. Mean,
// p99 and worst. Needs a display (run it under Xvfb).

#include "video/resources/ResourceBundle.h"
#include "video/sources/SourceShader.h"
#include "video/titler/TitlerSettings.h"
#include "video/titler/TitlerTextLayer.h"
#include "video/bench/support/RenderThreadMeasure.h"

#include <OGRE/OgreHardwarePixelBuffer.h>
#include <OGRE/OgreTextureManager.h>
#include <OGRE/Overlay/OgreOverlayManager.h>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace shader_source_bench
{

constexpr int kShaderFrames = 300;
constexpr int kTextChanges = 40;
constexpr int kScrollFrames = 2000;

struct ShaderSourceTimes
{
    std::vector<double> volumetric, plain, rasterise, scroll;
};

double secondsSince (juce::int64 start)
{
    return juce::Time::highResolutionTicksToSeconds (juce::Time::getHighResolutionTicks() - start);
}

// One frame of the source, finished on the GPU: the read of one pixel waits for the draw.
void drawFrame (video::SourceShader& source, std::uint32_t& pixel)
{
    source.update (true);
    auto texture = Ogre::TextureManager::getSingleton().getByName (source.getTextureName().toStdString());
    const Ogre::PixelBox box (1, 1, 1, Ogre::PF_A8R8G8B8, &pixel);
    texture->getBuffer (0, 0)->blitToMemory (Ogre::Box (0, 0, 1, 1), box);
}

std::vector<double> timeShader (const juce::File& file, video::SamplerCoreRenderTree* tree)
{
    video::SourceShader source;
    source.setRenderTree (tree);
    source.setWatchFile (false);
    source.load (file.getFullPathName());
    std::uint32_t pixel = 0;
    for (int i = 0; i < 10; ++i)
        drawFrame (source, pixel);
    std::vector<double> times;
    for (int i = 0; i < kShaderFrames; ++i)
    {
        source.setPlayTime (i * 16.7);
        const auto start = juce::Time::getHighResolutionTicks();
        drawFrame (source, pixel);
        times.push_back (secondsSince (start));
    }
    benchmark::DoNotOptimize (pixel);
    return times;
}

const ShaderSourceTimes& measureShaderSource()
{
    static ShaderSourceTimes times;
    static bool measured = false;
    if (measured)
        return times;
    measured = true;
    const auto folder = juce::File::createTempFile ("shaderbench");
    folder.createDirectory();
    std::size_t size = 0;
    const auto* text = video::ResourceBundle::getShaders().lookUp ("volumetric ray marching.glsl", size);
    const auto volumetric = folder.getChildFile ("volumetric ray marching.glsl");
    volumetric.replaceWithData (text, size);
    const auto plain = folder.getChildFile ("plain.glsl");
    plain.replaceWithText (
        "uniform float time;\nvoid main() { gl_FragColor = vec4(time, 0.5, 0.25, 1.0); }\n");
    video::SourceShader::setGeneratorSize (1280, 720);

    video_bench::measureOnRenderThread (
        [&]
        {
            auto& tree = video::Core::getCurrent()->getRenderTree();
            times.volumetric = timeShader (volumetric, &tree);
            times.plain = timeShader (plain, &tree);

            video::TitlerSettings::get().reset();
            video::TitlerTextLayer layer (Ogre::OverlayManager::getSingletonPtr());
            layer.update (1280, 720, 0.0f);
            for (int i = 0; i < kTextChanges; ++i)
            {
                const auto start = juce::Time::getHighResolutionTicks();
                layer.setText ("Selkirt live set, part " + juce::String (i));
                times.rasterise.push_back (secondsSince (start));
            }
            layer.setVisible (true);
            layer.setScrollSpeedX (0.75f);
            for (int i = 0; i < kScrollFrames; ++i)
            {
                const auto start = juce::Time::getHighResolutionTicks();
                layer.update (1280, 720, 1.0f / 60.0f);
                times.scroll.push_back (secondsSince (start));
            }
            video::TitlerSettings::get().reset();
        });
    folder.deleteRecursively();
    return times;
}

void BM_ShaderVolumetricFrame1280x720 (benchmark::State& state)
{
    video_bench::reportTimes (state, measureShaderSource().volumetric, 1e3);
}
BENCHMARK (BM_ShaderVolumetricFrame1280x720)->UseManualTime()->Iterations (kShaderFrames);

void BM_ShaderPlainFrame1280x720 (benchmark::State& state)
{
    video_bench::reportTimes (state, measureShaderSource().plain, 1e3);
}
BENCHMARK (BM_ShaderPlainFrame1280x720)->UseManualTime()->Iterations (kShaderFrames);

void BM_TitlerTextRasterise (benchmark::State& state)
{
    video_bench::reportTimes (state, measureShaderSource().rasterise, 1e3);
}
BENCHMARK (BM_TitlerTextRasterise)->UseManualTime()->Iterations (kTextChanges);

void BM_TitlerTextScrollUpdate (benchmark::State& state)
{
    video_bench::reportTimes (state, measureShaderSource().scroll, 1e6);
}
BENCHMARK (BM_TitlerTextScrollUpdate)->UseManualTime()->Iterations (kScrollFrames);

} // namespace shader_source_bench
