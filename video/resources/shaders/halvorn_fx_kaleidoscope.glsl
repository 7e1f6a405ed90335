#pragma include("halvorn_include_fx.glsl");
// Folds the picture into mirrored sectors around the centre, turning with time.

void main()
{
    vec2 p = fxCoord() - 0.5;
    float n = 25.0 * intensity;
    if (n > 1.0)
    {
        float sector = 6.283185307 / floor (n);
        float a = mod (atan (p.y, p.x), sector);
        if (a > sector / 2.0)
            a = sector - a;
        p = length (p) * vec2 (cos (a), sin (a));
    }
    if (parameter != 0.0)
    {
        float turn = 1.570796327 + radians (100.0 * time + 100.0 * parameter);
        p = vec2 (p.x * cos (turn) - p.y * sin (turn), p.x * sin (turn) + p.y * cos (turn));
    }
    gl_FragColor = fxSample (p + 0.5);
}
