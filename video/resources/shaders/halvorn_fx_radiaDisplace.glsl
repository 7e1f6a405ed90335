#pragma include("halvorn_include_fx.glsl");
// Pushes the picture out from the centre by its own luminance.

uniform float divider;

void main()
{
    vec2 c = fxCoord();
    float l = clamp (dot (fxSample (c).rgb, halvornLuminance), 0.0, 1.0);
    l = mix (l, 1.0 - l, parameter + audioEnergy / 2.0);
    float k = l * (intensity + audioEnergy / 2.0) * divider;
    gl_FragColor = fxSample ((c - 0.5) * (1.0 + k * k * k) + 0.5);
}
