int Steps = 8
technique Main
    pass Only
        vertex vs_2_0
void main() { float n = 0.0; for (int i = 0; i < 4; ++i) n += 1.0; gl_Position = vec4(aPosition.xy, n, 1.0); }
        end
        fragment ps_3_0
const int Count = 16;
float Sum(float x) { float s = 0.0; while (s < x) s += 1.0; return s; }
void main() {
    float n = 0.0;
    for (int i = Count; i > 0; i -= 2) { if (n > 3.0) break; else n += Sum(2.0); }
    do { n -= 1.0; } while (n > 0.0);
    switch (Steps) { case 8: for (;;) { n += 1.0; if (n > 9.0) break; } break; default: n = 0.0; }
    fragColour = vec4(n);
}
        end
