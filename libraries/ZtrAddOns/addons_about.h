// The library's dialogs: three about boxes (the image blocks', the math blocks' and the generic
// block's) and the two dialogs the image blocks' box opens, the image operations' version and the
// makers' support addresses.
#pragma once

#include <string>

#include "platform/types.h"

namespace ztr::addons {

inline constexpr UINT kGenericAboutDialog = 22000;
inline constexpr UINT kImagingAboutDialog = 22021;
inline constexpr UINT kSupportDialog = 22024;
inline constexpr UINT kIplVersionDialog = 22025;
inline constexpr UINT kMathAboutDialog = 22026;
inline constexpr UINT kAddOnsIcon = 22023;

// Controls of the image blocks' box, and the version dialog's text box.
inline constexpr UINT kIplVersionButton = 22000;
inline constexpr UINT kSupportButton = 22001;
inline constexpr UINT kIplVersionEdit = 22001;

inline constexpr const char* kImagingTitle = "Zontara Imaging Library";
inline constexpr const char* kMathTitle = "Zontara Math Library";
inline constexpr const char* kGenericTitle = "Zontara Generic Library";
inline constexpr const char* kAddOnLine = "Add-on library that comes with Zontara version 3.3.0";
inline constexpr const char* kMakersLine = "Kelvora - Qarn - University of Velmora";
inline constexpr const char* kIplCredits =
    "Based on the Intel Image Processing Library (IPL).\nBased on the Open Computer Vision "
    "(OpenCV) "
    "Library";

// The makers' contact addresses, one a line.
std::string SupportText();

// Registers the five dialogs as the library's templates.
void RegisterAddOnsDialogs();

}  // namespace ztr::addons
