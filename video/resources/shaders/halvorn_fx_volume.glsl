#pragma include("halvorn_include_fx.glsl");
// The picture times the vertex colour and intensity.

void main()
{
    gl_FragColor = fxSample (fxCoord()) * gl_Color * intensity;
}
