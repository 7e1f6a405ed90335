#pragma include("halvorn_include_fx.glsl");
// The effect timedFade.

void main()
{
    gl_FragColor = fxSample (fxCoord());
}
