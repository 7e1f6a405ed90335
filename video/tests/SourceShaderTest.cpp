/*
 * Writes small GLSL files into a temporary folder, loads them through SourceShader on a render
 * thread and judges them mostly by the pixels that come back. The shaders put the values under
 * test into colour channels, so 0..1 in the program is read as 0..255 from the centre pixel. The
 * usual order is load, which makes the texture, then update, which draws into it, then the
 * read-back. The sources live inside the task handed to TaskRenderThread, so they are made, drawn
 * and destroyed there. The generator size is static and shared by all sources, so the test that
 * changes it must put it back.
 */
#include "video/sources/SourceShader.h"

#include "video/core/ControlMessage.h"
#include "video/resources/ResourceBundle.h"
#include "video/core/SamplerSlots.h"
#include "video/core/SyncAudio.h"
#include "video/tests/support/TaskRenderThread.h"

#include "foundation/sys/FileWatchService.h"
#include "foundation/tests/support/TestSupport.h"

#include <OGRE/OgreDataStream.h>
#include <OGRE/OgreImage.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>

namespace
{

using video::SourceShader;

// The channels of a read-back word 0xAARRGGBB.
int shaderRed (std::uint32_t word)
{
    // For 0xff804020 the shift leaves 0xff80 and the mask 0x80, so red is 128; the other helpers
    // give green 64, blue 32 and alpha 255.
    return static_cast<int> ((word >> 16) & 0xff);
}

int shaderGreen (std::uint32_t word)
{
    return static_cast<int> ((word >> 8) & 0xff);
}

int shaderBlue (std::uint32_t word)
{
    return static_cast<int> (word & 0xff);
}

int shaderAlpha (std::uint32_t word)
{
    // No mask is needed: the word is unsigned, so the shift brings in zeros and leaves 0..255.
    return static_cast<int> (word >> 24);
}

// The rendered texture's centre pixel.
std::uint32_t shaderCentre (const SourceShader& source)
{
    // An empty read-back returns 0 before anything is indexed, and all four channels then read as
    // 0.
    const auto words = video_testing::readTexture (source.getTextureName());
    if (words.empty())
        return 0;
    const auto size = SourceShader::getGeneratorSize();
    // Words lie row by row, so at 1280 x 720 the centre is 360 * 1280 + 640 = 461440. The size
    // comes from the shared generator size and not from the texture, so the source must have been
    // drawn at the current size.
    return words[static_cast<size_t> ((size.y / 2) * size.x + size.x / 2)];
}

juce::String writeShader (const testing_support::TempDirectory& folder, const juce::String& name,
                          const juce::String& text)
{
    // EXPECT and not ASSERT, because a fatal gtest assertion can't be used in a function that
    // returns a value.
    const auto file = folder.file (name);
    EXPECT_TRUE (file.replaceWithText (text));
    return file.getFullPathName();
}

// Dividing by 2560 keeps both widths used here below 1.0, where the colour would clamp: 1280 gives
// 0.5 and 1920 gives 0.75. Alpha is fixed at 1, so only the three colour channels carry values.
constexpr const char* kPlainShader =
    "uniform float time;\n"
    "uniform vec2 resolution;\n"
    "uniform vec2 mouse;\n"
    "void main() { gl_FragColor = vec4(time, resolution.x / 2560.0, mouse.x, 1.0); }\n";

// The engine's audio as a test gives it: levels counted up, a spectrum and a waveform of known values.
class CountingAudio final : public video::SyncAudio
{
public:
    // Steps of 1/255 make each level land on its own byte value; they run from 0 to 199 and then
    // start again at 0.
    double getAudioLevel (int) override { return static_cast<double> (passes++ % 200) / 255.0; }
    int getAudioSpectrum (int, float* out, int count, float) override
    {
        // Three repeating spectrum values against two alternating waveform values: if the two rows
        // of the audio texture were swapped, the read-back would show it.
        for (int i = 0; i < count; ++i)
            out[i] = static_cast<float> (i % 3) * 0.5f; // 0, 0.5, 1 -> 0, 64, 128
        return 1024;
    }
    int getAudioWaveform (int, float* out, int count) override
    {
        for (int i = 0; i < count; ++i)
            out[i] = i % 2 == 0 ? -1.0f : 0.6f; // 0 and 204
        return count;
    }
    void setAudioSpectrumEnabled (int, bool on) override { spectrumOn = on; }
    void setAudioWaveformEnabled (int, bool on) override { waveformOn = on; }

    // Counts calls of getAudioLevel, and so sets the next level handed out.
    int passes = 0;
    bool spectrumOn = false, waveformOn = false;
};

// A destructor does the restoring because a failed ASSERT returns early from the test, and a plain
// call at its end would then be skipped.
struct GeneratorSizeRestorer
{
    ~GeneratorSizeRestorer() { SourceShader::setGeneratorSize (1280, 720); }
};

} // namespace

TEST (SourceShader, PlainUniformsUnchangedFilesAndTouchedFiles)
{
    testing_support::TempDirectory folder;
    const auto path = writeShader (folder, "plain.glsl", kPlainShader);
    video_testing::TaskRenderThread render;
    // An ASSERT inside the lambda leaves only the lambda; this outer one checks what run itself
    // reports.
    ASSERT_TRUE (render.run (
        [&]
        {
            SourceShader source;
            EXPECT_EQ (source.getTypeName(), "SourceShader");
            EXPECT_EQ (source.getTextureScale(), Ogre::Vector2 (1.0f, -1.0f));
            EXPECT_TRUE (source.needsRenderThreadRelease());
            // Play time is in milliseconds and the uniform in seconds: 250 becomes 0.25, and 0.25
            // * 255 rounds to 64.
            source.setPlayTime (250.0);
            ASSERT_TRUE (source.load (path));
            const auto first = source.getTextureName();
            // The part after the path differs from load to load, which is how the tests below
            // recognise a reload.
            ASSERT_TRUE (first.startsWith (path + "_randomseed_"));
            // Asking clears the flag, so the first call answers true and the second false.
            EXPECT_TRUE (source.textureRecreated());
            EXPECT_FALSE (source.textureRecreated());
            EXPECT_TRUE (source.update (true));
            auto centre = shaderCentre (source);
            EXPECT_NEAR (shaderRed (centre), 64, 1);    // time 0.25
            EXPECT_NEAR (shaderGreen (centre), 128, 1); // resolution 1280
            EXPECT_NEAR (shaderBlue (centre), 128, 1);  // mouse from the load
            source.setPlayTime (500.0);
            source.update (true);
            EXPECT_NEAR (shaderRed (shaderCentre (source)), 128, 1);

            // The same unchanged file does nothing; a touched one is loaded anew under a new name.
            ASSERT_TRUE (source.load (path));
            EXPECT_EQ (source.getTextureName(), first);
            EXPECT_FALSE (source.textureRecreated());
            // Only the time stamp changes, not the text. Five seconds ahead is enough to differ
            // even where a file system keeps whole seconds.
            ASSERT_TRUE (juce::File (path).setLastModificationTime (juce::Time::getCurrentTime() +
                                                                    juce::RelativeTime::seconds (5)));
            ASSERT_TRUE (source.load (path));
            EXPECT_NE (source.getTextureName(), first);
            EXPECT_TRUE (source.textureRecreated());
            // The reload must take the old texture out of the manager; otherwise every reload
            // would leave one behind.
            EXPECT_FALSE (Ogre::TextureManager::getSingleton().resourceExists (first.toStdString()));
        }));
}

TEST (SourceShader, ANewGeneratorSizeReloadsEverySourceOnceAndAnEditedWatchedFileReloads)
{
    // Declared first so that it is destroyed last, after the render thread and the sources that
    // use the size.
    GeneratorSizeRestorer restore;
    sys::FileWatchService::start();
    testing_support::TempDirectory folder;
    const auto pathA = writeShader (folder, "a.glsl", kPlainShader);
    const auto pathB = writeShader (folder, "b.glsl", juce::String ("#pragma autoreload;\n") + kPlainShader);
    video_testing::TaskRenderThread render;
    ASSERT_TRUE (render.run (
        [&]
        {
            SourceShader a, b;
            a.load (pathA);
            b.load (pathB);
            // Both loads raised the flag; reading it here clears it, so a true answer further down
            // can come only from the size change.
            a.textureRecreated();
            b.textureRecreated();
            const auto nameA = a.getTextureName(), nameB = b.getTextureName();
            // Only a is told, yet the size belongs to all sources: b has to notice it by itself by
            // its next update.
            EXPECT_TRUE (a.setWidth (1920));
            a.update (true);
            b.update (true);
            EXPECT_NE (a.getTextureName(), nameA);
            EXPECT_NE (b.getTextureName(), nameB);
            EXPECT_TRUE (a.textureRecreated());
            EXPECT_TRUE (b.textureRecreated());
            EXPECT_FALSE (a.textureRecreated());
            // With the size unchanged since the last update there must be no second reload, or the
            // texture would be rebuilt on every frame.
            a.update (true);
            EXPECT_FALSE (a.textureRecreated());
            EXPECT_EQ (a.getWidth(), 1920);
            EXPECT_EQ (
                Ogre::TextureManager::getSingleton().getByName (a.getTextureName().toStdString())->getWidth(),
                1920u);
            // 1920 / 2560 is 0.75, and 0.75 * 255 is 191.25.
            EXPECT_NEAR (shaderGreen (shaderCentre (a)), 191, 1); // resolution 1920

            // The watched file is rewritten within the same second: the next updates draw the new text.
            const auto before = b.getTextureName();
            ASSERT_TRUE (juce::File (pathB).replaceWithText (
                "#pragma autoreload;\nvoid main() { gl_FragColor = vec4(0.0, 0.0, 1.0, 1.0); }\n"));
            // The update sits inside the condition because the reload is picked up there, on this
            // thread; waiting without calling it would see no new name. The wait ends as soon as
            // the name changes, or after the deadline.
            EXPECT_TRUE (testing_support::waitUntilWithoutMessageLoop (
                [&]
                {
                    b.update (true);
                    return b.getTextureName() != before;
                },
                std::chrono::seconds (20)));
            EXPECT_TRUE (b.textureRecreated());
            // The old program drew green from the resolution, about 191 at this width, so blue 255
            // with green 0 can only be the new text.
            EXPECT_EQ (shaderBlue (shaderCentre (b)), 255);
            EXPECT_EQ (shaderGreen (shaderCentre (b)), 0);

            // Without watching, the description never listens.
            SourceShader still;
            still.setWatchFile (false);
            still.load (pathB);
            ASSERT_NE (still.getDescription(), nullptr);
            EXPECT_FALSE (still.getDescription()->isWatching());
        }));
}

TEST (SourceShader, IsfInputsAndBuiltInValuesReachTheProgram)
{
    testing_support::TempDirectory folder;
    // The default tint has green 0, so a full alpha later proves that the value set by the test
    // arrived. The frame index divided by 255 comes back as the plain number in the green byte.
    const auto isf = writeShader (
        folder, "isf.glsl",
        "/* {\"INPUTS\": [{\"NAME\": \"amount\", \"TYPE\": \"float\", \"MIN\": 0, \"MAX\": 8},"
        " {\"NAME\": \"tint\", \"TYPE\": \"color\", \"DEFAULT\": [0, 0, 0, 1]}]} */\n"
        "void main() { gl_FragColor = vec4(amount / 8.0, float(FRAMEINDEX) / 255.0, RENDERSIZE.x / 2560.0,"
        " tint.g); }\n");
    // Each part of the date is scaled to fit one byte: the year as its distance from 2000, month
    // and day as they are, and the seconds of the day as a fraction, so that noon gives about 128.
    const auto date =
        writeShader (folder, "date.glsl",
                     "/* {\"INPUTS\": []} */\n"
                     "void main() { gl_FragColor = vec4((DATE.x - 2000.0) / 255.0, DATE.y / 255.0,"
                     " DATE.z / 255.0, DATE.w / 86400.0); }\n");
    const auto plain = writeShader (folder, "plain.glsl", kPlainShader);
    video_testing::TaskRenderThread render;
    ASSERT_TRUE (render.run (
        [&]
        {
            SourceShader source;
            source.load (isf);
            // The input takes a position between MIN and MAX, not the value itself: 0 + 0.25 * (8
            // - 0) = 2, which the header then reports and the shader draws as 2 / 8.
            EXPECT_TRUE (source.setInput ("amount", 0.25));
            const auto inputs = source.getDescription()->getHeader().getInputs();
            ASSERT_EQ (inputs.size(), 2);
            EXPECT_DOUBLE_EQ (static_cast<double> (inputs[0].getValue()), 2.0);
            // Only the second entry, green, is drawn by the shader; the 0.5 is checked through the
            // header alone.
            juce::Array<juce::var> colour{0.0, 1.0, 0.0, 0.5};
            EXPECT_TRUE (source.setInput ("tint", colour));
            EXPECT_EQ (source.getDescription()->getHeader().getInputs()[1].getValue(), juce::var (colour));
            for (int i = 0; i < 3; ++i)
                source.update (true);
            auto centre = shaderCentre (source);
            EXPECT_NEAR (shaderRed (centre), 64, 1);    // 2 of 8
            EXPECT_EQ (shaderGreen (centre), 3);        // the third frame
            EXPECT_NEAR (shaderBlue (centre), 128, 1);  // 1280 wide
            EXPECT_NEAR (shaderAlpha (centre), 255, 1); // tint's green
            // A value of the wrong kind sets nothing: the colour is a text now, the uniform keeps its value.
            EXPECT_TRUE (source.setInput ("tint", "red"));
            source.update (true);
            EXPECT_NEAR (shaderAlpha (shaderCentre (source)), 255, 1);

            SourceShader dated;
            dated.load (date);
            dated.update (true);
            const auto now = juce::Time::getCurrentTime();
            centre = shaderCentre (dated);
            EXPECT_EQ (shaderRed (centre), now.getYear() - 2000);
            // JUCE counts months from 0, so January is 0 here, and DATE.y has to count the same
            // way.
            EXPECT_EQ (shaderGreen (centre), now.getMonth());
            EXPECT_EQ (shaderBlue (centre), now.getDayOfMonth());
            const auto seconds = now.getHours() * 3600 + now.getMinutes() * 60 + now.getSeconds();
            // One step of the byte stands for 86400 / 255, about 339 seconds, so the tolerance of
            // 2 covers the moments between drawing and reading the clock.
            EXPECT_NEAR (shaderAlpha (centre), seconds / 86400.0 * 255.0, 2.0);

            SourceShader notIsf;
            notIsf.load (plain);
            // The file has no ISF header and so no inputs: setting one is refused, although the
            // other source accepts the same name.
            EXPECT_FALSE (notIsf.setInput ("amount", 0.25));
        }));
}

TEST (SourceShader, AFlagInputSwitchesTheProgramOnAndOff)
{
    // An ISF flag, declared as flags are (no range), as the pad sets it: true or a number; read by main,
    // and by shaders that also give a parameter or a member the flag's name, or run a Shadertoy main.
    testing_support::TempDirectory folder;
    const juce::String header = "/* {\"INPUTS\": [{\"NAME\": \"lit\", \"TYPE\": \"bool\"}]} */\n";
    // The second program has a parameter called lit and the third a struct member, so the flag
    // can't be handled by replacing that word throughout the text. The fourth reads it from
    // mainImage, which needs the Shadertoy wrapper around it.
    const char* const programs[] = {
        "void main() { gl_FragColor = vec4(lit ? 1.0 : 0.0, 0.0, 0.0, 1.0); }\n",
        "float shade(bool lit) { return lit ? 1.0 : 0.0; }\n"
        "void main() { gl_FragColor = vec4(shade(lit), 0.0, 0.0, 1.0); }\n",
        "struct Lamp { bool lit; };\n"
        "void main() { Lamp l; l.lit = lit; gl_FragColor = vec4(l.lit ? 1.0 : 0.0, 0.0, 0.0, 1.0); }\n",
        "#pragma shadertoy;\n"
        "void mainImage(out vec4 c, in vec2 p) { c = vec4(lit ? 1.0 : 0.0, 0.0, 0.0, 1.0); }\n"};
    struct Step
    {
        juce::var value;
        int red;
    };
    // On and off alternate, so each step has to change the picture and a value left over from the
    // step before is caught. The types change too: bool, then double, then int.
    const Step steps[] = {{true, 255}, {false, 0}, {1.0, 255}, {0.0, 0}, {1, 255}};
    video_testing::TaskRenderThread render;
    ASSERT_TRUE (render.run (
        [&]
        {
            for (size_t p = 0; p < std::size (programs); ++p)
            {
                SCOPED_TRACE (programs[p]);
                SourceShader source;
                // Each program gets a file of its own, flag0.glsl to flag3.glsl, so no source can
                // meet the text of an earlier one.
                source.load (
                    writeShader (folder, "flag" + juce::String ((int)p) + ".glsl", header + programs[p]));
                source.update (true);
                // Nothing has been set yet and the header gives no default, so the flag starts as
                // off.
                EXPECT_EQ (shaderRed (shaderCentre (source)), 0);
                for (const auto& step : steps)
                {
                    SCOPED_TRACE (step.value.toString());
                    EXPECT_TRUE (source.setInput ("lit", step.value));
                    source.update (true);
                    EXPECT_EQ (shaderRed (shaderCentre (source)), step.red);
                }
            }
        }));
}

TEST (SourceShader, ShadertoyChannelsBuiltInPicturesAndTheirResolutions)
{
    testing_support::TempDirectory folder;
    {
        // Width and height differ so that swapped values would show. The enclosing block ends the
        // stream's life, which writes out and closes the file before a shader asks for it.
        juce::Image picture (juce::Image::ARGB, 10, 20, true);
        juce::PNGImageFormat png;
        juce::FileOutputStream out (folder.file ("picture.png"));
        ASSERT_TRUE (out.openedOk() && png.writeImageToStream (picture, out));
    }
    ASSERT_TRUE (folder.file ("broken.png").replaceWithText ("not a picture"));
    // Opening a FIFO for reading normally blocks until a writer comes, and none does here, so a
    // loader that simply opened it would hang the render thread.
    ASSERT_EQ (::mkfifo (folder.file ("fifo.png").getFullPathName().toRawUTF8(), 0600), 0);
    // Dividing by 255 brings the size of channel 1 back as plain numbers, 10 and 20. The wider
    // built-in picture is divided by 1024 so that it fits into the channel.
    const auto body =
        juce::String ("void mainImage(out vec4 c, in vec2 p) { c = vec4(iChannelResolution[1].x / "
                      "255.0, iChannelResolution[1].y / 255.0, iChannelResolution[0].x / 1024.0, "
                      "1.0); }\n");
    // picture.png carries no folder, so it has to be found beside the shader file; the name with
    // %builtin% is looked up in the resource bundle instead.
    const auto withPicture = writeShader (folder, "with.glsl",
                                          "#pragma shadertoy;\n#pragma input iChannel0 %builtin%/tex00.jpg\n"
                                          "#pragma input iChannel1 picture.png\n" +
                                              body);
    const auto withoutPicture =
        writeShader (folder, "without.glsl",
                     "#pragma shadertoy;\n#pragma input iChannel0 %builtin%/none.jpg\n"
                     "#pragma input iChannel1 missing.png\n" +
                         body);
    const auto badInputs =
        writeShader (folder, "bad.glsl",
                     "#pragma shadertoy;\n#pragma input iChannel0 fifo.png\n"
                     "#pragma input iChannel1 broken.png\n#pragma input iChannel2 noextension\n" +
                         body);
    const auto broken = writeShader (folder, "broken.glsl", "void main() { this is not glsl }\n");
    video_testing::TaskRenderThread render;
    ASSERT_TRUE (render.run (
        [&]
        {
            SourceShader source;
            source.load (withPicture);
            source.update (true);
            const auto centre = shaderCentre (source);
            EXPECT_EQ (shaderRed (centre), 10);
            EXPECT_EQ (shaderGreen (centre), 20);
            ASSERT_TRUE (source.getInputTexture (0));

            // The built-in picture, upside down.
            std::size_t size = 0;
            const auto* bytes = video::ResourceBundle::getPictures().lookUp ("shadertoy\\tex00.jpg", size);
            ASSERT_NE (bytes, nullptr);
            // The stream is told not to free the bytes, which stay with the bundle, and to be
            // read-only; the const_cast only satisfies the constructor.
            Ogre::DataStreamPtr stream (
                new Ogre::MemoryDataStream (const_cast<char*> (bytes), size, false, true));
            Ogre::Image expected;
            expected.load (stream, "jpg");
            // The texture holds the rows in reverse order, so the expected picture is turned over
            // before the pixels are compared.
            expected.flipAroundX();
            EXPECT_NEAR (shaderBlue (centre), expected.getWidth() / 1024.0 * 255.0, 1.0);
            const auto words = video_testing::readTexture (source.getInputTexture (0)->getName());
            ASSERT_EQ (words.size(), expected.getWidth() * expected.getHeight());
            // A corner, a point on the right edge and one inside: off-centre points like these
            // show a picture that is mirrored or shifted.
            for (const auto& [x, y] :
                 {std::pair<size_t, size_t> (0, 0), {expected.getWidth() - 1, 3}, {7, 11}})
            {
                const auto colour = expected.getColourAt (x, y, 0);
                const auto word = words[y * expected.getWidth() + x];
                EXPECT_NEAR (shaderRed (word), colour.r * 255.0f, 1.0f);
                EXPECT_NEAR (shaderGreen (word), colour.g * 255.0f, 1.0f);
                EXPECT_NEAR (shaderBlue (word), colour.b * 255.0f, 1.0f);
            }

            SourceShader without;
            without.load (withoutPicture);
            without.update (true);
            EXPECT_FALSE (without.getInputTexture (0));
            EXPECT_FALSE (without.getInputTexture (1));
            // A channel without a picture reports a resolution of 1 x 1, and 1 / 255 comes back as
            // byte 1.
            EXPECT_EQ (shaderRed (shaderCentre (without)), 1);
            EXPECT_EQ (shaderGreen (shaderCentre (without)), 1);

            // A FIFO, an undecodable file and a name without "." give no texture, and nothing waits.
            SourceShader bad;
            const auto started = juce::Time::getMillisecondCounter();
            bad.load (badInputs);
            // The unsigned subtraction gives the right time even if the millisecond counter wraps
            // round between the two readings.
            EXPECT_LT (juce::Time::getMillisecondCounter() - started,
                       (juce::uint32)testing_support::scaledDeadline (std::chrono::seconds (10)).count());
            for (int i = 0; i < 3; ++i)
                EXPECT_FALSE (bad.getInputTexture (i));

            // A shader that does not compile draws nothing and throws nothing.
            SourceShader wrong;
            EXPECT_NO_THROW (wrong.load (broken));
            // The update still answers true, but the frame index stays at 0 because it counts
            // drawn frames and not calls.
            EXPECT_NO_THROW (EXPECT_TRUE (wrong.update (true)));
            EXPECT_EQ (wrong.getFrameIndex(), 0);
        }));
}

TEST (SourceShader, AudioTextureLevelsClocksAndHistoryFromTheRenderTree)
{
    testing_support::TempDirectory folder;
    const auto audio =
        writeShader (folder, "audio.glsl",
                     "#pragma shadertoy;\n#pragma input iChannel0 audio\n"
                     "void mainImage(out vec4 c, in vec2 p) { c = texture2D(iChannel0, vec2(0.0)); }\n");
    const auto values =
        writeShader (folder, "values.glsl",
                     "uniform float audioLevel;\nuniform float barClock;\nuniform float cycleClock;\n"
                     "uniform vec4 audioLevelHistory[128];\n"
                     "void main() { gl_FragColor = vec4(audioLevel, barClock, audioLevelHistory[0].x,"
                     " audioLevelHistory[127].w); }\n");
    // The four channels of values.glsl are already taken, so the cycle clock gets a shader of its
    // own.
    const auto cycle = writeShader (folder, "cycle.glsl",
                                    "uniform float cycleClock;\n"
                                    "void main() { gl_FragColor = vec4(cycleClock, 0.0, 0.0, 1.0); }\n");
    video_testing::TaskRenderThread render;
    ASSERT_TRUE (render.run (
        [&]
        {
            auto& tree = render.getTree();
            auto& slots = tree.getSlots();
            CountingAudio engine;
            // The counts are compared with their state before the load, so users the tree may
            // already have do not matter.
            const int spectrumBefore = slots.getSpectrumUsers(), waveformBefore = slots.getWaveformUsers();
            {
                SourceShader source;
                // The tree has to be set before load, because loading the audio channel is what
                // registers the source with the tree's slots.
                source.setRenderTree (&tree);
                source.load (audio);
                EXPECT_EQ (slots.getSpectrumUsers(), spectrumBefore + 1);
                EXPECT_EQ (slots.getWaveformUsers(), waveformBefore + 1);
                source.load (audio); // unchanged: no second user
                EXPECT_EQ (slots.getSpectrumUsers(), spectrumBefore + 1);
                // With a user of each kind counted, this pass switches both analyses on in the
                // engine and fetches the values that the update below writes into the texture.
                tree.syncAudio (&engine);
                EXPECT_TRUE (engine.spectrumOn && engine.waveformOn);
                source.update (true);
                auto texture = source.getInputTexture (0);
                ASSERT_TRUE (texture);
                EXPECT_EQ (texture->getWidth(), 512u);
                EXPECT_EQ (texture->getHeight(), 2u);
                // One byte per texel, 512 * 2 = 1024: the first row is the spectrum, and the
                // waveform starts at byte 512.
                std::vector<std::uint8_t> bytes (1024);
                texture->getBuffer (0, 0)->blitToMemory (
                    Ogre::PixelBox (512, 2, 1, Ogre::PF_L8, bytes.data()));
                for (size_t i = 0; i < 512; ++i)
                {
                    // The spectrum is scaled by 128 and not by 255, so 0, 0.5 and 1 become 0, 64
                    // and 128.
                    const int expectedSpectrum = static_cast<int> (i % 3) * 64;
                    ASSERT_EQ (bytes[i], expectedSpectrum) << i;
                    ASSERT_EQ (bytes[512 + i], i % 2 == 0 ? 0 : 204) << i;
                }
                // Unloading has to give back both registrations, or the slots would go on counting
                // a source that no longer listens.
                source.unload();
                EXPECT_EQ (slots.getSpectrumUsers(), spectrumBefore);
                EXPECT_EQ (slots.getWaveformUsers(), waveformBefore);
            }

            // With the pass above this makes 600, more than the 512 levels of the history. At one
            // level per pass the newest is step 599 % 200 = 199 and the oldest, 511 passes
            // earlier, is 88, so the two ends can be told apart.
            for (int i = 1; i < 600; ++i)
                tree.syncAudio (&engine);
            // The first number becomes the bar clock and the second the cycle clock: 0.25 reads as
            // 64 and 0.75 as 191.
            tree.handleMessage (video::ControlMessage (-1, video::MessageId::SetFxTiming, 0.25, 0.75));
            SourceShader levels, clocks;
            levels.setRenderTree (&tree);
            clocks.setRenderTree (&tree);
            levels.load (values);
            clocks.load (cycle);
            levels.update (true);
            clocks.update (true);
            const auto centre = shaderCentre (levels);
            // The 512 floats are the shader's 128 vec4 values laid end to end: element 0 is [0].x
            // and element 511 is [127].w.
            std::array<float, 512> history{};
            tree.copyLevelHistory (history.data());
            const auto newest = juce::roundToInt (tree.getAudioLevel() * 255.0f);
            // These two check the test's own premise: if both ends held the same level, a history
            // in reverse order would pass unnoticed.
            ASSERT_EQ (juce::roundToInt (history[511] * 255.0f), newest);
            ASSERT_NE (juce::roundToInt (history[0] * 255.0f), newest);
            EXPECT_EQ (shaderRed (centre), newest);    // the level of the last pass
            EXPECT_NEAR (shaderGreen (centre), 64, 1); // bar clock 0.25
            EXPECT_EQ (shaderBlue (centre), juce::roundToInt (history[0] * 255.0f)); // the oldest of 512
            EXPECT_EQ (shaderAlpha (centre), newest);                                // newest last
            EXPECT_NEAR (shaderRed (shaderCentre (clocks)), 191, 1);

            // Without a tree the values are 0.
            SourceShader alone;
            alone.load (values);
            alone.update (true);
            EXPECT_EQ (shaderRed (shaderCentre (alone)), 0);
            EXPECT_EQ (shaderGreen (shaderCentre (alone)), 0);
        }));
}

TEST (SourceShader, AnInactiveSlotWithoutForceRendersNothingYetAnswersTrue)
{
    testing_support::TempDirectory folder;
    const auto path = writeShader (folder, "plain.glsl", kPlainShader);
    video_testing::TaskRenderThread render;
    ASSERT_TRUE (render.run (
        [&]
        {
            // The caller owns the source that comes back. It has been loaded but its slot is not
            // active, so for now only a forced update draws.
            auto* made = video::Source::create (path, false, true, true);
            ASSERT_NE (made, nullptr);
            auto& source = dynamic_cast<SourceShader&> (*made);
            EXPECT_TRUE (source.followsPlayTime());
            // 1000 ms draws red 255 and the later 250 ms would draw 64, so the pixel tells which
            // play time was drawn last.
            source.setPlayTime (1000.0);
            EXPECT_TRUE (source.update (true));
            EXPECT_EQ (source.getFrameIndex(), 1);
            source.setPlayTime (250.0);
            EXPECT_TRUE (source.update (false));
            EXPECT_EQ (source.getFrameIndex(), 1);
            EXPECT_EQ (shaderRed (shaderCentre (source)), 255); // still the first frame
            // Once active, the source draws without force and takes up the 250 ms that the skipped
            // update left waiting.
            source.setActive (true);
            EXPECT_TRUE (source.update (false));
            EXPECT_EQ (source.getFrameIndex(), 2);
            EXPECT_NEAR (shaderRed (shaderCentre (source)), 64, 1);
            // Deleted inside the task, because a shader source has to be released on the render
            // thread.
            delete made;
        }));
}
