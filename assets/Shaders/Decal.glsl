// A picture laid flat on the ground: texture times colour, blended over what is under it, fading with the
// ground into the fog. The colour's alpha fades it out.
@property _Color color 1 1 1 1
@property _MainTex texture white
@blend alpha
@zwrite off
@queue decal
@vertex
out vec2 v_Uv;
out vec4 v_Color;
out vec3 v_World;
void main() {
    vec4 world = i_Model * vec4(a_Position, 1.0);
    v_Uv = a_Uv;
    v_Color = vec4(i_Color.rgb * (u_AmbientColor.rgb + u_LightColor.rgb * 0.6), i_Color.a);
    v_World = world.xyz;
    gl_Position = u_Projection * u_View * world;
}
@fragment
in vec2 v_Uv;
in vec4 v_Color;
in vec3 v_World;
void main() {
    vec4 c = texture(_MainTex, v_Uv) * v_Color;
    o_Color = vec4(c.rgb, c.a * (1.0 - FogFactor(v_World)));
}
