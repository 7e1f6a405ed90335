#pragma include("halvorn_include_sampler_pixel_functions.glsl");
// Four inputs as a split screen, one per quarter.

uniform sampler2D textureA;
uniform float alphaA;
uniform vec3 textureRatioA;
uniform vec3 samplerKeyA;
uniform float samplerKeyAIsActive;
uniform float samplerKeyAToleranceParam1;
uniform float samplerKeyAToleranceParam2;
uniform sampler2D textureB;
uniform float alphaB;
uniform vec3 textureRatioB;
uniform vec3 samplerKeyB;
uniform float samplerKeyBIsActive;
uniform float samplerKeyBToleranceParam1;
uniform float samplerKeyBToleranceParam2;
uniform sampler2D textureC;
uniform float alphaC;
uniform vec3 textureRatioC;
uniform vec3 samplerKeyC;
uniform float samplerKeyCIsActive;
uniform float samplerKeyCToleranceParam1;
uniform float samplerKeyCToleranceParam2;
uniform sampler2D textureD;
uniform float alphaD;
uniform vec3 textureRatioD;
uniform vec3 samplerKeyD;
uniform float samplerKeyDIsActive;
uniform float samplerKeyDToleranceParam1;
uniform float samplerKeyDToleranceParam2;

vec4 inputA (vec2 uv, out float keyedAlpha)
{
    return samplerInput (textureA, uv, textureRatioA, alphaA, samplerKeyAIsActive, samplerKeyA,
                         samplerKeyAToleranceParam1, samplerKeyAToleranceParam2, keyedAlpha);
}

vec4 inputA (vec2 uv)
{
    float keyedAlpha;
    return inputA (uv, keyedAlpha);
}

vec4 inputB (vec2 uv, out float keyedAlpha)
{
    return samplerInput (textureB, uv, textureRatioB, alphaB, samplerKeyBIsActive, samplerKeyB,
                         samplerKeyBToleranceParam1, samplerKeyBToleranceParam2, keyedAlpha);
}

vec4 inputB (vec2 uv)
{
    float keyedAlpha;
    return inputB (uv, keyedAlpha);
}

vec4 inputC (vec2 uv, out float keyedAlpha)
{
    return samplerInput (textureC, uv, textureRatioC, alphaC, samplerKeyCIsActive, samplerKeyC,
                         samplerKeyCToleranceParam1, samplerKeyCToleranceParam2, keyedAlpha);
}

vec4 inputC (vec2 uv)
{
    float keyedAlpha;
    return inputC (uv, keyedAlpha);
}

vec4 inputD (vec2 uv, out float keyedAlpha)
{
    return samplerInput (textureD, uv, textureRatioD, alphaD, samplerKeyDIsActive, samplerKeyD,
                         samplerKeyDToleranceParam1, samplerKeyDToleranceParam2, keyedAlpha);
}

vec4 inputD (vec2 uv)
{
    float keyedAlpha;
    return inputD (uv, keyedAlpha);
}

vec4 quarter (vec4 colour, bool inside)
{
    return inside ? colour : vec4 (0.0);
}

void main()
{
    vec2 uv = gl_TexCoord[0].st;
    vec2 d = uv * 2.0;
    vec4 result = quarter (inputA (d), uv.x <= 0.5 && uv.y <= 0.5);
    result += quarter (inputB (d - vec2 (1.0, 0.0)), uv.x >= 0.5 && uv.y <= 0.5);
    result += quarter (inputC (d - vec2 (0.0, 1.0)), uv.x <= 0.5 && uv.y >= 0.5);
    result += quarter (inputD (d - vec2 (1.0, 1.0)), uv.x > 0.5 && uv.y > 0.5);
    gl_FragColor = result;
}
