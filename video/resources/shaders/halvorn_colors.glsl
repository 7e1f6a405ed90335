// Constant colours; the script picks one through its define.
void main()
{
#if defined(COLOR_ORANGE)
    gl_FragColor = vec4 (1.0, 0.8, 0.0, 1.0);
#elif defined(COLOR_RED)
    gl_FragColor = vec4 (1.0, 0.0, 0.0, 1.0);
#else
    gl_FragColor = vec4 (1.0, 0.0, 1.0, 1.0);
#endif
}
