// The effect array.
#pragma include("halvorn_include_fx.glsl");

void main()
{
    gl_FragColor = fxSample (fxCoord());
}
