// Helper of scripts/screenshots.sh: the real main window (the program's QML module over real
// stores in a temporary home) showing a conversation with versions, a system prompt and a reply
// cut at its length limit, saved as PNGs: control-versions-<scheme>.png, then with its second user
// message being edited, control-edit-<scheme>.png, and the settings window with the provider's
// defaults for new conversations open, control-defaults-<scheme>.png.
// Usage: orvane-control-shots DIR SCHEME.
#include "engine/chatviewmodel.h"
#include "engine/contentcontroller.h"
#include "engine/messagelistmodel.h"
#include "model/conversationstore.h"
#include "model/messageversions.h"
#include "providerserver.h"
#include "windowharness.h"

#include <QGuiApplication>
#include <QQuickStyle>
#include <QTest>
#include <cstdio>

namespace {

ChatMessage said(ChatRole role, const QString &text, std::optional<TokenUsage> usage = {})
{
    return ChatMessage::make(role, text, usage);
}

// The result is a path of four messages: the question, a haiku, the follow-up question and the cut
// reply. main() waits for exactly four rows and edits the one at index 2, so adding or removing a
// message here means changing both places.
Conversation seeded()
{
    ChatMessages path {
        said(ChatRole::user, QStringLiteral("Write a haiku about the sea.")),
        said(ChatRole::assistant,
             QStringLiteral("Grey waves fold and break\nsalt wind combs the sleeping dunes\ngulls stitch sky to foam"),
             TokenUsage {14, 22, 36})};
    // Index 1 is the assistant's haiku. This call and the next each add another reply at that
    // place, which gives the message its versions.
    path = MessageVersions::branched(path, 1,
                                     {said(ChatRole::assistant,
                                           QStringLiteral("Tide breathes in, breathes out\nthe moon keeps its silver "
                                                          "count\nshells hold what it said"),
                                           TokenUsage {14, 21, 35})});
    path = MessageVersions::branched(path, 1,
                                     {said(ChatRole::assistant,
                                           QStringLiteral("Blue without an edge\na boat becomes a white dot\nthen "
                                                          "only the blue"),
                                           TokenUsage {14, 19, 33})});
    // The version is picked while the haiku is still the last message, so the follow-up and its
    // reply are appended to the path that shows it.
    path = MessageVersions::shown(path, 1, 1);
    path.append(said(ChatRole::user, QStringLiteral("Now explain how tides work, in detail.")));
    ChatMessage cut = said(ChatRole::assistant,
                           QStringLiteral("Tides are the slow rise and fall of the sea, driven mostly by the Moon's "
                                          "gravity.\n\n1. **The Moon pulls** the water nearest to it a little more "
                                          "than the Earth's centre, and the Earth's centre more than the far side.\n"
                                          "2. **Two bulges** form, one under the Moon and one opposite it, and"),
                           TokenUsage {60, 64, 124});
    // The ending is set by hand because said() takes only role, text and usage. The counts fit it:
    // 60 + 64 = 124, and the 64 tokens of the reply equal the maxTokens set below.
    cut.ending = ReplyEnding::length;
    path.append(cut);
    Conversation conversation = StoreHarness::conversation(QStringLiteral("A haiku about the sea"),
                                                           Timestamp::now().secondsSinceReference, path);
    conversation.systemPrompt = QStringLiteral("You are a poet who answers briefly.");
    conversation.parameters.maxTokens = 64;
    return conversation;
}

// Returns false when the picture cannot be written, for example because the folder does not exist,
// since save() does not create it. The wait keeps the event loop running, so animations and
// pending loads go on before the window is rendered.
bool grab(QQuickWindow *window, const QString &file)
{
    QTest::qWait(800); // frames settle before the shot; this is a picture, not a test
    return window->grabWindow().save(file, "PNG");
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    // The style has to be chosen before any QML that uses Qt Quick Controls is loaded, so this
    // comes ahead of harness.start().
    QQuickStyle::setStyle(QStringLiteral("Fusion"));
    // Three means the program name, DIR and SCHEME. QGuiApplication has already taken Qt's own
    // options, such as -platform, out of argc, so those do not count here.
    if (argc != 3) {
        std::fputs("usage: orvane-control-shots DIR SCHEME\n", stderr);
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    const QString scheme = QString::fromLocal8Bit(argv[2]);
    // Declared before the harness and so destroyed after it: the provider's server outlives the
    // window and the stores.
    ProviderServer server;
    WindowHarness harness;
    Provider provider = server.provider(ProviderWire::anthropic);
    provider.name = QStringLiteral("Anthropic");
    // These defaults are for the last picture. The seeded conversation has its own system prompt
    // and parameters.
    provider.conversationDefaults.systemPrompt = QStringLiteral("Answer briefly, in plain words.");
    provider.conversationDefaults.parameters.temperature = 0.4;
    harness.seedProviders({provider});
    harness.seedConversations({seeded()});
    if (!harness.start())
        return 1;
    QQuickWindow *window = harness.mainWindow();
    window->resize(1100, 820);
    auto *controller = harness.controller<ContentController>(QStringLiteral("contentController"));
    // Waits for the rows to reach the model, since the history may still be loading when start()
    // returns. The null check comes first because the lambda uses the controller.
    if (!controller || !QTest::qWaitFor([&] { return controller->chat()->messageModel()->count() == 4; }, 20000))
        return 1;
    if (!grab(window, dir + QStringLiteral("/control-versions-") + scheme + QStringLiteral(".png")))
        return 1;
    // Rows count from 0, so index 2 is the second user message, the one asking about tides.
    const QString edited
        = controller->chat()->messageModel()->index(2).data(MessageListModel::MessageIdRole).toString();
    controller->chat()->beginEdit(edited);
    // The editor item appears only some time after beginEdit(), so it is polled for; a grab made
    // too early would show the plain message.
    if (!QTest::qWaitFor([&] { return harness.item(QStringLiteral("messageEditorInput")) != nullptr; }, 20000))
        return 1;
    if (!grab(window, dir + QStringLiteral("/control-edit-") + scheme + QStringLiteral(".png")))
        return 1;

    // Ctrl+comma goes to the main window as a real key event and opens the settings window through
    // its shortcut.
    QTest::keyClick(window, Qt::Key_Comma, Qt::ControlModifier);
    QQuickWindow *settings = nullptr;
    // The lambda stores the window it finds in settings for use below. Existing is not enough: a
    // window that is not yet exposed has nothing on screen to click or grab.
    if (!QTest::qWaitFor([&] { return (settings = harness.settingsWindow()) && settings->isExposed(); }, 20000))
        return 1;
    QQuickItem *button = harness.item(QStringLiteral("conversationDefaultsButton"), settings);
    if (!button)
        return 1;
    WindowHarness::click(button);
    if (!QTest::qWaitFor(
            [&] {
                // A Qt Quick Controls popup is a QObject and not an item, hence find() here and
                // item() for the button. Its opened property turns true only when the enter
                // transition has ended, so the picture never catches it halfway.
                QObject *popup = harness.find(QStringLiteral("conversationDefaultsPopup"), settings);
                return popup && popup->property("opened").toBool();
            },
            20000))
        return 1;
    // The exit code is 0 only if this last picture was saved too; each earlier failure has already
    // returned 1.
    return grab(settings, dir + QStringLiteral("/control-defaults-") + scheme + QStringLiteral(".png")) ? 0 : 1;
}
