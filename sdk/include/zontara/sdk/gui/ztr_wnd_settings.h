// CZtrWndSettings: what a display window keeps between sessions. Display blocks store it in their
// private data, so its stored form is a file format: 96 bytes, little-endian, written and read
// only through StoreZtrWndSettings and LoadZtrWndSettings (never copied as a struct).
#pragma once

#include "platform/types.h"

// Show commands of a window placement.
inline constexpr UINT SW_HIDE = 0;
inline constexpr UINT SW_SHOWNORMAL = 1;
inline constexpr UINT SW_SHOWMINIMIZED = 2;
inline constexpr UINT SW_SHOWMAXIMIZED = 3;

// A window's normal placement; rcNormalPosition is the window's frame rectangle in screen
// coordinates (right and bottom exclusive). Stored as 44 bytes.
struct WINDOWPLACEMENT {
    UINT length;
    UINT flags;
    UINT showCmd;
    POINT ptMinPosition;
    POINT ptMaxPosition;
    RECT rcNormalPosition;
};

inline constexpr UINT kWindowPlacementStoredSize = 44;

struct CZtrWndSettings {
    BOOL bVisible = TRUE;
    BOOL bCaption = TRUE;
    BOOL bMinimizeWithGUI = TRUE;
    BOOL bLockAspectRatio = FALSE;
    BOOL bFullScreen = FALSE;
    BOOL bChangeDisplayRes = FALSE;
    SIZE sizeDisplayRes = {640, 480};
    double dZoomX = 0.0;
    double dZoomY = 0.0;
    int nZoomMode = 3;  // 0 free (factors), 1 x1/4, 2 x1/2, 3 x1, 4 x2, 5 x4
    // A length of 0 means no placement was saved.
    WINDOWPLACEMENT wndPlacement = {};
};

inline constexpr DWORD kZtrWndSettingsStoredSize = 96;

// Writes the stored form into out (kZtrWndSettingsStoredSize bytes).
void StoreZtrWndSettings(const CZtrWndSettings& settings, BYTE* out);
// Reads the stored form; FALSE, with *settings unchanged, unless size is exactly
// kZtrWndSettingsStoredSize (a record from another version or a damaged block is refused).
BOOL LoadZtrWndSettings(const BYTE* data, DWORD size, CZtrWndSettings* settings);
