#pragma once
// The bus's answers about name resolution: ResolveName's places a(ssi) and PreviewMove's
// changes a(ssss), as D-Bus structures. Paths and names cross the bus as file names do
// (QFile::decodeName).

#include <QDBusArgument>
#include <QList>
#include <QMetaType>
#include <QString>

#include "project/kpjfile.h"
#include "project/librarynames.h"
#include "project/resolutionindex.h"

#include <memory>

// One place of a name, in search order: path, alias, type code (3 the primary directory,
// 2 a Megafile that may hold the name).
struct BusNamePlace {
    QString path;
    QString alias;
    int type = 0;
};
// One name whose place a move would change: name, kind ("sym", "sch"), the path used before
// and the path used after ("" for none).
struct BusNameChange {
    QString name;
    QString kind;
    QString from;
    QString to;
};
Q_DECLARE_METATYPE(BusNamePlace)
Q_DECLARE_METATYPE(BusNameChange)

QDBusArgument &operator<<(QDBusArgument &argument, const BusNamePlace &place);
const QDBusArgument &operator>>(const QDBusArgument &argument, BusNamePlace &place);
QDBusArgument &operator<<(QDBusArgument &argument, const BusNameChange &change);
const QDBusArgument &operator>>(const QDBusArgument &argument, BusNameChange &change);

// Registers the structures with the bus layer (once; any thread).
void RegisterResolutionReplyTypes();

// Every place that holds the name (and every Megafile before the first that may), in order.
// current: an index that is current for the project (none: one is built).
QList<BusNamePlace> ResolvePlaces(const KpjProject &project, const std::string &name, NameKind kind,
                                  std::shared_ptr<const ResolutionIndex> current = nullptr);
// The names whose place moving the library at from to to would change.
QList<BusNameChange> PreviewMoveChanges(const KpjProject &project, int from, int to,
                                        std::shared_ptr<const ResolutionIndex> current = nullptr);
