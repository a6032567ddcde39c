// The imaging about dialog: the about box of the imaging libraries, with the library's title, the
// makers' credits and a button that opens the image operations' version dialog. A library that
// carries it registers it as its about dialog resource when it loads, and its blocks name that
// resource in their declaration (.aboutDialog = kImagingAboutDialog); CZtrBlock opens and closes
// it, once at a time, as any about dialog.
#pragma once

#include <string>

#include "platform/types.h"

class QDialog;

inline constexpr UINT kImagingAboutDialog = 22000;
inline constexpr UINT kImagingAboutText = 22000;  // the read-only credits box
inline constexpr UINT kIplVersionButton = 22002;  // "Intel IPL version..."
inline constexpr UINT kIplVersionText = 22001;    // the version dialog's text box

// The credits, lines ending in "\r\n", under the library's title line (may be empty).
std::string ImagingAboutText(const char* titleLine);
// The version record of the image operations in use, lines ending in "\r\n".
std::string IplVersionText();

// Registers the imaging about dialog, titled `titleLine` (kept, not copied), as the library's
// dialog resource kImagingAboutDialog.
void ZtrRegisterImagingAboutDialog(const char* titleLine);
// Fills a dialog as the imaging about dialog with the title line registered last.
void ZtrBuildImagingAboutDialog(QDialog* dialog);

// The version dialog ("About Intel IPL"), shown modally without parent by the about dialog's
// button.
void ZtrShowIplVersionDialog();
