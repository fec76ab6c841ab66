#pragma once
// When the environment asks for it, the program says once when its main window has first
// been painted: the start-up benchmark times a start to the moment the user sees the window.
//
// QUONDEL_FIRST_PAINT_FD names an open file descriptor (a pipe the starter reads). After
// the first paint of a main window (a QMainWindow: all its widgets drawn and the picture handed to the window
// system), and a round trip to the X server so that the picture has been taken there (the
// event loop is not run meanwhile: what the program does after its first paint is not
// counted), the line "painted\n" is written to that descriptor, once. Without the
// variable nothing is watched.

// Called once the application object exists, before any main window is shown (a start may
// run the event loop before its own loop starts, and the first paint can come then).
void ReportFirstPaintWhenAsked();
