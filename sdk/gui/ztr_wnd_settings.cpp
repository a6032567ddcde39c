#include "zontara/sdk/gui/ztr_wnd_settings.h"

#include <bit>
#include <cstdint>

namespace {

class Writer {
public:
    explicit Writer(BYTE* out) : out_(out) {}
    void U32(std::uint32_t value) {
        for (int i = 0; i < 4; ++i) {
            *out_++ = static_cast<BYTE>(value >> (8 * i));
        }
    }
    void I32(std::int32_t value) { U32(static_cast<std::uint32_t>(value)); }
    void F64(double value) {
        const auto bits = std::bit_cast<std::uint64_t>(value);
        U32(static_cast<std::uint32_t>(bits));
        U32(static_cast<std::uint32_t>(bits >> 32));
    }

private:
    BYTE* out_;
};

class Reader {
public:
    explicit Reader(const BYTE* in) : in_(in) {}
    std::uint32_t U32() {
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            value |= static_cast<std::uint32_t>(*in_++) << (8 * i);
        }
        return value;
    }
    std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
    double F64() {
        const std::uint64_t low = U32();
        const std::uint64_t high = U32();
        return std::bit_cast<double>(low | (high << 32));
    }

private:
    const BYTE* in_;
};

}  // namespace

void StoreZtrWndSettings(const CZtrWndSettings& s, BYTE* out) {
    Writer w(out);
    w.I32(s.bVisible);
    w.I32(s.bCaption);
    w.I32(s.bMinimizeWithGUI);
    w.I32(s.bLockAspectRatio);
    w.I32(s.bFullScreen);
    w.I32(s.bChangeDisplayRes);
    w.I32(s.sizeDisplayRes.cx);
    w.I32(s.sizeDisplayRes.cy);
    w.F64(s.dZoomX);
    w.F64(s.dZoomY);
    w.I32(s.nZoomMode);
    const WINDOWPLACEMENT& p = s.wndPlacement;
    w.U32(p.length);
    w.U32(p.flags);
    w.U32(p.showCmd);
    w.I32(p.ptMinPosition.x);
    w.I32(p.ptMinPosition.y);
    w.I32(p.ptMaxPosition.x);
    w.I32(p.ptMaxPosition.y);
    w.I32(p.rcNormalPosition.left);
    w.I32(p.rcNormalPosition.top);
    w.I32(p.rcNormalPosition.right);
    w.I32(p.rcNormalPosition.bottom);
}

BOOL LoadZtrWndSettings(const BYTE* data, DWORD size, CZtrWndSettings* settings) {
    if (data == nullptr || settings == nullptr || size != kZtrWndSettingsStoredSize) {
        return FALSE;
    }
    Reader r(data);
    CZtrWndSettings s;
    s.bVisible = r.I32();
    s.bCaption = r.I32();
    s.bMinimizeWithGUI = r.I32();
    s.bLockAspectRatio = r.I32();
    s.bFullScreen = r.I32();
    s.bChangeDisplayRes = r.I32();
    s.sizeDisplayRes.cx = r.I32();
    s.sizeDisplayRes.cy = r.I32();
    s.dZoomX = r.F64();
    s.dZoomY = r.F64();
    s.nZoomMode = r.I32();
    WINDOWPLACEMENT& p = s.wndPlacement;
    p.length = r.U32();
    p.flags = r.U32();
    p.showCmd = r.U32();
    p.ptMinPosition.x = r.I32();
    p.ptMinPosition.y = r.I32();
    p.ptMaxPosition.x = r.I32();
    p.ptMaxPosition.y = r.I32();
    p.rcNormalPosition.left = r.I32();
    p.rcNormalPosition.top = r.I32();
    p.rcNormalPosition.right = r.I32();
    p.rcNormalPosition.bottom = r.I32();
    *settings = s;
    return TRUE;
}
