// Background gradient from the bottom of the screen to its top. Drawn on the far plane after the scene's
// geometry, so only the pixels nothing covers are shaded; as a full-screen pass it fills the target.
@property _TopColor color 0.36 0.62 0.93 1
@property _BottomColor color 0.86 0.93 1 1
@cull off
@zwrite off
@queue sky
@vertex
out float v_Height;
void main() {
    v_Height = a_Uv.y;
    gl_Position = vec4(a_Position.xy, 1.0, 1.0);
}
@fragment
in float v_Height;
void main() {
    o_Color = mix(_BottomColor, _TopColor, v_Height);
}
