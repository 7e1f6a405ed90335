#include "video/ShaderDescription.h"

#include <gtest/gtest.h>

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
        EXPECT_EQ (header.parse (c.text), c.valid);
        EXPECT_EQ (header.isValid(), c.valid);
    }
    ShaderDescription::Header header;
    header.parse (cases[4].text);
    EXPECT_EQ (header.getDescription(), "Glow");
    EXPECT_EQ (header.getCredit(), "me");
    EXPECT_EQ (header.getCategories(), juce::StringArray ({"a", "b"}));
}

TEST (ShaderDescriptionInput, RangesAndNormalisedValuesMapNumbersOnly)
{
    Input ranged ("level", "float", 0.5, 10, 20);
    EXPECT_DOUBLE_EQ (static_cast<double> (ranged.getRangeValue()), 15.0);
    Input flag ("on", "bool", true, 0, 1);
    EXPECT_TRUE (flag.getRangeValue().isBool());
    Input knob ("k", "float", 0.0, 0, 4);
    knob.setNormalisedValue (0.25);
    EXPECT_DOUBLE_EQ (static_cast<double> (knob.getValue()), 1.0);
    knob.setNormalisedValue (true);
    EXPECT_TRUE (knob.getValue().isBool());
}

TEST (ShaderDescription, HeaderInputsBecomeUniformsByTypeAndShape)
{
    const juce::String text = "/* {\"INPUTS\": ["
                              "{\"NAME\": \"amount\", \"TYPE\": \"float\"},"
                              "{\"NAME\": \"invert\", \"TYPE\": \"bool\", \"DEFAULT\": true},"
                              "{\"NAME\": \"tint\", \"TYPE\": \"color\", \"DEFAULT\": [1, 0, 0, 1]},"
                              "{\"NAME\": \"rgb\", \"TYPE\": \"color\", \"DEFAULT\": [1, 0, 0]},"
                              "{\"NAME\": \"lone\", \"TYPE\": \"color\", \"DEFAULT\": 1}]} */\n"
                              "void main() { gl_FragColor = IMG_PIXEL(x, y); }";
    const auto prepared = ShaderDescription::prepare (text, juce::File ("/shaders/fx.glsl"));
    EXPECT_EQ (prepared.kind, ShaderDescription::plainGlsl + ShaderDescription::jsonHeader);
    const auto& source = prepared.source;
    EXPECT_TRUE (source.contains (
        "uniform float amount;\nuniform bool invert;\nuniform vec4 tint;\nuniform vec3 rgb;\n"));
    EXPECT_FALSE (source.contains ("lone;"));
    EXPECT_TRUE (source.contains ("texture2D(x, y)"));
    EXPECT_TRUE (source.startsWith ("#define isf_FragNormCoord"));
    const auto inputs = prepared.header.getInputs();
    ASSERT_EQ (inputs.size(), 5);
    EXPECT_EQ (static_cast<int> (inputs[0].getDefaultValue()), 0);
    EXPECT_EQ (static_cast<int> (inputs[0].getMaximum()), 1);
}

TEST (ShaderDescription, InputPragmasMapChannelsAndKeepFilesInsideTheShadersFolder)
{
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
    EXPECT_EQ (prepared.channels.at ("iChannel2"), "/packs/one/noise.png");
    EXPECT_EQ (prepared.channels.count ("iChannel3"), 0u) << "a path out of the shader's folder is dropped";
    EXPECT_FALSE (prepared.source.contains ("#pragma input"));
    EXPECT_TRUE (prepared.source.contains ("uniform sampler2D iChannel3;"));
    EXPECT_TRUE (prepared.source.contains ("mainImage(color, gl_FragCoord.xy);"));
}
