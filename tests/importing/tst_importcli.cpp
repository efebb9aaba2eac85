#include "testhome.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QtTest>

// orvane-cli's import and snapshots commands as a user runs them, over the conversations file of
// a temporary home.
namespace {

struct Run
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

QString fixture(const QString &name)
{
    return QStringLiteral(ORVANE_IMPORT_FIXTURES "/") + name;
}

Run runCli(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral(ORVANE_CLI_PATH), arguments);
    if (!process.waitForFinished(120000))
        qFatal("orvane-cli did not finish");
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

QJsonArray jsonOf(const Run &run)
{
    return QJsonDocument::fromJson(run.out).array();
}

} // namespace

class TestImportCli : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_home.emplace(); }

    void importTwiceAddsNothing()
    {
        const Run first = runCli({"import", fixture(QStringLiteral("chatgpt-conversations.json"))});
        QCOMPARE(first.exitCode, 0);
        QCOMPARE(first.out,
                 QByteArray("Imported 2 conversations. Left out: 2 tool messages, 1 empty message, 1 image or file "
                            "(noted in its message).\n"));
        QCOMPARE(first.err, QByteArray());
        const QByteArray once = TestHome::readFile(m_home->conversationsPath());
        QCOMPARE(jsonOf(runCli({"conversations", "--json"})).size(), 2);

        QCOMPARE(runCli({"import", fixture(QStringLiteral("chatgpt-conversations.json"))}).exitCode, 0);
        QCOMPARE(TestHome::readFile(m_home->conversationsPath()), once);
        // The second import found a history to keep first.
        const QJsonArray snapshots = jsonOf(runCli({"snapshots", "--json"}));
        QCOMPARE(snapshots.size(), 1);
        const QJsonObject snapshot = snapshots.first().toObject();
        QCOMPARE(snapshot.value(QStringLiteral("kind")).toString(), QStringLiteral("import"));
        QCOMPARE(snapshot.value(QStringLiteral("conversations")).toInt(), 2);
        QCOMPARE(snapshot.value(QStringLiteral("bytes")).toInteger(), qint64(once.size()));
    }

    void fileOfNeitherFormatChangesNothing_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("problem");
        QTest::newRow("our own backup") << fixture(QStringLiteral("not-an-export.json"))
                                        << QByteArray("Import failed: expected the conversations.json of a ChatGPT "
                                                      "export (conversations with \"mapping\") or of a Claude export "
                                                      "(conversations with \"chat_messages\"), or a zip of either "
                                                      "export, but this is neither\n");
        QTest::newRow("missing") << QStringLiteral("/nonexistent/conversations.json")
                                 << QByteArray("Import failed: /nonexistent/conversations.json does not exist\n");
    }

    void fileOfNeitherFormatChangesNothing()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, problem);
        QCOMPARE(runCli({"import", fixture(QStringLiteral("claude-export.zip"))}).exitCode, 0);
        const QByteArray before = TestHome::readFile(m_home->conversationsPath());
        const Run run = runCli({"import", file});
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.out, QByteArray());
        QCOMPARE(run.err, problem);
        QCOMPARE(TestHome::readFile(m_home->conversationsPath()), before);
        QCOMPARE(jsonOf(runCli({"snapshots", "--json"})).size(), 0);
    }

    void restoreUndoesAnImport()
    {
        QCOMPARE(runCli({"import", fixture(QStringLiteral("claude-conversations.json"))}).exitCode, 0);
        const QByteArray claudeOnly = TestHome::readFile(m_home->conversationsPath());
        QCOMPARE(runCli({"import", fixture(QStringLiteral("chatgpt-conversations.json"))}).exitCode, 0);
        QCOMPARE(jsonOf(runCli({"conversations", "--json"})).size(), 4);
        const QString name = jsonOf(runCli({"snapshots", "--json"})).first()[QStringLiteral("name")].toString();

        const Run listed = runCli({"snapshots"});
        QCOMPARE(listed.exitCode, 0);
        QVERIFY2(listed.out.startsWith(name.toUtf8()) && listed.out.contains("2 conversations"),
                 listed.out.constData());

        const Run restored = runCli({"snapshots", "restore", name});
        QCOMPARE(restored.exitCode, 0);
        QVERIFY2(restored.out.startsWith(QStringLiteral("Restored %1 (2 conversations). The history before it is "
                                                        "kept as ")
                                             .arg(name)
                                             .toUtf8()),
                 restored.out.constData());
        QCOMPARE(TestHome::readFile(m_home->conversationsPath()), claudeOnly);
        const QJsonArray after = jsonOf(runCli({"snapshots", "--json"}));
        QCOMPARE(after.size(), 2);
        QCOMPARE(after.first()[QStringLiteral("kind")].toString(), QStringLiteral("restore"));
        QCOMPARE(after.first()[QStringLiteral("conversations")].toInt(), 4);

        const Run unknown = runCli({"snapshots", "restore", "2001-01-01T00-00-00Z-daily.json"});
        QCOMPARE(unknown.exitCode, 1);
        QVERIFY2(unknown.err.startsWith("Restore failed: there is no snapshot named"), unknown.err.constData());
        QCOMPARE(TestHome::readFile(m_home->conversationsPath()), claudeOnly);
    }

    void usage_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("import without a file") << QStringList {"import"};
        QTest::newRow("import of two files") << QStringList {"import", "a.json", "b.json"};
        QTest::newRow("restore without a name") << QStringList {"snapshots", "restore"};
        QTest::newRow("unknown action") << QStringList {"snapshots", "delete", "x"};
    }

    void usage()
    {
        QFETCH(QStringList, arguments);
        const Run run = runCli(arguments);
        QCOMPARE(run.exitCode, 2);
        QVERIFY(!QFileInfo::exists(m_home->conversationsPath()));
    }

private:
    std::optional<TestHome> m_home;
};

QTEST_GUILESS_MAIN(TestImportCli)
#include "tst_importcli.moc"
