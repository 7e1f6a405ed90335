#pragma include("halvorn_include_fx.glsl");
// A glow: a blur of up to twelve neighbours added to the sharp picture.

void main()
{
    vec2 c = fxCoord();
    vec4 sharp = fxSample (c);
    float r = 0.025 * parameter * audioEnergy + 0.025;
    vec4 blur = sharp;
    blur += fxSample (c + r * vec2 (1.0, 0.0));
    blur += fxSample (c + r * vec2 (-1.0, 0.0));
    blur += fxSample (c + r * vec2 (0.0, 1.0));
    blur += fxSample (c + r * vec2 (0.0, -1.0));
    blur += fxSample (c + r * vec2 (0.7, 0.7));
    blur += fxSample (c + r * vec2 (-0.7, -0.7));
    if (parameter > 0.0)
        blur += fxSample (c + r * vec2 (0.7, -0.7));
    if (parameter > 0.16)
        blur += fxSample (c + r * vec2 (-0.7, 0.7));
    if (parameter > 0.33)
        blur += fxSample (c + r * vec2 (2.0, 0.0));
    if (parameter > 0.5)
        blur += fxSample (c + r * vec2 (-2.0, 0.0));
    if (parameter > 0.66)
        blur += fxSample (c + r * vec2 (0.0, 2.0));
    if (parameter > 0.83)
        blur += fxSample (c + r * vec2 (0.0, -2.0));
    blur /= 13.0;
    gl_FragColor = blur * intensity * (1.0 + 1.5 * audioEnergy) + sharp;
}
