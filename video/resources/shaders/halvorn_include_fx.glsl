#pragma include("halvorn_include_pixel_functions.glsl");
// Shared declarations of the single-input effects.

uniform sampler2D textureA;
uniform float intensity;
uniform float parameter;
uniform float needsColorReordering;
uniform float audioEnergy;
uniform float time;

vec2 fxCoord()
{
    return gl_TexCoord[0].st;
}

vec4 fxSample (vec2 c)
{
    return texture2D (textureA, c);
}
