/*
 * Runs CurrentExport::exportCurrent() on a real ConversationStore in a temporary home, with
 * FakeFileChooser in place of the save dialog. A test sets the path the chooser answers with,
 * calls the export, then looks at the written file, the recorded save requests and the failures
 * collected by the callback. init() builds home, store and selection anew before each test
 * function and data row, so no test depends on what another left behind.
 */
#include "export/conversationexporter.h"
#include "export/currentexport.h"
#include "fakefilechooser.h"
#include "model/conversationstore.h"
#include "testhome.h"

#include <QFile>
#include <QtTest>

#include <memory>

namespace {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestCurrentExport : public QObject
{
    Q_OBJECT

private:
    // Declared before the store, so it is destroyed after it.
    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<ConversationStore> m_store;
    FakeFileChooser m_dialogs;
    QStringList m_failures;
    // Only its id reaches the store, as the provider the chat was made with; its name must not
    // turn up in an export.
    const Provider m_boundProvider {
        QUuid::createUuid(), QStringLiteral("Bound"), ProviderWire::openAI, {}, QStringLiteral("bound-model"), {}, {}};
    // Has a key so that the tests can check that the key stays out of the Markdown.
    const Provider m_selectedProvider {QUuid::createUuid(),
                                       QStringLiteral("Selected"),
                                       ProviderWire::anthropic,
                                       {},
                                       QStringLiteral("selected-model"),
                                       {},
                                       QStringLiteral("sk-secret")};

    void exportCurrent(const ChatMessages &shown, const std::optional<Provider> &provider)
    {
        CurrentExport::exportCurrent(m_dialogs, *m_store, shown, provider,
                                     [this](const QString &failure) { m_failures.append(failure); });
    }

private slots:
    void init()
    {
        m_home = std::make_unique<TestHome>();
        m_store = std::make_unique<ConversationStore>();
        m_dialogs.reset();
        m_failures.clear();
        const Conversation first = m_store->newChat(m_boundProvider.id);
        m_store->updateMessages(first.id, {ChatMessage::make(ChatRole::user, QStringLiteral("stored"))});
        // With a second chat in the store, the export has to find the selected one among several.
        m_store->newChat(std::nullopt);
        m_store->setSelectedID(first.id);
    }

    void exportsWhatTheTranscriptShows_data()
    {
        QTest::addColumn<bool>("withProvider");
        QTest::newRow("selected provider") << true;
        QTest::newRow("no provider selected") << false;
    }

    void exportsWhatTheTranscriptShows()
    {
        QFETCH(bool, withProvider);
        const Conversation stored = *m_store->selected();
        // One message more than the store holds, as while an answer is still streaming; the export
        // must take these messages, not the stored ones.
        const ChatMessages shown {ChatMessage::make(ChatRole::user, QStringLiteral("stored")),
                                  ChatMessage::make(ChatRole::assistant, QStringLiteral("still stream"))};
        m_dialogs.answer = m_home->path() + QStringLiteral("/out.md");
        exportCurrent(shown, withProvider ? std::optional(m_selectedProvider) : std::nullopt);

        // Everything but the messages is expected to come from the stored conversation.
        Conversation expected = stored;
        expected.messages = shown;
        const QByteArray written = readAll(*m_dialogs.answer);
        if (withProvider)
            QCOMPARE(written, ConversationExporter::markdown(expected, "Selected", "selected-model").toUtf8());
        else
            QCOMPARE(written, ConversationExporter::markdown(expected, std::nullopt, std::nullopt).toUtf8());
        QVERIFY(!written.contains("Bound"));
        QVERIFY(!written.contains("sk-secret"));
        QCOMPARE(m_dialogs.saveRequests.first().proposedName, "stored.md");
        // The shown messages must not be written back: the store still holds one message, not two.
        QCOMPARE(*m_store->selected(), stored);
        QVERIFY(m_failures.isEmpty());
    }

    void doesNothingWithoutAShownConversation_data()
    {
        QTest::addColumn<std::optional<QUuid>>("selection");
        QTest::newRow("nothing selected") << std::optional<QUuid>();
        QTest::newRow("selection names no conversation") << std::optional(QUuid::createUuid());
    }

    // The chooser gets a usable path, so an export that went ahead would leave a file; the empty
    // request list shows that the dialog is not even opened.
    void doesNothingWithoutAShownConversation()
    {
        QFETCH(std::optional<QUuid>, selection);
        m_store->setSelectedID(selection);
        m_dialogs.answer = m_home->path() + QStringLiteral("/out.md");
        exportCurrent({}, m_selectedProvider);
        QVERIFY(m_dialogs.saveRequests.isEmpty());
        QVERIFY(!QFile::exists(*m_dialogs.answer));
        QVERIFY(m_failures.isEmpty());
    }

    void failureIsShownAndCancelIsNot()
    {
        // init() reset the chooser, so it has no path to give, which stands for a cancelled
        // dialog: one request, no failure.
        exportCurrent({}, m_selectedProvider);
        QCOMPARE(m_dialogs.saveRequests.size(), 1);
        QVERIFY(m_failures.isEmpty());

        // The folder "missing" does not exist, so the file cannot be created there.
        m_dialogs.answer = m_home->path() + QStringLiteral("/missing/out.md");
        exportCurrent({}, m_selectedProvider);
        QCOMPARE(m_failures.size(), 1);
        QVERIFY2(m_failures.first().startsWith("Export failed: "), qPrintable(m_failures.first()));
    }
};

QTEST_GUILESS_MAIN(TestCurrentExport)
#include "tst_currentexport.moc"
