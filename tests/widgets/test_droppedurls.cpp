// What a file manager's drag carries, as every drop target of the program reads it: local
// directories, project files, or refused whole.

#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <string>
#include <vector>

#include "framework/widgets/droppedurls.h"

// Lets the enum travel through the QVariant based test table, which addColumn and QFETCH below
// need.
Q_DECLARE_METATYPE(DroppedUrls::Kind)

class TestDroppedUrls : public QObject {
    Q_OBJECT

private slots:
    void Kinds_data()
    {
        // "@" stands for the test's directory.
        QTest::addColumn<QStringList>("urls");
        QTest::addColumn<DroppedUrls::Kind>("kind");
        QTest::addColumn<QStringList>("paths");
        using K = DroppedUrls::Kind;
        QTest::newRow("directories") << QStringList{"file://@/a", "file://@/b/"} << K::Directories
                                     << QStringList{"@/a", "@/b"};
        // A host of localhost counts as this machine, and the path comes back without it.
        QTest::newRow("localhost") << QStringList{"file://localhost@/a"} << K::Directories << QStringList{"@/a"};
        QTest::newRow("project") << QStringList{"file://@/alu.kpj"} << K::Project << QStringList{"@/alu.kpj"};
        // The extension matches in either case, and the paths keep their spelling and the order of
        // the URLs.
        QTest::newRow("projects, capitals") << QStringList{"file://@/B.KPJ", "file://@/alu.kpj"} << K::Project
                                            << QStringList{"@/B.KPJ", "@/alu.kpj"};
        // This file exists, but nothing stands before the extension, so it is no project.
        QTest::newRow("only the extension") << QStringList{"file://@/.kpj"} << K::Refused << QStringList{};
        // What is on disk decides before the name does: a directory stays a directory even with
        // the project extension.
        QTest::newRow("directory named like a project") << QStringList{"file://@/dir.kpj"} << K::Directories
                                                        << QStringList{"@/dir.kpj"};
        QTest::newRow("other file") << QStringList{"file://@/notes.txt"} << K::Refused << QStringList{};
        // Each URL would be accepted alone, but the two kinds together refuse the whole drag.
        QTest::newRow("project and directory") << QStringList{"file://@/alu.kpj", "file://@/a"} << K::Refused
                                               << QStringList{};
        QTest::newRow("missing") << QStringList{"file://@/gone"} << K::Refused << QStringList{};
        // The path after the host does exist locally, so it is the host that causes the refusal.
        QTest::newRow("other host") << QStringList{"file://server@/a"} << K::Refused << QStringList{};
        QTest::newRow("other scheme") << QStringList{"sftp://server@/a"} << K::Refused << QStringList{};
        QTest::newRow("relative") << QStringList{"file:a"} << K::Refused << QStringList{};
        QTest::newRow("none") << QStringList{} << K::Refused << QStringList{};
    }
    void Kinds()
    {
        QFETCH(QStringList, urls);
        QFETCH(DroppedUrls::Kind, kind);
        QFETCH(QStringList, paths);
        QTemporaryDir dir;
        for (const char *name : {"a", "b", "dir.kpj"})
            QVERIFY(QDir(dir.path()).mkdir(name));
        // Opening for writing creates the file, and the temporary QFile closes it at the end of
        // the statement, leaving it empty.
        for (const char *name : {"alu.kpj", "B.KPJ", ".kpj", "notes.txt"})
            QVERIFY(QFile(dir.filePath(name)).open(QIODevice::WriteOnly));

        QMimeData data;
        QList<QUrl> list;
        // The URL is taken by value because replace changes the string in place.
        for (QString url : urls)
            list << QUrl(url.replace(QLatin1Char('@'), dir.path()));
        data.setUrls(list);
        const DroppedUrls read = ReadDroppedUrls(&data, QStringLiteral(".kpj"));
        QCOMPARE(read.kind, kind);
        std::vector<std::string> expected;
        // The expected paths are in the byte encoding of file names, the form in which the reader
        // returns them.
        for (QString path : paths)
            expected.push_back(QFile::encodeName(path.replace(QLatin1Char('@'), dir.path())).toStdString());
        // For a refused drag the kind alone counts: whatever the paths hold is replaced by an
        // empty list before comparing.
        QCOMPARE(read.kind == DroppedUrls::Kind::Refused ? std::vector<std::string>() : read.paths, expected);
    }

    void NoProjectExtensionTakesNoFile()
    {
        QTemporaryDir dir;
        QVERIFY(QFile(dir.filePath("alu.kpj")).open(QIODevice::WriteOnly));
        QMimeData data;
        // Kinds accepts a file of this name, so the refusal here comes from the extension
        // argument.
        data.setUrls({QUrl::fromLocalFile(dir.filePath("alu.kpj"))});
        QCOMPARE(ReadDroppedUrls(&data, {}).kind, DroppedUrls::Kind::Refused);
    }

    void TextThatIsNoUriListAndTooManyUrls()
    {
        QMimeData text;
        text.setText(QStringLiteral("/tmp"));
        QCOMPARE(ReadDroppedUrls(&text, QStringLiteral(".kpj")).kind, DroppedUrls::Kind::Refused);
        QCOMPARE(ReadDroppedUrls(nullptr, QStringLiteral(".kpj")).kind, DroppedUrls::Kind::Refused);
        QMimeData many;
        // The limit is 256 URLs: 257 are refused whole and not cut down. The URLs are all the same
        // directory, so the count alone makes the difference, and repeats are accepted.
        many.setUrls(QList<QUrl>(257, QUrl::fromLocalFile(QDir::tempPath())));
        QCOMPARE(ReadDroppedUrls(&many, QStringLiteral(".kpj")).kind, DroppedUrls::Kind::Refused);
        many.setUrls(QList<QUrl>(256, QUrl::fromLocalFile(QDir::tempPath())));
        QCOMPARE(ReadDroppedUrls(&many, QStringLiteral(".kpj")).kind, DroppedUrls::Kind::Directories);
    }
};

QTEST_MAIN(TestDroppedUrls)
#include "test_droppedurls.moc"
