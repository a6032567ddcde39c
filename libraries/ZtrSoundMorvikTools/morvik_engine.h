// CMorvikEngine: a frame-by-frame harmonic model of a mono sound. Analysis takes one hop of
// samples per call: a Blackman-windowed frame is transformed, its fundamental estimated by
// autocorrelation and one spectral peak picked per harmonic (frequency, amplitude, phase); those
// partials are painted back into a spectrum with the window's kernel and turned into sound by an
// inverse FFT with overlap-add. Playback resynthesises the frames of an analysis file, as stored
// or with pitch shift and time stretch. Every buffer and plan is made at set-up.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "fft_autocorrelation.h"
#include "morvik_params.h"
#include "mvk2_file.h"
#include "spl/fft.h"

class CMorvikEngine {
public:
    // Samples enter the analysis scaled by this and leave it divided by it (and the normaliser).
    static constexpr float kAnalysisScale = 30000.0f;
    static constexpr float kUnvoiced = 1.0f;  // the pitch and partial frequency of no pitch
    static constexpr float kLowestPitch = 40.0f;
    static constexpr float kHighestPitch = 1000.0f;
    static constexpr int kMaxPlaybackFftOrder = 20;

    void Reset();
    // False when the set-up cannot be made: an FFT size that is not a power of two from 4 up,
    // a hop of less than one sample, or more than the FFT size, or no partials.
    bool InitAnalysis(int fs, float hopMs, int fftSize, int numPartials);
    // 0, or -1 when the file cannot be opened (GetOutputFileError says why).
    int OpenOutputFile(const std::string& path);
    const std::string& GetOutputFileError() const { return m_writer.GetError(); }
    // 0, or -1 when the file cannot be read, is refused by the reader, or its hop is less than
    // one sample at fs (or so long that three hops exceed 2^20 samples).
    int OpenInputFile(const std::string& path, int fs);
    // The same from tracks already read.
    int OpenTracks(CMvk2Tracks tracks, int fs);

    void AnalyzeFrame(const float* in, float* out, float* pitch, float* harmonicEnergy,
                      float* residualEnergy);
    void SynthesizeFrame(float* out);
    void SynthesizeFrameModified(float* out, double stretch, double pitch);
    // True unless the analysis file's frame count could not be written (nothing to close counts
    // as done).
    bool CloseFile();
    // The analysis file being written, to see whether it took every frame.
    const CMvk2Writer& Output() const { return m_writer; }

    void SetPositionToEnd() { m_position = static_cast<float>(m_frameCount - 1); }
    void ResetPosition() { m_position = 0.0f; }

    float GetHopMs() const { return m_hopMs; }
    int GetHopSamples() const { return m_hopSamples; }
    int GetFftSize() const { return m_fftSize; }
    int GetNumPartials() const { return m_numPartials; }
    int GetFrameCount() const { return m_frameCount; }
    float GetPosition() const { return m_position; }
    // The current frame's partials (after AnalyzeFrame).
    const std::vector<float>& Frequencies() const { return m_frequency; }
    const std::vector<float>& Amplitudes() const { return m_amplitude; }
    const std::vector<float>& Phases() const { return m_phase; }
    // The window's sum: a sinusoid of amplitude A analyses to about A x 30000 x this.
    float WindowSum() const { return m_windowSum; }

    // The steps of a frame, open to the tests.
    float EstimatePitch(const float* frame);
    void FindPartials(const SCplx* spectrum, float f0);
    void AddPartialsToSpectrum(const float* frequencies, const float* amplitudes,
                               const float* phases, SCplx* spectrum) const;
    static void SwapHalves(float* samples, int size);

private:
    bool SetUp();
    void InverseAndOverlapAdd(float* out);

    int m_fs = 0;
    float m_hopMs = 0.0f;
    int m_fftSize = 0;
    int m_numPartials = 0;
    int m_hopSamples = 0;
    int m_bins = 0;
    int m_order = 0;
    CMorvikParams m_params;
    float m_normaliser = 1.0f;
    float m_windowSum = 0.0f;

    std::unique_ptr<NSPsRealFftPlan> m_plan;
    CFftAutoCorrelation m_autoCorrelation;
    std::vector<SCplx> m_analysisSpectrum;
    std::vector<SCplx> m_synthesisSpectrum;
    std::vector<SCplx> m_windowTransform;
    std::vector<float> m_window;
    std::vector<float> m_correlation;
    std::vector<float> m_magnitude;
    std::vector<float> m_level;

    std::vector<float> m_frequency;
    std::vector<float> m_amplitude;
    std::vector<float> m_phase;
    std::vector<float> m_shiftedFrequency;
    std::vector<float> m_resampledAmplitude;
    std::vector<float> m_previousFrequency;
    std::vector<float> m_previousPhase;

    std::vector<float> m_history;
    std::vector<float> m_frame;
    std::vector<float> m_synthesisFrame;
    std::vector<float> m_ring;

    int m_frameCount = 0;
    float m_position = 0.0f;
    int m_ringPosition = 0;
    bool m_writing = false;
    bool m_reading = false;
    CMvk2Writer m_writer;
    CMvk2Tracks m_tracks;
};
