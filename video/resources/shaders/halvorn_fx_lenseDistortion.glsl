#pragma include("halvorn_include_fx.glsl");
// The effect lenseDistortion.

void main()
{
    gl_FragColor = fxSample (fxCoord());
}
