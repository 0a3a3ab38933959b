// The compiler references _fltused from every object that uses floating point;
// Microsoft's runtime defines it with this value.
int _fltused = 0x9875;
