/*
 * Captures the desktop by drawing the duplicated screen image as a textured quad onto a target of
 * the shrunk size, then copying that target into a byte buffer the processor can read. initialize
 * must succeed before grab can deliver a frame; grab works out the size, drops the previous
 * frame's textures and hands over to queryFrame, which fills buffer_. The view that grab returns
 * points into buffer_, so it holds only until the next capture refills it. initialised_ gates the
 * whole path: it turns true after the last setup step and false on release or when the duplication
 * is lost.
 */
#include "DxgiCaptor.h"

#include <d3dcompiler.h>
#include <windows.h>

#include <atomic>
#include <cstdio>
#include <cstring>

namespace pixgrab {
namespace {

// Set once a thread of this process has been attached to the input desktop.
std::atomic<bool> desktopAttached{false};

// Passes the quad through unchanged, as its corners are already in clip space. The semantics
// POSITION and TEXCOORD have to match the input layout in initializeShadersAndBuffers.
constexpr char kVertexShader[] = R"(
struct VS_INPUT {
    float4 Pos : POSITION;
    float2 Tex : TEXCOORD0;
};
struct PS_INPUT {
    float4 Pos : SV_POSITION;
    float2 Tex : TEXCOORD0;
};
PS_INPUT VS(VS_INPUT input) {
    PS_INPUT output;
    output.Pos = input.Pos;
    output.Tex = input.Tex;
    return output;
}
)";

// Registers t0 and s0 are slot 0 of PSSetShaderResources and PSSetSamplers, where queryFrame binds
// the desktop view and the sampler.
constexpr char kPixelShader[] = R"(
Texture2D g_InputTexture : register(t0);
SamplerState g_Sampler : register(s0);
struct PS_INPUT {
    float4 Pos : SV_POSITION;
    float2 Tex : TEXCOORD0;
};
float4 PS(PS_INPUT input) : SV_Target {
    return g_InputTexture.Sample(g_Sampler, input.Tex);
}
)";

// The quad over the whole target: x, y, z, u, v; the top-left of the source lands on
// the top-left of the target.
constexpr float kQuad[] = {
    -1.0f, 1.0f,  0.0f, 0.0f, 0.0f,  //
    1.0f,  1.0f,  0.0f, 1.0f, 0.0f,  //
    -1.0f, -1.0f, 0.0f, 0.0f, 1.0f,  //
    1.0f,  -1.0f, 0.0f, 1.0f, 1.0f,
};
// Three position floats and two texture floats, 20 bytes per corner; it must follow any change to
// kQuad or the input layout.
constexpr UINT kVertexStride = 5 * sizeof(float);

void line(const char* text) {
    std::printf("%s\n", text);
    std::fflush(stdout);
}

// Prints the result code as eight hex digits, for example 0x887A0027 for a wait timeout.
void lineHr(const char* text, HRESULT hr) {
    std::printf("%s: 0x%08lX\n", text, static_cast<unsigned long>(hr));
    std::fflush(stdout);
}

const char* featureLevelName(D3D_FEATURE_LEVEL level) {
    switch (static_cast<unsigned>(level)) {
        case 0x9100: return "9.1";
        case 0x9200: return "9.2";
        case 0x9300: return "9.3";
        case 0xA000: return "10.0";
        case 0xA100: return "10.1";
        case 0xB000: return "11.0";
        case 0xB100: return "11.1";
        case 0xC000: return "12.0";
        case 0xC100: return "12.1";
        default: return "Unknown";
    }
}

}  // namespace

DxgiCaptor::~DxgiCaptor() { release(); }

// Makes a throwaway device and no context; the device is released when the function returns, so
// the captor's own state is untouched.
bool DxgiCaptor::probe() {
    Microsoft::WRL::ComPtr<ID3D11Device> device;
    D3D_FEATURE_LEVEL level{};
    const HRESULT hr = D3D11CreateDevice(nullptr, D3D_DRIVER_TYPE_HARDWARE, nullptr, 0, nullptr, 0, D3D11_SDK_VERSION,
                                         device.GetAddressOf(), &level, nullptr);
    if (FAILED(hr)) return false;
    std::printf("DirectX Version: %s\n", featureLevelName(level));
    std::fflush(stdout);
    return true;
}

// Goes from the new device to its own adapter and that adapter's first output, because an output
// can only be duplicated with a device made on the adapter it belongs to. Each early return leaves
// initialised_ false, so a later call starts again from the device.
std::int32_t DxgiCaptor::initialize() {
    if (initialised_) return 0;
    // A failed earlier attempt may have left these set. GetAddressOf does not release what a
    // ComPtr holds, so they are emptied before being filled again.
    context_.Reset();
    device_.Reset();

    D3D_FEATURE_LEVEL level{};
    HRESULT hr = D3D11CreateDevice(nullptr, D3D_DRIVER_TYPE_HARDWARE, nullptr, 0, nullptr, 0, D3D11_SDK_VERSION,
                                   device_.GetAddressOf(), &level, context_.GetAddressOf());
    if (FAILED(hr)) {
        line("initialise DXGICaptor failed---D3D11CreateDevice");
        return 0;
    }
    ComPtr<IDXGIDevice> dxgiDevice;
    if (FAILED(device_.As(&dxgiDevice))) {
        line("initialise DXGICaptor failed---QueryInterface");
        return 0;
    }
    ComPtr<IDXGIAdapter> adapter;
    if (FAILED(dxgiDevice->GetParent(__uuidof(IDXGIAdapter), reinterpret_cast<void**>(adapter.GetAddressOf())))) {
        line("initialise DXGICaptor failed---GetParent");
        return 0;
    }
    ComPtr<IDXGIOutput> output;
    if (FAILED(adapter->EnumOutputs(0, output.GetAddressOf()))) {
        line("initialise DXGICaptor failed---EnumOutputs");
        return 0;
    }
    ComPtr<IDXGIOutput1> output1;
    if (FAILED(output.As(&output1))) {
        line("initialise DXGICaptor failed---QueryInterface");
        return 0;
    }
    // The old duplication has to go before a new one is asked for, since a process cannot
    // duplicate the same output twice at once.
    duplication_.Reset();
    if (FAILED(output1->DuplicateOutput(device_.Get(), duplication_.GetAddressOf()))) {
        line("initialise DXGICaptor failed---DuplicateOutput");
        return 0;
    }
    if (!attachToThread()) {
        line("initialise DXGICaptor failed---AttatchToThread");
        return 0;
    }
    if (!initializeShadersAndBuffers()) {
        line("initialise DXGICaptor failed---InitializeShadersAndBuffers");
        return 0;
    }
    initialised_ = true;
    return 1;
}

bool DxgiCaptor::attachToThread() {
    if (desktopAttached) return true;
    // Only the right SetThreadDesktop needs to move this thread onto the input
    // desktop: asking for all rights fails for an ordinary user on a secured
    // desktop and hands out far more than the captor uses.
    HDESK desktop = OpenInputDesktop(0, FALSE, DESKTOP_READOBJECTS);
    // The flag is still unset here, so the next initialize or queryFrame tries to open the desktop
    // again.
    if (desktop == nullptr) return false;
    const BOOL attached = SetThreadDesktop(desktop);
    CloseDesktop(desktop);
    desktopAttached = true;
    return attached != FALSE;
}

// Needs device_ and context_ from initialize. Objects made before a failing step stay in their
// members until the next call or release empties them, which is why the function starts with the
// resets.
bool DxgiCaptor::initializeShadersAndBuffers() {
    vertexCode_.Reset();
    pixelCode_.Reset();
    vertexShader_.Reset();
    pixelShader_.Reset();
    inputLayout_.Reset();
    vertexBuffer_.Reset();
    sampler_.Reset();

    auto compile = [](const char* source, std::size_t size, const char* entry, const char* target,
                      ComPtr<ID3DBlob>& code) {
        ComPtr<ID3DBlob> errors;
        const HRESULT hr = D3DCompile(source, size, nullptr, nullptr, nullptr, entry, target,
                                      D3DCOMPILE_ENABLE_STRICTNESS, 0, code.GetAddressOf(), errors.GetAddressOf());
        // The compiler's message goes to the debugger output only; the caller prints the result
        // code. A failure can come without a message, hence the test on errors.
        if (FAILED(hr) && errors) OutputDebugStringA(static_cast<const char*>(errors->GetBufferPointer()));
        return hr;
    };

    // The length leaves out the literal's closing zero. Shader model 5 code needs a device of
    // feature level 11.0 or higher, so a lower device is turned down by the create calls below,
    // not by the compiler.
    HRESULT hr = compile(kVertexShader, sizeof kVertexShader - 1, "VS", "vs_5_0", vertexCode_);
    if (FAILED(hr)) {
        lineHr("compiling the vertex shader failed", hr);
        return false;
    }
    hr = device_->CreateVertexShader(vertexCode_->GetBufferPointer(), vertexCode_->GetBufferSize(), nullptr,
                                     vertexShader_.GetAddressOf());
    if (FAILED(hr)) {
        lineHr("creating the vertex shader failed", hr);
        return false;
    }
    hr = compile(kPixelShader, sizeof kPixelShader - 1, "PS", "ps_5_0", pixelCode_);
    if (FAILED(hr)) {
        lineHr("compiling the pixel shader failed", hr);
        return false;
    }
    hr = device_->CreatePixelShader(pixelCode_->GetBufferPointer(), pixelCode_->GetBufferSize(), nullptr,
                                    pixelShader_.GetAddressOf());
    if (FAILED(hr)) {
        lineHr("creating the pixel shader failed", hr);
        return false;
    }

    // The appended element starts right after the three position floats, at byte 12, and ends at
    // byte 20, the vertex stride.
    const D3D11_INPUT_ELEMENT_DESC layout[] = {
        {"POSITION", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 0, D3D11_INPUT_PER_VERTEX_DATA, 0},
        {"TEXCOORD", 0, DXGI_FORMAT_R32G32_FLOAT, 0, D3D11_APPEND_ALIGNED_ELEMENT, D3D11_INPUT_PER_VERTEX_DATA, 0},
    };
    // The layout is checked against the input signature in the compiled vertex shader, so
    // vertexCode_ must still be held here.
    hr = device_->CreateInputLayout(layout, 2, vertexCode_->GetBufferPointer(), vertexCode_->GetBufferSize(),
                                    inputLayout_.GetAddressOf());
    if (FAILED(hr)) {
        lineHr("creating the input layout failed", hr);
        return false;
    }
    context_->IASetInputLayout(inputLayout_.Get());

    D3D11_BUFFER_DESC bufferDesc{};
    bufferDesc.ByteWidth = sizeof kQuad;
    bufferDesc.Usage = D3D11_USAGE_DEFAULT;
    bufferDesc.BindFlags = D3D11_BIND_VERTEX_BUFFER;
    D3D11_SUBRESOURCE_DATA initial{};
    initial.pSysMem = kQuad;
    hr = device_->CreateBuffer(&bufferDesc, &initial, vertexBuffer_.GetAddressOf());
    if (FAILED(hr)) {
        lineHr("creating the vertex buffer failed", hr);
        return false;
    }
    const UINT stride = kVertexStride;
    const UINT offset = 0;
    ID3D11Buffer* buffers[] = {vertexBuffer_.Get()};
    context_->IASetVertexBuffers(0, 1, buffers, &stride, &offset);
    context_->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP);

    // The linear filter mixes the four texels around each sample point. At scale 0.25, with sides
    // that divide evenly, the centre of target pixel 0 lies 2.0 source pixels in, so columns 1 and
    // 2 are mixed half and half, while shrinkFrame would average columns 0 and 1. Colours from the
    // two paths can therefore differ slightly.
    D3D11_SAMPLER_DESC samplerDesc{};
    samplerDesc.Filter = D3D11_FILTER_MIN_MAG_MIP_LINEAR;
    samplerDesc.AddressU = D3D11_TEXTURE_ADDRESS_WRAP;
    samplerDesc.AddressV = D3D11_TEXTURE_ADDRESS_WRAP;
    samplerDesc.AddressW = D3D11_TEXTURE_ADDRESS_WRAP;
    samplerDesc.ComparisonFunc = D3D11_COMPARISON_NEVER;
    samplerDesc.MinLOD = 0;
    samplerDesc.MaxLOD = D3D11_FLOAT32_MAX;
    hr = device_->CreateSamplerState(&samplerDesc, sampler_.GetAddressOf());
    if (FAILED(hr)) {
        lineHr("creating the sampler state failed", hr);
        return false;
    }

    context_->VSSetShader(vertexShader_.Get(), nullptr, 0);
    context_->PSSetShader(pixelShader_.Get(), nullptr, 0);
    // No source or target exists yet; queryFrame binds both for each frame.
    ID3D11ShaderResourceView* noView[] = {nullptr};
    context_->PSSetShaderResources(0, 1, noView);
    ID3D11SamplerState* samplers[] = {sampler_.Get()};
    context_->PSSetSamplers(0, 1, samplers);
    context_->OMSetRenderTargets(0, nullptr, nullptr);
    return true;
}

bool DxgiCaptor::grab(float scale, GrabbedFrame& frame, std::string& error) {
    const int screenW = GetSystemMetrics(SM_CXSCREEN);
    const int screenH = GetSystemMetrics(SM_CYSCREEN);
    // The grid is exactly as wide and high as the CPU path's, so that an area means
    // the same screen pixels on both paths.
    const std::optional<GridSize> size = scaledSize(screenW, screenH, scale);
    if (!size) {
        error = "no shrunk size for scale " + std::to_string(scale);
        return false;
    }
    // queryFrame fills most of these members through GetAddressOf, which would leak the previous
    // frame's objects if they were still held.
    releaseFrameObjects();
    if (!queryFrame(size->width, size->height, error)) return false;
    // The stride is exactly width * 4 because queryFrame strips the row padding. The layout says
    // four bytes per pixel with red at 2, green at 1 and blue at 0, top row first.
    frame.view = FrameView{buffer_.data(), size->width, size->height, static_cast<std::size_t>(size->width) * 4,
                           PixelLayout{4, 2, 1, 0}, false};
    // Marks the view as already shrunk, unlike the full-size one from GdiCaptor.
    frame.scaled = true;
    return true;
}

// Acquires one desktop frame, draws it at width x height and leaves the tightly packed result in
// buffer_. It expects the frame objects to be empty, as grab leaves them. On failure it sets
// error, and buffer_ is not to be used.
bool DxgiCaptor::queryFrame(int width, int height, std::string& error) {
    if (!initialised_ || !attachToThread()) {
        line("QueryFrame--AttatchToThread--failed");
        error = "desktop duplication is not set up";
        return false;
    }
    desktopResource_.Reset();
    // A timeout of 0 does not wait: when the desktop has not changed since the last acquired
    // frame, the call ends with DXGI_ERROR_WAIT_TIMEOUT and this capture fails.
    HRESULT hr = duplication_->AcquireNextFrame(0, &frameInfo_, desktopResource_.GetAddressOf());
    // No frame is held on this path, so there is nothing to give back. Only a lost duplication
    // takes the captor down; after the other errors the same duplication is tried again at the
    // next capture.
    if (FAILED(hr)) {
        std::printf("QueryFrame--m_hDeskDupl->AcquireNextFrame failed hr=%ld\n", static_cast<long>(hr));
        if (hr == DXGI_ERROR_ACCESS_LOST) {
            line("DXGI_ERROR_ACCESS_LOST");
            releaseCore();
        } else if (hr == DXGI_ERROR_ACCESS_DENIED) {
            line("DXGI_ERROR_ACCESS_DENIED");
        } else if (hr == DXGI_ERROR_WAIT_TIMEOUT) {
            lineHr("DXGI_ERROR_WAIT_TIMEOUT", hr);
        } else {
            lineHr("Unexpected error", hr);
        }
        error = "no desktop frame";
        return false;
    }
    // Every acquired frame is released before the next AcquireNextFrame.
    auto fail = [&](const char* what, HRESULT result) {
        lineHr(what, result);
        error = what;
        duplication_->ReleaseFrame();
        return false;
    };

    hr = desktopResource_.As(&desktopTexture_);
    if (FAILED(hr)) return fail("querying ID3D11Texture2D from the desktop resource failed", hr);
    D3D11_TEXTURE2D_DESC desc{};
    desktopTexture_->GetDesc(&desc);
    // The read-back and the layout given by grab count on four bytes per pixel in this channel
    // order, and the target texture takes its format from here.
    if (desc.Format != DXGI_FORMAT_B8G8R8A8_UNORM && desc.Format != DXGI_FORMAT_B8G8R8A8_UNORM_SRGB)
        return fail("the desktop is not in 8-bit blue, green, red, alpha", E_NOTIMPL);
    // The desktop's description is reused with a new size, so format, mip levels and array size
    // carry over, while usage, binding and access flags are set for a texture that is drawn to.
    desc.Width = static_cast<UINT>(width);
    desc.Height = static_cast<UINT>(height);
    desc.SampleDesc.Count = 1;
    desc.SampleDesc.Quality = 0;
    desc.Usage = D3D11_USAGE_DEFAULT;
    desc.BindFlags = D3D11_BIND_RENDER_TARGET | D3D11_BIND_SHADER_RESOURCE;
    desc.CPUAccessFlags = 0;
    desc.MiscFlags = 0;
    hr = device_->CreateTexture2D(&desc, nullptr, targetTexture_.GetAddressOf());
    if (FAILED(hr)) return fail("creating the target texture failed", hr);
    hr = device_->CreateRenderTargetView(targetTexture_.Get(), nullptr, targetView_.GetAddressOf());
    if (FAILED(hr)) return fail("creating the render target view failed", hr);
    hr = device_->CreateShaderResourceView(desktopTexture_.Get(), nullptr, desktopView_.GetAddressOf());
    if (FAILED(hr)) return fail("creating the shader resource view failed", hr);

    context_->IASetInputLayout(inputLayout_.Get());
    const UINT stride = kVertexStride;
    const UINT offset = 0;
    ID3D11Buffer* buffers[] = {vertexBuffer_.Get()};
    context_->IASetVertexBuffers(0, 1, buffers, &stride, &offset);
    context_->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP);
    context_->VSSetShader(vertexShader_.Get(), nullptr, 0);
    context_->PSSetShader(pixelShader_.Get(), nullptr, 0);
    ID3D11ShaderResourceView* views[] = {desktopView_.Get()};
    context_->PSSetShaderResources(0, 1, views);
    ID3D11SamplerState* samplers[] = {sampler_.Get()};
    context_->PSSetSamplers(0, 1, samplers);
    ID3D11RenderTargetView* targets[] = {targetView_.Get()};
    context_->OMSetRenderTargets(1, targets, nullptr);
    // The viewport spans the whole target, so the quad's corners at -1 and 1 land on the target's
    // edges. Without a viewport nothing would be drawn.
    D3D11_VIEWPORT viewport{};
    viewport.Width = static_cast<float>(width);
    viewport.Height = static_cast<float>(height);
    viewport.MinDepth = 0.0f;
    viewport.MaxDepth = 1.0f;
    context_->RSSetViewports(1, &viewport);
    // The four corners form a strip of two triangles. Their order runs clockwise on screen, which
    // the default rasterizer state takes as front-facing; another order could be culled.
    context_->Draw(4, 0);
    // The desktop view must not stay bound while the frame goes back.
    ID3D11ShaderResourceView* noView[] = {nullptr};
    context_->PSSetShaderResources(0, 1, noView);

    // The processor cannot map a default-usage render target, so the result goes through a staging
    // texture of the same size and format. Staging textures allow no bind flags.
    D3D11_TEXTURE2D_DESC readDesc{};
    targetTexture_->GetDesc(&readDesc);
    readDesc.Usage = D3D11_USAGE_STAGING;
    readDesc.BindFlags = 0;
    readDesc.CPUAccessFlags = D3D11_CPU_ACCESS_READ;
    readDesc.MiscFlags = 0;
    hr = device_->CreateTexture2D(&readDesc, nullptr, readTexture_.GetAddressOf());
    if (FAILED(hr)) return fail("creating the read texture failed", hr);
    context_->CopyResource(readTexture_.Get(), targetTexture_.Get());
    D3D11_MAPPED_SUBRESOURCE mapped{};
    // Without the do-not-wait flag, Map blocks until the graphics card has finished the draw and
    // the copy.
    hr = context_->Map(readTexture_.Get(), 0, D3D11_MAP_READ, 0, &mapped);
    if (FAILED(hr)) return fail("mapping the texture failed", hr);

    // The copy is sized from the texture that was mapped, never from the screen.
    D3D11_TEXTURE2D_DESC mappedDesc{};
    readTexture_->GetDesc(&mappedDesc);
    const std::size_t rowBytes = static_cast<std::size_t>(mappedDesc.Width) * 4;
    if (mappedDesc.Width != desc.Width || mappedDesc.Height != desc.Height || mapped.pData == nullptr ||
        mapped.RowPitch < rowBytes) {
        // fail gives back the desktop frame but knows nothing of the mapping, so that is undone
        // first.
        context_->Unmap(readTexture_.Get(), 0);
        return fail("the mapped texture does not hold the requested frame", E_UNEXPECTED);
    }
    buffer_.resize(rowBytes * mappedDesc.Height);
    const auto* source = static_cast<const std::uint8_t*>(mapped.pData);
    // Rows are copied one at a time because the driver may pad them. At 480 pixels a row holds
    // 1920 bytes; with a pitch of 2048, row 2 is read from byte 4096 and written to byte 3840.
    for (UINT row = 0; row < mappedDesc.Height; ++row)
        std::memcpy(buffer_.data() + row * rowBytes, source + static_cast<std::size_t>(row) * mapped.RowPitch,
                    rowBytes);
    context_->Unmap(readTexture_.Get(), 0);
    duplication_->ReleaseFrame();
    return true;
}

// Drops the references only; the acquired frame itself goes back through ReleaseFrame in
// queryFrame. After a capture these objects stay alive until the next grab or release.
void DxgiCaptor::releaseFrameObjects() {
    desktopResource_.Reset();
    desktopTexture_.Reset();
    targetTexture_.Reset();
    targetView_.Reset();
    desktopView_.Reset();
    readTexture_.Reset();
}

// Clearing initialised_ makes queryFrame refuse until initialize has run again. The shaders,
// buffer and sampler of the old device stay behind here; initializeShadersAndBuffers drops them
// before making new ones.
void DxgiCaptor::releaseCore() {
    initialised_ = false;
    releaseFrameObjects();
    duplication_.Reset();
    context_.Reset();
    device_.Reset();
}

// Can be called repeatedly, as resetting an empty ComPtr does nothing. buffer_ keeps its memory,
// so a view handed out earlier still points at allocated bytes until the next capture or the
// captor's end.
void DxgiCaptor::release() {
    releaseFrameObjects();
    vertexCode_.Reset();
    pixelCode_.Reset();
    vertexShader_.Reset();
    pixelShader_.Reset();
    inputLayout_.Reset();
    vertexBuffer_.Reset();
    sampler_.Reset();
    releaseCore();
}

}  // namespace pixgrab
