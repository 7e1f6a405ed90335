#pragma include("halvorn_include_sampler_pixel_functions.glsl");
// Uniforms of the sampler's transitions: up to eight inputs.

uniform sampler2D textureA;
uniform float alphaA;
uniform vec3 textureRatioA;
uniform float samplerAIsActive;
uniform vec3 samplerKeyA;
uniform float samplerKeyAIsActive;
uniform float samplerKeyAToleranceParam1;
uniform float samplerKeyAToleranceParam2;
uniform float hueA;
uniform float contrastA;
uniform float brightnessA;
uniform float saturationA;
uniform sampler2D textureB;
uniform float alphaB;
uniform vec3 textureRatioB;
uniform float samplerBIsActive;
uniform vec3 samplerKeyB;
uniform float samplerKeyBIsActive;
uniform float samplerKeyBToleranceParam1;
uniform float samplerKeyBToleranceParam2;
uniform float hueB;
uniform float contrastB;
uniform float brightnessB;
uniform float saturationB;
uniform sampler2D textureC;
uniform float alphaC;
uniform vec3 textureRatioC;
uniform float samplerCIsActive;
uniform vec3 samplerKeyC;
uniform float samplerKeyCIsActive;
uniform float samplerKeyCToleranceParam1;
uniform float samplerKeyCToleranceParam2;
uniform float hueC;
uniform float contrastC;
uniform float brightnessC;
uniform float saturationC;
uniform sampler2D textureD;
uniform float alphaD;
uniform vec3 textureRatioD;
uniform float samplerDIsActive;
uniform vec3 samplerKeyD;
uniform float samplerKeyDIsActive;
uniform float samplerKeyDToleranceParam1;
uniform float samplerKeyDToleranceParam2;
uniform float hueD;
uniform float contrastD;
uniform float brightnessD;
uniform float saturationD;
uniform sampler2D textureE;
uniform float alphaE;
uniform vec3 textureRatioE;
uniform float samplerEIsActive;
uniform vec3 samplerKeyE;
uniform float samplerKeyEIsActive;
uniform float samplerKeyEToleranceParam1;
uniform float samplerKeyEToleranceParam2;
uniform float hueE;
uniform float contrastE;
uniform float brightnessE;
uniform float saturationE;
uniform sampler2D textureF;
uniform float alphaF;
uniform vec3 textureRatioF;
uniform float samplerFIsActive;
uniform vec3 samplerKeyF;
uniform float samplerKeyFIsActive;
uniform float samplerKeyFToleranceParam1;
uniform float samplerKeyFToleranceParam2;
uniform float hueF;
uniform float contrastF;
uniform float brightnessF;
uniform float saturationF;
uniform sampler2D textureG;
uniform float alphaG;
uniform vec3 textureRatioG;
uniform float samplerGIsActive;
uniform vec3 samplerKeyG;
uniform float samplerKeyGIsActive;
uniform float samplerKeyGToleranceParam1;
uniform float samplerKeyGToleranceParam2;
uniform float hueG;
uniform float contrastG;
uniform float brightnessG;
uniform float saturationG;
uniform sampler2D textureH;
uniform float alphaH;
uniform vec3 textureRatioH;
uniform float samplerHIsActive;
uniform vec3 samplerKeyH;
uniform float samplerKeyHIsActive;
uniform float samplerKeyHToleranceParam1;
uniform float samplerKeyHToleranceParam2;
uniform float hueH;
uniform float contrastH;
uniform float brightnessH;
uniform float saturationH;
uniform float progress;
uniform vec2 resolution;
uniform float inputXCount;
uniform float inputYCount;
uniform float alphaM;

bool activeA()
{
    return samplerAIsActive == 1.0;
}

// Input A: scaled, picture-controlled, keyed when its key is on, weighted by its (keyed) alpha.
vec4 inputA (vec2 uv, out float keyedAlpha)
{
    vec4 colour = scaledSample (textureA, uv, textureRatioA);
    colour.rgb = samplerPictureControl (colour.rgb, hueA, contrastA, brightnessA, saturationA);
    keyedAlpha = alphaA;
    if (samplerKeyAIsActive == 1.0)
        keyedAlpha *= keyFactor (colour.rgb, samplerKeyA, samplerKeyAToleranceParam1,
                                 samplerKeyAToleranceParam2);
    return colour * keyedAlpha;
}

vec4 inputA (vec2 uv)
{
    float keyedAlpha;
    return inputA (uv, keyedAlpha);
}

bool activeB()
{
    return samplerBIsActive == 1.0;
}

// Input B: scaled, picture-controlled, keyed when its key is on, weighted by its (keyed) alpha.
vec4 inputB (vec2 uv, out float keyedAlpha)
{
    vec4 colour = scaledSample (textureB, uv, textureRatioB);
    colour.rgb = samplerPictureControl (colour.rgb, hueB, contrastB, brightnessB, saturationB);
    keyedAlpha = alphaB;
    if (samplerKeyBIsActive == 1.0)
        keyedAlpha *= keyFactor (colour.rgb, samplerKeyB, samplerKeyBToleranceParam1,
                                 samplerKeyBToleranceParam2);
    return colour * keyedAlpha;
}

vec4 inputB (vec2 uv)
{
    float keyedAlpha;
    return inputB (uv, keyedAlpha);
}

bool activeC()
{
    return samplerCIsActive == 1.0;
}

// Input C: scaled, picture-controlled, keyed when its key is on, weighted by its (keyed) alpha.
vec4 inputC (vec2 uv, out float keyedAlpha)
{
    vec4 colour = scaledSample (textureC, uv, textureRatioC);
    colour.rgb = samplerPictureControl (colour.rgb, hueC, contrastC, brightnessC, saturationC);
    keyedAlpha = alphaC;
    if (samplerKeyCIsActive == 1.0)
        keyedAlpha *= keyFactor (colour.rgb, samplerKeyC, samplerKeyCToleranceParam1,
                                 samplerKeyCToleranceParam2);
    return colour * keyedAlpha;
}

vec4 inputC (vec2 uv)
{
    float keyedAlpha;
    return inputC (uv, keyedAlpha);
}

bool activeD()
{
    return samplerDIsActive == 1.0;
}

// Input D: scaled, picture-controlled, keyed when its key is on, weighted by its (keyed) alpha.
vec4 inputD (vec2 uv, out float keyedAlpha)
{
    vec4 colour = scaledSample (textureD, uv, textureRatioD);
    colour.rgb = samplerPictureControl (colour.rgb, hueD, contrastD, brightnessD, saturationD);
    keyedAlpha = alphaD;
    if (samplerKeyDIsActive == 1.0)
        keyedAlpha *= keyFactor (colour.rgb, samplerKeyD, samplerKeyDToleranceParam1,
                                 samplerKeyDToleranceParam2);
    return colour * keyedAlpha;
}

vec4 inputD (vec2 uv)
{
    float keyedAlpha;
    return inputD (uv, keyedAlpha);
}

bool activeE()
{
    return samplerEIsActive == 1.0;
}

// Input E: scaled, picture-controlled, keyed when its key is on, weighted by its (keyed) alpha.
vec4 inputE (vec2 uv, out float keyedAlpha)
{
    vec4 colour = scaledSample (textureE, uv, textureRatioE);
    colour.rgb = samplerPictureControl (colour.rgb, hueE, contrastE, brightnessE, saturationE);
    keyedAlpha = alphaE;
    if (samplerKeyEIsActive == 1.0)
        keyedAlpha *= keyFactor (colour.rgb, samplerKeyE, samplerKeyEToleranceParam1,
                                 samplerKeyEToleranceParam2);
    return colour * keyedAlpha;
}

vec4 inputE (vec2 uv)
{
    float keyedAlpha;
    return inputE (uv, keyedAlpha);
}

bool activeF()
{
    return samplerFIsActive == 1.0;
}

// Input F: scaled, picture-controlled, keyed when its key is on, weighted by its (keyed) alpha.
vec4 inputF (vec2 uv, out float keyedAlpha)
{
    vec4 colour = scaledSample (textureF, uv, textureRatioF);
    colour.rgb = samplerPictureControl (colour.rgb, hueF, contrastF, brightnessF, saturationF);
    keyedAlpha = alphaF;
    if (samplerKeyFIsActive == 1.0)
        keyedAlpha *= keyFactor (colour.rgb, samplerKeyF, samplerKeyFToleranceParam1,
                                 samplerKeyFToleranceParam2);
    return colour * keyedAlpha;
}

vec4 inputF (vec2 uv)
{
    float keyedAlpha;
    return inputF (uv, keyedAlpha);
}

bool activeG()
{
    return samplerGIsActive == 1.0;
}

// Input G: scaled, picture-controlled, keyed when its key is on, weighted by its (keyed) alpha.
vec4 inputG (vec2 uv, out float keyedAlpha)
{
    vec4 colour = scaledSample (textureG, uv, textureRatioG);
    colour.rgb = samplerPictureControl (colour.rgb, hueG, contrastG, brightnessG, saturationG);
    keyedAlpha = alphaG;
    if (samplerKeyGIsActive == 1.0)
        keyedAlpha *= keyFactor (colour.rgb, samplerKeyG, samplerKeyGToleranceParam1,
                                 samplerKeyGToleranceParam2);
    return colour * keyedAlpha;
}

vec4 inputG (vec2 uv)
{
    float keyedAlpha;
    return inputG (uv, keyedAlpha);
}

bool activeH()
{
    return samplerHIsActive == 1.0;
}

// Input H: scaled, picture-controlled, keyed when its key is on, weighted by its (keyed) alpha.
vec4 inputH (vec2 uv, out float keyedAlpha)
{
    vec4 colour = scaledSample (textureH, uv, textureRatioH);
    colour.rgb = samplerPictureControl (colour.rgb, hueH, contrastH, brightnessH, saturationH);
    keyedAlpha = alphaH;
    if (samplerKeyHIsActive == 1.0)
        keyedAlpha *= keyFactor (colour.rgb, samplerKeyH, samplerKeyHToleranceParam1,
                                 samplerKeyHToleranceParam2);
    return colour * keyedAlpha;
}

vec4 inputH (vec2 uv)
{
    float keyedAlpha;
    return inputH (uv, keyedAlpha);
}
