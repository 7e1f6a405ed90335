// Audio-reactive ray marching through a field of spheres, for the shader source's Shadertoy inputs.
#pragma shadertoy;
#pragma input iChannel0 audio
float sceneDistance (vec3 p, float level)
{
    vec3 q = mod (p, 2.0) - 1.0;
    return length (q) - (0.3 + 0.4 * level);
}

void mainImage (out vec4 fragColor, in vec2 fragCoord)
{
    vec2 uv = (fragCoord - 0.5 * iResolution.xy) / iResolution.y;
    float level = texture2D (iChannel0, vec2 (0.1, 0.25)).x;
    vec3 origin = vec3 (0.0, 0.0, iGlobalTime);
    vec3 direction = normalize (vec3 (uv, 1.0));
    float travelled = 0.0;
    float glow = 0.0;
    for (int i = 0; i < 64; i++)
    {
        float d = sceneDistance (origin + direction * travelled, level);
        glow += 0.02 / (0.05 + abs (d));
        if (d < 0.001 || travelled > 40.0)
            break;
        travelled += d;
    }
    vec3 colour = vec3 (0.2, 0.5, 1.0) * glow * 0.05 + vec3 (level, 0.3, 0.6) / (1.0 + travelled * 0.1);
    fragColor = vec4 (colour, 1.0);
}
