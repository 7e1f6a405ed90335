#pragma include("halvorn_include_fx.glsl");
// Flashes a colour in time with the bar clock.

uniform float barClock;
uniform float flashR;
uniform float flashG;
uniform float flashB;
uniform float flashA;

void main()
{
    vec4 s = fxSample (fxCoord());
    vec4 flashColour = vec4 (flashR, flashG, flashB, flashA);
    float d = intensity > 0.8 ? 0.0625 : (intensity > 0.5 ? 0.125 : (intensity > 0.25 ? 0.25 : 0.5));
    float f = mod (barClock, d) / d;
    if (parameter > 0.75)
        gl_FragColor = mix (s, flashColour, f);
    else if (parameter > 0.5)
        gl_FragColor = mix (s, flashColour, f < 0.5 ? 1.0 - 2.0 * f : 2.0 * (f - 0.5));
    else if (parameter > 0.25)
        gl_FragColor = mix (s, flashColour, (sin (6.283185307 * f) + 1.0) / 2.0);
    else
        gl_FragColor = f < 0.5 ? s : flashColour;
}
