#include "automation/resolutionreplies.h"

#include <QDBusMetaType>
#include <QFile>

#include "project/resolutionpreview.h"

QDBusArgument &operator<<(QDBusArgument &argument, const BusNamePlace &place)
{
    argument.beginStructure();
    argument << place.path << place.alias << place.type;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, BusNamePlace &place)
{
    argument.beginStructure();
    argument >> place.path >> place.alias >> place.type;
    argument.endStructure();
    return argument;
}

QDBusArgument &operator<<(QDBusArgument &argument, const BusNameChange &change)
{
    argument.beginStructure();
    argument << change.name << change.kind << change.from << change.to;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, BusNameChange &change)
{
    argument.beginStructure();
    argument >> change.name >> change.kind >> change.from >> change.to;
    argument.endStructure();
    return argument;
}

void RegisterResolutionReplyTypes()
{
    static const bool registered = [] {
        qDBusRegisterMetaType<BusNamePlace>();
        qDBusRegisterMetaType<QList<BusNamePlace>>();
        qDBusRegisterMetaType<BusNameChange>();
        qDBusRegisterMetaType<QList<BusNameChange>>();
        return true;
    }();
    (void)registered;
}

namespace {

QString FileText(std::string_view bytes)
{
    return QFile::decodeName(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

} // namespace

QList<BusNamePlace> ResolvePlaces(const KpjProject &project, const std::string &name, NameKind kind)
{
    RegisterResolutionReplyTypes();
    QList<BusNamePlace> places;
    const std::optional<ResolutionIndex> index = BuildResolutionIndex(project);
    if (!index)
        return places;
    for (const NamePlace &place : index->Resolve(name, kind).places) {
        const ResolutionSource &source = index->Source(place.source);
        places.push_back({FileText(source.path), FileText(source.alias), static_cast<int>(source.type)});
    }
    return places;
}

QList<BusNameChange> PreviewMoveChanges(const KpjProject &project, int from, int to)
{
    RegisterResolutionReplyTypes();
    QList<BusNameChange> changes;
    std::optional<ResolutionIndex> index = BuildResolutionIndex(project);
    if (!index)
        return changes;
    ResolutionPreview preview(std::make_shared<const ResolutionIndex>(std::move(*index)));
    const PreviewResult result = preview.Preview({LibraryEdit::Moving(from, to)});
    for (const NameChange &change : result.changes) {
        const PreviewPlace *before = result.From(change);
        const PreviewPlace *after = result.To(change);
        changes.push_back({FileText(change.name), QString::fromLatin1(NameKindWord(change.kind)),
                           before ? FileText(before->path) : QString(), after ? FileText(after->path) : QString()});
    }
    return changes;
}
