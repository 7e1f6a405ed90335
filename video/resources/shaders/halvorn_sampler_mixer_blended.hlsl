// The Direct3D twin of the GLSL mixer.
sampler2D textureA : register(s0);

float4 main (float2 uv : TEXCOORD0) : COLOR
{
    return tex2D (textureA, uv);
}
