// Command identifiers of the main program that the main frame's actions carry (QAction::data()),
// and the control identifiers of its bars, which double as the commands that show and hide them.
#pragma once

#include "platform/types.h"

// The object name of an action that carries a command is this prefix and the command's number
// ("Command57600"): every item of a command, in a menu, a tool bar or a context menu, is found by
// one name.
inline constexpr const char* kCommandObjectNamePrefix = "Command";

// Bars.
inline constexpr UINT kBarMainToolbar = 59392;
inline constexpr UINT kBarStatusBar = 59393;
inline constexpr UINT kBarSystemToolbar = 59408;
inline constexpr UINT kBarMessageBar = 59409;
inline constexpr UINT kBarDesignToolbar = 59410;
inline constexpr UINT kBarBlockEditToolbar = 59411;
inline constexpr UINT kBarObjectEditToolbar = 59412;
inline constexpr UINT kBarBlockTree = 59413;

// File.
inline constexpr UINT kCmdFileNew = 57600;
inline constexpr UINT kCmdFileOpen = 57601;
inline constexpr UINT kCmdFileClose = 57602;
inline constexpr UINT kCmdFileSave = 57603;
inline constexpr UINT kCmdFileSaveAs = 57604;
inline constexpr UINT kCmdFilePrintSetup = 57606;
inline constexpr UINT kCmdFilePrint = 57607;
inline constexpr UINT kCmdFileSaveAll = 32788;
// The recent-file list's entries: kCmdFileMru1 + 0 ... 3.
inline constexpr UINT kCmdFileMru1 = 57616;
inline constexpr UINT kCmdReloadLibraries = 32783;
inline constexpr UINT kCmdAppExit = 57665;

// Edit.
inline constexpr UINT kCmdEditCopy = 57634;
inline constexpr UINT kCmdEditCut = 57635;
inline constexpr UINT kCmdEditPaste = 57637;
inline constexpr UINT kCmdEditSelectAll = 57642;
inline constexpr UINT kCmdEditUndo = 57643;
inline constexpr UINT kCmdEditRedo = 57644;
inline constexpr UINT kCmdEditDelete = 32814;
inline constexpr UINT kCmdSelectDependingBlocks = 32812;
inline constexpr UINT kCmdOptions = 32782;

// Running a patch.
inline constexpr UINT kCmdUnlock =
    32773;  // "Locked Mode": locks an unlocked patch, unlocks a locked one
inline constexpr UINT kCmdStart = 32774;
inline constexpr UINT kCmdStop = 32775;
inline constexpr UINT kCmdLockAndStart = 32785;
inline constexpr UINT kCmdPatchProtection = 32859;
inline constexpr UINT kCmdShowProfilingInfo = 32845;
inline constexpr UINT kCmdExportProfilingInfo = 32846;

// Tool modes of the patch editor.
inline constexpr UINT kCmdToolSelector = 32789;
inline constexpr UINT kCmdToolTextLabel = 32818;
inline constexpr UINT kCmdToolEdit = 32820;
inline constexpr UINT kCmdToolHorizontalSlider = 32825;
inline constexpr UINT kCmdToolVerticalSlider = 32826;
inline constexpr UINT kCmdToolCommand = 32828;
inline constexpr UINT kCmdToolComboBox = 32830;
inline constexpr UINT kCmdToolCheckBox = 32835;

// Commands on the selected block.
inline constexpr UINT kCmdSetParams = 32794;
inline constexpr UINT kCmdSetCustomParams = 32817;
inline constexpr UINT kCmdParamExportList = 32795;
inline constexpr UINT kCmdSetLabel = 32811;
inline constexpr UINT kCmdBlockInfo = 32810;
inline constexpr UINT kCmdLocateBlock = 32851;
inline constexpr UINT kCmdAboutBlock = 32837;
inline constexpr UINT kCmdBlockComment = 32857;
// The block menu's command parameters (the first six, then "More..."), and an output pin's common
// tasks (the first ten, then "More...").
inline constexpr UINT kCmdBlockCommandFirst = 32796;
inline constexpr UINT kCmdBlockCommandMore = 32802;
inline constexpr UINT kCmdCommonTaskFirst = 32860;
inline constexpr UINT kCmdCommonTaskMore = 32870;

// Commands on the selected label or control.
inline constexpr UINT kCmdSetFont = 32822;
inline constexpr UINT kCmdSetText = 32823;
inline constexpr UINT kCmdSetBounds = 32827;
inline constexpr UINT kCmdSetEvent = 32832;
inline constexpr UINT kCmdSetItems = 32833;
inline constexpr UINT kCmdSetColor = 32853;

// View and tool windows.
inline constexpr UINT kCmdToggleCpuMonitor = 32786;
inline constexpr UINT kCmdBlockInfoDialog = 32838;
inline constexpr UINT kCmdPatchBlocksList = 32858;
inline constexpr UINT kCmdPatchNavigator = 59414;

// Window.
inline constexpr UINT kCmdWindowCascade = 57650;
inline constexpr UINT kCmdWindowTile = 57651;
inline constexpr UINT kCmdWindowNext = 61188;
inline constexpr UINT kCmdWindowPrevious = 61189;

// Help.
inline constexpr UINT kCmdHelp = 32843;
inline constexpr UINT kCmdAppAbout = 57664;

// Link commands of the patch editor's menus.
inline constexpr UINT kCmdPasteHere = 32854;
inline constexpr UINT kCmdAddPin = 32847;
inline constexpr UINT kCmdRemovePin = 32849;
