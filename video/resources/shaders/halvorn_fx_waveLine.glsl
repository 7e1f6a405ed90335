#pragma include("halvorn_include_fx.glsl");
// The effect waveLine.

void main()
{
    gl_FragColor = fxSample (fxCoord());
}
