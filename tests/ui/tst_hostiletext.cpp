#include "engine/providereditorcontroller.h"
#include "engine/settingscontroller.h"
#include "model/conversationstore.h"
#include "model/providerstore.h"
#include "providerserver.h"
#include "windowharness.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QtTest>
#include <memory>

namespace {
bool shown(QQuickItem *item)
{
    return item && item->isVisible();
}

bool isTextItem(const QQuickItem *item)
{
    const QMetaObject *meta = item->metaObject();
    return meta->indexOfProperty("textFormat") >= 0 && meta->indexOfProperty("text") >= 0;
}

bool isPlain(const QQuickItem *item)
{
    return item->property("textFormat").toInt() == Qt::PlainText;
}

// Every text item under `root`: the ones drawn with any format but plain text must not hold
// markup from outside (their own escaped rich text never holds "<img" or "<h1"); returns how many
// plain ones show `text`, and lists in `faults` each one that shows it in another format.
int plainItemsShowing(QQuickItem *root, const QString &text, QStringList &faults)
{
    int count = 0;
    if (isTextItem(root)) {
        const QString shownText = root->property("text").toString();
        if (isPlain(root)) {
            count += shownText.contains(text) ? 1 : 0;
        } else if (shownText.contains(text) || shownText.contains(QLatin1String("<img"), Qt::CaseInsensitive)
                   || shownText.contains(QLatin1String("<h1"), Qt::CaseInsensitive)) {
            faults << QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(root->metaObject()->className()), shownText);
        }
    }
    const auto children = root->childItems();
    for (QQuickItem *child : children)
        count += plainItemsShowing(child, text, faults);
    return count;
}

// The window's root item holds its content and the overlay with the open popups.
QQuickItem *rootOf(QQuickWindow *window)
{
    QQuickItem *content = window->contentItem();
    return content->parentItem() ? content->parentItem() : content;
}

// The text the entry `entry` draws: the one text item inside it.
QString entryText(QQuickItem *entry)
{
    QList<QQuickItem *> pending {entry};
    while (!pending.isEmpty()) {
        QQuickItem *item = pending.takeFirst();
        if (item != entry && isTextItem(item))
            return isPlain(item) ? item->property("text").toString() : QStringLiteral("(not plain text)");
        pending += item->childItems();
    }
    return {};
}

bool popupOpened(QObject *popup)
{
    return QTest::qWaitFor([popup] { return popup && popup->property("opened").toBool(); });
}

bool popupClosed(QObject *popup)
{
    return QTest::qWaitFor([popup] { return popup && !popup->property("visible").toBool(); });
}
} // namespace

// Names, titles and model lists from stored files and providers, holding markup, resource
// references or bidirectional controls, in the real windows: the windows stay up, every label
// shows them as plain text (with controls neutralised), and nothing they name is fetched.
class TestHostileText : public QObject
{
    Q_OBJECT

    ProviderServer m_server;

    QString markdownWithImages() const
    {
        return QStringLiteral("![p](%1) <img src=\"%2\"> <IMG SRC='%3'>\n\n"
                              "```html\n<img src=\"%4\">\n```\n\n"
                              "| a | b |\n|---|---|\n| <img src=\"%5\"> | ![t](%6) |\n")
            .arg(m_server.url(QStringLiteral("/p.png")), m_server.url(QStringLiteral("/i.png")),
                 m_server.url(QStringLiteral("/u.png")), m_server.url(QStringLiteral("/c.png")),
                 m_server.url(QStringLiteral("/t.png")), m_server.url(QStringLiteral("/t2.png")));
    }

private slots:
    void initTestCase() { WindowHarness::home(); }

    // Popup texts that can carry outside text (a file's name in a tooltip, a folder's name in a
    // menu, a snapshot's reason) draw it as written.
    void popupTextsAreShownAsPlainText_data()
    {
        QTest::addColumn<QString>("declaration");
        QTest::newRow("tooltip") << QStringLiteral("HintToolTip { text: root.raw }");
        QTest::newRow("menu entry") << QStringLiteral("PlainMenuItem { text: root.raw }");
    }

    void popupTextsAreShownAsPlainText()
    {
        QFETCH(QString, declaration);
        const QString raw = QStringLiteral("<img src=\"%1\">").arg(m_server.url(QStringLiteral("/tip.png")));
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&engine);
        component.setData(QStringLiteral("import QtQuick\nimport Orvane.Ui\nItem { id: root; property string raw; "
                                         "property var shown: %1 }")
                              .arg(declaration)
                              .toUtf8(),
                          QUrl(QStringLiteral("qrc:/popuptext.qml")));
        std::unique_ptr<QObject> root(component.createWithInitialProperties({{QStringLiteral("raw"), raw}}));
        QVERIFY2(root, qPrintable(component.errorString()));
        auto *shown = root->property("shown").value<QObject *>();
        QVERIFY(shown);
        auto *content = shown->property("contentItem").value<QQuickItem *>();
        QVERIFY(content);
        QStringList faults;
        QCOMPARE(plainItemsShowing(content, raw, faults), 1);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }

    void outsideTextIsShownAsPlainText_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("expected");
        const QString image = QStringLiteral("<img src=\"%1\">").arg(m_server.url(QStringLiteral("/x.png")));
        QTest::newRow("image") << image << image;
        QTest::newRow("heading") << QStringLiteral("<h1>Big</h1>") << QStringLiteral("<h1>Big</h1>");
        QTest::newRow("right-to-left override")
            << QStringLiteral("invoice\u202Efdp.exe") << QStringLiteral("invoice\uFFFDfdp.exe");
        QTest::newRow("isolate and line break")
            << QStringLiteral("a\u2067b\u2069\nc") << QStringLiteral("a\uFFFDb\uFFFD c");
    }

    void outsideTextIsShownAsPlainText()
    {
        QFETCH(QString, raw);
        QFETCH(QString, expected);

        const qsizetype earlier = m_server.requests().size();
        WindowHarness harness;
        Provider hostile = m_server.provider(ProviderWire::openAI);
        hostile.name = raw;
        hostile.model = raw;
        hostile.cachedModels = {QStringLiteral("plain"), raw};
        Provider other = m_server.provider(ProviderWire::openAI);
        other.id = QUuid::createUuid();
        other.name = QStringLiteral("other");
        harness.seedProviders({hostile, other});
        Conversation titled = Conversation::make(hostile.id, Timestamp {20});
        titled.title = raw;
        titled.messages = {ChatMessage::make(ChatRole::user, markdownWithImages()),
                           ChatMessage::make(ChatRole::assistant, markdownWithImages())};
        Conversation plain = Conversation::make(hostile.id, Timestamp {10});
        plain.title = QStringLiteral("plain");
        harness.seedConversations({titled, plain});
        QVERIFY(harness.start());
        QVERIFY(harness.waitForKeychain());
        QQuickWindow *main = harness.mainWindow();
        QStringList faults;

        // The sidebar's title and the header's model label.
        QCOMPARE(harness.item(QStringLiteral("modelLabel"))->property("text").toString(), expected);
        const int inMainWindow = plainItemsShowing(rootOf(main), expected, faults);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
        QVERIFY(inMainWindow >= 2);

        // The provider picker, closed and open.
        QObject *picker = harness.find(QStringLiteral("providerPicker"));
        QCOMPARE(picker->property("displayText").toString(), expected);
        WindowHarness::click(harness.item(QStringLiteral("providerPicker")));
        QObject *pickerPopup = picker->property("popup").value<QObject *>();
        QVERIFY(popupOpened(pickerPopup));
        QTRY_VERIFY(harness.item(QStringLiteral("providerItem0")));
        QCOMPARE(entryText(harness.item(QStringLiteral("providerItem0"))), expected);
        const int withPickerOpen = plainItemsShowing(rootOf(main), expected, faults);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
        QVERIFY(withPickerOpen >= 3);
        QTest::keyClick(main, Qt::Key_Escape);
        QVERIFY(popupClosed(pickerPopup));

        // The model menu: the entry shows the name as shown and selects it as stored.
        WindowHarness::click(harness.item(QStringLiteral("modelMenuButton")));
        QVERIFY(popupOpened(harness.find(QStringLiteral("modelMenu"))));
        QQuickItem *entry = harness.item(QStringLiteral("modelItem:") + raw);
        QVERIFY(entry);
        QCOMPARE(entryText(entry), expected);
        plainItemsShowing(rootOf(main), expected, faults);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
        WindowHarness::click(harness.item(QStringLiteral("modelItem:plain")));
        QTRY_COMPARE(harness.providers().providers().first().model, QStringLiteral("plain"));
        WindowHarness::click(harness.item(QStringLiteral("modelMenuButton")));
        QVERIFY(popupOpened(harness.find(QStringLiteral("modelMenu"))));
        WindowHarness::click(harness.item(QStringLiteral("modelItem:") + raw));
        QTRY_COMPARE(harness.providers().providers().first().model, raw);

        // The settings window's list, a fetch error quoting the provider, the fetched list's menu.
        QTest::keyClick(main, Qt::Key_Comma, Qt::ControlModifier);
        QQuickWindow *settings = harness.settingsWindow();
        QVERIFY(settings && QTest::qWaitForWindowExposed(settings));
        QTRY_VERIFY(harness.item(QStringLiteral("providerRow0"), settings));
        QCOMPARE(entryText(harness.item(QStringLiteral("providerRow0"), settings)), expected);

        m_server.setModelsReply(ServerReply::status(500, raw.toUtf8(), "text/plain"));
        WindowHarness::click(harness.item(QStringLiteral("fetchModelsButton"), settings));
        QTRY_VERIFY(shown(harness.item(QStringLiteral("fetchError"), settings)));
        QVERIFY(harness.item(QStringLiteral("fetchError"), settings)->property("text").toString().contains(raw));
        plainItemsShowing(rootOf(settings), raw, faults);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));

        m_server.setModelsReply(ServerReply::models({raw, QStringLiteral("plain")}));
        WindowHarness::click(harness.item(QStringLiteral("fetchModelsButton"), settings));
        QTRY_VERIFY(shown(harness.item(QStringLiteral("chooseModelButton"), settings)));
        WindowHarness::click(harness.item(QStringLiteral("chooseModelButton"), settings));
        QVERIFY(popupOpened(harness.find(QStringLiteral("chooseModelMenu"), settings)));
        QCOMPARE(entryText(harness.item(QStringLiteral("choose:") + raw, settings)), expected);
        const int inSettings = plainItemsShowing(rootOf(settings), expected, faults);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
        QVERIFY(inSettings >= 2);
        WindowHarness::click(harness.item(QStringLiteral("choose:") + raw, settings));
        auto *controller = harness.controller<SettingsController>(QStringLiteral("settingsController"), settings);
        QTRY_COMPARE(controller->editor()->model(), raw);

        // The two fetches are all the server was asked for: no image of the transcript, the
        // titles or the names was loaded, though they had the whole session to be.
        QVERIFY(main->isVisible());
        QStringList targets;
        for (const RecordedRequest &request : m_server.requests().sliced(earlier))
            targets << QString::fromLatin1(request.target);
        QCOMPARE(targets, QStringList(2, QStringLiteral("/v1/models")));
        QVERIFY(harness.waitForKeychain());
    }
};

QTEST_MAIN(TestHostileText)
#include "tst_hostiletext.moc"
