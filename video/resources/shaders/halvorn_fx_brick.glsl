#pragma include("halvorn_include_fx.glsl");
// The effect brick.

void main()
{
    gl_FragColor = fxSample (fxCoord());
}
