#pragma include("halvorn_include_finish_transition_translate.glsl");
// The sides share the frame, each squeezed into its part.

uniform float direction;

vec4 transition (vec2 uv)
{
    bool vertical = (direction >= 0.25 && direction < 0.5) || direction >= 0.75;
    float v = vertical ? uv.y : uv.x;
    vec2 along = vertical ? vec2 (0.0, 1.0) : vec2 (1.0, 0.0);
    vec2 across = uv * (vec2 (1.0) - along);
    if (direction < 0.25 || (direction >= 0.25 && direction < 0.5))
    {
        if (v < progress)
            return rightAt (across + along * (v / progress));
        return leftAt (across + along * ((v - progress) / max (1.0 - progress, 0.000001)));
    }
    float split = 1.0 - progress;
    if (v < split)
        return leftAt (across + along * (v / split));
    return rightAt (across + along * ((v - split) / max (progress, 0.000001)));
}
