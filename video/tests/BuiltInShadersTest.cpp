// The built-in shader library rendered on the GPU against CPU references of its formulas.
#include "video/resources/ResourceArchive.h"
#include "video/resources/ResourceBundle.h"
#include "video/resources/ShaderResources.h"
#include "video/tests/support/RenderThread.h"

#include <OGRE/OgreGpuProgramParams.h>
#include <OGRE/OgreHighLevelGpuProgram.h>
#include <OGRE/OgreHighLevelGpuProgramManager.h>
#include <OGRE/OgreMaterialManager.h>
#include <OGRE/OgrePass.h>
#include <OGRE/OgreTechnique.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace shaders_test
{

using Colour = std::array<float, 4>;
using UV = std::array<float, 2>;
// Width and height of both the input textures and the drawn picture. Because they are equal, a
// pixel centre falls on a texel centre: pixel 0 is at 0.5 / 64, which is also the middle of texel
// 0, so an unmoved coordinate leaves no room for rounding.
constexpr int kSize = 64;
constexpr const char* kLetters = "ABCDEFGH";

/** The four input pictures the cases draw from, with their CPU twins (nearest texel). */
struct Inputs
{
    // Makes each position recognisable: neighbouring texels differ by about 4/255 in red or green,
    // which is above the tolerance of check, so a sample taken one texel off shows up.
    static Colour gradient (float u, float v) { return {u, v, 0.5f, 1.0f}; }
    // Eight by eight cells of 8 texels each. At u = 0.2, v = 0 the sum is 1 + 0, which is odd and
    // gives the red cell. The test for 1 relies on coordinates that are not negative, which sample
    // ensures by clamping first.
    static Colour checker (float u, float v)
    {
        const bool odd = ((int)std::floor (u * 8.0f) + (int)std::floor (v * 8.0f)) % 2 == 1;
        return odd ? Colour{1.0f, 0.2f, 0.1f, 1.0f} : Colour{0.1f, 0.3f, 0.9f, 1.0f};
    }
    // The one input that is not opaque, with alpha 0.6, so that formulas which carry or multiply
    // alpha are told apart from those that assume 1.
    static Colour solid (float, float) { return {0.2f, 0.8f, 0.4f, 0.6f}; }
    static Colour bands (float u, float) { return {0.5f, 0.5f * u, 1.0f - u, 1.0f}; }

    // Rounds to the 256 levels of an 8-bit texture. The first gradient texel has u = 0.0078, which
    // is 1.99 of 255 and becomes 2/255. Without this step the references would start from values
    // the GPU never reads.
    static Colour quantised (const Colour& c)
    {
        Colour q;
        for (size_t k = 0; k < 4; ++k)
            q[k] = (float)juce::jlimit (0, 255, juce::roundToInt (c[k] * 255.0f)) / 255.0f;
        return q;
    }

    /** Input k (0..3) at a texture coordinate, as a nearest-filtered, clamped texture gives it. */
    static Colour sample (int k, UV m)
    {
        // Moves a coordinate to the centre of the texel that holds it: 0.51 gives texel 32 and so
        // 32.5 / 64 = 0.508, while 1.2 would be texel 76 and is clamped to 63. Coordinates outside
        // 0..1 thus repeat the edge texel.
        const auto texel = [] (float t)
        { return ((float)juce::jlimit (0, kSize - 1, (int)std::floor (t * kSize)) + 0.5f) / kSize; };
        const float u = texel (m[0]), v = texel (m[1]);
        // Inputs 4 to 7 repeat the four pictures, just as check binds the same four textures again
        // on units 4 to 7.
        switch (k % 4)
        {
        case 0:
            return quantised (gradient (u, v));
        case 1:
            return quantised (checker (u, v));
        case 2:
            return quantised (solid (u, v));
        default:
            return quantised (bands (u, v));
        }
    }

    static const char* name (int k)
    {
        // The order has to agree with the cases of sample and with the order in which check
        // creates the textures; otherwise references and drawn pictures would use different
        // inputs.
        static const char* names[] = {"shadersGradient", "shadersChecker", "shadersSolid", "shadersBands"};
        return names[k % 4];
    }
};

// ---- CPU twins of the shared shader functions

Colour operator* (Colour c, float f)
{
    // Alpha is scaled together with the colour. The references rely on this when they weight an
    // input by its alpha before layering it.
    for (auto& x : c)
        x *= f;
    return c;
}

Colour operator+ (Colour a, const Colour& b)
{
    for (size_t k = 0; k < 4; ++k)
        a[k] += b[k];
    return a;
}

Colour mul (Colour a, const Colour& b)
{
    for (size_t k = 0; k < 4; ++k)
        a[k] *= b[k];
    return a;
}

Colour mixed (const Colour& a, const Colour& b, float t)
{
    return a * (1.0f - t) + b * t;
}

Colour scaled (int k, UV c, std::array<float, 2> ratio)
{
    // The ratio scales about the centre of the picture, so a ratio above 1 shrinks the picture on
    // screen. With ratio 1.5, u = 0.1 becomes -0.4 * 1.5 + 0.5 = -0.1, which lies outside.
    const UV m{(c[0] - 0.5f) * ratio[0] + 0.5f, (c[1] - 0.5f) * ratio[1] + 0.5f};
    // Outside the picture the result is transparent rather than the clamped edge texel. The margin
    // of 0.001 is smaller than the distance of the first pixel centre from the border (0.0078), so
    // at ratio 1 no pixel is lost.
    if (m[0] < 0.001f || m[1] < 0.001f || m[0] > 0.999f || m[1] > 0.999f)
        return {0, 0, 0, 0};
    return Inputs::sample (k, m);
}

Colour screen (const Colour& l, const Colour& r, float p)
{
    // The dominant side keeps its full weight and the other one follows a square root. At p = 0.3
    // the right side gets sqrt (0.6) = 0.775 and the left is set to 1 in place of 1.183; at 0.5
    // both are 1. The max keeps the root from a negative argument when p leaves 0..1.
    float lw = std::sqrt (std::max (2.0f - 2.0f * p, 0.0f)), rw = std::sqrt (std::max (2.0f * p, 0.0f));
    (p < 0.5f ? lw : rw) = 1.0f;
    Colour out;
    for (size_t k = 0; k < 4; ++k)
        out[k] = 1.0f - (1.0f - l[k] * lw) * (1.0f - r[k] * rw);
    return out;
}

Colour layOver (const Colour& base, const Colour& top, float alpha)
{
    // The top is added without a factor because callers pass it already multiplied by its alpha. A
    // base of 0.4 under a layer of 0.6 at alpha 0.5 gives 0.4 * 0.5 + 0.3 = 0.5. Passing an
    // unweighted top would make it too bright.
    return base * (1.0f - alpha) + top;
}

std::array<float, 3> pictureControl (std::array<float, 3> c, float brightness, float saturation,
                                     float contrast)
{
    for (auto& x : c)
        x *= brightness;
    // The grey is taken after the brightness step, so the order of the two loops matters. The
    // three weights add up to 1, so a grey pixel is unchanged by saturation. Contrast then
    // stretches around 0.5; results may leave 0..1 and are clamped only by check.
    const float grey = 0.2125f * c[0] + 0.7154f * c[1] + 0.0721f * c[2];
    for (auto& x : c)
        x = 0.5f + (grey + (x - grey) * saturation - 0.5f) * contrast;
    return c;
}

std::array<float, 3> samplerPictureControl (std::array<float, 3> c, float hue, float contrast,
                                            float brightness, float saturation)
{
    // With all four settings neutral the colour is returned untouched. Hue 0.5 means "no turn"
    // only in this combination: as soon as another setting differs, the code below turns by hue *
    // pi, which is 90 degrees for 0.5.
    if (contrast == 1.0f && brightness == 1.0f && saturation == 1.0f && hue == 0.5f)
        return c;
    // A rotation of the colour about the grey axis by Rodrigues' formula; 0.57735 is 1 / sqrt (3),
    // each component of the unit vector along that axis. Greys lie on the axis and stay as they
    // are. Hue 0.25 turns by 45 degrees.
    const float a = hue * juce::MathConstants<float>::pi, cs = std::cos (a), sn = std::sin (a), k = 0.57735f;
    const float d = k * (c[0] + c[1] + c[2]);
    const std::array<float, 3> cross{k * (c[2] - c[1]), k * (c[0] - c[2]), k * (c[1] - c[0])};
    std::array<float, 3> r;
    for (size_t i = 0; i < 3; ++i)
        r[i] = c[i] * cs + cross[i] * sn + k * d * (1.0f - cs);
    return pictureControl (r, brightness, saturation, contrast);
}

Colour withRgb (Colour c, const std::array<float, 3>& rgb)
{
    c[0] = rgb[0];
    c[1] = rgb[1];
    c[2] = rgb[2];
    return c;
}

std::array<float, 3> rgbOf (const Colour& c)
{
    return {c[0], c[1], c[2]};
}

float keyFactor (const Colour& c, const std::array<float, 3>& key, float t1, float t2)
{
    // Compares the two colour difference components of YCbCr and leaves brightness out, so that a
    // darker or lighter shade near the key's hue is still keyed.
    const auto chroma = [] (float r, float g, float b) -> std::array<float, 2> {
        return {-0.1687f * r - 0.3313f * g + 0.5f * b + 0.5f, 0.5f * r - 0.4187f * g - 0.0813f * b + 0.5f};
    };
    const auto s = chroma (c[0], c[1], c[2]), k = chroma (key[0], key[1], key[2]);
    const float d = std::hypot (s[0] - k[0], s[1] - k[1]);
    // Returns 0 where the pixel is to disappear and 1 where it stays, with a linear ramp between.
    // For the red checker colour as key and tolerances 0.1 and 0.5, red cells are at distance near
    // 0 and vanish, while blue cells are at about 0.76 and stay.
    if (d < t1)
        return 0.0f;
    if (d > t2)
        return 1.0f;
    // When both tolerances are equal, a distance of exactly that value gets here; the lower bound
    // on the divisor then avoids a division by zero.
    return (d - t1) / std::max (t2 - t1, 0.000001f);
}

UV perspectiveMap (UV uv, std::array<float, 4> xs, std::array<float, 4> ys)
{
    // Solves the projective map that takes the unit square to four corners, in the order (0,0),
    // (1,0), (1,1), (0,1). For a parallelogram both sums are 0, hence g and h are 0 and the map is
    // affine; the default corners give back uv itself.
    const float sx = xs[0] - xs[1] + xs[2] - xs[3], sy = ys[0] - ys[1] + ys[2] - ys[3];
    const float dx1 = xs[1] - xs[2], dx2 = xs[3] - xs[2], dy1 = ys[1] - ys[2], dy2 = ys[3] - ys[2];
    const float det = dx1 * dy2 - dx2 * dy1;
    // A determinant of 0 means corners without a usable perspective. Both terms then become 0, so
    // the division by w below is by 1 and no infinity reaches the sampling.
    const float g = det != 0.0f ? (sx * dy2 - dx2 * sy) / det : 0.0f;
    const float h = det != 0.0f ? (dx1 * sy - sx * dy1) / det : 0.0f;
    const float a = xs[1] - xs[0] + g * xs[1], b = xs[3] - xs[0] + h * xs[3];
    const float d = ys[1] - ys[0] + g * ys[1], e = ys[3] - ys[0] + h * ys[3];
    const float w = g * uv[0] + h * uv[1] + 1.0f;
    return {(a * uv[0] + b * uv[1] + xs[0]) / w, (d * uv[0] + e * uv[1] + ys[0]) / w};
}

Colour clamped (Colour c)
{
    // Some references, such as the sum of the bloom effect, exceed 1. They are brought into 0..1
    // before the comparison with the drawn pixel.
    for (auto& x : c)
        x = juce::jlimit (0.0f, 1.0f, x);
    return c;
}

/** Named uniform values of one case. */
using Uniforms = std::map<std::string, std::vector<float>>;

float value (const Uniforms& u, const std::string& name, float fallback)
{
    // Yields the first component only, even for a uniform of three values, and expects the stored
    // vector not to be empty. The fallback lets a reference work with a uniform its case does not
    // set.
    const auto found = u.find (name);
    return found == u.end() ? fallback : found->second[0];
}

/** One program drawn over the four inputs (bound A to H in turn) and its CPU reference. */
struct Case
{
    std::string name, program;
    Uniforms uniforms;
    // Gives the expected colour at a coordinate whose v = 0 is row 0 of the picture. It is called
    // long after the case was built, so it has to own whatever it captures.
    std::function<Colour (UV)> reference;
    // Counts pixels, not channels. The default of 0 demands that all 4096 pixels agree; cases that
    // sample at moved coordinates allow a few.
    int allowedOutliers = 0;
    int unitA = 0;                 // the texture unit textureA reads: 1 shows an effect the checker
    std::string unit4Picture = {}; // a picture of the bundle on unit 4 in place of the gradient
};

// Holds one render thread for the whole suite, so textures created by one test are found again by
// the next. GPU work is handed to that thread with run, while comparisons and failures are handled
// on the test's own thread.
class BuiltInShaders : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        thread = std::make_unique<video_testing::RenderThread>();
        // The split mixer has no script of its own: a program over its source stands in for one.
        thread->run (
            []
            {
                // The name is used in two more places: as the program of the "split" case, and in
                // the compile test, which skips it because no script declares it.
                auto program = Ogre::HighLevelGpuProgramManager::getSingleton().createProgram (
                    "shadersSplitMixer", video::ShaderResources::kGroup, "glsl", Ogre::GPT_FRAGMENT_PROGRAM);
                program->setSourceFile ("halvorn_sampler_mixer_split.glsl");
                program->load();
            });
    }

    // Ends the thread with the suite; the static pointer would otherwise keep it until the
    // destruction of static objects after main.
    static void TearDownTestSuite() { thread.reset(); }

    /** Draws each case and counts its pixels more than 2/255 away from the reference; returns the
        pictures drawn. */
    static std::vector<video_testing::Picture> check (const std::vector<Case>& cases)
    {
        // Both vectors are filled on the render thread through references and read right after
        // run, which therefore has to return only once the work is finished.
        std::vector<video_testing::Picture> pictures;
        std::vector<std::string> errors;
        thread->run (
            [&]
            {
                // Created before the first texture and material, so that errors raised while these
                // are made are caught as well.
                video_testing::OgreErrorLog log;
                auto& textures = Ogre::TextureManager::getSingleton();
                // The four textures are created together, so the first one stands for all. They
                // remain for later calls, which would otherwise fail on names already in use.
                if (!textures.resourceExists (Inputs::name (0), "General"))
                {
                    video_testing::makeTexture (Inputs::name (0), kSize, kSize, Inputs::gradient);
                    video_testing::makeTexture (Inputs::name (1), kSize, kSize, Inputs::checker);
                    video_testing::makeTexture (Inputs::name (2), kSize, kSize, Inputs::solid);
                    video_testing::makeTexture (Inputs::name (3), kSize, kSize, Inputs::bands);
                }
                video_testing::Offscreen offscreen (kSize, kSize);
                // Static so that material names keep counting over all calls of check: the first
                // call may use shaderCase1 to shaderCase6, and the next one goes on from there.
                static int counter = 0;
                for (const auto& c : cases)
                {
                    // Binds the inputs to units 0 to 7. Units 4 to 7 repeat the first four, which
                    // is what Inputs::sample expects for E to H.
                    const auto material = video_testing::makeProgramMaterial (
                        "shaderCase" + std::to_string (++counter), c.program,
                        {Inputs::name (0), Inputs::name (1), Inputs::name (2), Inputs::name (3),
                         Inputs::name (0), Inputs::name (1), Inputs::name (2), Inputs::name (3)});
                    auto* pass = material->getTechnique (0)->getPass (0);
                    auto parameters = pass->getFragmentProgramParameters();
                    // Most programs declare only some of the uniforms set below, and Ogre throws
                    // for an unknown name unless told otherwise, so this comes first. The price is
                    // that a misspelt uniform in a case is skipped silently and shows only as a
                    // wrong picture.
                    parameters->setIgnoreMissingParams (true);
                    for (int k = 0; k < 8; ++k)
                        parameters->setNamedConstant (std::string ("texture") + kLetters[k], k);
                    // Overrides the 0 the loop has just set, so it has to stay after the loop.
                    // With unitA = 1 the effect reads the checker as its input.
                    parameters->setNamedConstant ("textureA", c.unitA);
                    if (!c.unit4Picture.empty())
                    {
                        // Read through the render core's archive, as the engine's pictures are.
                        const std::string maskName = "shadersMask " + c.unit4Picture;
                        // Each mask is loaded once and kept under its own name, since several
                        // cases, one per progress value, use the same picture.
                        if (!textures.resourceExists (maskName, "General"))
                        {
                            Ogre::Image picture;
                            picture.load (video::ResourceArchive ("TANDEM").open (c.unit4Picture), "png");
                            textures.loadImage (maskName, "General", picture);
                        }
                        // Replaces the gradient that stands on unit 4 by default. The material
                        // belongs to this case alone, so other cases still see the gradient.
                        pass->getTextureUnitState (4)->setTextureName (maskName);
                    }
                    // A script may bind time to Ogre's clock, which would overwrite a manual value
                    // at each draw. The binding is removed before the loop sets the case's own
                    // time, and left alone when the case sets none.
                    if (c.uniforms.count ("time") != 0)
                        parameters->clearNamedAutoConstant ("time");
                    // Three values are sent as a vector and anything else as a single float, so a
                    // uniform that is a vector in the shader needs exactly three values in the
                    // case.
                    for (const auto& [name, values] : c.uniforms)
                        if (values.size() == 3)
                            parameters->setNamedConstant (name,
                                                          Ogre::Vector3 (values[0], values[1], values[2]));
                        else
                            parameters->setNamedConstant (name, values[0]);
                    // The picture has to be drawn before the material is removed; removing it
                    // keeps the materials of hundreds of cases from piling up.
                    pictures.push_back (offscreen.render (material->getName()));
                    Ogre::MaterialManager::getSingleton().remove (material);
                }
                errors = log.errors;
            });
        // Errors are reported here rather than inside run, so that each becomes a failure of the
        // current test on its own thread.
        for (const auto& e : errors)
            ADD_FAILURE() << e;
        EXPECT_EQ (pictures.size(), cases.size());
        // The comparison below indexes pictures by case. If drawing ended early, the vector is
        // shorter, and returning here keeps the index in range.
        if (pictures.size() != cases.size())
            return pictures;
        for (size_t i = 0; i < cases.size(); ++i)
        {
            SCOPED_TRACE (cases[i].name);
            int outliers = 0;
            std::string first;
            for (int y = 0; y < kSize; ++y)
                for (int x = 0; x < kSize; ++x)
                {
                    // The coordinate of the pixel's centre, which is where the GPU evaluates the
                    // fragment: x = 0 gives 0.0078, x = 63 gives 0.9922.
                    const UV uv{((float)x + 0.5f) / kSize, ((float)y + 0.5f) / kSize};
                    const auto expected = clamped (cases[i].reference (uv));
                    const auto& actual = pictures[i].at (x, y);
                    // A pixel counts once, at its first deviating channel, which is why the loop
                    // breaks. The limit lies half a level above 2/255, since the reference is not
                    // rounded to 8 bits: a deviation of 2 levels passes, one of 3 does not.
                    for (size_t k = 0; k < 4; ++k)
                        if (std::abs (expected[k] - actual[k]) > 2.5f / 255.0f)
                        {
                            // Only the first deviating pixel is described; it is enough to find
                            // the place, and the message stays short when a whole picture is
                            // wrong.
                            if (outliers == 0)
                                first = "(" + std::to_string (x) + ", " + std::to_string (y) + ") channel " +
                                        std::to_string (k) + ": " + std::to_string (actual[k]) + " for " +
                                        std::to_string (expected[k]);
                            ++outliers;
                            break;
                        }
                }
            EXPECT_LE (outliers, cases[i].allowedOutliers) << "first: " << first;
        }
        return pictures;
    }

    static std::unique_ptr<video_testing::RenderThread> thread;
};

std::unique_ptr<video_testing::RenderThread> BuiltInShaders::thread;

std::string routingName (int a, int c, int b, int d)
{
    // The arguments come in the order A, C, B, D, as in the program names, while the route arrays
    // are in the order A, B, C, D. Routes 0, 1, 2, 2 give "_AL_CT_BR_DR".
    const auto letter = [] (int route) { return route == 0 ? "L" : (route == 1 ? "T" : "R"); };
    return std::string ("_A") + letter (a) + "_C" + letter (c) + "_B" + letter (b) + "_D" + letter (d);
}

/** The CPU twin of the routing and final stage of every two-sided transition, routes 0 left, 1 through,
    2 right. */
Colour transitionReference (UV uv, const std::array<int, 4>& route, const Uniforms& u,
                            const std::function<Colour (const Colour&, const Colour&, float)>& blend)
{
    // Corners that the case does not set default to the unit square, for which perspectiveMap
    // changes nothing.
    const std::array<float, 4> xs{value (u, "perspectiveX0", 0), value (u, "perspectiveX1", 1),
                                  value (u, "perspectiveX2", 1), value (u, "perspectiveX3", 0)};
    const std::array<float, 4> ys{value (u, "perspectiveY0", 0), value (u, "perspectiveY1", 0),
                                  value (u, "perspectiveY2", 1), value (u, "perspectiveY3", 1)};
    std::array<Colour, 4> pix;
    std::array<float, 4> alpha, mode;
    for (int k = 0; k < 4; ++k)
    {
        const std::string letter (1, kLetters[k]);
        alpha[(size_t)k] = value (u, "alpha" + letter, 1.0f);
        mode[(size_t)k] = value (u, "blendMode" + letter, 0.0f);
        // Each input is multiplied by its alpha here, once. layOver expects its top layer in this
        // form, so the stages below must not weight it again.
        pix[(size_t)k] = alpha[(size_t)k] == 0.0f
                             ? Colour{0, 0, 0, 0}
                             : scaled (k, perspectiveMap (uv, xs, ys), {1, 1}) * alpha[(size_t)k];
    }
    // Combines the two inputs that can feed one side: A and C for the left, B and D for the right.
    // The later letter lies on top, and its blend mode alone chooses between layering and
    // screening. A side without any input is transparent.
    const auto side = [&] (int lower, int upper, int which)
    {
        const bool hasLower = route[(size_t)lower] == which, hasUpper = route[(size_t)upper] == which;
        // For screening, the upper input's share of both alphas is the position: with A at 0.9 and
        // C at 0.5 it is 0.357, so A keeps weight 1 and C gets 0.845. The lower bound of 0.001
        // covers two silent inputs.
        if (hasLower && hasUpper)
            return mode[(size_t)upper] == 0.0f
                       ? layOver (pix[(size_t)lower], pix[(size_t)upper], alpha[(size_t)upper])
                       : screen (pix[(size_t)lower], pix[(size_t)upper],
                                 alpha[(size_t)upper] /
                                     std::max (alpha[(size_t)lower] + alpha[(size_t)upper], 0.001f));
        if (hasLower)
            return pix[(size_t)lower];
        if (hasUpper)
            return pix[(size_t)upper];
        return Colour{0, 0, 0, 0};
    };
    // The two sides are blended first, and inputs routed through are screened over the result
    // afterwards. They are therefore not affected by the progress.
    auto result = blend (side (0, 2, 0), side (1, 3, 2), value (u, "progress", 1.0f));
    int through = 0;
    for (const int r : route)
        through += r == 1 ? 1 : 0;
    // With all four inputs routed through there are no sides to blend. A becomes the base itself,
    // and the loop further down starts at B so that A is not added twice.
    if (through == 4)
        result = pix[0];
    // The divisor for screened inputs: the base's alpha plus the alpha of each through input with
    // blend mode 1. With all four through at 0.9, 0.6, 0.5 and 0.4 and an opaque A it is 0.9 + 2.4
    // = 3.3, so B is screened at 0.6 / 3.3 = 0.18. With fewer than four, the base's alpha is added
    // a second time.
    float total = result[3];
    for (size_t k = 0; k < 4; ++k)
        if (route[k] == 1)
            total += alpha[k] * mode[k];
    if (through < 4)
        total += result[3];
    // Happens when all is silent; the replacement by 1 keeps the quotient below from being 0 / 0.
    if (total == 0.0f)
        total = 1.0f;
    // In blend mode 0 the input's own alpha is the position, in the other mode its share of the
    // total. The order A to D matters, because each step screens over the result of the previous
    // one.
    for (size_t k = through == 4 ? 1 : 0; k < 4; ++k)
        if (route[k] == 1)
            result = screen (result, pix[k], mode[k] == 0.0f ? alpha[k] : alpha[k] / total);
    result = result * 1.0f;
    // The master alpha darkens the colour channels only. The result's alpha stays as blended, and
    // the picture control that follows leaves it alone too.
    for (size_t k = 0; k < 3; ++k)
        result[k] *= value (u, "alphaM", 1.0f);
    return withRgb (result, pictureControl (rgbOf (result), value (u, "brightnessM", 1.0f),
                                            value (u, "saturationM", 1.0f), value (u, "contrastM", 1.0f)));
}

} // namespace shaders_test

using namespace shaders_test;

// Correct values are the business of the other tests. A failing program does not stop the loop, so
// one run names all that fail.
TEST_F (BuiltInShaders, EveryProgramOfEveryScriptCompilesAndLinksUnderEveryRouting)
{
    // Each GLSL fragment program the scripts declare (every routing of a routed script is a program of
    // its own) is drawn once: compiling and linking it on the GL render system, its failures by name.
    std::vector<std::string> failures, drawn;
    thread->run (
        [&]
        {
            // The programs are collected first and drawn later, so that no material is created or
            // program loaded while the iterator over the manager is still in use.
            std::vector<Ogre::HighLevelGpuProgramPtr> programs;
            auto all = Ogre::HighLevelGpuProgramManager::getSingleton().getResourceIterator();
            while (all.hasMoreElements())
            {
                auto program = Ogre::static_pointer_cast<Ogre::HighLevelGpuProgram> (all.getNext());
                if (program->getGroup() == video::ShaderResources::kGroup &&
                    program->getLanguage() == "glsl" && program->getType() == Ogre::GPT_FRAGMENT_PROGRAM &&
                    program->getName() != "shadersSplitMixer")
                    programs.push_back (program);
            }
            video_testing::Offscreen offscreen (8, 8);
            if (!Ogre::TextureManager::getSingleton().resourceExists ("shadersCompileInput", "General"))
                video_testing::makeTexture ("shadersCompileInput", 8, 8, Inputs::solid);
            int counter = 0;
            for (const auto& program : programs)
            {
                // A fresh log for each program, so that an error is attributed to the one that
                // caused it.
                video_testing::OgreErrorLog log;
                try
                {
                    const auto material = video_testing::makeProgramMaterial (
                        "shaderCompile" + std::to_string (++counter), program->getName(),
                        std::vector<std::string> (8, "shadersCompileInput"));
                    material->getTechnique (0)
                        ->getPass (0)
                        ->getFragmentProgramParameters()
                        ->setIgnoreMissingParams (true);
                    offscreen.render (material->getName());
                    Ogre::MaterialManager::getSingleton().remove (material);
                }
                catch (const Ogre::Exception& e)
                {
                    // An exception is turned into an ordinary entry of the log, and the loop goes
                    // on with the next program.
                    log.errors.push_back (e.getFullDescription());
                }
                // Any one sign is enough: a compile error, a program that was not loaded, or
                // something logged. The first log entry is quoted because later ones often follow
                // from it.
                if (program->hasCompileError() || !program->isLoaded() || !log.errors.empty())
                    failures.push_back (program->getName() + ": " +
                                        (log.errors.empty() ? "not loaded" : log.errors[0]));
                // Recorded for failed programs too. The check by name below thus tells whether a
                // routing was declared at all, independently of whether it compiled.
                drawn.push_back (program->getName());
            }
        });
    for (const auto& failure : failures)
        ADD_FAILURE() << failure;
    // The routed scripts are among them, under every routing.
    for (const auto* name :
         {"halvorn_transition_fade_AL_CL_BR_DR_glsl", "halvorn_transition_wipe_AT_CT_BT_DT_glsl",
          "halvorn_transition_zoom_AL_CT_BT_DR_glsl"})
        EXPECT_NE (std::find (drawn.begin(), drawn.end(), name), drawn.end()) << name;
}

TEST_F (BuiltInShaders, IdentityColoursAndPictureControlMatchTheirFormulas)
{
    std::vector<Case> cases;
    cases.push_back ({"identity", "halvorn_fx_identity", {}, [] (UV uv) { return Inputs::sample (0, uv); }});
    cases.push_back ({"orange", "halvorn_color_orange", {}, [] (UV) { return Colour{1, 0.8f, 0, 1}; }});
    cases.push_back ({"red", "halvorn_color_red", {}, [] (UV) { return Colour{1, 0, 0, 1}; }});
    cases.push_back ({"magenta", "halvorn_color_magenta", {}, [] (UV) { return Colour{1, 0, 1, 1}; }});
    // With hue at 0.5 and the other three at 1, samplerPictureControl takes its early exit, so the
    // reference is the plain input and not a colour turned back and forth.
    const Uniforms neutral{{"perspectiveX0", {0}}, {"perspectiveX1", {1}}, {"perspectiveX2", {1}},
                           {"perspectiveX3", {0}}, {"perspectiveY0", {0}}, {"perspectiveY1", {0}},
                           {"perspectiveY2", {1}}, {"perspectiveY3", {1}}, {"hueM", {0.5f}},
                           {"contrastM", {1}},     {"brightnessM", {1}},   {"saturationM", {1}}};
    cases.push_back ({"neutral picture control", "halvorn_fx_picturecontrol", neutral,
                      [] (UV uv) { return Inputs::sample (0, uv); }});
    // Moves three of the eight corner values, so that the map is a real perspective and not just a
    // shift. Brightness stays at 1, which is the third number passed to the reference below.
    auto turned = neutral;
    turned["perspectiveX1"] = {0.8f};
    turned["perspectiveY2"] = {0.9f};
    turned["perspectiveX3"] = {0.1f};
    turned["hueM"] = {0.25f};
    turned["contrastM"] = {1.3f};
    turned["saturationM"] = {0.7f};
    cases.push_back ({"perspective and hue", "halvorn_fx_pictureControl", turned,
                      [] (UV uv)
                      {
                          // The same corners as in turned, written out in full. A change to one
                          // has to be made in the other as well.
                          const auto m = perspectiveMap (uv, {0, 0.8f, 1, 0.1f}, {0, 0, 0.9f, 1});
                          const auto c = Inputs::sample (0, m);
                          return withRgb (c, samplerPictureControl (rgbOf (c), 0.25f, 1.3f, 1.0f, 0.7f));
                      }});
    check (cases);
}

TEST_F (BuiltInShaders, MixersLayBlendAndSplitTheirFourInputs)
{
    // The four alphas differ, so that a swapped input is noticed. Their sum, 2.5, appears again as
    // the divisor in the blended case and must follow any change here.
    const Uniforms alphas{{"alphaA", {1.0f}}, {"alphaB", {0.5f}}, {"alphaC", {0.25f}}, {"alphaD", {0.75f}}};
    const auto pixel = [] (int k, UV uv, const Uniforms& u) {
        return scaled (k, uv, {1, 1}) * value (u, std::string ("alpha") + kLetters[k], 1.0f);
    };
    std::vector<Case> cases;
    cases.push_back ({"layered", "halvorn_sampler_mixer_layered", alphas,
                      [=] (UV uv)
                      {
                          auto r = pixel (0, uv, alphas);
                          for (int k = 1; k < 4; ++k)
                              r = layOver (r, pixel (k, uv, alphas),
                                           value (alphas, std::string ("alpha") + kLetters[k], 1));
                          return r;
                      }});
    // Each input after A is screened over the result so far at its share of the sum: B at 0.5 /
    // 2.5 = 0.2, C at 0.1, D at 0.3.
    cases.push_back ({"blended", "halvorn_sampler_mixer_blended", alphas,
                      [=] (UV uv)
                      {
                          auto r = pixel (0, uv, alphas);
                          for (int k = 1; k < 4; ++k)
                              r = screen (r, pixel (k, uv, alphas),
                                          value (alphas, std::string ("alpha") + kLetters[k], 1) / 2.5f);
                          return r;
                      }});
    // B, C and D are silenced so that the shrunken A is seen alone. With ratio 1.5 the columns
    // left of about u = 0.167 fall outside the picture and have to come out transparent. The third
    // component is there because a vector needs three values.
    auto scaledUp = alphas;
    scaledUp["textureRatioA"] = {1.5f, 1.25f, 1.0f};
    scaledUp["alphaB"] = {0.0f};
    scaledUp["alphaC"] = {0.0f};
    scaledUp["alphaD"] = {0.0f};
    cases.push_back ({"texture ratio", "halvorn_sampler_mixer_layered", scaledUp, [] (UV uv) {
                          return scaled (0, uv, {1.5f, 1.25f});
                      }});
    // The key is the red colour of the checker, which is input B. Its red cells are removed, so A
    // shows through, and its blue cells are layered at B's usual alpha of 0.5.
    auto keyed = alphas;
    keyed["samplerKeyBIsActive"] = {1.0f};
    keyed["samplerKeyB"] = {1.0f, 0.2f, 0.1f};
    keyed["samplerKeyBToleranceParam1"] = {0.1f};
    keyed["samplerKeyBToleranceParam2"] = {0.5f};
    cases.push_back ({"keyed", "halvorn_sampler_mixer_layered", keyed,
                      [=] (UV uv)
                      {
                          auto r = pixel (0, uv, alphas);
                          // The key is compared with the unweighted sample; a colour already
                          // halved by alpha would lie at another distance from it. Alpha and key
                          // factor are then combined and used both for the layer and for what it
                          // covers.
                          const auto b = scaled (1, uv, {1, 1});
                          const auto ab = 0.5f * keyFactor (b, {1.0f, 0.2f, 0.1f}, 0.1f, 0.5f);
                          r = layOver (r, b * ab, ab);
                          for (int k = 2; k < 4; ++k)
                              r = layOver (r, pixel (k, uv, alphas),
                                           value (alphas, std::string ("alpha") + kLetters[k], 1));
                          return r;
                      }});
    auto unscaled = alphas; // the stand-in program has no script defaults
    for (const char* ratio : {"textureRatioA", "textureRatioB", "textureRatioC", "textureRatioD"})
        unscaled[ratio] = {1.0f, 1.0f, 1.0f};
    cases.push_back ({"split", "shadersSplitMixer", unscaled,
                      [=] (UV uv)
                      {
                          // Chooses the quadrant, A and B above, C and D below, and stretches it
                          // to the whole input. At (0.75, 0.25) k is 1 and the local coordinate is
                          // (0.5, 0.5). No pixel centre lies on 0.5 itself, so the boundary is not
                          // ambiguous.
                          const int k = (uv[0] > 0.5f ? 1 : 0) + (uv[1] > 0.5f ? 2 : 0);
                          const UV d{uv[0] * 2.0f - (float)(k % 2), uv[1] * 2.0f - (float)(k / 2)};
                          return pixel (k, d, alphas);
                      }});
    check (cases);
}

TEST_F (BuiltInShaders, TransitionsRouteTheirInputsUnderEverySixteenRoutings)
{
    std::vector<Case> cases;
    const auto fade = [] (const Colour& l, const Colour& r, float p) { return mixed (l, r, p); };
    // A and C go left or through, B and D right or through, which makes 16 routings. Each is drawn
    // with both blend modes, so there are 32 cases.
    for (const int a : {0, 1})
        for (const int c : {0, 1})
            for (const int b : {2, 1})
                for (const int d : {2, 1})
                    for (const float mode : {0.0f, 1.0f})
                    {
                        // All alphas, the progress and the master settings differ from their
                        // neutral values, so that each stage of transitionReference leaves a trace
                        // in the result.
                        const Uniforms u{
                            {"progress", {0.3f}},   {"alphaA", {0.9f}},      {"alphaB", {0.6f}},
                            {"alphaC", {0.5f}},     {"alphaD", {0.4f}},      {"blendModeA", {mode}},
                            {"blendModeB", {mode}}, {"blendModeC", {mode}},  {"blendModeD", {mode}},
                            {"alphaM", {0.8f}},     {"brightnessM", {1.1f}}, {"saturationM", {0.8f}},
                            {"contrastM", {1.2f}}};
                        // The array follows the letters A, B, C, D, whereas routingName takes A,
                        // C, B, D. Mixing them up would swap the routes of B and C.
                        const std::array<int, 4> route{a, b, c, d};
                        cases.push_back (
                            {"fade" + routingName (a, c, b, d) + " blend mode " + std::to_string ((int)mode),
                             "halvorn_transition_fade" + routingName (a, c, b, d), u,
                             [=] (UV uv) { return transitionReference (uv, route, u, fade); }});
                    }
    check (cases);
}

TEST_F (BuiltInShaders, TheFadeSourceBlendsByItsDefineAndUsesThePerspective)
{
    // The same weights as in screen, here for progress values within 0..1, where the roots need no
    // lower bound. At 0.25 the left side has weight 1 and the right 0.707.
    const auto weights = [] (float p)
    {
        float lw = std::sqrt (2.0f - 2.0f * p), rw = std::sqrt (2.0f * p);
        (p < 0.5f ? lw : rw) = 1.0f;
        return std::make_pair (lw, rw);
    };
    // C and D share the sides of A and B but have alpha 0 in each case below, and layering a
    // silent input changes nothing. What remains is a plain blend from A to B.
    const std::array<int, 4> route{0, 2, 0, 2};
    std::vector<Case> cases;
    // Both ends and one value on each side of 0.5, because add, multiply and screen switch their
    // formula there.
    for (const float p : {0.0f, 0.25f, 0.75f, 1.0f})
    {
        const Uniforms u{{"progress", {p}}, {"alphaC", {0.0f}}, {"alphaD", {0.0f}}};
        const auto name = [&] (const char* n) { return std::string (n) + " at " + std::to_string (p); };
        cases.push_back ({name ("fade"), "halvorn_transition_fade", u, [=] (UV uv) {
                              return transitionReference (
                                  uv, route, u, [] (auto& l, auto& r, float q) { return mixed (l, r, q); });
                          }});
        cases.push_back ({name ("add"), "halvorn_transition_add", u,
                          [=] (UV uv)
                          {
                              return transitionReference (uv, route, u,
                                                          [=] (auto& l, auto& r, float q)
                                                          {
                                                              const auto [lw, rw] = weights (q);
                                                              return l * lw + r * rw;
                                                          });
                          }});
        cases.push_back ({name ("multiply"), "halvorn_transition_multiply", u,
                          [=] (UV uv)
                          {
                              return transitionReference (
                                  uv, route, u,
                                  [] (auto& l, auto& r, float q)
                                  {
                                      const Colour white{1, 1, 1, 1};
                                      // White is neutral for multiplication. At 0.25 the right
                                      // side is halfway between white and itself, at 0.5 the
                                      // result is the product of both, and beyond that the left
                                      // side fades to white, leaving the right alone at 1.
                                      return q <= 0.5f ? mul (l, mixed (white, r, 2 * q))
                                                       : mul (mixed (l, white, 2 * (q - 0.5f)), r);
                                  });
                          }});
        cases.push_back ({name ("screen"), "halvorn_transition_screen", u,
                          [=] (UV uv) { return transitionReference (uv, route, u, screen); }});
    }
    const Uniforms tilted{{"progress", {0.5f}},      {"alphaC", {0.0f}},        {"alphaD", {0.0f}},
                          {"perspectiveX1", {0.7f}}, {"perspectiveY3", {0.8f}}, {"perspectiveX2", {0.9f}}};
    cases.push_back ({"fade with perspective", "halvorn_transition_fade", tilted,
                      [=] (UV uv)
                      {
                          return transitionReference (
                              uv, route, tilted, [] (auto& l, auto& r, float q) { return mixed (l, r, q); });
                      }});
    check (cases);
}

TEST_F (BuiltInShaders, SamplerTransitionsCombineTheActiveInputs)
{
    struct Setting
    {
        std::string name;
        std::array<bool, 8> active;
        float xCount;
    };
    // The settings cover inputs cut off by the column count, all inputs, and none. With 2 columns,
    // of the active B, D and H only B passes the count, while for A, C and F at 6 columns all
    // three do.
    const std::vector<Setting> settings{{"A, C, F active, 6 columns", {1, 0, 1, 0, 0, 1, 0, 0}, 6},
                                        {"B, D, H active, 2 columns", {0, 1, 0, 1, 0, 0, 0, 1}, 2},
                                        {"all active, 8 columns", {1, 1, 1, 1, 1, 1, 1, 1}, 8},
                                        {"nothing active, 3 columns", {0, 0, 0, 0, 0, 0, 0, 0}, 3}};
    // These add up to 5.2, the total by which the screen reference divides. One input is at full
    // alpha and none is at 0.
    const std::array<float, 8> alphas{0.9f, 0.7f, 0.5f, 0.8f, 0.6f, 0.4f, 0.3f, 1.0f};
    std::vector<Case> cases;
    for (const auto& s : settings)
    {
        // Hue and contrast are set for A only, and pix applies the picture control to A only. The
        // other inputs keep the defaults.
        Uniforms u{{"inputXCount", {s.xCount}}, {"alphaM", {0.75f}}, {"hueA", {0.3f}}, {"contrastA", {1.2f}}};
        for (int k = 0; k < 8; ++k)
        {
            const std::string letter (1, kLetters[k]);
            u["alpha" + letter] = {alphas[(size_t)k]};
            u["sampler" + letter + "IsActive"] = {s.active[(size_t)k] ? 1.0f : 0.0f};
        }
        // Does not look at the active flags. The add and screen references use it for all eight
        // inputs; the others choose the inputs before calling it.
        const auto pix = [=] (int k, UV uv)
        {
            auto c = scaled (k, uv, {1, 1});
            if (k == 0)
                c = withRgb (c, samplerPictureControl (rgbOf (c), 0.3f, 1.2f, 1.0f, 1.0f));
            return c * alphas[(size_t)k];
        };
        const auto counted = [=] (int k)
        {
            const float n = s.xCount;
            // The smallest column count at which an input takes part: A and B at any count, C from
            // 1, D above 2, and so on up to H above 6. At 6 columns A to G pass. An input also has
            // to be active.
            const bool byCount[8] = {true, true, n >= 1, n > 2, n > 3, n > 4, n > 5, n > 6};
            return byCount[k] && s.active[(size_t)k];
        };
        const auto finish = [] (Colour c) {
            // The last step shared by these programs: the colour is multiplied by the master alpha
            // of 0.75, and alpha by itself, so that 0.5 becomes 0.25.
            return Colour{c[0] * 0.75f, c[1] * 0.75f, c[2] * 0.75f, c[3] * c[3]};
        };
        // Builds the program name from the short name and appends the common last step. The stored
        // lambda copies what it needs, since the cases run after this pass of the loop has ended.
        const auto add = [&, u, finish] (const char* name, std::function<Colour (UV)> body, int outliers = 0)
        {
            cases.push_back ({std::string (name) + ", " + s.name,
                              std::string ("halvorn_sampler_transition_") + name, u,
                              [=] (UV uv) { return finish (body (uv)); }, outliers});
        };
        const auto layered = [=] (bool aOnTop)
        {
            return [=] (UV uv)
            {
                Colour r{0, 0, 0, 0};
                // The last layer drawn lies on top. For aOnTop the loop therefore runs from H down
                // to A, and for the inverse program from A up to H.
                for (int i = 0; i < 8; ++i)
                {
                    const int k = aOnTop ? 7 - i : i;
                    if (counted (k))
                        r = layOver (r, pix (k, uv), alphas[(size_t)k]);
                }
                return r;
            };
        };
        add ("layered", layered (true));
        add ("layered_inv", layered (false));
        add ("add",
             [=] (UV uv)
             {
                 Colour r{0, 0, 0, 0};
                 for (int k = 0; k < 8; ++k)
                     r = r + pix (k, uv);
                 return r;
             });
        add ("multiply",
             [=] (UV uv)
             {
                 // The first active input replaces the starting colour instead of being multiplied
                 // with it, as black would swallow everything. When no input is active, the opaque
                 // black remains.
                 Colour r{0, 0, 0, 1};
                 bool first = true;
                 for (int k = 0; k < 8; ++k)
                     if (s.active[(size_t)k])
                     {
                         r = first ? pix (k, uv) : mul (r, pix (k, uv));
                         first = false;
                     }
                 return r;
             });
        add ("screen",
             [=] (UV uv)
             {
                 // The total covers all eight alphas, active or not. A is screened at 0.9 / 5.2 =
                 // 0.173 over nothing and so enters with weight 0.588. At the end the colour is
                 // multiplied by the alpha that has built up.
                 float total = 0;
                 for (const float a : alphas)
                     total += a;
                 Colour r{0, 0, 0, 0};
                 for (int k = 0; k < 8; ++k)
                     r = screen (r, pix (k, uv), alphas[(size_t)k] / total);
                 return withRgb (r, {r[0] * r[3], r[1] * r[3], r[2] * r[3]});
             });
        add ("stripes",
             [=] (UV uv)
             {
                 // The width is divided among the active inputs only. With A, C and F active, u =
                 // 0.5 gives floor (1.5) = 1, the second of them, so C is shown.
                 std::vector<int> on;
                 for (int k = 0; k < 8; ++k)
                     if (s.active[(size_t)k])
                         on.push_back (k);
                 // Without this exit the stripe index below would be -1.
                 if (on.empty())
                     return Colour{0, 0, 0, 0};
                 const auto stripe =
                     std::min ((int)std::floor (uv[0] * (float)on.size()), (int)on.size() - 1);
                 return pix (on[(size_t)stripe], uv);
             });
        add ("fixed_stripes",
             [=] (UV uv)
             {
                 // Here the stripes are fixed columns, one per input letter, and an inactive input
                 // leaves its column transparent. With 6 columns, u = 0.2 falls into column 1,
                 // which is B, and stays empty when B is off. At least one column is assumed.
                 const auto count = std::max (s.xCount, 1.0f);
                 const auto stripe = std::min ((int)std::floor (uv[0] * count), (int)count - 1);
                 return stripe < 8 && s.active[(size_t)stripe] ? pix (stripe, uv) : Colour{0, 0, 0, 0};
             });
    }
    check (cases);
}

namespace shaders_test
{

/** An effect's reference from the picture of input A (the gradient), a case per setting. */
Case effect (const std::string& name, Uniforms u, std::function<Colour (UV)> reference, int outliers = 0)
{
    // The program is named by the part of the name before the first space; the rest only describes
    // the case. "contrastless 0.2" draws halvorn_fx_contrastless. A name without a space is used
    // whole.
    return {name, "halvorn_fx_" + name.substr (0, name.find (' ')), std::move (u), std::move (reference),
            outliers};
}

Colour a (UV m)
{
    // Moved coordinates need no care here, since sample clamps them to the edge texel.
    return Inputs::sample (0, m);
}

Colour pictureControlled (const Colour& c, float brightness, float saturation, float contrast)
{
    return withRgb (c, pictureControl (rgbOf (c), brightness, saturation, contrast));
}

UV rotated (UV p, float turn)
{
    // A turn about the origin, so callers subtract the centre first and add it again afterwards. A
    // quarter turn takes (1, 0) to (0, 1).
    return {p[0] * std::cos (turn) - p[1] * std::sin (turn), p[0] * std::sin (turn) + p[1] * std::cos (turn)};
}

} // namespace shaders_test

TEST_F (BuiltInShaders, EffectsComputeTheirFormulas)
{
    std::vector<Case> cases;
    // Like many references below, this one holds the factors that result from exactly these
    // settings. Changing a uniform means working out 2.5 and 1.5 anew. At u = 0.1 the coordinate
    // is -0.5 and gives the edge texel.
    cases.push_back (effect ("array", {{"intensity", {0.3f}}, {"parameter", {0.1f}}, {"audioEnergy", {0.5f}}},
                             [] (UV c) {
                                 return a ({2.5f * (c[0] - 0.5f) + 0.5f, 1.5f * (c[1] - 0.5f) + 0.5f});
                             }));
    for (const float i : {0.2f, 0.9f})
        cases.push_back (effect ("contrastless " + std::to_string (i),
                                 {{"intensity", {i}}, {"parameter", {0.4f}}, {"audioEnergy", {0.2f}}},
                                 [=] (UV c) { return pictureControlled (a (c), 1.0f + i, 1.0f + i, 0.8f); }));
    cases.push_back (effect ("contrastmore",
                             {{"intensity", {0.5f}}, {"parameter", {0.1f}}, {"audioEnergy", {0.4f}}},
                             [] (UV c) { return pictureControlled (a (c), 1.2f, 0.5f, 1.5f); }));
    cases.push_back (effect ("lenseDistortion", {{"intensity", {0.7f}}, {"parameter", {0.5f}}},
                             [] (UV c)
                             {
                                 const UV d{c[0] - 0.5f, c[1] - 0.5f};
                                 // The distortion grows with the squared distance from the centre:
                                 // nothing in the middle, and a factor of 2 in the corner, where
                                 // the squared distance is 0.5. Alpha is set to 1 whatever the
                                 // input holds.
                                 const float f = 1.0f + (d[0] * d[0] + d[1] * d[1]) * 2.0f;
                                 auto s = a ({f * d[0] + 0.5f, f * d[1] + 0.5f});
                                 s[3] = 1.0f;
                                 return s;
                             }));
    cases.push_back (effect ("lenseDistortion with q", {{"intensity", {0.4f}}, {"parameter", {0.8f}}},
                             [] (UV c)
                             {
                                 const UV d{c[0] - 0.5f, c[1] - 0.5f};
                                 const float r2 = d[0] * d[0] + d[1] * d[1];
                                 // The cubic term works against the quadratic one. They cancel at
                                 // a distance of 1/3; nearer the centre the factor is below 1,
                                 // farther out above it, reaching about 1.56 in the corner.
                                 const float f = 1.0f + r2 * (-1.0f + 3.0f * std::sqrt (r2));
                                 auto s = a ({f * d[0] + 0.5f, f * d[1] + 0.5f});
                                 s[3] = 1.0f;
                                 return s;
                             }));
    cases.push_back (
        effect ("kaleidoscope below one symmetry", {{"intensity", {0.03f}}, {"parameter", {0.0f}}}, a));
    // With no tiles, a tile centre cannot be computed by division. The reference adds the colour
    // at the middle of the picture everywhere.
    cases.push_back (effect ("stripes with no tiles",
                             {{"intensity", {0.0f}}, {"parameter", {0.0f}}, {"barClock", {0.3f}}},
                             [] (UV c) {
                                 return a (c) + a ({0.5f, 0.5f});
                             }));
    cases.push_back (effect ("stripes",
                             {{"intensity", {0.125f}}, {"parameter", {0.0f}}, {"barClock", {0.0f}}},
                             [] (UV c)
                             {
                                 // Eight tiles across and one down. Each pixel adds the colour at
                                 // the centre of its tile: u = 0.3 is in tile 2, whose centre is
                                 // 2.5 / 8 = 0.3125, and v is 0.5 throughout.
                                 const UV tiles{8.0f, 1.0f};
                                 return a (c) + a ({(std::floor (c[0] * tiles[0]) + 0.5f) / tiles[0],
                                                    (std::floor (c[1] * tiles[1]) + 0.5f) / tiles[1]});
                             }));
    cases.push_back (effect ("swirl", {{"intensity", {0.4f}}, {"parameter", {0.0f}}, {"time", {0.25f}}},
                             [] (UV c)
                             {
                                 UV p{c[0] - 0.5f, c[1] - 0.5f};
                                 const float d = std::hypot (p[0], p[1]);
                                 // Only the disc of radius 0.4 is turned. The angle falls with the
                                 // square of the distance to its rim: about 1.56 radians at the
                                 // centre, a quarter of that at 0.2 and 0 at the rim, so there is
                                 // no visible seam.
                                 if (d < 0.4f)
                                 {
                                     const float t = (0.4f - d) / 0.4f;
                                     p = rotated (p,
                                                  t * t * (std::sin (3.141592654f * 0.25f * 0.76f) + 1.0f));
                                 }
                                 return a ({p[0] + 0.5f, p[1] + 0.5f});
                             }));
    // The fade ends at 2.75 for this intensity. The four times are the start, 1.25 with 0.545 of
    // the picture left, 2.5 just before the end, and 4.0, where the min holds the factor at 0
    // rather than letting it turn negative.
    for (const float t : {0.0f, 1.25f, 2.5f, 4.0f})
        cases.push_back (effect ("timedFade at " + std::to_string (t), {{"intensity", {0.5f}}, {"time", {t}}},
                                 [=] (UV c) { return a (c) * (1.0f - std::min (t, 2.75f) / 2.75f); }));
    // The fade has no length here, so a plain quotient of time and length would divide by zero.
    // The picture is expected to be gone.
    cases.push_back (effect ("timedFade with no time to fade",
                             {{"intensity", {1.0f}}, {"fxMinEndTime", {0.0f}}, {"time", {1.0f}}},
                             [] (UV) {
                                 return Colour{0, 0, 0, 0};
                             }));
    cases.push_back (effect ("volume", {{"intensity", {0.5f}}}, [] (UV c) { return a (c) * 0.5f; }));
    // The three clock values are 0.16, 0.48 and 0.8 of a period of 0.0625, so two lie before its
    // middle and one after it.
    for (const float clock : {0.01f, 0.03f, 0.05f})
        for (const float p : {1.0f, 0.0f})
            cases.push_back (effect (
                "flash at " + std::to_string (clock) + " parameter " + std::to_string (p),
                {{"intensity", {1.0f}}, {"parameter", {p}}, {"barClock", {clock}}, {"flashG", {0.0f}}},
                [=] (UV c)
                {
                    const float f = std::fmod (clock, 0.0625f) / 0.0625f;
                    const Colour flash{1, 0, 1, 1};
                    // A parameter above 0.75 fades evenly towards the flash colour; otherwise the
                    // picture switches to it at the middle of the period. Only green is set to 0
                    // by the case, which makes the flash magenta.
                    if (p > 0.75f)
                        return mixed (a (c), flash, f);
                    return f < 0.5f ? a (c) : flash;
                }));
    check (cases);
}

namespace shaders_test
{

/** A transition from L (the gradient, A) to R (the checker, B), C and D silent. */
Case transition (const std::string& name, Uniforms u,
                 std::function<Colour (std::function<Colour (int, UV)>, UV)> body, int outliers = 0)
{
    // The map was passed by value, so these entries do not reach the caller. With C and D silent
    // the body needs to describe only A and B.
    u["alphaC"] = {0.0f};
    u["alphaD"] = {0.0f};
    const auto side = [] (int k, UV m)
    {
        // Coordinates outside the picture give a transparent colour, as in scaled, and not the
        // clamped edge texel the effects use. The transitions that move their sides depend on the
        // difference.
        if (m[0] < 0.001f || m[1] < 0.001f || m[0] > 0.999f || m[1] > 0.999f)
            return Colour{0, 0, 0, 0};
        return Inputs::sample (k, m);
    };
    // As in effect, the text before the first space selects the program. The returned lambda owns
    // copies of body and side.
    return {name, "halvorn_transition_" + name.substr (0, name.find (' ')), u,
            [=] (UV uv) { return body (side, uv); }, outliers};
}

} // namespace shaders_test

TEST_F (BuiltInShaders, TransitionsComputeTheirFormulas)
{
    std::vector<Case> cases;
    for (const float p : {0.2f, 0.7f})
    {
        const auto at = " at " + std::to_string (p);
        cases.push_back (transition ("flash" + at, {{"progress", {p}}, {"flashB", {0.0f}}},
                                     [=] (auto side, UV uv)
                                     {
                                         const Colour flash{1, 1, 0, 1};
                                         // The flash colour is reached in full at the middle. At
                                         // 0.2 the left side is 0.4 of the way to it, and at 0.7
                                         // the right side has emerged by 0.4.
                                         return p < 0.5f ? mixed (side (0, uv), flash, 2 * p)
                                                         : mixed (flash, side (1, uv), 2 * (p - 0.5f));
                                     }));
        cases.push_back (transition ("push" + at, {{"progress", {p}}},
                                     [=] (auto side, UV uv)
                                     {
                                         const UV q{uv[0] + p, uv[1]};
                                         // Both pictures move left as one strip. At 0.2 the pixel
                                         // at u = 0.9 reads 1.1, which is the right side at 0.1.
                                         return q[0] > 1.0f ? side (1, {q[0] - 1.0f, q[1]}) : side (0, q);
                                     }));
        cases.push_back (transition (
            "compress" + at, {{"progress", {p}}},
            [=] (auto side, UV uv) {
                // The right side grows from the left edge, squeezed to the width p, while the left
                // side is squeezed into the rest. At 0.2, u = 0.1 shows the middle of one and u =
                // 0.6 the middle of the other.
                return uv[0] < p ? side (1, {uv[0] / p, uv[1]}) : side (0, {(uv[0] - p) / (1 - p), uv[1]});
            }));
        cases.push_back (transition (
            "elastic" + at, {{"progress", {p}}},
            [=] (auto side, UV uv)
            {
                // The stretch rises up to the middle and falls again. At 0.2 s is 0.4 and the
                // divisor 21, so the whole width shows only the columns from 0.476 to 0.524. The
                // sides are mixed between 0.2 and 0.8; exactly at 0.2 the weight is still 0.
                const float s = 2 * p > 1 ? 2 - 2 * p : 2 * p;
                const UV q{0.5f + (uv[0] - 0.5f) / (50 * s + 1), uv[1]};
                return p < 0.2f
                           ? side (0, q)
                           : (p > 0.8f ? side (1, q) : mixed (side (0, q), side (1, q), (p - 0.2f) / 0.6f));
            }));
        cases.push_back (transition ("pixelate" + at, {{"progress", {p}}},
                                     [=] (auto side, UV uv)
                                     {
                                         // Cells are coarsest at the middle, with 5 across. At 0.2
                                         // there are 365 and at 0.7 there are 165, so both are
                                         // finer than the pixels. The mix runs from 0.4 to 0.6
                                         // only, so the first case shows the left side and the
                                         // second the right.
                                         const float s = p < 0.5f ? 1 - 2 * p : 2 * (p - 0.5f);
                                         const float cell = 1.0f / (5.0f + 1000.0f * s * s);
                                         const UV q{(std::floor (uv[0] / cell) + 0.5f) * cell,
                                                    (std::floor (uv[1] / cell) + 0.5f) * cell};
                                         return mixed (side (0, q), side (1, q),
                                                       juce::jlimit (0.0f, 1.0f, (p - 0.4f) / 0.2f));
                                     }));
    }
    for (const float p : {0.2f, 0.95f})
        cases.push_back (transition ("alphamap at " + std::to_string (p), {{"progress", {p}}},
                                     [=] (auto side, UV uv)
                                     {
                                         const float m = 1.0f; // the mask on unit 4 is the gradient, alpha 1
                                         // Around the mask's value both sides are mixed over a
                                         // band of 0.2. With the mask at 1, progress 0.2 is far
                                         // below and shows the left side, while 0.95 is inside the
                                         // band at weight 0.05 / 0.2 = 0.25.
                                         if (std::abs (p - m) < 0.1f)
                                             return mixed (side (0, uv), side (1, uv), (p - m + 0.1f) / 0.2f);
                                         return m > p ? side (0, uv) : side (1, uv);
                                     }));
    // At the ends the band must not apply: with a mask of 1, progress 1 would otherwise give a
    // half-and-half mix. The reference therefore asks for one pure side.
    for (const float p : {0.0f, 1.0f})
        cases.push_back (transition ("alphamap at " + std::to_string (p), {{"progress", {p}}},
                                     [=] (auto side, UV uv) { return side (p == 0.0f ? 0 : 1, uv); }));
    cases.push_back (transition ("wipe", {{"progress", {0.5f}}},
                                 [] (auto side, UV uv)
                                 {
                                     // The edge comes in from the right and is at 0.45 here.
                                     // Pixels right of u = 0.55 show the new side, those left of
                                     // 0.45 the old one, and u = 0.5 is an even mix. Scaling by
                                     // 1.1 lets the soft zone of 0.1 leave the picture completely
                                     // at both ends.
                                     const float edge = 0.5f * 1.1f - 0.1f, delta = 1.0f - uv[0];
                                     auto c = delta < edge ? side (1, uv)
                                                           : mixed (side (1, uv), side (0, uv),
                                                                    std::min ((delta - edge) / 0.1f, 1.0f));
                                     c[3] = 1.0f;
                                     return c;
                                 }));
    check (cases);
}

TEST_F (BuiltInShaders, MoreEffectsAndTransitionsComputeTheirFormulas)
{
    std::vector<Case> cases;
    cases.push_back (
        effect ("brick", {{"intensity", {0.99f}}, {"parameter", {0.98f}}, {"audioEnergy", {0.5f}}},
                [] (UV c)
                {
                    // The settings give 27.8 cells across and 31.6 down. Each pixel takes the
                    // colour of a cell centre, and odd rows are shifted the other way: u = 0.1
                    // reads 0.090 in an even row and 0.126 in an odd one.
                    const UV cell{1.0f / (800.0f - 780.0f * 0.99f), 1.0f / (600.0f - 580.0f * 0.98f)};
                    const float row = std::floor (c[1] / cell[1]);
                    const float shift = std::fmod (row, 2.0f) == 1.0f ? 0.5f * cell[0] : -0.5f * cell[0];
                    const float column = std::floor ((c[0] + shift) / cell[0]);
                    return a ({(column + 0.5f) * cell[0], (row + 0.5f) * cell[1]});
                }));
    cases.push_back (
        effect ("radiaDisplace", {{"intensity", {0.3f}}, {"parameter", {0.2f}}, {"audioEnergy", {0.4f}}},
                [] (UV c)
                {
                    const auto s = a (c);
                    // The brightness is moved by 0.4 towards its inverse, so black counts as 0.4
                    // and white as 0.6. Its cube then enlarges the distance from the centre: 0.5
                    // gives a factor of 1.125.
                    float l = juce::jlimit (0.0f, 1.0f, 0.2125f * s[0] + 0.7154f * s[1] + 0.0721f * s[2]);
                    l = l + (1.0f - 2.0f * l) * 0.4f;
                    const float k = l * 0.5f * 2.0f;
                    const float f = 1.0f + k * k * k;
                    return a ({(c[0] - 0.5f) * f + 0.5f, (c[1] - 0.5f) * f + 0.5f});
                }));
    cases.push_back (effect ("bloom", {{"intensity", {0.5f}}, {"parameter", {0.5f}}, {"audioEnergy", {1.0f}}},
                             [] (UV c)
                             {
                                 const float r = 0.05f;
                                 // Nine offsets, the last of them twice as far out, which together
                                 // with the pixel itself make ten samples. Their sum is divided by
                                 // 13, not by 10, and then raised by 1.25, so an even area gains
                                 // about 0.96 of its own value.
                                 const std::vector<UV> offsets{{1, 0},        {-1, 0},       {0, 1},
                                                               {0, -1},       {0.7f, 0.7f},  {-0.7f, -0.7f},
                                                               {0.7f, -0.7f}, {-0.7f, 0.7f}, {2, 0}};
                                 const auto sharp = a (c);
                                 auto blur = sharp;
                                 for (const auto& o : offsets)
                                     blur = blur + a ({c[0] + r * o[0], c[1] + r * o[1]});
                                 return blur * (1.0f / 13.0f) * 1.25f + sharp;
                             }));
    for (const float p : {0.3f, 0.8f})
    {
        cases.push_back (transition ("rgbshift at " + std::to_string (p), {{"progress", {p}}},
                                     [=] (auto side, UV uv)
                                     {
                                         // Green and alpha stay in place, while red and blue are
                                         // read from opposite directions. The left side's shift
                                         // grows with the progress and the right side's shrinks,
                                         // so each is unshifted at its own end. Channels read from
                                         // outside the picture become 0.
                                         auto left = side (0, uv), right = side (1, uv);
                                         left[0] = side (0, {uv[0] + p, uv[1]})[0];
                                         left[2] = side (0, {uv[0] - p, uv[1]})[2];
                                         right[0] = side (1, {uv[0] + 1 - p, uv[1]})[0];
                                         right[2] = side (1, {uv[0] - (1 - p), uv[1]})[2];
                                         return screen (left, right, p);
                                     }));
        cases.push_back (transition ("wiperainbow at " + std::to_string (p), {{"progress", {p}}},
                                     [=] (auto side, UV uv)
                                     {
                                         const auto smooth = [] (float e0, float e1, float x)
                                         {
                                             const float t = juce::jlimit (0.0f, 1.0f, (x - e0) / (e1 - e0));
                                             return t * t * (3 - 2 * t);
                                         };
                                         // A soft step that travels across the picture; 1.6 is the
                                         // width plus the step's 0.6, so the picture is wholly old
                                         // at progress 0 and wholly new at 1. The channels follow
                                         // one another: where x is 0.5, red is already new, green
                                         // half and blue still old.
                                         const float x = smooth (-0.6f, 0.0f, uv[0] - p * 1.6f);
                                         const std::array<float, 4> m{smooth (0.5f, 1, x),
                                                                      smooth (0.25f, 0.75f, x),
                                                                      smooth (0, 0.5f, x), x};
                                         const auto l = side (0, uv), r = side (1, uv);
                                         Colour out;
                                         for (size_t k = 0; k < 4; ++k)
                                             out[k] = r[k] + (l[k] - r[k]) * m[k];
                                         return out;
                                     }));
    }
    check (cases);
}

namespace shaders_test
{

/** GLSL's mod: x - y floor (x / y). */
float glslMod (float x, float y)
{
    // Differs from std::fmod for negative numbers: the result has the sign of y, so that -1 and 6
    // give 5, where fmod gives -1.
    return x - y * std::floor (x / y);
}

float fractOf (float x)
{
    // Also right for negative input, where it gives the distance from the next lower integer:
    // -0.25 becomes 0.75. The mozaic hash needs this, because its sine can be negative.
    return x - std::floor (x);
}

/** The hexcone HSV to RGB of the effects, h in 0..1 (1 counts as 0). */
std::array<float, 3> hsvColour (float h, float s, float v)
{
    const float k = fractOf (h) * 6.0f;
    std::array<float, 3> rgb;
    const float offsets[] = {0.0f, 4.0f, 2.0f};
    for (size_t i = 0; i < 3; ++i)
    {
        // Each channel is the same trapezoid over the hue circle, displaced by a third of it. Hue
        // 0.25 gives k = 1.5 and so (0.5, 1, 0) at full saturation. With saturation 0, all
        // channels become v.
        const float x = juce::jlimit (0.0f, 1.0f, std::abs (glslMod (k + offsets[i], 6.0f) - 3.0f) - 1.0f);
        rgb[i] = v * (1.0f + (x - 1.0f) * s);
    }
    return rgb;
}

Colour checkerAt (UV m)
{
    // For effects whose case sets unitA to 1; used without that setting, the reference and the
    // shader would read different pictures.
    return Inputs::sample (1, m);
}

/** The mozaic cell hash, in the shader's float arithmetic. */
float mozaicRandom (float cx, float cy)
{
    // The large factor turns tiny differences of the sine into visible ones, so the precision is
    // part of the result: computed in double, the cells would get other values than in the shader.
    return fractOf (std::sin (cx * 12.9898f + cy * 78.233f) * 43758.5453f);
}

/** The mozaic's coordinate at progress p before the cells are found. */
UV mozaicCoordinate (UV uv, float p)
{
    // The zoom is 1 at both ends and 3 in the middle. The travel goes from 0 to 1, so at progress
    // 0 the picture is cell (0, 0) unmoved, and at 1 it is exactly cell (1, 1), the end cell.
    const float zoom = 3.0f - 2.0f * (2.0f * p - 1.0f) * (2.0f * p - 1.0f);
    const float travel = 0.5f - std::cos (3.141592654f * p) / 2.0f;
    return {uv[0] * zoom + travel * travel, uv[1] * zoom + travel * travel};
}

/** The radial blur of zoomBlur and zoom: passes samples toward the centre, in premultiplied alpha. */
Colour radialBlur (UV c, UV toCentre, int passes, const std::function<Colour (UV)>& at)
{
    Colour colour{0, 0, 0, 0};
    float total = 0.0f;
    for (int i = 0; i < passes; ++i)
    {
        // The weight is 0 at the pixel itself, highest halfway along the path and falls again
        // after that. A single pass would therefore have no weight at all and give a transparent
        // result.
        const float t = (float)i / (float)passes, weight = 4.0f * (t - t * t);
        auto s = at ({c[0] + toCentre[0] * t, c[1] + toCentre[1] * t});
        // Colours are multiplied by their alpha before they are added, so that transparent samples
        // do not darken or tint the mean. The division at the end undoes it.
        for (size_t k = 0; k < 3; ++k)
            s[k] *= s[3];
        colour = colour + s * weight;
        total += weight;
    }
    // The small addends keep both divisions defined when no sample had any weight or all were
    // transparent.
    colour = colour * (1.0f / (total + 0.00001f));
    for (size_t k = 0; k < 3; ++k)
        colour[k] /= colour[3] + 0.00001f;
    return colour;
}

} // namespace shaders_test

TEST_F (BuiltInShaders, ScreenEdgeRippleColumnAndBlurEffectsComputeTheirFormulas)
{
    std::vector<Case> cases;
    cases.push_back (effect (
        "cathodeRayTube",
        {{"intensity", {0.7f}}, {"parameter", {1.0f}}, {"audioEnergy", {0.3f}}, {"time", {0.4f}}},
        [] (UV c)
        {
            const auto s = a (c);
            // Red and blue are read about 0.006 to either side, less than half a texel of 1/64, so
            // at pixel centres they still come from the same texel.
            const float k = (0.003f + 1.0f) * 3.0f / 500.0f, energy = 0.3f;
            std::array<float, 3> col{a ({c[0] + k, c[1]})[0], s[1], a ({c[0] - k, c[1]})[2]};
            const float vignette = 0.5f + 16.0f * energy * c[0] * c[1] * (1.0f - c[0]) * (1.0f - c[1]);
            const float tint[] = {0.8f, 1.0f, 0.7f};
            const float flicker = (0.9f + 0.1f * std::sin (10.0f * 0.4f + 1000.0f * c[1])) *
                                  (0.97f + 0.03f * std::sin (110.0f * 0.4f));
            for (size_t i = 0; i < 3; ++i)
            {
                float x = juce::jlimit (0.0f, 1.0f, 0.5f * col[i] + 0.6f * col[i] * col[i]);
                // The vignette is applied at twice the energy, 0.6 here: in the middle of the
                // picture, where it is 0.8, the colour is scaled by 0.88, and near the corners,
                // where it is close to 0.5, by about 0.7.
                x = x + (x * vignette - x) * 2.0f * energy;
                col[i] = x * tint[i] * flicker;
            }
            return mixed (s, withRgb (s, col), 0.7f);
        }));
    // Over the checker, so that the edges have something to find.
    for (const float clock : {0.3f, 0.9f})
    {
        auto charcoal = effect (
            "charcoal at " + std::to_string (clock),
            {{"intensity", {0.8f}}, {"parameter", {1.0f}}, {"audioEnergy", {0.6f}}, {"barClock", {clock}}},
            [=] (UV c)
            {
                // The offset of 0.01 is more than half a texel, so the neighbouring texel is read.
                // Inside a cell the difference is 0; across a cell border it is about 1.8, which
                // saturates f at 1.
                const auto s = checkerAt (c), right = checkerAt ({c[0] + 0.01f, c[1]}),
                           below = checkerAt ({c[0], c[1] + 0.01f});
                float d = 0.0f;
                for (size_t i = 0; i < 3; ++i)
                    d += std::abs (s[i] - right[i]) + std::abs (s[i] - below[i]);
                const float f = juce::jlimit (0.0f, 1.0f, d - 0.2f);
                const auto back = hsvColour (clock, 1, 1), edge = hsvColour (0.6f, 1, 1);
                std::array<float, 3> colour;
                for (size_t i = 0; i < 3; ++i)
                    colour[i] = back[i] * (1.0f - f) + edge[i] * f;
                return mixed (s, withRgb (s, colour), 0.8f);
            });
        // The helper effect has no argument for the unit, so it is set on the finished case. The
        // reference samples the checker accordingly.
        charcoal.unitA = 1;
        cases.push_back (charcoal);
    }
    for (const float q : {1.0f, 0.2f})
    {
        auto edges =
            effect ("colorEdge parameter " + std::to_string (q),
                    {{"intensity", {1.0f}}, {"parameter", {q}}, {"audioEnergy", {0.25f}}},
                    [=] (UV c)
                    {
                        const float h = 1.0f / 64.0f;
                        const auto lum = [] (UV m)
                        {
                            const auto s = checkerAt (m);
                            return 0.299f * s[0] + 0.587f * s[1] + 0.114f * s[2];
                        };
                        const auto at = [&] (float dx, float dy) { return lum ({c[0] + dx, c[1] + dy}); };
                        // The Sobel operator over the brightness of the neighbouring texels,
                        // exactly one texel away in each direction.
                        const float gx = at (h, -h) + 2 * at (h, 0) + at (h, h) - at (-h, -h) -
                                         2 * at (-h, 0) - at (-h, h);
                        const float gy = at (-h, h) + 2 * at (0, h) + at (h, h) - at (-h, -h) -
                                         2 * at (0, -h) - at (h, -h);
                        const float g2 = gx * gx + gy * gy;
                        // A higher parameter lowers the threshold: 0.00256 for 1 and 0.041 for
                        // 0.2. At a straight border between checker cells g2 is about 0.23, which
                        // passes both, but the edge colour enters with 0.59 in the first case and
                        // only 0.04 in the second.
                        const float threshold = std::pow (0.9f - 0.5f * q, 4.0f) / 10.0f;
                        const auto s = checkerAt (c);
                        if (g2 < threshold)
                            return s;
                        const float edge = g2 / (150.0f * threshold);
                        auto out = withRgb (s, hsvColour (0.25f, 1, 1));
                        out = mixed (s, out, edge);
                        out[3] = 1.0f;
                        return out;
                    });
        edges.unitA = 1;
        cases.push_back (edges);
    }
    // Nearest sampling at moved coordinates: where a texel edge falls between the GPU's and the CPU's
    // rounding, the gradient steps by 4/255; a handful of such pixels are counted.
    cases.push_back (effect (
        "ripple",
        {{"intensity", {0.5f}}, {"parameter", {0.5f}}, {"audioEnergy", {0.3f}}, {"barClock", {0.25f}}},
        [] (UV c)
        {
            const float amplitude = 0.1f, frequency = 21.0f, phase = 2.5f;
            // The vertical distance is divided by 1.5 for measuring and multiplied by it again
            // when sampling, so the waves are ellipses but an unmoved pixel is found where it was.
            const UV v{c[0] - 0.5f, (c[1] - 0.5f) / 1.5f};
            const float d = std::hypot (v[0], v[1]);
            float falloff = juce::jlimit (0.0f, 1.0f, 1.0f - d);
            falloff *= falloff;
            const float moved = d + amplitude * std::sin (frequency * d + phase) * falloff;
            // The direction has no meaning at the centre itself, where the division would be by
            // zero.
            const UV direction = d > 0.0f ? UV{v[0] / d, v[1] / d} : UV{0, 0};
            auto s = a ({0.5f + direction[0] * moved, 0.5f + direction[1] * moved * 1.5f});
            const float shade =
                1.0f - 0.2f * amplitude *
                           (1.0f - juce::jlimit (0.0f, 1.0f, std::cos (frequency * d + phase) * falloff));
            for (size_t k = 0; k < 3; ++k)
                s[k] *= shade;
            return s;
        },
        40));
    for (const float q : {1.0f, 0.5f})
        cases.push_back (effect (
            "waveLine parameter " + std::to_string (q), {{"parameter", {q}}},
            [=] (UV c)
            {
                // One column fills the picture for 1, while for 0.5 a column is twice the
                // picture's width and only its left half is seen. In both cases the level is read
                // at the picture's left edge.
                const float width = 1.0f / q, column = std::floor (c[0] / width);
                const float fraction = fractOf (c[0] / width);
                const float f = fraction > 0.5f ? 1.0f - fraction : fraction;
                const auto edge = a ({column * width, c[1]});
                float g = (edge[0] + edge[1] + edge[2]) / 6.0f;
                // The division in the last branch is never by zero: it is reached only when f is
                // at most 0.45 and at least 0.5 - g, so g is at least 0.05. With g = 0.2 the ramp
                // rises from 0.25 at f = 0.3 to 1 at 0.45.
                if (f > 0.45f)
                    g = 1.0f;
                else if (f < 0.5f - g)
                    g = 0.0f;
                else
                    g = 1.0f - (0.45f - f) / g;
                return Colour{1, 1, 1, a (c)[3] * g};
            },
            8));
    cases.push_back (effect (
        "zoomBlur", {{"intensity", {0.6f}}, {"parameter", {0.3f}}, {"audioEnergy", {0.8f}}},
        [] (UV c)
        {
            // The samples cover at most 0.48 of the way to the centre, and the pass count is floor
            // (9.7) = 9. Both follow from the settings above and change with them.
            const UV toCentre{(0.5f - c[0]) * 0.48f, (0.5f - c[1]) * 0.48f};
            return radialBlur (c, toCentre, (int)std::floor (1.0f + 29.0f * 0.3f), a);
        },
        40));
    check (cases);
}

TEST_F (BuiltInShaders, MozaicRippleSwapAndZoomTransitionsComputeTheirFormulas)
{
    std::vector<Case> cases;
    // The cell hash multiplies a sine by 43758: a last-bit difference of the GPU's sine moves it by about
    // 0.003, so the cases are taken where every cell on screen is far from a turn or side boundary.
    for (const float p : {0.0f, 0.2f, 0.3f, 1.0f})
    {
        // The bottom right corner has the largest coordinate, so the cells from (0, 0) up to its
        // cell are the ones that can appear on screen.
        const auto far = mozaicCoordinate ({1.0f, 1.0f}, p);
        for (int cx = 0; cx <= (int)far[0]; ++cx)
            for (int cy = 0; cy <= (int)far[1]; ++cy)
            {
                if ((cx == 1 && cy == 1) || (cx == 0 && cy == 0))
                    continue; // the end cell is not turned, and sin (0) is 0 everywhere
                const float r = mozaicRandom ((float)cx, (float)cy);
                // The distance of the hash from the nearest quarter. Quarters decide the number of
                // turns, and 0.5, which decides the side, is one of them. A value of 0.27 would be
                // 0.02 away and be refused before anything is drawn.
                const float nearest = std::abs (r * 4.0f - std::round (r * 4.0f)) / 4.0f;
                ASSERT_GT (nearest, 0.02f) << "cell " << cx << ", " << cy << " at " << p;
            }
        cases.push_back (transition (
            "mozaic at " + std::to_string (p), {{"progress", {p}}},
            [=] (auto side, UV uv)
            {
                const auto q = mozaicCoordinate (uv, p);
                const float cx = std::floor (q[0]), cy = std::floor (q[1]);
                UV f{q[0] - cx, q[1] - cy};
                const bool endCell = cx == 1.0f && cy == 1.0f;
                const float r = mozaicRandom (cx, cy);
                // Turns the inside of the cell by quarter turns, as many as whole quarters fit
                // into the hash. A hash of 0.6 means two turns and, being above 0.5, the right
                // side. The end cell is left upright so that the transition finishes on the plain
                // picture.
                if (!endCell)
                    for (int turn = 0; turn < (int)std::floor (4.0f * r); ++turn)
                        f = {1.0f - f[1], f[0]};
                return side (endCell || r > 0.5f ? 1 : 0, f);
            },
            p == 0.0f || p == 1.0f ? 0 : 64));
    }
    cases.push_back (transition (
        "ripple", {{"progress", {0.4f}}, {"time", {0.3f}}},
        [] (auto side, UV uv)
        {
            const UV v{uv[0] - 0.5f, uv[1] - 0.5f};
            const float d = std::hypot (v[0], v[1]);
            const UV direction = d > 0.0f ? UV{v[0] / d, v[1] / d} : UV{0, 0};
            // Both sides follow the same wave, but the left is displaced in proportion to the
            // progress and the right to what remains, so each side is at rest at its own end.
            const float wave = std::sin (20.0f * d - 10.0f * 0.3f);
            const auto at = [&] (float radius) {
                return UV{0.5f + direction[0] * radius, 0.5f + direction[1] * radius};
            };
            return screen (side (0, at (d + 0.4f * 0.05f * wave)), side (1, at (d + 0.6f * 0.05f * wave)),
                           0.4f);
        },
        40));
    for (const float p : {0.3f, 0.7f})
        cases.push_back (transition (
            "swap at " + std::to_string (p), {{"progress", {p}}},
            [=] (auto side, UV uv)
            {
                const auto onCard = [] (UV q) { return q[0] > 0 && q[1] > 0 && q[0] < 1 && q[1] < 1; };
                // Each side is a card that shrinks and leans as it gives way. At 0.3 the left card
                // has size 1.6 and bend 0.06 and ends at u = 0.94 / 1.6 = 0.5875, fixed to the
                // left border; the right card is fixed to the right one.
                float size = 1.0f + 2.0f * p, bend = 0.2f * p;
                const UV left{uv[0] * size / (1.0f - bend),
                              (uv[1] - 0.5f) * size / (1.0f - size * bend * uv[0]) + 0.5f};
                size = 1.0f + 2.0f * (1.0f - p);
                bend = 0.2f * (1.0f - p);
                const UV right{(uv[0] - 1.0f) * size / (1.0f - bend) + 1.0f,
                               (uv[1] - 0.5f) * size / (1.0f - size * bend * (0.5f - uv[0])) + 0.5f};
                const int front = p < 0.5f ? 0 : 1;
                const UV cards[] = {left, right};
                // The card of the side that dominates is tried first and hides the other where
                // they overlap. Pixels on neither card go on to the reflections.
                for (const int k : {front, 1 - front})
                    if (onCard (cards[k]))
                        return side (k, cards[k]);
                Colour colour{0, 0, 0, 0};
                for (const int k : {0, 1})
                {
                    // Flips the card below its lower edge: 1.1 becomes 0.9. The reflection begins
                    // slightly below the card, at about 1.017, and fades with the distance from it
                    // through the factor 0.4 * mirrored[1].
                    const UV mirrored{cards[k][0], cards[k][1] * -1.2f + 2.22f};
                    if (onCard (mirrored))
                        colour = colour + side (k, mirrored) * (0.4f * mirrored[1]);
                }
                return colour;
            },
            64)); // at 0.7 the right card maps pixel column 40 exactly onto a checker edge (x = 0.375)
    for (const float p : {0.0f, 0.3f, 0.6f, 1.0f})
        cases.push_back (transition (
            "zoom at " + std::to_string (p), {{"progress", {p}}},
            [=] (auto side, UV uv)
            {
                // The ends are compared with the plain sides and allow no outliers, whereas a blur
                // would bring in rounding even with hardly any strength.
                if (p <= 0.0f || p >= 1.0f)
                    return side (p <= 0.0f ? 0 : 1, uv);
                const float strength = std::sin (3.141592654f * p);
                const UV toCentre{(0.5f - uv[0]) * strength, (0.5f - uv[1]) * strength};
                // The sides are screened at each sample before the blur gathers them; blurring
                // each side first would give another result, since screening is not linear.
                return radialBlur (uv, toCentre, 10,
                                   [&] (UV q) { return screen (side (0, q), side (1, q), p); });
            },
            p == 0.0f || p == 1.0f ? 0 : 40));

    // The pictures are kept for the comparison below. It relies on the mozaic cases having been
    // added first, so that 1 and 2 are those at progress 0.2 and 0.3, which show many turned
    // cells.
    const auto pictures = check (cases);

    // The same settings draw the same cells, turned the same way.
    const auto again = check ({cases[1], cases[2]});
    // These stop the test before an index could run past the end. The pixels are then compared
    // exactly, without the tolerance of check, since the same input has to give the same picture.
    ASSERT_EQ (again.size(), 2u);
    ASSERT_GE (pictures.size(), 3u);
    EXPECT_EQ (again[0].pixels, pictures[1].pixels);
    EXPECT_EQ (again[1].pixels, pictures[2].pixels);
}

namespace shaders_test
{

/** The alpha of a picture of the bundle, as a nearest-filtered texture gives it at a coordinate. */
std::function<float (UV)> bundleMaskAlpha (const std::string& name)
{
    std::string bundleName = name;
    // The bundle's names are written with backslashes. Only this look-up needs the converted form;
    // the case keeps the name with slashes.
    std::replace (bundleName.begin(), bundleName.end(), '/', '\\');
    size_t size = 0;
    const char* data = video::ResourceBundle::getPictures().lookUp (bundleName.c_str(), size);
    const auto image = data != nullptr ? juce::ImageFileFormat::loadFrom (data, size) : juce::Image();
    // The lambda holds the image itself, so it stays usable after this function has returned and
    // for as long as the case lives.
    return [image] (UV m)
    {
        // Marks a picture that was not found or could not be decoded. As an alpha is never
        // negative, the caller can test for it with a single sample.
        if (!image.isValid())
            return -1.0f;
        // Uses the mask's own size, which need not be that of the inputs, and clamps as the
        // texture unit does.
        const int x =
            juce::jlimit (0, image.getWidth() - 1, (int)std::floor (m[0] * (float)image.getWidth()));
        const int y =
            juce::jlimit (0, image.getHeight() - 1, (int)std::floor (m[1] * (float)image.getHeight()));
        return image.getPixelAt (x, y).getFloatAlpha();
    };
}

} // namespace shaders_test

TEST_F (BuiltInShaders, AlphamapFollowsTheBundlesMasksAndShowsPureSidesAtTheEnds)
{
    std::vector<Case> cases;
    for (const std::string mask : {"transition/radar.png", "transition/boxes.png"})
    {
        const auto alpha = bundleMaskAlpha (mask);
        // Without this stop, a missing mask would be -1 everywhere and look like a plain right
        // side at progress 0.5.
        ASSERT_GE (alpha ({0.5f, 0.5f}), 0.0f) << mask << " is in the picture bundle";
        for (const float p : {0.0f, 0.5f, 1.0f})
        {
            // The mask's name stands after the first space, so the program is still
            // halvorn_transition_alphamap while a failure tells which mask was used.
            auto c = transition ("alphamap " + mask + " at " + std::to_string (p), {{"progress", {p}}},
                                 [=] (auto side, UV uv)
                                 {
                                     if (p <= 0.0f || p >= 1.0f)
                                         return side (p <= 0.0f ? 0 : 1, uv);
                                     const float m = alpha (uv);
                                     // At 0.5 a mask value of 0.45 lies in the soft band and gives
                                     // the right side a weight of 0.15 / 0.2 = 0.75. Values of 0.6
                                     // and more show the left side, those of 0.4 and less the
                                     // right.
                                     if (std::abs (p - m) < 0.1f)
                                         return mixed (side (0, uv), side (1, uv), (p - m + 0.1f) / 0.2f);
                                     return m > p ? side (0, uv) : side (1, uv);
                                 });
            // Set after the helper has built the case, since transition has no argument for it. It
            // makes check put the mask on unit 4 in place of the gradient.
            c.unit4Picture = mask;
            cases.push_back (c);
        }
    }
    check (cases);
}
