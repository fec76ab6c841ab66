#include "framework/widgets/droppedurls.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

namespace {

// A drop of more than this many URLs is refused: nobody adds that many libraries by hand,
// and each one is looked at on disk.
constexpr qsizetype kMostUrls = 256;

} // namespace

DroppedUrls ReadDroppedUrls(const QMimeData *data, const QString &projectExtension)
{
    DroppedUrls refused;
    if (data == nullptr || !data->hasUrls())
        return refused;
    const QList<QUrl> urls = data->urls();
    if (urls.isEmpty() || urls.size() > kMostUrls)
        return refused;

    DroppedUrls result;
    bool directories = true;
    for (const QUrl &url : urls) {
        // A file URL naming another host is a network file, not one of this machine.
        if (!url.isLocalFile() || !(url.host().isEmpty() || url.host() == QLatin1String("localhost")))
            return refused;
        // Qt would give a localhost URL's file in the network form ("//localhost/...").
        const QString local = url.host().isEmpty() ? url.toLocalFile() : url.path(QUrl::FullyDecoded);
        if (local.isEmpty() || !QDir::isAbsolutePath(local))
            return refused;
        const QString clean = QDir::cleanPath(local);
        const QFileInfo info(clean);
        if (!info.exists())
            return refused;
        directories = directories && info.isDir();
        result.paths.push_back(QFile::encodeName(clean).toStdString());
    }
    if (directories) {
        result.kind = DroppedUrls::Kind::Directories;
        return result;
    }
    // Project files alone: the target opens the first (one document at a time).
    for (const std::string &path : result.paths) {
        const QFileInfo file(QFile::decodeName(path.c_str()));
        if (!file.isFile() || projectExtension.isEmpty() || !file.fileName().endsWith(projectExtension, Qt::CaseInsensitive) ||
            file.fileName().size() <= projectExtension.size())
            return refused;
    }
    result.kind = DroppedUrls::Kind::Project;
    return result;
}
