// What the port blocks share: their metadata, the port parameters ("Device", "Mode", "Buffer
// size") and the serial client through which they open, share and use the port. A device that
// fails while the patch runs is reported once, in the block's own words, and the patch goes on.
#pragma once

#include <array>
#include <mutex>
#include <string>

#include "platform/serial/serial_server.h"
#include "zontara/contract_ids.h"
#include "zontara/sdk/block.h"
#include "zontara/sdk/component_table.h"
#include "zontara/sdk/declared_block.h"
#include "zontara/sdk/sdk_startup.h"

// The SDK about box, which every block names.
inline constexpr UINT kSerialAboutDialog = 22000;
inline constexpr DWORD kSerialDesignRun = ZTRP_DESIGNTIME_FLAG | ZTRP_RUNTIME_FLAG;
inline constexpr const char* kDefaultMode = "9600,n,8,1";

// Port parameter ids, shared by the three port blocks.
enum SerialPortParam { kDevice = 0, kMode = 1, kBufferSize = 2 };

constexpr ZtrBlockMeta SerialMeta(ZtrBlockMeta meta) {
    meta.guiFlags = ZTRGF_ABOUT_DIALOG;
    meta.aboutDialog = kSerialAboutDialog;
    return meta;
}

template <class Block>
class CSerialPortBlock : public CZtrDeclaredBlock<Block>, public CSerialClient {
public:
    using CZtrDeclaredBlock<Block>::CZtrDeclaredBlock;

    // The port's own parameters; `deviceMax` 0 for no upper bound.
    static constexpr auto PortParams(int deviceMax) {
        using P = ZtrParamDecl<Block>;
        const P device =
            P(kDevice, "Device", ZTRP_INTEGER_PARAM, &Block::m_device, ZTRP_DESIGNTIME_FLAG).Min(1);
        return std::array<P, 3>{
            deviceMax > 0 ? device.Max(deviceMax) : device,
            P(kMode, "Mode", ZTRP_STRING_PARAM, &Block::m_mode, ZTRP_DESIGNTIME_FLAG),
            P(kBufferSize, "Buffer size", ZTRP_INTEGER_PARAM, &Block::m_bufferSize,
              ZTRP_DESIGNTIME_FLAG | ZTRP_DISABLED_FLAG)
                .Unit("Bytes")
                .Min(0)};
    }

    STDMETHOD(Start)() override {
        if (m_port != nullptr) {
            CSerialClient::Open(m_port);
        }
        return S_OK;
    }
    STDMETHOD(Stop)() override {
        if (m_port != nullptr) {
            CSerialClient::Close(m_port);
        }
        return S_OK;
    }
    STDMETHOD(Done)() override {
        if (m_port != nullptr) {
            CloseServer(m_port);
            m_port = nullptr;
        }
        return S_OK;
    }

    void OnPortLost(int /*port*/, HANDLE /*handle*/, const std::string& why) override {
        std::lock_guard<std::mutex> guard(m_lossLock);
        if (m_loss.empty()) {
            m_loss = why.empty() ? std::string("the device failed") : why;
        }
        OnLoss();
    }

protected:
    // The port named by "Device" and "Mode"; false when it cannot be opened.
    bool OpenPort() {
        {
            std::lock_guard<std::mutex> guard(m_lossLock);
            m_loss.clear();
            m_lossReported = false;
        }
        int device = 1;
        std::string mode;
        {
            ztr::sdk::CParamLockGuard guard(this->ParamLock());
            device = m_device;
            mode = m_mode;
        }
        m_port = OpenServer(device, mode);
        return m_port != nullptr;
    }

    // "<prefix> -- Failed to open serial device: <why>\n", with why the port could not be opened:
    // "device is in use" while another block holds it with another mode, else the system's
    // reason.
    void ReportOpenFailure(const char* prefix) {
        this->PrintError("%s -- Failed to open serial device: %s\n", prefix,
                         CSerialServer::LastReason().c_str());
    }

    // Says once that the device failed: "<prefix> -- Serial device COM<n> lost: <why>\n".
    void ReportLoss(const char* prefix) {
        std::string loss;
        {
            std::lock_guard<std::mutex> guard(m_lossLock);
            if (m_loss.empty() || m_lossReported) {
                return;
            }
            m_lossReported = true;
            loss = m_loss;
        }
        this->PrintError("%s -- Serial device COM%d lost: %s\n", prefix, m_device, loss.c_str());
    }

    // Under the loss lock, on the I/O thread: what the block does beyond noting the loss.
    virtual void OnLoss() {}

    HANDLE m_port = nullptr;
    int m_device = 1;
    std::string m_mode = kDefaultMode;
    int m_bufferSize = 1024;

private:
    std::mutex m_lossLock;
    std::string m_loss;
    bool m_lossReported = false;
};
