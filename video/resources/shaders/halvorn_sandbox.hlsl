// A test fade from textureA to textureB by progress.
sampler2D textureA : register(s0);
sampler2D textureB : register(s1);
float progress;

float4 main (float2 uv : TEXCOORD0) : COLOR
{
    return lerp (tex2D (textureA, uv), tex2D (textureB, uv), progress);
}
