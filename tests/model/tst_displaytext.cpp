/*
 * Tests the conversion of stored text into text fit to show. A data table first fixes what
 * DisplayText::printable returns for given characters, and a second test then uses that same
 * function to work out what two list models should hand to their views. The second test therefore
 * shows that the models apply the conversion, while the table shows what the conversion does.
 */
#include "model/conversationlistmodel.h"
#include "model/providerlistmodel.h"
#include "text/displaytext.h"

#include <QtTest>

// Stored titles and names as the window's lists and the terminal show them.
class TestDisplayText : public QObject
{
    Q_OBJECT

private slots:
    void printable_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        const QString r = QStringLiteral("\uFFFD");
        QTest::newRow("plain and markup stay")
            << QStringLiteral("Plans <img src=x> & <h1>") << QStringLiteral("Plans <img src=x> & <h1>");
        QTest::newRow("right-to-left script stays") << QStringLiteral("שלום مرحبا") << QStringLiteral("שלום مرحبا");
        QTest::newRow("joiners stay") << QStringLiteral("👩\u200D💻 a\u200Cb") << QStringLiteral("👩\u200D💻 a\u200Cb");
        QTest::newRow("override and embeddings")
            << QStringLiteral("a\u202Eb\u202Dc\u202Ad\u202Be\u202Cf") << QStringLiteral("a%1b%1c%1d%1e%1f").arg(r);
        QTest::newRow("isolates") << QStringLiteral("\u2066a\u2067b\u2068c\u2069")
                                  << QStringLiteral("%1a%1b%1c%1").arg(r);
        QTest::newRow("marks") << QStringLiteral("a\u200Eb\u200Fc\u061Cd") << QStringLiteral("a%1b%1c%1d").arg(r);
        // Each character gives one space and runs are not collapsed: the \r\n between b and c
        // becomes two spaces, hence the double gap in the expected text.
        QTest::newRow("line breaks and tabs are spaces")
            << QStringLiteral("a\nb\r\nc\td\u2028e\u2029f") << QStringLiteral("a b  c d e f");
        // Only the control characters themselves are replaced; the printable rest of the sequence,
        // ]0;x, stays as text. arg(r) fills every %1, so the four controls give four replacement
        // characters.
        QTest::newRow("escape, bell, delete, C1")
            << QStringLiteral("\x1B]0;x\x07\x7F\u0085") << QStringLiteral("%1]0;x%1%1%1").arg(r);
    }

    void printable()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(DisplayText::printable(text), shown);
    }

    // The lists the window's labels bind to show titles and names so; the records keep them as stored.
    void listModelsShowPrintableText()
    {
        // Holds one character of each converted kind: the override becomes U+FFFD and the final
        // newline a space, so a model that returned the stored text would fail the comparison.
        const QString stored = QStringLiteral("evil\u202Etxt.exe\n");
        const QString shown = DisplayText::printable(stored);

        Conversation conversation = Conversation::make(std::nullopt);
        conversation.title = stored;
        ConversationListModel conversations;
        conversations.resetTo({HistoryEntry {ConversationSummary::of(conversation), {}, {}, 0}});
        QCOMPARE(conversations.index(0).data(ConversationListModel::TitleRole).toString(), shown);
        QCOMPARE(conversations.index(0).data(Qt::DisplayRole).toString(), shown);
        QCOMPARE(conversations.entries().first().summary.title, stored);

        Provider provider {QUuid::createUuid(), stored, ProviderWire::openAI, QString(), QString(), {}, QString()};
        ProviderListModel providers;
        providers.resetTo({provider});
        QCOMPARE(providers.index(0).data(ProviderListModel::NameRole).toString(), shown);
        QCOMPARE(providers.index(0).data(Qt::DisplayRole).toString(), shown);
        QCOMPARE(providers.providers().first().name, stored);
    }
};

QTEST_GUILESS_MAIN(TestDisplayText)
#include "tst_displaytext.moc"
