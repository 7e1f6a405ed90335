// Pixel functions shared by transitions, mixers and effects.
float4 scaledSample (sampler2D tex, float2 c, float3 ratio)
{
    float2 m = (c - 0.5) * ratio.xy + 0.5;
    if (m.x < 0.001 || m.y < 0.001 || m.x > 0.999 || m.y > 0.999)
        return float4 (0, 0, 0, 0);
    return tex2D (tex, m);
}
