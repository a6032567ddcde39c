#include "video_compression_dlg.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QSlider>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QVBoxLayout>

namespace ztr::extras {

using ztr::media::VideoCompressionOptions;
using ztr::media::VideoEncoderInfo;

CVideoCompressionDlg::CVideoCompressionDlg(const VideoCompressionOptions& options, QWidget* parent)
    : QDialog(parent), m_encoders(ztr::media::AviVideoEncoders()) {
    setWindowTitle(QStringLiteral("Video Compression"));
    setModal(true);

    m_compressor = new QComboBox(this);
    m_compressor->setObjectName(QStringLiteral("compressor"));
    m_compressor->addItem(QStringLiteral("Full Frames (Uncompressed)"), QString());
    for (const VideoEncoderInfo& encoder : m_encoders) {
        const QString name = QString::fromStdString(encoder.name);
        m_compressor->addItem(QString::fromStdString(encoder.description) + " (" + name + ")",
                              name);
    }
    const int chosen = m_compressor->findData(QString::fromStdString(options.encoder));
    m_compressor->setCurrentIndex(chosen < 0 ? 0 : chosen);

    m_qualityLabel = new QLabel(QStringLiteral("Compression Quality:"), this);
    m_quality = new QSlider(Qt::Horizontal, this);
    m_quality->setObjectName(QStringLiteral("quality"));
    m_quality->setRange(0, 100);
    m_quality->setValue(options.quality);
    m_qualityValue = new QLabel(this);
    m_qualityValue->setMinimumWidth(m_qualityValue->fontMetrics().horizontalAdvance("100"));
    m_qualityValue->setNum(m_quality->value());

    m_keyFrames = new QCheckBox(QStringLiteral("Key Frame Every"), this);
    m_keyFrames->setObjectName(QStringLiteral("keyFrames"));
    m_keyFrames->setChecked(options.keyFrames);
    m_keyFrameEvery = new QSpinBox(this);
    m_keyFrameEvery->setObjectName(QStringLiteral("keyFrameEvery"));
    m_keyFrameEvery->setRange(1, 9999);
    m_keyFrameEvery->setValue(options.keyFrameEvery);
    m_keyFrameUnit = new QLabel(QStringLiteral("frames"), this);

    m_dataRate = new QCheckBox(QStringLiteral("Data Rate"), this);
    m_dataRate->setObjectName(QStringLiteral("dataRate"));
    m_dataRate->setChecked(options.dataRate);
    m_dataRateKBps = new QSpinBox(this);
    m_dataRateKBps->setObjectName(QStringLiteral("dataRateKBps"));
    m_dataRateKBps->setRange(1, 999999);
    m_dataRateKBps->setValue(options.dataRateKBps);
    m_dataRateUnit = new QLabel(QStringLiteral("KB/sec"), this);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Compressor:"), this), 0, 0);
    grid->addWidget(m_compressor, 0, 1, 1, 3);
    grid->addWidget(m_qualityLabel, 1, 0);
    grid->addWidget(m_quality, 1, 1, 1, 2);
    grid->addWidget(m_qualityValue, 1, 3);
    grid->addWidget(m_keyFrames, 2, 0);
    grid->addWidget(m_keyFrameEvery, 2, 1);
    grid->addWidget(m_keyFrameUnit, 2, 2);
    grid->addWidget(m_dataRate, 3, 0);
    grid->addWidget(m_dataRateKBps, 3, 1);
    grid->addWidget(m_dataRateUnit, 3, 2);
    grid->setColumnStretch(2, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);

    connect(m_compressor, &QComboBox::currentIndexChanged, this, [this] { FollowCompressor(); });
    connect(m_keyFrames, &QCheckBox::toggled, this, [this] { FollowCompressor(); });
    connect(m_dataRate, &QCheckBox::toggled, this, [this] { FollowCompressor(); });
    connect(m_quality, &QSlider::valueChanged, m_qualityValue, qOverload<int>(&QLabel::setNum));
    FollowCompressor();
}

// Only the settings the chosen compressor honours can be changed; full frames take none.
void CVideoCompressionDlg::FollowCompressor() {
    const int at = m_compressor->currentIndex() - 1;
    const VideoEncoderInfo none;
    const VideoEncoderInfo& encoder =
        at >= 0 && at < static_cast<int>(m_encoders.size()) ? m_encoders[at] : none;
    const bool byDataRate = encoder.dataRate && m_dataRate->isChecked();
    m_qualityLabel->setEnabled(encoder.quality && !byDataRate);
    m_quality->setEnabled(encoder.quality && !byDataRate);
    m_qualityValue->setEnabled(encoder.quality && !byDataRate);
    m_keyFrames->setEnabled(encoder.keyFrames);
    m_keyFrameEvery->setEnabled(encoder.keyFrames && m_keyFrames->isChecked());
    m_keyFrameUnit->setEnabled(encoder.keyFrames);
    m_dataRate->setEnabled(encoder.dataRate);
    m_dataRateKBps->setEnabled(byDataRate);
    m_dataRateUnit->setEnabled(encoder.dataRate);
}

VideoCompressionOptions CVideoCompressionDlg::Options() const {
    VideoCompressionOptions options;
    options.encoder = m_compressor->currentData().toString().toStdString();
    options.quality = m_quality->value();
    options.keyFrames = m_keyFrames->isChecked();
    options.keyFrameEvery = m_keyFrameEvery->value();
    options.dataRate = m_dataRate->isChecked();
    options.dataRateKBps = m_dataRateKBps->value();
    return options;
}

bool ChooseVideoCompression(HWND parent, VideoCompressionOptions* options) {
    CVideoCompressionDlg dialog(*options, qobject_cast<QWidget*>(static_cast<QObject*>(parent)));
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    *options = dialog.Options();
    return true;
}

}  // namespace ztr::extras
