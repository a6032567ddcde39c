// The "Video Compression" dialog of the AVI writer: the compressors this machine has for AVI
// files (full frames first) and the settings each one takes — quality, key frame spacing, data
// rate — with OK and Cancel. Shown modal on the GUI thread only.
#pragma once

#include <QtWidgets/QDialog>
#include <vector>

#include "platform/media/video_compression_options.h"
#include "platform/media/video_encoder_list.h"
#include "platform/types.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QSlider;
class QSpinBox;

namespace ztr::extras {

class CVideoCompressionDlg : public QDialog {
public:
    CVideoCompressionDlg(const ztr::media::VideoCompressionOptions& options, QWidget* parent);

    // What the controls say now.
    ztr::media::VideoCompressionOptions Options() const;

private:
    void FollowCompressor();

    std::vector<ztr::media::VideoEncoderInfo> m_encoders;
    QComboBox* m_compressor = nullptr;
    QSlider* m_quality = nullptr;
    QLabel* m_qualityLabel = nullptr;
    QLabel* m_qualityValue = nullptr;
    QCheckBox* m_keyFrames = nullptr;
    QSpinBox* m_keyFrameEvery = nullptr;
    QLabel* m_keyFrameUnit = nullptr;
    QCheckBox* m_dataRate = nullptr;
    QSpinBox* m_dataRateKBps = nullptr;
    QLabel* m_dataRateUnit = nullptr;
};

// Opens the dialog on *options over `parent`; true with *options the user's choice when the user
// confirms, false with *options untouched otherwise.
bool ChooseVideoCompression(HWND parent, ztr::media::VideoCompressionOptions* options);

}  // namespace ztr::extras
