// HumanGlove: on every "Sync in" value, polls the glove and outputs its 24 sensors; while
// "Calibration" is on it records each sensor's range, and "Use Calibration" clamps the output to
// the recorded range.
#include <climits>

#include "glove_clsids.h"
#include "glove_port.h"
#include "glove_protocol.h"
#include "human_glove.h"
#include "platform/serial/serial_devices.h"
#include "zontara/contract_ids.h"
#include "zontara/datatypes/math.h"
#include "zontara/datatypes/math_pins.h"
#include "zontara/datatypes/pins.h"
#include "zontara/sdk/block.h"
#include "zontara/sdk/component_table.h"
#include "zontara/sdk/declared_block.h"
#include "zontara/sdk/pin_locks.h"

namespace {

constexpr DWORD kGloveIcon = 22001;
constexpr DWORD kDesignRun = ZTRP_DESIGNTIME_FLAG | ZTRP_RUNTIME_FLAG;

enum GloveParam { kCalibration = 0, kUseCalibration = 1, kPort = 2, kPoll = 3 };
enum GloveOutput { kData = 0, kMin = 1, kMax = 2 };

class CHumanGlove : public CZtrDeclaredBlock<CHumanGlove> {
public:
    static constexpr auto Declare() {
        using P = ZtrParamDecl<CHumanGlove>;
        return ZtrDeclare<CHumanGlove>(
            {.clsid = &CLSID_HumanGlove,
             .name = "HumanGlove",
             .company = "Kelvora",
             .version = "1.0",
             .libraries = "Serial.HumanGlove",
             .icons = ZtrIcons<kGloveIcon>,
             .description = "Read data from Human Glove by Humanware s.r.l.",
             .guiFlags = ZTRGF_ABOUT_DIALOG,
             .aboutDialog = kGloveAboutDialog},
            ZtrInputs<1>{{AnyInput("Sync in")}},
            ZtrOutputs<3>{{MatrixOutput("Data"), MatrixOutput("Min"), MatrixOutput("Max")}},
            ZtrParams<CHumanGlove, 4>{
                {P(kCalibration, "Calibration", ZTRP_BOOLEAN_PARAM, &CHumanGlove::m_calibration,
                   kDesignRun),
                 P(kUseCalibration, "Use Calibration", ZTRP_BOOLEAN_PARAM,
                   &CHumanGlove::m_useCalibration, kDesignRun),
                 P(kPort, "Port", ZTRP_COMBO_PARAM, &CHumanGlove::m_port, ZTRP_DESIGNTIME_FLAG)
                     .Options(ZtrLabels<"COM1", "COM2", "COM3", "COM4">),
                 P(kPoll, "Poll Glove", ZTRP_BOOLEAN_PARAM, &CHumanGlove::m_poll, kDesignRun)}});
    }

    explicit CHumanGlove(const CLSID* pCLSID) : CZtrDeclaredBlock(pCLSID) { SetMaxNumInstances(1); }

    STDMETHOD(Init)() override {
        m_calibrated = false;
        m_silent = false;
        int port = 0;
        {
            ztr::sdk::CParamLockGuard guard(ParamLock());
            port = m_port;
        }
        // "com1" .. "com4" are the setting's COM1 .. COM4.
        if (port < 0 || port > 3 || !m_line.Open(ztr::serial::SerialDevicePath(port + 1))) {
            m_line.Close();
            PrintError("CHumanGlove::Init -- Cannot open Serial Port Com1\n");
            return E_FAIL;
        }
        ZTR_MATRIX_INIT_DATA shape{0, kGloveSensors, 1};
        for (int output : {kData, kMin, kMax}) {
            SetOutputInitData(output, &shape);
        }
        return S_OK;
    }

    STDMETHOD(Check)() override { return S_OK; }

    STDMETHOD(Start)() override {
        CZtrOutputLock minLock(this);
        CZtrOutputLock maxLock(this);
        auto* min = minLock.Lock<IDTMatrix>(kMin);
        auto* max = maxLock.Lock<IDTMatrix>(kMax);
        for (int i = 0; min != nullptr && max != nullptr && i < kGloveSensors; ++i) {
            min->SetIntValue(i, 0, INT_MAX);
            max->SetIntValue(i, 0, INT_MIN);
        }
        return S_OK;
    }

    STDMETHOD(Execute)(DWORD /*dwFlags*/, DWORD /*dwParams*/) override {
        bool poll = false;
        bool calibration = false;
        bool useCalibration = false;
        {
            ztr::sdk::CParamLockGuard guard(ParamLock());
            poll = m_poll;
            calibration = m_calibration;
            useCalibration = m_useCalibration;
        }
        if (poll) {
            Poll();
        }
        if (calibration) {
            m_calibrated = true;
            CZtrOutputLock minLock(this);
            CZtrOutputLock maxLock(this);
            auto* min = minLock.Lock<IDTMatrix>(kMin);
            auto* max = maxLock.Lock<IDTMatrix>(kMax);
            for (int i = 0; min != nullptr && max != nullptr && i < kGloveSensors; ++i) {
                const int v = DecodeSensor(m_reply, i);
                int low = 0;
                int high = 0;
                min->GetIntValue(i, 0, &low);
                max->GetIntValue(i, 0, &high);
                if (v < low) {
                    min->SetIntValue(i, 0, v);
                    m_recordedMin[i] = v;
                }
                if (v > high) {
                    max->SetIntValue(i, 0, v);
                    m_recordedMax[i] = v;
                }
            }
        }
        CZtrOutputLock dataLock(this);
        if (auto* data = dataLock.Lock<IDTMatrix>(kData)) {
            for (int i = 0; i < kGloveSensors; ++i) {
                int v = DecodeSensor(m_reply, i);
                if (useCalibration && m_calibrated) {
                    if (v > m_recordedMax[i]) {
                        v = m_recordedMax[i];
                    } else if (v < m_recordedMin[i]) {
                        v = m_recordedMin[i];
                    }
                }
                data->SetIntValue(i, 0, v);
            }
        }
        return S_OK;
    }

    STDMETHOD(Done)() override {
        m_line.Close();
        return S_OK;
    }

private:
    // A reply that does not come whole within the time-out leaves the last whole one in place (a
    // part of one would mix the sensors of two polls); the silence is reported once, until the
    // glove answers again.
    void Poll() {
        GloveReply reply{};
        const bool whole =
            m_line.Send(kGlovePoll) && m_line.Receive(reply.data(), reply.size()) == reply.size();
        if (whole) {
            m_reply = reply;
            m_silent = false;
        } else if (!m_silent) {
            m_silent = true;
            PrintWarning("CHumanGlove::Execute -- The glove did not answer in time\n");
        }
    }

    bool m_calibration = false;
    bool m_useCalibration = false;
    int m_port = 0;
    bool m_poll = false;

    CGlovePort m_line;
    bool m_calibrated = false;
    bool m_silent = false;
    int m_recordedMin[kGloveSensors] = {};
    int m_recordedMax[kGloveSensors] = {};
    GloveReply m_reply{};
};

}  // namespace

ZTR_DECLARED_COMPONENT(HumanGlove, CHumanGlove);
