/*
 * Operates the dialogs that QuickFileChooser opens as a user would and checks what is reported
 * back. Each test passes a request and a callback that appends to a list, picks up the window from
 * the chooser's children, and clicks items found by their text or object name. Because the list
 * keeps every answer, a report that is missing and one made twice both fail the comparison. The
 * engine is declared ahead of the chooser that is given its address, so it is destroyed after it.
 */
#include "quickfilechooser.h"
#include "windowharness.h"

#include <QQmlEngine>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// The request the open tests share: a title, two texts left empty, and JSON as the file type.
FileChooser::Request request()
{
    return {QStringLiteral("Import Config"), QString(), QString(), {QStringLiteral("JSON"), QStringLiteral("json")}};
}

// The first visible item of the window whose text is `text`.
QQuickItem *itemWithText(QQuickItem *root, const QString &text)
{
    // An item is tested before its children, so the outermost match wins. Items without a text
    // property yield an empty string and do not match a name or a button's label.
    if (root->isVisible() && root->property("text").toString() == text)
        return root;
    const auto children = root->childItems();
    for (QQuickItem *child : children) {
        if (QQuickItem *found = itemWithText(child, text))
            return found;
    }
    return nullptr;
}

// The same walk as itemWithText, by object name; null when nothing visible bears the name.
QQuickItem *itemNamed(QQuickItem *root, const QString &name)
{
    if (root->isVisible() && root->objectName() == name)
        return root;
    const auto children = root->childItems();
    for (QQuickItem *child : children) {
        if (QQuickItem *found = itemNamed(child, name))
            return found;
    }
    return nullptr;
}

// Polls until the chooser has a visible window among its children. After a timeout the result may
// be null, or a window that is not yet visible.
QQuickWindow *openDialogWindow(QuickFileChooser &chooser)
{
    QQuickWindow *found = nullptr;
    // The caller checks what was found.
    (void)QTest::qWaitFor([&] {
        found = chooser.findChild<QQuickWindow *>();
        return found && found->isVisible();
    });
    return found;
}
} // namespace

// The program's file dialogs: one modal window per request, reporting exactly once.
class TestQuickFileChooser : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { WindowHarness::home(); }

    void cancellingReportsNoFileOnce()
    {
        QQmlEngine engine;
        // Lets the engine find QML modules that are compiled into the program's resources.
        engine.addImportPath(QStringLiteral("qrc:/"));
        QuickFileChooser chooser(&engine);
        // An empty optional stands for a closed dialog, a filled one for the chosen path.
        QList<std::optional<QString>> answers;
        chooser.chooseOpenFile(request(), [&](const std::optional<QString> &path) { answers.append(path); });

        QQuickWindow *window = openDialogWindow(chooser);
        QVERIFY(window);
        QCOMPARE(window->title(), QStringLiteral("Import Config"));
        QVERIFY(window->modality() == Qt::ApplicationModal);
        window->close();
        // Compared right after close(), so the answer has to be given during the close and not
        // from a later event.
        QCOMPARE(answers, (QList<std::optional<QString>> {std::nullopt}));
        // The window itself may go later, through the event loop, so its removal is polled.
        QTRY_VERIFY(!chooser.findChild<QQuickWindow *>());
    }

    void acceptingReportsTheChosenPath()
    {
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/"));
        QuickFileChooser chooser(&engine);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("backup.json"));
        QFile file(path);
        // An empty file is enough: the dialog only has to list it.
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();

        QList<std::optional<QString>> answers;
        chooser.chooseOpenFile(request(), [&](const std::optional<QString> &chosen) { answers.append(chosen); });
        QQuickWindow *window = openDialogWindow(chooser);
        QVERIFY(window);
        QObject *dialog = window->findChild<QObject *>(QStringLiteral("fileDialog"));
        QVERIFY(dialog);
        // Points the dialog at the temporary folder. Its entries turn up some time later, which is
        // why the entry is waited for below.
        dialog->setProperty("currentFolder", QUrl::fromLocalFile(folder.path()));

        // As the user does: pick the file in the list, then Open.
        QQuickItem *entry = nullptr;
        // The assignment inside the condition keeps the item found, so entry is set once the wait
        // succeeds.
        QVERIFY(QTest::qWaitFor(
            [&] { return (entry = itemWithText(window->contentItem(), QStringLiteral("backup.json"))); }));
        WindowHarness::click(entry);
        QQuickItem *open = itemWithText(window->contentItem(), QStringLiteral("Open"));
        QVERIFY(open);
        // The button has to take in the selection first; a click on it while disabled would do
        // nothing.
        QTRY_VERIFY(open->isEnabled());
        WindowHarness::click(open);
        QCOMPARE(answers, (QList<std::optional<QString>> {path}));
        // Closing after a choice must not add an empty answer to the path already reported.
        window->close();
        QCOMPARE(answers.size(), 1);
    }

    // The dialog fills its window.
    void theDialogFillsItsWindow()
    {
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/"));
        QuickFileChooser chooser(&engine);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("only.json"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();

        QList<std::optional<QString>> answers;
        chooser.chooseOpenFile(request(), [&](const std::optional<QString> &chosen) { answers.append(chosen); });
        QQuickWindow *window = openDialogWindow(chooser);
        QVERIFY(window);
        QObject *dialog = window->findChild<QObject *>(QStringLiteral("fileDialog"));
        dialog->setProperty("currentFolder", QUrl::fromLocalFile(folder.path()));
        QVERIFY(
            QTest::qWaitFor([&] { return itemWithText(window->contentItem(), QStringLiteral("only.json")); }, 20000));

        QQuickItem *list = itemNamed(window->contentItem(), QStringLiteral("fileDialogListView"));
        QVERIFY(list);
        // Leaves less than 50 for margins: in a window 600 wide the list must be wider than 550.
        // Polled, because the width settles as the dialog is laid out.
        QTRY_VERIFY_WITH_TIMEOUT(list->width() > window->width() - 50, 20000);
        window->close();
        // The file was listed but not picked, so closing counts as cancelling.
        QCOMPARE(answers, (QList<std::optional<QString>> {std::nullopt}));
    }

    // The file highlighted as the dialog opens, not clicked, is the one Open takes.
    void openTakesTheHighlightedFile()
    {
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/"));
        QuickFileChooser chooser(&engine);
        // The dialog starts in the documents folder; both files are there before it opens.
        const QDir documents(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
        // The documents folder may not exist yet; mkpath also succeeds when it does.
        QVERIFY(documents.mkpath(QStringLiteral(".")));
        const QString first = documents.filePath(QStringLiteral("a.json"));
        const QString second = documents.filePath(QStringLiteral("b.json"));
        // Each QFile closes at the end of its round, so both files are complete before the dialog
        // reads the folder.
        for (const QString &path : {first, second}) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        // Runs on every way out, including the early return of a failed check, so the files do not
        // stay in the documents folder.
        const auto cleanup = qScopeGuard([&] { QFile::remove(first), QFile::remove(second); });

        QList<std::optional<QString>> answers;
        chooser.chooseOpenFile(request(), [&](const std::optional<QString> &chosen) { answers.append(chosen); });
        QQuickWindow *window = openDialogWindow(chooser);
        QVERIFY(window);

        // The folder's entries are read in the background: wait until the list shows both files
        // with the first highlighted, and the dialog has finished opening where it fills the
        // window (so the click lands on the button).
        QQuickItem *list = itemNamed(window->contentItem(), QStringLiteral("fileDialogListView"));
        QVERIFY(list);
        // The count must be exactly 2, so the documents folder may hold nothing else that the
        // dialog would list.
        QTRY_VERIFY_WITH_TIMEOUT(list->property("count").toInt() == 2 && itemWithText(list, QStringLiteral("a.json"))
                                     && itemWithText(list, QStringLiteral("b.json")),
                                 30000);
        // Gives an empty URL while no entry is current, so the comparison below keeps polling
        // instead of reading through a null pointer.
        const auto highlighted = [&] {
            const QObject *current = list->property("currentItem").value<QObject *>();
            return current ? current->property("file").toUrl() : QUrl();
        };
        QTRY_COMPARE_WITH_TIMEOUT(highlighted(), QUrl::fromLocalFile(first), 30000);
        QObject *popup = nullptr;
        for (QObject *object : window->findChildren<QObject *>()) {
            // Recognised by class name at run time, which needs no header for the dialog's own
            // type. If several objects match, the last is used.
            if (object->inherits("QQuickPopup") && QByteArray(object->metaObject()->className()).contains("FileDialog"))
                popup = object;
        }
        QVERIFY(popup);
        // A popup counts as opened only when its enter transition has finished; until then its
        // buttons may still be moving.
        QTRY_VERIFY_WITH_TIMEOUT(popup->property("opened").toBool(), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(list->width() > window->width() - 50, 30000);

        QQuickItem *open = itemWithText(window->contentItem(), QStringLiteral("Open"));
        QVERIFY(open);
        QTRY_VERIFY_WITH_TIMEOUT(open->isEnabled(), 30000);
        WindowHarness::click(open);
        // No entry was clicked, so the answer can only come from the highlight on a.json.
        QCOMPARE(answers, (QList<std::optional<QString>> {first}));
    }

    // Saving over a file that exists asks first: Cancel goes back to the dialog, Replace answers.
    void savingOverAFileAsksFirst()
    {
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/"));
        QuickFileChooser chooser(&engine);
        QTemporaryDir folder;
        // The file must be there before Save is pressed, or there is nothing to ask about.
        const QString path = folder.filePath(QStringLiteral("chat.md"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();

        QList<std::optional<QString>> answers;
        FileChooser::Request save {QStringLiteral("Export Transcript"),
                                   QString(),
                                   QStringLiteral("chat.md"),
                                   {QStringLiteral("Markdown"), QStringLiteral("md")}};
        chooser.chooseSaveFile(save, [&](const std::optional<QString> &chosen) { answers.append(chosen); });
        QQuickWindow *window = openDialogWindow(chooser);
        QVERIFY(window);
        QObject *dialog = window->findChild<QObject *>(QStringLiteral("fileDialog"));
        QVERIFY(dialog);
        dialog->setProperty("currentFolder", QUrl::fromLocalFile(folder.path()));

        // As the user does: pick the existing file in the list, then Save.
        const auto pressSave = [&] {
            // Selects the existing file and presses Save, returning false if either the entry or
            // an enabled button fails to appear. It is used twice, so it looks both items up
            // afresh each time.
            QQuickItem *entry = nullptr;
            if (!QTest::qWaitFor(
                    [&] { return (entry = itemWithText(window->contentItem(), QStringLiteral("chat.md"))); }))
                return false;
            WindowHarness::click(entry);
            QQuickItem *button = nullptr;
            // The click happens only after the wait succeeded. It returns nothing, so the comma
            // expression supplies true as the result.
            return QTest::qWaitFor([&] {
                       button = itemWithText(window->contentItem(), QStringLiteral("Save"));
                       return button && button->isEnabled();
                   })
                && (WindowHarness::click(button), true);
        };
        // Waits for the question and returns its item, or null if it does not come up. The text is
        // matched whole, curly quotes included, so a change of wording must be made here too.
        const auto confirmation = [&]() -> QQuickItem * {
            QQuickItem *question = nullptr;
            (void)QTest::qWaitFor([&] {
                question = itemWithText(window->contentItem(),
                                        QStringLiteral("“chat.md” already exists. Do you want to replace it?"));
                return question != nullptr;
            });
            return question;
        };

        QVERIFY(pressSave());
        QVERIFY(confirmation());
        WindowHarness::click(itemNamed(window->contentItem(), QStringLiteral("keepButton")));
        // Keeping the file is not an answer: the request stays open and the dialog returns.
        QVERIFY(answers.isEmpty());
        QTRY_VERIFY(dialog->property("visible").toBool());

        QVERIFY(pressSave());
        QVERIFY(confirmation());
        WindowHarness::click(itemNamed(window->contentItem(), QStringLiteral("replaceButton")));
        // Save was pressed twice, yet only the confirmed one reports.
        QCOMPARE(answers, (QList<std::optional<QString>> {path}));
    }
};

QTEST_MAIN(TestQuickFileChooser)
#include "tst_quickfilechooser.moc"
