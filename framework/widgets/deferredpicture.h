#pragma once
// A picture of a file that is read when it is first drawn or asked about, not when it is
// made: QIcon(path) parses an SVG file once to see that it is valid and again when it first
// renders, and many of the program's pictures (a missing library's, a fallback that the
// desktop's theme replaces) are never drawn at all.
//
// The picture is QIcon(path) itself, made on first use; each request is handed to it the
// way QIcon hands it to the engine of a file's picture, so every size, scale, mode and state
// gives the very same pixels.

#include <QIcon>
#include <QString>

QIcon DeferredPicture(const QString &path);
