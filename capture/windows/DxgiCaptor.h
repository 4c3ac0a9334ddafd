#pragma once
// The GPU capture path on Windows: the desktop of output 0 through DXGI desktop
// duplication, shrunk on the graphics card by one textured draw (bilinear filter) to
// the size the colour call asks for, and read back as blue, green, red, alpha bytes.
//
// The device, the duplication and the pipeline (shaders, input layout, quad, sampler)
// are made once and reused; the textures and views of a frame are made for every
// capture. A lost duplication brings the captor down; the next colour call brings it
// up again.

#include <d3d11.h>
#include <dxgi1_2.h>
#include <wrl/client.h>

#include <cstdint>
#include <vector>

#include "../Platform.h"

namespace pixgrab {

class DxgiCaptor final : public GpuCaptor {
public:
    DxgiCaptor() = default;
    ~DxgiCaptor() override;
    DxgiCaptor(const DxgiCaptor&) = delete;
    DxgiCaptor& operator=(const DxgiCaptor&) = delete;

    // 1 when this call brought the captor up, 0 when it was up already or failed.
    std::int32_t initialize() override;
    // Tears everything down; the next capture brings the captor up again.
    void release() override;

    // Whether a hardware Direct3D 11 device can be made (not whether duplication works).
    static bool probe();

protected:
    bool grab(float scale, GrabbedFrame& frame, std::string& error) override;

private:
    template <typename T>
    using ComPtr = Microsoft::WRL::ComPtr<T>;

    bool attachToThread();
    bool initializeShadersAndBuffers();
    bool queryFrame(int width, int height, std::string& error);
    void releaseFrameObjects();
    void releaseCore();

    bool initialised_ = false;
    ComPtr<ID3D11Device> device_;
    ComPtr<ID3D11DeviceContext> context_;
    ComPtr<IDXGIOutputDuplication> duplication_;

    ComPtr<ID3DBlob> vertexCode_;
    ComPtr<ID3DBlob> pixelCode_;
    ComPtr<ID3D11VertexShader> vertexShader_;
    ComPtr<ID3D11PixelShader> pixelShader_;
    ComPtr<ID3D11InputLayout> inputLayout_;
    ComPtr<ID3D11Buffer> vertexBuffer_;
    ComPtr<ID3D11SamplerState> sampler_;

    ComPtr<IDXGIResource> desktopResource_;
    DXGI_OUTDUPL_FRAME_INFO frameInfo_{};
    ComPtr<ID3D11Texture2D> desktopTexture_;
    ComPtr<ID3D11Texture2D> targetTexture_;
    ComPtr<ID3D11RenderTargetView> targetView_;
    ComPtr<ID3D11ShaderResourceView> desktopView_;
    ComPtr<ID3D11Texture2D> readTexture_;

    // The shrunk frame, sized from the texture it is read from.
    std::vector<std::uint8_t> buffer_;
};

}  // namespace pixgrab
