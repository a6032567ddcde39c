// AviWriter: the images arriving on "Image" as the video stream of a new AVI file, full frames
// (uncompressed 24-bit) or compressed by the encoder chosen with "Video Compression". A frame's
// place in the stream counts from the first image of the run, which is frame 0: the producer's
// counters since that image, or in realtime mode the time since it in frames; images that share
// a place keep the first, places skipped stay empty frames. Each Init replaces the file. The
// chosen compression lives in the block only: it is not saved with the patch.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>
#include <string_view>

#include "extras_block.h"
#include "media/ipl_blocks/ipl_block.h"
#include "platform/media/avi_file_writer.h"
#include "platform/media/video_compression_options.h"
#include "video_compression_dlg.h"
#include "zontara/sdk/pin_locks.h"
#include "zontara/sdk/private_datatype.h"
#include "zontara/sdk/sdk_startup.h"
#include "zontara/sdk/write_failure.h"

namespace ztr::extras {
namespace {

enum { kFileNameID, kFrameRateID, kCompressionID, kRealtimeID };

constexpr const char* kBlockName = "Imaging.Output.AviWriter";

// Whether the name ends in ".avi", in any case.
bool HasAviExtension(const std::string& name) {
    constexpr std::string_view kExtension = ".avi";
    return name.size() >= kExtension.size() &&
           std::equal(
               kExtension.begin(), kExtension.end(), name.end() - kExtension.size(),
               [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

class CAviWriter : public CZtrDeclaredBlock<CAviWriter, IPLBlock> {
    using B = CAviWriter;

public:
    static constexpr auto Declare() {
        using P = ZtrParamDecl<B>;
        return ZtrDeclare<B>(
            ExtrasMeta({.clsid = &CLSID_ImagingExtrasAviWriter,
                        .name = "AviWriter",
                        .company = "Kelvora",
                        .version = "1.0",
                        .libraries = "Imaging.Output;Output.Imaging",
                        .icons = ZtrIcons<22009>,
                        .description = "Write Imaging Stream to Avi File",
                        .execution = ZtrExecution::Passive}),
            ZtrInputs<1>{{ImageInput("Image")}}, ZtrOutputs<0>{},
            ZtrParamList<B>(
                P(kFileNameID, "FileName", ZTRP_FILE_PARAM, &B::m_fileName, ZTRP_DESIGNTIME_FLAG)
                    .Unit("Avi File (*.avi)|*.avi"),
                P(kFrameRateID, "Frame Rate", ZTRP_DOUBLE_PARAM, &B::m_frameRate,
                  ZTRP_DESIGNTIME_FLAG)
                    .Unit("fps"),
                P(kCompressionID, "Video Compression", ZTRP_DESIGNTIME_FLAG),
                P(kRealtimeID, "Realtime", ZTRP_BOOLEAN_PARAM, &B::m_realtime,
                  ZTRP_DESIGNTIME_FLAG)));
    }

    using CZtrDeclaredBlock::CZtrDeclaredBlock;

    HRESULT OnParamChanged(int ID) {
        if (ID == kFileNameID) {
            bool corrected = false;
            {
                CZtrSingleLock guard(&ParamLock());
                if (!HasAviExtension(m_fileName)) {
                    m_fileName += ".avi";
                    corrected = true;
                }
            }
            if (corrected) {
                if (IsConnectedToManager()) {
                    NotifyParamChange(kFileNameID);
                }
                return E_FAIL;
            }
        } else if (ID == kCompressionID) {
            // The dialog is a widget: it lives on the GUI thread, and the command waits for it.
            if (IsConnectedToScheduler()) {
                InvokeGUICallback(&CAviWriter::ChooseCompressionOnGui,
                                  reinterpret_cast<DWORD_PTR>(this), 1);
            } else {
                ChooseCompression();
            }
        }
        return CZtrDeclaredBlock::OnParamChanged(ID);
    }

    STDMETHOD(Init)() override {
        CIplErrorCheck check(this);
        m_firstTimeStamp = 0;
        m_firstCounter = 0;
        m_firstSeen = false;
        m_error = false;
        m_writeFailure.Reset();
        const HRESULT result = OpenFile();
        m_error = FAILED(result);
        return result;
    }

    // No image has come yet at Start: the stream's time begins with the first one.
    STDMETHOD(Start)() override {
        m_firstSeen = false;
        return S_OK;
    }

    STDMETHOD(Execute)(DWORD, DWORD) override {
        CIplErrorCheck check(this);
        CZtrInputLock input(this);
        auto* image = input.Lock<IDTImage>(0);
        if (image == nullptr || !m_writer.IsOpen()) {
            return S_OK;
        }
        void* header = nullptr;
        IplImage* ipl = IplOf(image);
        if (FAILED(image->GetDIBHeader(&header)) || header == nullptr || ipl == nullptr) {
            return S_OK;
        }
        const auto* dib = static_cast<const BITMAPINFOHEADER*>(header);
        if (dib->biWidth != m_width ||
            (dib->biHeight < 0 ? -dib->biHeight : dib->biHeight) != m_height) {
            return S_OK;
        }
        const DWORD stamp = GetInputTimeStamp(0);
        const DWORD counter = GetInputCounter(0);
        if (!m_firstSeen) {
            m_firstSeen = true;
            m_firstTimeStamp = stamp;
            m_firstCounter = counter;
        }
        // Unsigned differences, right across a wrap of the clock or the counter.
        std::int64_t index = 0;
        if (m_realtimeRun) {
            const DWORD elapsed = stamp - m_firstTimeStamp;
            index = static_cast<std::int64_t>(static_cast<double>(elapsed) * m_rate * 0.001);
        } else {
            index = static_cast<DWORD>(counter - m_firstCounter);
        }
        if (!m_writer.WriteFrame(index, reinterpret_cast<const std::uint8_t*>(ipl->imageData),
                                 ipl->widthStep, ipl->origin == IPL_ORIGIN_BL) &&
            m_writer.WriteFailed()) {
            m_writeFailure.Fail(*this, kBlockName, m_writer.Error());
        }
        return S_OK;
    }

    // The file ends with the frames it took, also after a failed write.
    STDMETHOD(Done)() override {
        if (m_writer.IsOpen() && !m_writer.Close()) {
            m_writeFailure.Fail(*this, kBlockName, m_writer.Error());
        }
        return S_OK;
    }

private:
    static void ChooseCompressionOnGui(DWORD_PTR self) {
        reinterpret_cast<CAviWriter*>(self)->ChooseCompression();
    }

    void ChooseCompression() {
        ztr::media::VideoCompressionOptions chosen;
        {
            CZtrSingleLock guard(&ParamLock());
            chosen = m_compression;
        }
        if (!ChooseVideoCompression(IsConnectedToManager() ? GetParentHWND() : nullptr, &chosen)) {
            return;
        }
        {
            CZtrSingleLock guard(&ParamLock());
            m_compression = chosen;
        }
        if (IsConnectedToManager()) {
            NotifyPrivateDataChange();
        }
    }

    HRESULT Refuse(const char* text) {
        PrintError("%s", text);
        return E_FAIL;
    }

    HRESULT OpenFile() {
        std::string fileName;
        ztr::media::VideoCompressionOptions compression;
        {
            CZtrSingleLock guard(&ParamLock());
            fileName = m_fileName;
            compression = m_compression;
            m_rate = m_frameRate;
            m_realtimeRun = m_realtime;
        }
        void* initData = GetInputInitData(0);
        auto* probe = static_cast<IDTImage*>(ZtrCreateDatatype(&CLSID_DTImage, &IID_IDTImage));
        if (probe == nullptr) {
            return Refuse("Unexpected error creating temporary buffer\n");
        }
        if (initData == nullptr || FAILED(probe->Init(initData))) {
            ZtrReleaseDatatype(probe);
            return Refuse("Unexpected error initializing temporary buffer\n");
        }
        void* header = nullptr;
        if (FAILED(probe->GetDIBHeader(&header)) || header == nullptr ||
            static_cast<const BITMAPINFOHEADER*>(header)->biBitCount != 24) {
            ZtrReleaseDatatype(probe);
            return Refuse(
                "Unsupported input image format: must be convertible to RGB24 DIB (see Windows "
                "Documentation)\n");
        }
        const BITMAPINFOHEADER dib = *static_cast<const BITMAPINFOHEADER*>(header);
        ZtrReleaseDatatype(probe);
        // A rate that gives no whole clock tick per frame would make a stream without time.
        if (!(m_rate > 0.0) || 1000000.0 / m_rate < 1.0 || 1000000.0 / m_rate > 4.0e9) {
            return Refuse("Invalid frame rate\n");
        }
        m_width = dib.biWidth;
        m_height = dib.biHeight < 0 ? -dib.biHeight : dib.biHeight;
        std::remove(fileName.c_str());
        const auto scale = static_cast<std::uint32_t>(1000000.0 / m_rate);
        if (!m_writer.Open(fileName, m_width, m_height, scale, 1000000, compression)) {
            if (m_writer.LastFailure() == ztr::media::CAviFileWriter::Failure::kCompression) {
                return Refuse("Cannot create compressed stream\n");
            }
            PrintError("Cannot create %s File\n", fileName.c_str());
            // The file layer's reasons name the file already; FFmpeg's do not.
            const std::string& why = m_writer.Error();
            if (why.find(fileName) != std::string::npos)
                PrintError("%s\n", why.c_str());
            else
                PrintError("%s: %s\n", fileName.c_str(), why.c_str());
            return E_FAIL;
        }
        return S_OK;
    }

    std::string m_fileName = "*.avi";
    double m_frameRate = 25.0;
    bool m_realtime = true;
    ztr::media::VideoCompressionOptions m_compression;  // full frames until the user chooses
    // What the run uses, fixed at Init.
    double m_rate = 25.0;
    bool m_realtimeRun = true;
    int m_width = 0;
    int m_height = 0;
    // The first image of the run: whether it came, its time stamp and its counter.
    bool m_firstSeen = false;
    DWORD m_firstTimeStamp = 0;
    DWORD m_firstCounter = 0;
    bool m_error = false;
    CZtrWriteFailure m_writeFailure;
    ztr::media::CAviFileWriter m_writer;
};

}  // namespace
}  // namespace ztr::extras

ZTR_EXTRAS_COMPONENT(ImagingExtrasAviWriter, ztr::extras::CAviWriter);
