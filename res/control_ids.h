// Control and resource numbers of the forms, menus and commands.
#pragma once

namespace ids {

// The selector form (dialog 101).
constexpr int kSelectorForm = 101;
constexpr int kFractalTree = 1001;
constexpr int kStartXEdit = 61446;
constexpr int kStartYEdit = 1003;
constexpr int kEndXEdit = 1008;
constexpr int kEndYEdit = 1007;
constexpr int kSelectionText = 1005;
constexpr int kAdvancedButton = 1009;
constexpr int kShowFullButton = 1004;

// The About box (dialog 100).
constexpr int kAboutBox = 100;
constexpr int kOk = 1;

// Menus, toolbar, accelerators and icons.
constexpr int kMainFrameResources = 128; // menu without a child, toolbar, accelerators, icon
constexpr int kChildResources = 129;     // menu of every child window, document icon

// Commands.
constexpr int kFileNew = 57600;
constexpr int kFileOpen = 57601;
constexpr int kFileClose = 57602;
constexpr int kFileSave = 57603;
constexpr int kFileSaveAs = 57604;
constexpr int kFilePrintSetup = 57606;
constexpr int kFilePrint = 57607;
constexpr int kFilePrintDirect = 57608;
constexpr int kFilePrintPreview = 57609;
constexpr int kFileMruFirst = 57616;
constexpr int kEditCopy = 57634;
constexpr int kEditCut = 57635;
constexpr int kEditPaste = 57637;
constexpr int kEditUndo = 57643;
constexpr int kWindowNew = 57648;
constexpr int kWindowArrange = 57649;
constexpr int kWindowCascade = 57650;
constexpr int kWindowTileHorz = 57651;
constexpr int kAppAbout = 57664;
constexpr int kAppExit = 57665;
constexpr int kNextPane = 57680;
constexpr int kPrevPane = 57681;
constexpr int kViewToolbar = 59392;
constexpr int kViewStatusBar = 59393;

} // namespace ids

namespace ids {

// The editor form (dialog 102).
constexpr int kEditorForm = 102;
constexpr int kPointList = 1014;
constexpr int kPointCombo = 1015;
constexpr int kHelpText = 1016;
constexpr int kYSlider = 1017;
constexpr int kXSlider = 1019;
constexpr int kSelectedPointText = 1020;
constexpr int kPolygonList = 1021;
constexpr int kPreviewNewButton = 1004;
constexpr int kLineStartXEdit = 61446;
constexpr int kLineStartYEdit = 1003;
constexpr int kLineEndXEdit = 1007;
constexpr int kLineEndYEdit = 1008;

} // namespace ids
