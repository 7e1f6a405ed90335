#pragma include("halvorn_include_fx.glsl");
// Rings travelling out from the centre with the bar clock.

uniform float barClock;

void main()
{
    vec2 c = fxCoord();
    float amplitude = 0.2 * intensity;
    float frequency = 70.0 * audioEnergy;
    float phase = 20.0 * parameter * barClock;
    vec2 v = (c - 0.5) / vec2 (1.0, 1.5);
    float d = length (v);
    float falloff = clamp (1.0 - d, 0.0, 1.0);
    falloff *= falloff;
    float moved = d + amplitude * sin (frequency * d + phase) * falloff;
    vec2 direction = d > 0.0 ? v / d : vec2 (0.0);
    vec4 s = fxSample (0.5 + direction * moved * vec2 (1.0, 1.5));
    s.rgb *= 1.0 - 0.2 * amplitude * (1.0 - clamp (cos (frequency * d + phase) * falloff, 0.0, 1.0));
    gl_FragColor = s;
}
