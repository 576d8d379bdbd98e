// The numbers of the menus and commands. The forms' controls are named members of their forms
// (res/*.ui) and are found by name.
#pragma once

namespace ids {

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
constexpr int kFilePrintPreview = 57609;
constexpr int kEditCopy = 57634;
constexpr int kEditCut = 57635;
constexpr int kEditPaste = 57637;
constexpr int kEditUndo = 57643;
constexpr int kEditRedo = 57644;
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
constexpr int kViewSelectorPane = 32771;
constexpr int kFileExport = 32772;
constexpr int kViewZoomIn = 32773;
constexpr int kViewZoomOut = 32774;
constexpr int kViewResetView = 32775;
constexpr int kViewDepthFollowsZoom = 32776;
constexpr int kViewMeasure = 32777;
constexpr int kFileExportAnimation = 32778;
constexpr int kHelpContents = 32779;
constexpr int kViewFit = 32780;

} // namespace ids
