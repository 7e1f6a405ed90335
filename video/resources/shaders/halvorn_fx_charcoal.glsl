#pragma include("halvorn_include_fx.glsl");
// Edges drawn in the audio energy's hue over the bar clock's.

uniform float barClock;

// Hexcone HSV to RGB, h in 0..1 (1 counts as 0).
vec3 hsv (float h, float s, float v)
{
    float k = fract (h) * 6.0;
    vec3 rgb = clamp (abs (mod (k + vec3 (0.0, 4.0, 2.0), 6.0) - 3.0) - 1.0, 0.0, 1.0);
    return v * mix (vec3 (1.0), rgb, s);
}

void main()
{
    vec2 c = fxCoord();
    vec4 s = fxSample (c);
    float w = parameter / 100.0;
    vec3 d = abs (s.rgb - fxSample (c + vec2 (w, 0.0)).rgb) + abs (s.rgb - fxSample (c + vec2 (0.0, w)).rgb);
    float f = clamp (d.r + d.g + d.b - 0.2, 0.0, 1.0);
    vec3 colour = hsv (barClock, 1.0, 1.0) * (1.0 - f) + hsv (audioEnergy, 1.0, 1.0) * f;
    gl_FragColor = mix (s, vec4 (colour, s.a), intensity);
}
