#pragma include("halvorn_include_fx.glsl");
// Fades to black between the effect's start and its end time.

uniform float fxStartTime;
uniform float fxMaxEndTime;
uniform float fxMinEndTime;

void main()
{
    vec4 s = fxSample (fxCoord());
    float end = intensity * (fxMinEndTime - fxMaxEndTime) + fxMaxEndTime;
    // An end at or before the start is the faded end at once.
    if (end <= 0.0)
    {
        gl_FragColor = vec4 (0.0);
        return;
    }
    float e = min (time - fxStartTime, end);
    gl_FragColor = s * (1.0 - e / end);
}
