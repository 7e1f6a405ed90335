#pragma include("halvorn_include_finish_transition_translate.glsl");
// Cells turned by random quarter turns, zooming toward the end cell.

uniform float endx;
uniform float endy;

float cellRandom (vec2 cell)
{
    return fract (sin (dot (cell, vec2 (12.9898, 78.233))) * 43758.5453);
}

vec4 transition (vec2 uv)
{
    float zoom = 3.0 - 2.0 * (2.0 * progress - 1.0) * (2.0 * progress - 1.0);
    float travel = 0.5 - cos (3.141592654 * progress) / 2.0;
    vec2 q = uv * zoom + vec2 (endx, endy) * travel * travel;
    vec2 cell = floor (q);
    vec2 f = fract (q);
    bool endCell = cell == floor (vec2 (endx, endy));
    float r = cellRandom (cell);
    if (!endCell)
    {
        float turns = floor (4.0 * r);
        for (int i = 0; i < 3; i++)
            if (float (i) < turns)
                f = vec2 (1.0 - f.y, f.x);
    }
    return endCell || r > 0.5 ? rightAt (f) : leftAt (f);
}
