#pragma include("halvorn_include_pixel_functions.glsl");
// Pixel functions of the sampler's inputs.

// The hue turned by hue x 180 degrees about the grey axis.
vec3 rotateHue (vec3 colour, float hue)
{
    const vec3 k = vec3 (0.57735, 0.57735, 0.57735);
    float angle = radians (hue * 180.0);
    float cs = cos (angle);
    return colour * cs + cross (k, colour) * sin (angle) + k * dot (k, colour) * (1.0 - cs);
}

vec3 samplerPictureControl (vec3 colour, float hue, float contrast, float brightness, float saturation)
{
    if (contrast == 1.0 && brightness == 1.0 && saturation == 1.0 && hue == 0.5)
        return colour;
    return pictureControl (rotateHue (colour, hue), brightness, saturation, contrast);
}

vec2 chroma (vec3 c)
{
    return vec2 (-0.1687 * c.r - 0.3313 * c.g + 0.5 * c.b + 0.5, 0.5 * c.r - 0.4187 * c.g - 0.0813 * c.b + 0.5);
}

// 0 below the first tolerance, 1 above the second, linear between.
float keyFactor (vec3 colour, vec3 key, float tolerance1, float tolerance2)
{
    float d = distance (chroma (colour), chroma (key));
    if (d < tolerance1)
        return 0.0;
    if (d > tolerance2)
        return 1.0;
    return (d - tolerance1) / max (tolerance2 - tolerance1, 0.000001);
}

// One input: scaled, keyed when its key is on, then weighted by its alpha (given back in keyedAlpha).
vec4 samplerInput (sampler2D tex, vec2 c, vec3 ratio, float alpha, float keyOn, vec3 key, float tolerance1,
                   float tolerance2, out float keyedAlpha)
{
    vec4 colour = scaledSample (tex, c, ratio);
    keyedAlpha = alpha;
    if (keyOn == 1.0)
        keyedAlpha *= keyFactor (colour.rgb, key, tolerance1, tolerance2);
    return colour * keyedAlpha;
}
