#pragma once
// When the environment asks for it, a window says once when it has first been painted: the
// start-up benchmark times a start to the moment the user sees the window.
//
// QUONDEL_FIRST_PAINT_FD names an open file descriptor (a pipe the starter reads). After
// the window's first paint (all its widgets drawn and the picture handed to the window
// system), and a round trip to the window system so that the picture has been taken there,
// the line "painted\n" is written to that descriptor, once. Without the variable nothing
// is watched.

class QWidget;

// window: a top-level widget, shown or about to be shown.
void ReportFirstPaintWhenAsked(QWidget &window);
