#pragma include("halvorn_include_fx.glsl");
// Sobel edges of the luminance painted in the audio energy's hue.


// Hexcone HSV to RGB, h in 0..1 (1 counts as 0).
vec3 hsv (float h, float s, float v)
{
    float k = fract (h) * 6.0;
    vec3 rgb = clamp (abs (mod (k + vec3 (0.0, 4.0, 2.0), 6.0) - 3.0) - 1.0, 0.0, 1.0);
    return v * mix (vec3 (1.0), rgb, s);
}

float edgeLuminance (vec2 c)
{
    return dot (fxSample (c).rgb, vec3 (0.299, 0.587, 0.114));
}

void main()
{
    vec2 c = fxCoord();
    vec4 s = fxSample (c);
    float h = intensity * intensity / 64.0;
    float tl = edgeLuminance (c + vec2 (-h, -h));
    float t = edgeLuminance (c + vec2 (0.0, -h));
    float tr = edgeLuminance (c + vec2 (h, -h));
    float l = edgeLuminance (c + vec2 (-h, 0.0));
    float r = edgeLuminance (c + vec2 (h, 0.0));
    float bl = edgeLuminance (c + vec2 (-h, h));
    float b = edgeLuminance (c + vec2 (0.0, h));
    float br = edgeLuminance (c + vec2 (h, h));
    float gx = tr + 2.0 * r + br - tl - 2.0 * l - bl;
    float gy = bl + 2.0 * b + br - tl - 2.0 * t - tr;
    float g2 = gx * gx + gy * gy;
    float threshold = max (pow (max (0.9 - 0.5 * parameter, 0.0), 4.0) / 10.0, 0.000001);
    float edge = g2 < threshold ? 0.0 : g2 / (150.0 * threshold);
    gl_FragColor = edge > 0.0 ? vec4 (mix (s.rgb, hsv (audioEnergy, 1.0, 1.0), edge), 1.0) : s;
}
