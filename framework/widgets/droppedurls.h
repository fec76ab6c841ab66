#pragma once
// What a drag from a file manager carries (text/uri-list), read once for every drop target
// of the program: local directories, project files, or something no target takes. A
// drag is taken whole or refused whole, so a user never gets half of what was dropped.

#include <QString>

#include <string>
#include <vector>

class QMimeData;

struct DroppedUrls {
    enum class Kind {
        Refused,     // no URL, a non-local URL, a missing file, a mix, or any other file
        Directories, // every URL a local directory that exists
        Project,     // every URL an existing regular file with the project extension
    };
    Kind kind = Kind::Refused;
    // The local paths in the drag's order (file names in the system's encoding), without
    // a trailing '/'.
    std::vector<std::string> paths;
};

// projectExtension: the ending of project files, such as ".kpj" (letter case ignored).
DroppedUrls ReadDroppedUrls(const QMimeData *data, const QString &projectExtension);
