#include "capture/desktop_capture_win32.h"

#include <objidl.h>
#include <gdiplus.h>
#include <d3d11.h>
#include <dxgi1_2.h>
#include <wrl/client.h>

#include <algorithm>
#include <memory>

#include "capture/jpeg_encoder_win32.h"

namespace kestrune {
namespace {

using Microsoft::WRL::ComPtr;

IntRect ToIntRect(const RECT& rect) { return {rect.left, rect.top, rect.right, rect.bottom}; }

// One output read through desktop duplication. Every frame that is acquired is released again, on every path.
class DuplicatedOutput final : public IFrameSource {
 public:
  DuplicatedOutput(ComPtr<ID3D11Device> device, ComPtr<ID3D11DeviceContext> context,
                   ComPtr<IDXGIOutputDuplication> duplication, const DXGI_OUTPUT_DESC& desc)
      : device_(std::move(device)), context_(std::move(context)), duplication_(std::move(duplication)), desc_(desc) {}

  IntRect DesktopRect() const override { return ToIntRect(desc_.DesktopCoordinates); }

  FrameResult CaptureInto(const CompositeView& composite, IntPoint origin, const std::vector<CapturePart>&) override {
    DXGI_OUTDUPL_FRAME_INFO info{};
    ComPtr<IDXGIResource> resource;
    const HRESULT acquired = duplication_->AcquireNextFrame(0, &info, resource.GetAddressOf());
    if (acquired == DXGI_ERROR_WAIT_TIMEOUT) return FrameResult::kNoNewFrame;
    if (FAILED(acquired)) return FrameResult::kFailed;
    struct FrameRelease {
      IDXGIOutputDuplication* duplication;
      ~FrameRelease() { duplication->ReleaseFrame(); }
    } release{duplication_.Get()};

    ComPtr<ID3D11Texture2D> texture;
    if (FAILED(resource.As(&texture))) return FrameResult::kFailed;
    D3D11_TEXTURE2D_DESC desc{};
    texture->GetDesc(&desc);
    if (desc.Format != DXGI_FORMAT_B8G8R8A8_UNORM) return FrameResult::kFailed;
    if (!EnsureStaging(desc)) return FrameResult::kFailed;
    context_->CopyResource(staging_.Get(), texture.Get());

    D3D11_MAPPED_SUBRESOURCE mapped{};
    if (FAILED(context_->Map(staging_.Get(), 0, D3D11_MAP_READ, 0, &mapped))) return FrameResult::kNoNewFrame;
    const IntRect rect = DesktopRect();
    const SurfaceView surface{static_cast<const uint8_t*>(mapped.pData), mapped.RowPitch, static_cast<int>(desc.Width),
                              static_cast<int>(desc.Height)};
    CopyRotatedFrame(surface, static_cast<OutputRotation>(desc_.Rotation), RectWidth(rect), RectHeight(rect), composite,
                     rect.left - origin.x, rect.top - origin.y);
    context_->Unmap(staging_.Get(), 0);
    return FrameResult::kCaptured;
  }

 private:
  // One CPU-readable copy of the frame's size and format, made again only when those change.
  bool EnsureStaging(const D3D11_TEXTURE2D_DESC& frame) {
    if (staging_ && stagingDesc_.Width == frame.Width && stagingDesc_.Height == frame.Height &&
        stagingDesc_.Format == frame.Format) {
      return true;
    }
    staging_.Reset();
    D3D11_TEXTURE2D_DESC desc{};
    desc.Width = frame.Width;
    desc.Height = frame.Height;
    desc.MipLevels = 1;
    desc.ArraySize = 1;
    desc.Format = frame.Format;
    desc.SampleDesc.Count = 1;
    desc.Usage = D3D11_USAGE_STAGING;
    desc.CPUAccessFlags = D3D11_CPU_ACCESS_READ;
    if (FAILED(device_->CreateTexture2D(&desc, nullptr, staging_.GetAddressOf()))) return false;
    stagingDesc_ = desc;
    return true;
  }

  ComPtr<ID3D11Device> device_;
  ComPtr<ID3D11DeviceContext> context_;
  ComPtr<IDXGIOutputDuplication> duplication_;
  DXGI_OUTPUT_DESC desc_;
  ComPtr<ID3D11Texture2D> staging_;
  D3D11_TEXTURE2D_DESC stagingDesc_{};
};

// One output read with GDI: each part is blitted from the screen into a 32-bit DIB section of the part's size,
// then copied into the composite. The screen has no notion of a new frame, so every pass delivers.
class BlittedOutput final : public IFrameSource {
 public:
  explicit BlittedOutput(const IntRect& rect) : rect_(rect) {}
  ~BlittedOutput() override {
    for (Buffer& buffer : buffers_) ::DeleteObject(buffer.bitmap);
  }
  BlittedOutput(const BlittedOutput&) = delete;
  BlittedOutput& operator=(const BlittedOutput&) = delete;

  IntRect DesktopRect() const override { return rect_; }

  FrameResult CaptureInto(const CompositeView& composite, IntPoint origin,
                          const std::vector<CapturePart>& parts) override {
    HDC screen = ::GetDC(nullptr);
    if (screen == nullptr) return FrameResult::kFailed;
    HDC memory = ::CreateCompatibleDC(screen);
    FrameResult result = memory != nullptr ? FrameResult::kCaptured : FrameResult::kFailed;
    for (size_t i = 0; i < parts.size() && result == FrameResult::kCaptured; ++i) {
      const IntRect& part = parts[i].rect;
      Buffer* buffer = BufferFor(i, RectWidth(part), RectHeight(part));
      if (buffer == nullptr) {
        result = FrameResult::kFailed;
        break;
      }
      const HGDIOBJ old = ::SelectObject(memory, buffer->bitmap);
      const BOOL copied = ::BitBlt(memory, 0, 0, buffer->width, buffer->height, screen, part.left, part.top,
                                   SRCCOPY | CAPTUREBLT);
      ::SelectObject(memory, old);
      ::GdiFlush();
      if (!copied) {
        result = FrameResult::kFailed;
        break;
      }
      const SurfaceView surface{static_cast<const uint8_t*>(buffer->bits), static_cast<size_t>(buffer->width) * 4,
                                buffer->width, buffer->height};
      CopyRotatedFrame(surface, OutputRotation::kIdentity, buffer->width, buffer->height, composite,
                       part.left - origin.x, part.top - origin.y);
    }
    if (memory != nullptr) ::DeleteDC(memory);
    ::ReleaseDC(nullptr, screen);
    return result;
  }

 private:
  struct Buffer {
    HBITMAP bitmap = nullptr;
    void* bits = nullptr;
    int width = 0;
    int height = 0;
  };

  Buffer* BufferFor(size_t index, int width, int height) {
    if (buffers_.size() <= index) buffers_.resize(index + 1);
    Buffer& buffer = buffers_[index];
    if (buffer.bitmap != nullptr && buffer.width == width && buffer.height == height) return &buffer;
    if (buffer.bitmap != nullptr) ::DeleteObject(buffer.bitmap);
    buffer = {};
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    buffer.bitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &buffer.bits, nullptr, 0);
    if (buffer.bitmap == nullptr || buffer.bits == nullptr) {
      if (buffer.bitmap != nullptr) ::DeleteObject(buffer.bitmap);
      buffer = {};
      return nullptr;
    }
    buffer.width = width;
    buffer.height = height;
    return &buffer;
  }

  IntRect rect_;
  std::vector<Buffer> buffers_;
};

BOOL CALLBACK AppendMonitorRect(HMONITOR monitor, HDC, LPRECT, LPARAM data) {
  MONITORINFO info{};
  info.cbSize = sizeof(info);
  if (::GetMonitorInfoW(monitor, &info)) reinterpret_cast<std::vector<IntRect>*>(data)->push_back(ToIntRect(info.rcMonitor));
  return TRUE;
}

std::vector<IntRect> MonitorRects() {
  std::vector<IntRect> rects;
  ::EnumDisplayMonitors(nullptr, nullptr, AppendMonitorRect, reinterpret_cast<LPARAM>(&rects));
  return rects;
}

// Enters the calling thread into the multithreaded apartment for one set-up and leaves it again, so every entry
// is matched by exactly one exit on the same thread. A thread that is in another apartment already stays there.
class ComScope {
 public:
  ComScope() : entered_(SUCCEEDED(::CoInitializeEx(nullptr, COINIT_MULTITHREADED))) {}
  ~ComScope() {
    if (entered_) ::CoUninitialize();
  }
  ComScope(const ComScope&) = delete;
  ComScope& operator=(const ComScope&) = delete;

 private:
  bool entered_;
};

bool HasPart(const std::vector<IntRect>& regions, const IntRect& output) { return !PartsOnOutput(regions, output).empty(); }

// Duplicates every desktop-attached output that holds a part of a region. An output whose duplication cannot be
// set up is left out; the caller reads it by GDI blits.
std::vector<std::unique_ptr<IFrameSource>> DuplicateWithDxgi(const std::vector<IntRect>& regions) {
  const ComScope com;
  std::vector<std::unique_ptr<IFrameSource>> sources;
  ComPtr<IDXGIFactory1> factory;
  if (FAILED(::CreateDXGIFactory1(__uuidof(IDXGIFactory1), reinterpret_cast<void**>(factory.GetAddressOf())))) {
    return sources;
  }
  ComPtr<IDXGIAdapter1> adapter;
  for (UINT a = 0; factory->EnumAdapters1(a, adapter.ReleaseAndGetAddressOf()) != DXGI_ERROR_NOT_FOUND; ++a) {
    std::vector<ComPtr<IDXGIOutput>> outputs;
    ComPtr<IDXGIOutput> output;
    for (UINT o = 0; adapter->EnumOutputs(o, output.ReleaseAndGetAddressOf()) != DXGI_ERROR_NOT_FOUND; ++o) {
      DXGI_OUTPUT_DESC desc{};
      if (SUCCEEDED(output->GetDesc(&desc)) && desc.AttachedToDesktop &&
          HasPart(regions, ToIntRect(desc.DesktopCoordinates))) {
        outputs.push_back(output);
      }
    }
    if (outputs.empty()) continue;
    ComPtr<ID3D11Device> device;
    ComPtr<ID3D11DeviceContext> context;
    if (FAILED(::D3D11CreateDevice(adapter.Get(), D3D_DRIVER_TYPE_UNKNOWN, nullptr, 0, nullptr, 0, D3D11_SDK_VERSION,
                                   device.GetAddressOf(), nullptr, context.GetAddressOf()))) {
      continue;
    }
    for (const ComPtr<IDXGIOutput>& candidate : outputs) {
      ComPtr<IDXGIOutput1> output1;
      ComPtr<IDXGIOutputDuplication> duplication;
      DXGI_OUTPUT_DESC desc{};
      candidate->GetDesc(&desc);
      if (FAILED(candidate.As(&output1)) || FAILED(output1->DuplicateOutput(device.Get(), duplication.GetAddressOf()))) {
        continue;
      }
      sources.push_back(std::make_unique<DuplicatedOutput>(device, context, duplication, desc));
    }
  }
  return sources;
}

}  // namespace

CDesktopCapture::CDesktopCapture() : CDesktopCapture(DuplicateWithDxgi, [] { return ::GetTickCount64(); }) {}

CDesktopCapture::CDesktopCapture(DuplicateOutputs duplicate, std::function<uint64_t()> nowMs)
    : duplicate_(std::move(duplicate)), retry_(std::move(nowMs)) {
  Gdiplus::GdiplusStartupInput input;
  if (Gdiplus::GdiplusStartup(&gdiplusToken_, &input, nullptr) != Gdiplus::Ok) gdiplusToken_ = 0;
}

CDesktopCapture::~CDesktopCapture() {
  Release();
  composite_.SetRegions({});
  if (gdiplusToken_ != 0) Gdiplus::GdiplusShutdown(gdiplusToken_);
}

bool CDesktopCapture::Init(const std::vector<IntRect>& regions) {
  regions_ = regions;
  composite_.SetRegions(regions_);
  return SUCCEEDED(SetupDuplication());
}

void CDesktopCapture::Release() {
  composite_.ClearSources();
  duplicated_ = 0;
}

HRESULT CDesktopCapture::SetupDuplication() {
  Release();
  std::vector<std::unique_ptr<IFrameSource>> sources;
  const bool tried = retry_.MayTry();
  if (tried) sources = duplicate_(regions_);
  std::vector<IntRect> duplicated;
  for (const auto& source : sources) duplicated.push_back(source->DesktopRect());
  duplicated_ = sources.size();
  size_t blitted = 0;
  for (const IntRect& monitor : MonitorRects()) {
    if (!HasPart(regions_, monitor)) continue;
    if (std::find(duplicated.begin(), duplicated.end(), monitor) != duplicated.end()) continue;
    sources.push_back(std::make_unique<BlittedOutput>(monitor));
    ++blitted;
  }
  if (tried) retry_.Tried(duplicated_, blitted);
  composite_.SetSources(std::move(sources));
  return composite_.SourceCount() > 0 ? S_OK : E_FAIL;
}

FrameResult CDesktopCapture::CaptureFrame() {
  // A set-up that left outputs to blits tries duplication again now and then; the region images keep their
  // pixels meanwhile.
  if (retry_.Due()) SetupDuplication();
  const FrameResult result = composite_.Capture();
  retry_.Captured(result == FrameResult::kFailed);
  return result;
}

bool CDesktopCapture::EncodeRegion(int region, std::vector<uint8_t>& jpeg) {
  const Rgb555Image* image = composite_.Image(region);
  if (image == nullptr) return false;
  return EncodeJpeg(*image, jpeg);
}

}  // namespace kestrune
