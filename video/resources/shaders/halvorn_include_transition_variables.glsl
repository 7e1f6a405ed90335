#pragma include("halvorn_include_pixel_functions.glsl");
// Uniforms of the two-sided transitions.

uniform float progress;
uniform sampler2D textureA;
uniform float alphaA;
uniform vec3 textureRatioA;
uniform float blendModeA;
uniform sampler2D textureB;
uniform float alphaB;
uniform vec3 textureRatioB;
uniform float blendModeB;
uniform sampler2D textureC;
uniform float alphaC;
uniform vec3 textureRatioC;
uniform float blendModeC;
uniform sampler2D textureD;
uniform float alphaD;
uniform vec3 textureRatioD;
uniform float blendModeD;
uniform float alphaM;
uniform float brightnessM;
uniform float saturationM;
uniform float contrastM;
uniform float perspectiveX0;
uniform float perspectiveY0;
uniform float perspectiveX1;
uniform float perspectiveY1;
uniform float perspectiveX2;
uniform float perspectiveY2;
uniform float perspectiveX3;
uniform float perspectiveY3;

vec2 transitionCoord()
{
    return gl_TexCoord[0].st;
}

vec2 perspectiveCoord (vec2 uv)
{
    return perspectiveMap (uv, vec4 (perspectiveX0, perspectiveX1, perspectiveX2, perspectiveX3),
                           vec4 (perspectiveY0, perspectiveY1, perspectiveY2, perspectiveY3));
}

vec4 inputA (vec2 uv)
{
    if (alphaA == 0.0)
        return vec4 (0.0);
    return scaledSample (textureA, perspectiveCoord (uv), textureRatioA) * alphaA;
}

vec4 inputB (vec2 uv)
{
    if (alphaB == 0.0)
        return vec4 (0.0);
    return scaledSample (textureB, perspectiveCoord (uv), textureRatioB) * alphaB;
}

vec4 inputC (vec2 uv)
{
    if (alphaC == 0.0)
        return vec4 (0.0);
    return scaledSample (textureC, perspectiveCoord (uv), textureRatioC) * alphaC;
}

vec4 inputD (vec2 uv)
{
    if (alphaD == 0.0)
        return vec4 (0.0);
    return scaledSample (textureD, perspectiveCoord (uv), textureRatioD) * alphaD;
}
