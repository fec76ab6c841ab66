#pragma once
// Command ids of the program's menu, accelerators and toolbar, and the ids of the status
// bar's panes. The numbers are those the program has always used; the view, the frame, the
// application and the automation service agree on them here.

enum CommandId {
    // File
    kCmdFileNew = 57600,
    kCmdFileOpen = 57601,
    kCmdFileSave = 57603,
    kCmdFileSaveAs = 57604,
    kCmdFilePrint = 57607,
    kCmdFileMru1 = 57616, // the recent files: 57616 .. 57631
    kCmdFileMruLast = 57631,
    kCmdAppExit = 57665,
    kCmdWizard = 32777,
    // Edit (copy, cut and paste have no handler: always disabled)
    kCmdEditCopy = 57634,
    kCmdEditCut = 57635,
    kCmdEditPaste = 57637,
    kCmdEditUndo = 57643,
    kCmdEditRedo = 57644,
    // Panes (no handler: always disabled)
    kCmdNextPane = 57680,
    kCmdPrevPane = 57681,
    // Project
    kCmdLibraries = 32771,
    kCmdImport = 32773,
    kCmdMigrate = 32774,
    kCmdArchive = 32775,
    kCmdCheckProject = 32778,
    // View
    kCmdViewToolbar = 59392,
    kCmdViewStatusBar = 59393,
    // Help
    kCmdHelpFinder = 57666,
    kCmdGettingStarted = 32776,
    kCmdHelpUsing = 57668,
    kCmdContextHelp = 57669,
    kCmdHelp = 57670,
    kCmdDefaultHelp = 57671,
    kCmdAppAbout = 57664,
};

enum StatusPaneId {
    kIndicatorCaps = 59137,
    kIndicatorNum = 59138,
    kIndicatorScrl = 59139,
};
