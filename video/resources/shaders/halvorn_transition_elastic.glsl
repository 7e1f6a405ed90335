#pragma include("halvorn_include_finish_transition_translate.glsl");
// Squeezes the picture to a line and springs back with the other side.

uniform float direction;

vec4 transition (vec2 uv)
{
    float s = 2.0 * progress;
    if (s > 1.0)
        s = 2.0 - 2.0 * progress;
    vec2 q = uv;
    if (direction < 0.5)
        q.x = 0.5 + (q.x - 0.5) / (50.0 * s + 1.0);
    else
        q.y = 0.5 + (q.y - 0.5) / (50.0 * s + 1.0);
    if (progress < 0.2)
        return leftAt (q);
    if (progress > 0.8)
        return rightAt (q);
    return mix (leftAt (q), rightAt (q), (progress - 0.2) / 0.6);
}
