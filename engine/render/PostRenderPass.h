#pragma once
// Mixed into a component that sits on a camera's object to process what the camera drew. The camera then
// draws into a texture of its own (with a depth buffer, readable as "_CameraDepthTexture"), and the image
// goes through the passes of the object's active, enabled components in component order.

class RenderTexture;

class PostRenderPass {
public:
    virtual ~PostRenderPass() = default;
    /// Draws `source` into `destination` (null: the screen), normally with Graphics::Blit. A pass that
    /// draws nothing leaves the destination as it was.
    virtual void OnRenderImage(RenderTexture& source, RenderTexture* destination) = 0;
};
