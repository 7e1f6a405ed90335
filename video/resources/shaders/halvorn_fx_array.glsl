#pragma include("halvorn_include_fx.glsl");
// The effect array.

void main()
{
    gl_FragColor = fxSample (fxCoord());
}
