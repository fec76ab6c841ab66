/*
 * Answers name lookups and library-move previews as lists of D-Bus structures. Both queries take
 * the same path: register the structures, use the caller's index or build one, ask it, then turn
 * each result's byte strings into QStrings. The stream operators write and read those structures
 * field by field. An index that could not be built gives an empty list, which a caller cannot tell
 * from a query that found nothing.
 */
#include "automation/resolutionreplies.h"

#include <QDBusMetaType>
#include <QFile>

#include "project/resolutionpreview.h"

QDBusArgument &operator<<(QDBusArgument &argument, const BusNamePlace &place)
{
    // The order written here is the wire layout (ssi), so the reading operator must take the
    // fields in the same order.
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
    // Four strings, (ssss); a field added or moved here needs the same change in the reading
    // operator and in the struct.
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
    // A function-local static is initialised once even when several threads arrive together; later
    // calls find it set. The list types need their own registration beside their elements.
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
    // The size is passed explicitly because a string_view need not end in a null byte.
    return QFile::decodeName(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

} // namespace

namespace {

// The current index, or one built now; none when the build was stopped.
std::shared_ptr<const ResolutionIndex> IndexFor(const KpjProject &project,
                                                std::shared_ptr<const ResolutionIndex> current)
{
    if (current)
        return current;
    std::optional<ResolutionIndex> built = BuildResolutionIndex(project);
    return built ? std::make_shared<const ResolutionIndex>(std::move(*built)) : nullptr;
}

} // namespace

QList<BusNamePlace> ResolvePlaces(const KpjProject &project, const std::string &name, NameKind kind,
                                  std::shared_ptr<const ResolutionIndex> current)
{
    RegisterResolutionReplyTypes();
    QList<BusNamePlace> places;
    const std::shared_ptr<const ResolutionIndex> index = IndexFor(project, std::move(current));
    if (!index)
        return places;
    for (const NamePlace &place : index->Resolve(name, kind).places) {
        const ResolutionSource &source = index->Source(place.source);
        places.push_back({FileText(source.path), FileText(source.alias), static_cast<int>(source.type)});
    }
    return places;
}

QList<BusNameChange> PreviewMoveChanges(const KpjProject &project, int from, int to,
                                        std::shared_ptr<const ResolutionIndex> current)
{
    RegisterResolutionReplyTypes();
    QList<BusNameChange> changes;
    std::shared_ptr<const ResolutionIndex> index = IndexFor(project, std::move(current));
    if (!index)
        return changes;
    // The preview takes over this reference to the index, so index is empty from here on.
    ResolutionPreview preview(std::move(index));
    const PreviewResult result = preview.Preview({LibraryEdit::Moving(from, to)});
    for (const NameChange &change : result.changes) {
        const PreviewPlace *before = result.From(change);
        const PreviewPlace *after = result.To(change);
        // A null place becomes an empty string: a name found only after the move has an empty from
        // and a filled to.
        changes.push_back({FileText(change.name), QString::fromLatin1(NameKindWord(change.kind)),
                           before ? FileText(before->path) : QString(), after ? FileText(after->path) : QString()});
    }
    return changes;
}
