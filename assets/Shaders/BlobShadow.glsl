// A soft round shadow on the ground: darkest in the middle, fading to nothing at the rim, and into the fog
// with the ground under it. The instance colour's alpha is its darkness.
@property _Color color 0.08 0.1 0.2 1
@blend alpha
@zwrite off
@queue decal
@vertex
out vec2 v_Offset;
out vec4 v_Color;
void main() {
    vec4 world = i_Model * vec4(a_Position, 1.0);
    v_Offset = a_Uv * 2.0 - 1.0;
    v_Color = vec4(i_Color.rgb, i_Color.a * (1.0 - FogFactor(world.xyz)));
    gl_Position = u_Projection * u_View * world;
}
@fragment
in vec2 v_Offset;
in vec4 v_Color;
void main() {
    // A dark core, then a soft edge out to the rim.
    float fade = 1.0 - smoothstep(0.4, 1.0, length(v_Offset));
    o_Color = vec4(v_Color.rgb, v_Color.a * fade);
}
