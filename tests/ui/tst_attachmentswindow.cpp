/*
 * Follows attachments through one long scenario, from the composer to the request, the stored
 * message, the image viewer and a deleted file. A local server plays the provider, so the test can
 * read the exact JSON that was sent. The steps build on each other: the picture pasted first and
 * the text file dropped second are the same two attachments checked at the end. Most results
 * arrive asynchronously and are polled for, while the plain comparisons rely on a wait just before
 * them.
 */
#include "attachments/attachmentstore.h"
#include "engine/chatviewmodel.h"
#include "engine/contentcontroller.h"
#include "providerserver.h"
#include "windowharness.h"
#include "wirelines.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QMimeData>
#include <QtTest>

// Attachments in the real window: pasted image data and dropped files become chips, go with the
// message on the wire, and show in the sent message.
namespace {

// An upper limit only: the polling macros go on as soon as their condition holds, so a long limit
// costs time just when something fails.
constexpr int waitMs = 30000;

// A drop of these files in the middle of the window, as the desktop delivers it.
void dropFiles(QQuickWindow *window, const QList<QUrl> &files)
{
    // Can live on the stack because sendEvent() delivers each event before it returns.
    QMimeData data;
    data.setUrls(files);
    const QPointF centre(window->width() / 2.0, window->height() / 2.0);
    // Enter, move and drop go out in the order of a real drag, since a drop target takes part only
    // after it has been entered.
    QDragEnterEvent enter(centre.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &enter);
    QDragMoveEvent move(centre.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &move);
    QDropEvent drop(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &drop);
}

} // namespace

class TestAttachmentsWindow : public QObject
{
    Q_OBJECT
private slots:
    // Creates the temporary home, and with it the environment variables, before the test function
    // makes any store.
    void initTestCase() { WindowHarness::home(); }

    void pasteAndDropAttachAndSend()
    {
        ProviderServer server;
        // The reply is scripted before the window starts, so it is in place whenever the message
        // is sent.
        server.setChatReply(ProviderWire::openAI,
                            ServerReply::sse(WireLines::reply(ProviderWire::openAI, {"A square."}, {1, 1, 2})));
        WindowHarness harness;
        const Provider provider = server.provider(ProviderWire::openAI);
        harness.seedProviders({provider});
        // The conversation names the seeded provider by id, which ties its requests to the local
        // server.
        Conversation chat = Conversation::make(provider.id, Timestamp {10});
        chat.title = QStringLiteral("Pictures");
        harness.seedConversations({chat});
        QVERIFY(harness.start());
        // The seeded key is moved into the keyring at start; the test goes on only when those jobs
        // have ended.
        QVERIFY(harness.waitForKeychain());
        QQuickWindow *window = harness.mainWindow();
        auto *controller = harness.controller<ContentController>(QStringLiteral("contentController"));
        // The paste and the drop must land in this conversation, so the test first waits until it
        // is the one shown.
        QTRY_COMPARE_WITH_TIMEOUT(controller->chat()->conversationID(), std::optional(chat.id), waitMs);

        // Ctrl+V of image data in the composer.
        QImage pasted(40, 30, QImage::Format_RGB32);
        // A new QImage has uninitialised pixels, so it is filled before use.
        pasted.fill(Qt::red);
        QGuiApplication::clipboard()->setImage(pasted);
        QQuickItem *input = harness.item(QStringLiteral("composerInput"));
        // Key events go to the item with focus; without this the paste might not reach the
        // composer.
        input->forceActiveFocus();
        QTest::keySequence(window, QKeySequence::Paste);
        QTRY_VERIFY_WITH_TIMEOUT(harness.item(QStringLiteral("attachmentChip-0")), waitMs);

        // Files dropped on the window: one text file, and one that cannot go, which says why.
        const QString notes = WindowHarness::home().path() + QStringLiteral("/notes.md");
        const QString blob = WindowHarness::home().path() + QStringLiteral("/blob.bin");
        QVERIFY(TestHome::writeFile(notes, "# Notes\n"));
        // The length is given because the data contains a zero byte: built from the bare literal,
        // the array would end after one byte.
        QVERIFY(TestHome::writeFile(blob, QByteArray("\x01\x00\x02", 3)));
        dropFiles(window, {QUrl::fromLocalFile(notes), QUrl::fromLocalFile(blob)});
        QTRY_VERIFY_WITH_TIMEOUT(harness.item(QStringLiteral("attachmentChip-1")), waitMs);
        // Two and not three: the picture and notes.md are in, and blob.bin was refused without
        // holding back the file dropped with it.
        QCOMPARE(controller->chat()->attachments()->count(), 2);
        QVERIFY2(controller->chat()->errorText().contains(QStringLiteral("“blob.bin” cannot be attached")),
                 qPrintable(controller->chat()->errorText()));

        WindowHarness::type(input, QStringLiteral("What is it?"));
        WindowHarness::click(harness.item(QStringLiteral("sendButton")));
        QTRY_COMPARE_WITH_TIMEOUT(server.requests().size(), 1, waitMs);
        const QJsonArray content
            = server.requests().first().json().value("messages").toArray().last()["content"].toArray();
        // One part for the typed text and one for each attachment. The text file comes ahead of
        // the image here, although the image was attached first.
        QCOMPARE(content.size(), 3);
        QCOMPARE(content.at(0)["text"].toString(), QStringLiteral("What is it?"));
        // The file already ends with a newline and another precedes the closing tag, which makes
        // the empty line.
        QCOMPARE(content.at(1)["text"].toString(), QStringLiteral("<file name=\"notes.md\">\n# Notes\n\n</file>"));
        const QString url = content.at(2)["image_url"]["url"].toString();
        QVERIFY(url.startsWith(QStringLiteral("data:image/png;base64,")));
        QImage sent;
        // The prefix checked above is 22 characters long: 5 for "data:", 9 for "image/png", 7 for
        // ";base64" and 1 for the comma. What follows is the base64 text of the picture.
        QVERIFY(sent.loadFromData(QByteArray::fromBase64(url.mid(22).toLatin1())));
        QCOMPARE(sent.size(), QSize(40, 30));
        // Sending empties the composer, so the two attachments are not sent again with the next
        // message.
        QCOMPARE(controller->chat()->attachments()->count(), 0);

        // The sent message shows the image as a thumbnail read back from the attachment folder.
        QTRY_VERIFY_WITH_TIMEOUT(harness.item(QStringLiteral("messageAttachment-0")), waitMs);
        QQuickItem *thumbnail = WindowHarness::itemIn(harness.item(QStringLiteral("messageAttachment-0")),
                                                      QStringLiteral("messageThumbnail"));
        QVERIFY(thumbnail);
        QTRY_COMPARE_WITH_TIMEOUT(thumbnail->property("status").toInt(), 1 /* Image.Ready */, waitMs);
        harness.conversations().flush();
        const Attachments stored = harness.conversations().conversation(chat.id)->messages.first().attachments;
        // The stored list keeps the order of attaching: first() is the picture and at(1) is
        // notes.md. The steps below depend on that.
        QCOMPARE(stored.size(), 2);

        // A click on the thumbnail opens the image at full size; Save As writes the stored bytes.
        WindowHarness::click(thumbnail);
        QQuickWindow *viewer = nullptr;
        // The lambda is called anew on each try, because the viewer window may not exist or be
        // visible yet. It leaves the window it found in viewer for the steps that follow.
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                for (QWindow *window : QGuiApplication::topLevelWindows()) {
                    if (window->objectName() == QStringLiteral("imageViewer") && window->isVisible())
                        viewer = qobject_cast<QQuickWindow *>(window);
                }
                return viewer != nullptr;
            }(),
            waitMs);
        QQuickItem *full = WindowHarness::itemIn(viewer->contentItem(), QStringLiteral("viewerImage"));
        QTRY_COMPARE_WITH_TIMEOUT(full->property("status").toInt(), 1 /* Image.Ready */, waitMs);
        // The implicit width is the picture's own, so 40 shows that the viewer loaded it at full
        // size and not as a reduced thumbnail.
        QCOMPARE(full->implicitWidth(), 40.0);
        const QString copy = WindowHarness::home().path() + QStringLiteral("/copy.png");
        QCOMPARE(controller->chat()->saveAttachmentCopy(stored.first().sha256, QUrl::fromLocalFile(copy)), QString());
        // Comparing digests covers every byte, so a copy that was encoded again would fail even if
        // it looked the same.
        QCOMPARE(AttachmentStore::digestOf(TestHome::readFile(copy)), stored.first().sha256);
        viewer->close();

        // A file gone from the folder shows as missing.
        QVERIFY(QFile::remove(controller->chat()->attachmentFolder().toLocalFile() + stored.at(1).sha256));
        // The conversation is activated again after the removal, so the detail read below reflects
        // the folder without the file.
        controller->chat()->activate(harness.conversations().conversation(chat.id));
        QTRY_VERIFY_WITH_TIMEOUT(harness.item(QStringLiteral("messageAttachment-1")), waitMs);
        QCOMPARE(WindowHarness::itemIn(harness.item(QStringLiteral("messageAttachment-1")),
                                       QStringLiteral("attachmentDetail"))
                     ->property("text")
                     .toString(),
                 QStringLiteral("missing"));
        // Checked here so that a keychain job that never ends fails the test.
        QVERIFY(harness.waitForKeychain());
    }
};

QTEST_MAIN(TestAttachmentsWindow)
#include "tst_attachmentswindow.moc"
