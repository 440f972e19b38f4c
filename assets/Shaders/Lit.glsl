// Diffuse light from the scene's light, computed at the vertices: the built-in shapes give each facet
// corners of its own with the facet's normal, so every face takes one tone. Far surfaces fade, pixel by pixel,
// into what lies behind the scene.
@property _Color color 1 1 1 1
@property _MainTex texture white
@vertex
out vec4 v_Tint;
out vec2 v_Uv;
out vec3 v_World;
void main() {
    vec4 world = i_Model * vec4(a_Position, 1.0);
    // Normals go through the model's turn and inverse scale; node hierarchies here do not shear.
    mat3 m = mat3(i_Model);
    vec3 squares = max(vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2])), vec3(1e-12));
    vec3 normal = normalize(m * (a_Normal / squares));
    float diffuse = max(dot(normal, u_LightDirection), 0.0);
    v_Tint = vec4(i_Color.rgb * (u_AmbientColor.rgb + u_LightColor.rgb * diffuse), i_Color.a);
    v_Uv = a_Uv;
    v_World = world.xyz;
    gl_Position = u_Projection * u_View * world;
}
@fragment
in vec4 v_Tint;
in vec2 v_Uv;
in vec3 v_World;
void main() {
    vec4 albedo = texture(_MainTex, v_Uv) * v_Tint;
    o_Color = vec4(ApplyFog(albedo.rgb, FogFactor(v_World)), albedo.a);
}
