// Full-screen pass after a camera: pixels farther than _LeastDepth (0 = camera, 1 = far plane) move
// towards _BlendTex tinted by _BlendColor; _BlendColor's alpha is how far they move.
@property _MainTex texture white
@property _BlendTex texture white
@property _LeastDepth float 0.5
@property _BlendColor color 0 0 0 0
@cull off
@zwrite off
@ztest always
@vertex
out vec2 v_Uv;
void main() {
    v_Uv = a_Uv;
    gl_Position = u_Projection * u_View * i_Model * vec4(a_Position, 1.0);
}
@fragment
in vec2 v_Uv;
void main() {
    vec4 scene = texture(_MainTex, v_Uv);
    float near = u_ProjectionParams.x;
    float far = u_ProjectionParams.y;
    float ndcZ = texture(_CameraDepthTexture, v_Uv).r * 2.0 - 1.0;
    float eyeDistance = 2.0 * near * far / (far + near - ndcZ * (far - near));
    float depth01 = eyeDistance / far;
    vec4 blend = texture(_BlendTex, v_Uv) * _BlendColor;
    float amount = depth01 > _LeastDepth ? _BlendColor.a : 0.0;
    o_Color = vec4(mix(scene.rgb, blend.rgb, amount), scene.a);
}
