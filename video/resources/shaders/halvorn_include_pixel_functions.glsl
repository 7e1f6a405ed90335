// Pixel functions shared by transitions, mixers and effects.
#pragma optionNV(fastmath on)
#pragma optionNV(fastprecision on)
#pragma optionNV(inline all)
#pragma optionNV(strict on)
#pragma optionNV(unroll all)
#pragma optionNV(ifcvt none)

const vec3 halvornLuminance = vec3 (0.2125, 0.7154, 0.0721);

// The picture of a unit scaled by its texture ratio about the centre; near or past an edge: transparent black.
vec4 scaledSample (sampler2D tex, vec2 c, vec3 ratio)
{
    vec2 m = (c - 0.5) * ratio.xy + 0.5;
    if (m.x < 0.001 || m.y < 0.001 || m.x > 0.999 || m.y > 0.999)
        return vec4 (0.0);
    return texture2D (tex, m);
}

// Screen blend with balance p; the dominant side keeps its full weight.
vec4 screenBlend (vec4 left, vec4 right, float p)
{
    float leftWeight = sqrt (max (2.0 - 2.0 * p, 0.0));
    float rightWeight = sqrt (max (2.0 * p, 0.0));
    if (p < 0.5)
        leftWeight = 1.0;
    else
        rightWeight = 1.0;
    return vec4 (1.0) - (vec4 (1.0) - left * leftWeight) * (vec4 (1.0) - right * rightWeight);
}

// The blend weights of the screen blend, left in x and right in y.
vec2 screenWeights (float p)
{
    vec2 w = vec2 (sqrt (max (2.0 - 2.0 * p, 0.0)), sqrt (max (2.0 * p, 0.0)));
    if (p < 0.5)
        w.x = 1.0;
    else
        w.y = 1.0;
    return w;
}

// Top laid over base by the top's alpha; top is already weighted by it.
vec4 layOver (vec4 base, vec4 top, float alpha)
{
    return base * (1.0 - alpha) + top;
}

vec3 pictureControl (vec3 colour, float brightness, float saturation, float contrast)
{
    vec3 c = colour * brightness;
    vec3 grey = vec3 (dot (c, halvornLuminance));
    c = mix (grey, c, saturation);
    return mix (vec3 (0.5), c, contrast);
}

// The unit square onto the quadrilateral of the four corners (0, 0), (1, 0), (1, 1), (0, 1).
vec2 perspectiveMap (vec2 uv, vec4 xs, vec4 ys)
{
    float sx = xs.x - xs.y + xs.z - xs.w;
    float sy = ys.x - ys.y + ys.z - ys.w;
    float dx1 = xs.y - xs.z;
    float dx2 = xs.w - xs.z;
    float dy1 = ys.y - ys.z;
    float dy2 = ys.w - ys.z;
    float det = dx1 * dy2 - dx2 * dy1;
    float g = 0.0;
    float h = 0.0;
    if (det != 0.0)
    {
        g = (sx * dy2 - dx2 * sy) / det;
        h = (dx1 * sy - sx * dy1) / det;
    }
    float a = xs.y - xs.x + g * xs.y;
    float b = xs.w - xs.x + h * xs.w;
    float d = ys.y - ys.x + g * ys.y;
    float e = ys.w - ys.x + h * ys.w;
    float w = g * uv.x + h * uv.y + 1.0;
    if (w == 0.0)
        return vec2 (-1.0);
    return vec2 (a * uv.x + b * uv.y + xs.x, d * uv.x + e * uv.y + ys.x) / w;
}
