#pragma include("halvorn_include_finish_transition_translate.glsl");
// Two cards swap places in depth, with reflections below them.

bool onCard (vec2 q)
{
    return q.x > 0.0 && q.y > 0.0 && q.x < 1.0 && q.y < 1.0;
}

vec4 reflections (vec2 leftCard, vec2 rightCard)
{
    vec4 colour = vec4 (0.0);
    vec2 l = vec2 (leftCard.x, leftCard.y * -1.2 + 2.22);
    vec2 r = vec2 (rightCard.x, rightCard.y * -1.2 + 2.22);
    if (onCard (l))
        colour += leftAt (l) * 0.4 * l.y;
    if (onCard (r))
        colour += rightAt (r) * 0.4 * r.y;
    return colour;
}

vec4 transition (vec2 uv)
{
    const float depth = 3.0;
    const float perspective = 0.2;
    float size = mix (1.0, depth, progress);
    float bend = perspective * progress;
    vec2 leftCard = (uv - vec2 (0.0, 0.5)) * vec2 (size / (1.0 - bend), size / (1.0 - size * bend * uv.x))
                    + vec2 (0.0, 0.5);
    size = mix (1.0, depth, 1.0 - progress);
    bend = perspective * (1.0 - progress);
    vec2 rightCard = (uv - vec2 (1.0, 0.5)) * vec2 (size / (1.0 - bend), size / (1.0 - size * bend * (0.5 - uv.x)))
                     + vec2 (1.0, 0.5);
    if (progress < 0.5)
    {
        if (onCard (leftCard))
            return leftAt (leftCard);
        if (onCard (rightCard))
            return rightAt (rightCard);
    }
    else
    {
        if (onCard (rightCard))
            return rightAt (rightCard);
        if (onCard (leftCard))
            return leftAt (leftCard);
    }
    return reflections (leftCard, rightCard);
}
