// The notices the engine posts to the window of a patch's view (the view window of the editor
// link). The view hands each on, on the GUI thread, to the document or to the block view named
// in wParam.
#pragma once

#include "platform/thread.h"  // WM_APP

// ---- Outcomes of the patch's run-control thread ----------------------------------------------
// wParam 0, lParam 0. WM_APP + 10 is the tray icon's and WM_APP + 19 a thread message of the
// run-control thread, so neither is a notice of the view.
inline constexpr UINT WM_PATCH_INITIALIZED = WM_APP + 5;
inline constexpr UINT WM_PATCH_INITFAILED = WM_APP + 6;
inline constexpr UINT WM_PATCH_STARTED = WM_APP + 7;
inline constexpr UINT WM_PATCH_STARTFAILED = WM_APP + 8;
inline constexpr UINT WM_PATCH_STOPPED = WM_APP + 9;
inline constexpr UINT WM_PATCH_RELEASED = WM_APP + 11;
inline constexpr UINT WM_PATCH_RELEASEFAILED = WM_APP + 12;
// ---- End of the run-control thread's outcomes ------------------------------------------------

// wParam: the CScheduler; lParam 0.
inline constexpr UINT WM_SCHEDULER_STARTED = WM_APP + 15;
inline constexpr UINT WM_SCHEDULER_STOPPED = WM_APP + 17;

// wParam: the block view (the block's manager cookie), unless said otherwise.
inline constexpr UINT WM_BLOCK_UPDATEPAINT = WM_APP + 20;   // lParam 0
inline constexpr UINT WM_BLOCK_PARAMCHANGED = WM_APP + 21;  // lParam: parameter ID, -1 for all
inline constexpr UINT WM_BLOCK_PRIVATEDATACHANGED = WM_APP + 22;  // lParam 0
inline constexpr UINT WM_BLOCK_INFOCHANGED = WM_APP + 23;         // lParam 0
inline constexpr UINT WM_BLOCK_GUICALLBACK = WM_APP + 24;  // wParam: the call-back record; lParam 0
inline constexpr UINT WM_BLOCK_LABELCHANGED = WM_APP + 25;  // lParam: parameter ID
