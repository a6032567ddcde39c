#include "morvik_analysis.h"

#include <algorithm>

#include "zontara/datatypes/sound_pins.h"

int MorvikFftSizeOf(int item, DWORD bufferLength, DWORD samplingRate) {
    if (item >= 1 && item <= 7) {
        return 1 << (item + 7);
    }
    if (item != 0) {
        return 0;
    }
    const double longestPeriod = static_cast<double>(samplingRate) / CMorvikEngine::kLowestPitch;
    const double least =
        std::max(kLeastHops * static_cast<double>(bufferLength), kLeastPeriods * longestPeriod);
    long long size = 2;
    while (static_cast<double>(size) < least) {
        size *= 2;
    }
    return size <= (1LL << spl::kMaxFftOrder) ? static_cast<int>(size) : 0;
}

HRESULT CMorvikAnalysis::SetUpAnalysis(const char* className, int fftItem, int numPartials,
                                       const std::string& file) {
    m_className = className;
    m_writeFailure.Reset();
    if (!ReadSoundFormat(this, 0, &m_format)) {
        PrintSevereError("%s::Init -- An error occurred while getting the init data.\n", className);
        return E_FAIL;
    }
    if (m_format.dwNumChannels > 1) {
        PrintSevereError("Only Mono input is supported \n");
        return E_FAIL;
    }
    const int fftSize =
        MorvikFftSizeOf(fftItem, m_format.dwMaxNumSamples, m_format.dwSamplingFrequency);
    // The history holds one FFT frame and takes one input buffer per hop: a smaller transform
    // cannot hold the hop.
    if (fftSize < static_cast<long long>(m_format.dwMaxNumSamples) || fftSize == 0) {
        PrintSevereError(
            "%s::Init -- The FFT size %i is smaller than the input buffer (%u samples)\n",
            className, fftSize, m_format.dwMaxNumSamples);
        return E_FAIL;
    }
    const float hopMs = static_cast<float>(m_format.dwMaxNumSamples) /
                        static_cast<float>(m_format.dwSamplingFrequency) * 1000.0f;
    PrintMessage("Hopms=%f\n", static_cast<double>(hopMs));
    PrintMessage("FFTSize=%i\n", fftSize);
    m_engine = std::make_unique<CMorvikEngine>();
    if (!m_engine->InitAnalysis(static_cast<int>(m_format.dwSamplingFrequency), hopMs, fftSize,
                                numPartials) ||
        m_engine->GetHopSamples() != static_cast<int>(m_format.dwMaxNumSamples)) {
        PrintSevereError("%s::Init -- The analysis cannot be set up for %u samples at %u Hz\n",
                         className, m_format.dwMaxNumSamples, m_format.dwSamplingFrequency);
        m_engine.reset();
        return E_FAIL;
    }
    if (!file.empty() && m_engine->OpenOutputFile(file) != 0) {
        PrintSevereError("Error while opening output mvk2 file: %s\n",
                         m_engine->GetOutputFileError().c_str());
        m_engine.reset();
        return E_FAIL;
    }
    return S_OK;
}

void CMorvikAnalysis::EndAnalysis() {
    if (m_engine == nullptr) {
        return;
    }
    CheckOutputFile();
    if (!m_engine->CloseFile() && !m_writeFailure.Failed()) {
        PrintError("Error while closing output mvk2 file: its frame count could not be written\n");
    }
    m_engine.reset();
}

void CMorvikAnalysis::CheckOutputFile() {
    if (m_engine != nullptr && m_engine->Output().Failed()) {
        m_writeFailure.Fail(*this, m_className, m_engine->Output().GetError());
    }
}
