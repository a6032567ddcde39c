// CSpectrumDlg: the spectrum viewer's custom dialog (resource 22003), a black placeholder control
// (22000) on which its view draws the spectrogram, and the count of the spectra drawn since the
// view was last initialised.
//
// Made and destroyed on the GUI thread; its view is drawn on whichever thread holds the block's
// lock (the block keeps the dialog alive while it draws).
#pragma once

#include <QtWidgets/QDialog>
#include <cstdint>

#include "spectrum_viewer_view.h"

class CSpectrumDlg : public QDialog {
public:
    static constexpr int kResourceId = 22003;
    static constexpr int kPictureId = 22000;

    CSpectrumDlg();

    // The view for spectra of the format, from the first strip on.
    void InitView(DWORD fs, DWORD points);
    void ReleaseView();
    // The bins as the next strip.
    void AddSpectrum(_SCplx* bins);

    CSPL_SpectrumView& View() { return m_view; }
    std::int64_t Counter() const { return m_counter; }

private:
    CSPL_SpectrumView m_view;
    std::int64_t m_counter = 0;
};
