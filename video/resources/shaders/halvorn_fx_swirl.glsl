#pragma include("halvorn_include_fx.glsl");
// Twists the picture inside a circle, back and forth in time.

void main()
{
    vec2 p = fxCoord() - 0.5;
    float radius = intensity;
    float d = length (p);
    if (d < radius)
    {
        float t = (radius - d) / radius;
        float frequency = 0.76 + 23.24 * parameter;
        float turn = t * t * (sin (3.141592654 * time * frequency) + 1.0);
        p = vec2 (p.x * cos (turn) - p.y * sin (turn), p.x * sin (turn) + p.y * cos (turn));
    }
    gl_FragColor = fxSample (p + 0.5);
}
