// Command identifiers of the main program that the main frame's actions carry (QAction::data()),
// and the control identifiers of its bars, which double as the commands that show and hide them.
#pragma once

#include "platform/types.h"

// Bars.
inline constexpr UINT kBarMainToolbar = 59392;
inline constexpr UINT kBarStatusBar = 59393;
inline constexpr UINT kBarSystemToolbar = 59408;
inline constexpr UINT kBarMessageBar = 59409;
inline constexpr UINT kBarDesignToolbar = 59410;
inline constexpr UINT kBarBlockEditToolbar = 59411;
inline constexpr UINT kBarObjectEditToolbar = 59412;
inline constexpr UINT kBarBlockTree = 59413;

// Commands.
inline constexpr UINT kCmdUnlock = 32773;
inline constexpr UINT kCmdStart = 32774;
inline constexpr UINT kCmdStop = 32775;
inline constexpr UINT kCmdLockAndStart = 32785;
inline constexpr UINT kCmdToggleCpuMonitor = 32786;
inline constexpr UINT kCmdBlockInfoDialog = 32838;
inline constexpr UINT kCmdPatchBlocksList = 32858;
inline constexpr UINT kCmdPatchNavigator = 59414;
inline constexpr UINT kCmdAppExit = 57665;

// ---- Object commands that open the patch editor's dialogs (block dialog, Block Info, the
// comment, and the settings dialogs of labels and controls).
inline constexpr UINT kCmdSetParams = 32794;
inline constexpr UINT kCmdParamExportList = 32795;
inline constexpr UINT kCmdBlockInfo = 32810;
inline constexpr UINT kCmdSetLabel = 32811;
inline constexpr UINT kCmdSetCustomParams = 32817;
inline constexpr UINT kCmdSetText = 32823;
inline constexpr UINT kCmdSetBounds = 32827;
inline constexpr UINT kCmdSetEvent = 32832;
inline constexpr UINT kCmdSetItems = 32833;
inline constexpr UINT kCmdAboutBlock = 32837;
inline constexpr UINT kCmdBlockComment = 32857;

// ---- The tool windows' and the options' commands (shell tool windows) ------------------------
inline constexpr UINT kCmdOptions = 32782;

// ---- The patch editor's commands (tools, Edit menu, object and link commands) ------------------
inline constexpr UINT kEditorCmdSelectTool = 32789;
inline constexpr UINT kEditorCmdLabelTool = 32818;
inline constexpr UINT kEditorCmdEditTool = 32820;
inline constexpr UINT kEditorCmdHSliderTool = 32825;
inline constexpr UINT kEditorCmdVSliderTool = 32826;
inline constexpr UINT kEditorCmdCommandTool = 32828;
inline constexpr UINT kEditorCmdComboTool = 32830;
inline constexpr UINT kEditorCmdCheckBoxTool = 32835;
inline constexpr UINT kEditorCmdCopy = 57634;
inline constexpr UINT kEditorCmdCut = 57635;
inline constexpr UINT kEditorCmdPaste = 57637;
inline constexpr UINT kEditorCmdDelete = 32814;
inline constexpr UINT kEditorCmdSelectAll = 57642;
inline constexpr UINT kEditorCmdUndo = 57643;
inline constexpr UINT kEditorCmdRedo = 57644;
inline constexpr UINT kEditorCmdPasteHere = 32854;
inline constexpr UINT kEditorCmdAddPin = 32847;
inline constexpr UINT kEditorCmdRemovePin = 32849;
inline constexpr UINT kEditorCmdSelectDepending = 32812;
inline constexpr UINT kEditorCmdSetFont = 32822;
inline constexpr UINT kEditorCmdSetColor = 32853;
// ---- End of the patch editor's commands -------------------------------------------------------
