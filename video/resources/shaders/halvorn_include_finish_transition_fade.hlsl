#pragma include("halvorn_include_finish_transition_translate.hlsl");
// The blends that mix the two sides colour by colour.

float4 transition (float2 uv)
{
    return lerp (tex2D (textureA, uv), tex2D (textureB, uv), progress);
}
