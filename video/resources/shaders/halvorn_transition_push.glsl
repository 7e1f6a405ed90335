#pragma include("halvorn_include_finish_transition_translate.glsl");
// The right side pushes the left one out of the frame.

uniform float direction;

vec4 transition (vec2 uv)
{
    vec2 shift = direction < 0.25 ? vec2 (progress, 0.0)
                                  : (direction < 0.5 ? vec2 (0.0, progress)
                                                     : (direction < 0.75 ? vec2 (-progress, 0.0) : vec2 (0.0, -progress)));
    vec2 q = uv + shift;
    if (q.x < 0.0 || q.y < 0.0 || q.x > 1.0 || q.y > 1.0)
        return rightAt (fract (q));
    return leftAt (q);
}
