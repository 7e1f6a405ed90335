#pragma include("halvorn_include_finish_transition_translate.glsl");
// Coarser and coarser cells to the middle, then finer on the other side.

vec4 transition (vec2 uv)
{
    float s = progress < 0.5 ? 1.0 - 2.0 * progress : 2.0 * (progress - 0.5);
    float cell = 1.0 / (5.0 + 1000.0 * s * s);
    vec2 q = (floor (uv / cell) + 0.5) * cell;
    return mix (leftAt (q), rightAt (q), clamp ((progress - 0.4) / 0.2, 0.0, 1.0));
}
