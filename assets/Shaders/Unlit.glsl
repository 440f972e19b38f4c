// Texture times colour, no light; far surfaces fade into what lies behind the scene.
@property _Color color 1 1 1 1
@property _MainTex texture white
@vertex
out vec2 v_Uv;
out vec4 v_Color;
out vec3 v_World;
void main() {
    vec4 world = i_Model * vec4(a_Position, 1.0);
    v_Uv = a_Uv;
    v_Color = i_Color;
    v_World = world.xyz;
    gl_Position = u_Projection * u_View * world;
}
@fragment
in vec2 v_Uv;
in vec4 v_Color;
in vec3 v_World;
void main() {
    vec4 c = texture(_MainTex, v_Uv) * v_Color;
    o_Color = vec4(ApplyFog(c.rgb, FogFactor(v_World)), c.a);
}
