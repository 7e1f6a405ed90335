#pragma include("halvorn_include_fx.glsl");
// Repeats the picture, more often with intensity, parameter and the audio energy.

void main()
{
    vec2 c = fxCoord();
    vec2 n = vec2 (10.0 * intensity * audioEnergy + 1.0, 10.0 * parameter * audioEnergy + 1.0);
    gl_FragColor = fxSample (n * (c - 0.5) + 0.5);
}
