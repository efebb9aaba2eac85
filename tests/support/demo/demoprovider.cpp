// orvane-demo-provider: a local stand-in for a model provider, so a newcomer can see a whole chat
// turn without an API key. It answers both wires on 127.0.0.1 with a canned Markdown reply
// streamed word by word, and a model list. With --seed-profile it first stores a provider for
// itself in the current profile (preferences and Secret Service). With --thinking the
// OpenAI-compatible wire streams a model's reasoning instead and then keeps the reply open, for
// the screenshots of a Thinking section in progress. It prints its base URL, then
// serves until stdin closes or it is killed.
#include "model/providerstore.h"
#include "providerserver.h"
#include "wirelines.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSocketNotifier>
#include <QTimer>
#include <cstdio>
#include <unistd.h>

namespace {

const char *const demoReply = R"MD(## Welcome to Orvane

This reply comes from the **local demo provider**, so no API key was needed. Replies stream in as
Markdown, with *emphasis*, `inline code`, ~~strikethrough~~ and [links](https://example.com).

### What you can do

- Add a real provider in **Settings** (Ctrl+,) and paste its key
- Pick a model from the header's model menu
- Export a conversation as a Markdown transcript

1. Type a message below
2. Press Return to send it, Shift+Return for a new line
3. Press Stop to end a reply early

> Keys live in your desktop's Secret Service, never in a plain file.

```python
def fibonacci(n: int) -> list[int]:
    """Return the first n Fibonacci numbers."""
    numbers = [0, 1]
    while len(numbers) < n:
        numbers.append(numbers[-1] + numbers[-2])  # next term
    return numbers[:n]
```

| Wire | Endpoint | Usage report |
|---|---|---|
| OpenAI-compatible | /chat/completions | last chunk |
| Anthropic | /messages | start and delta events |

That's all: enjoy the chat!)MD";

// Words with the spaces and line breaks that follow them, as a provider would send them.
QStringList pieces(const QString &text)
{
    QStringList result;
    static const QRegularExpression word(QStringLiteral("\\S+\\s*"));
    for (auto it = word.globalMatch(text); it.hasNext();)
        result.append(it.next().captured());
    return result;
}

// Stores "Demo" pointing at the server, selected, and waits until its key is written.
void seedProfile(const ProviderServer &server)
{
    ProviderStore store;
    Provider demo = server.provider(ProviderWire::openAI, QStringLiteral("demo-key"));
    demo.name = QStringLiteral("Demo");
    demo.model = QStringLiteral("demo-markdown");
    demo.cachedModels = {"demo-fast", "demo-large", "demo-markdown"};
    store.add(demo);
    store.setSelectedID(demo.id);
    if (store.pendingKeychainJobs() > 0) {
        QEventLoop loop;
        QObject::connect(&store, &ProviderStore::keychainIdle, &loop, &QEventLoop::quit);
        QTimer::singleShot(10000, &loop, &QEventLoop::quit); // a stuck Secret Service must not stop the demo
        loop.exec();
    }
}

const char *const demoReasoning
    = "The user asks why the sky is blue. Sunlight holds every colour; air molecules scatter short "
      "wavelengths far more than long ones (**Rayleigh scattering**, proportional to 1/λ⁴).\n\n"
      "- Blue light is scattered all over the sky, so it reaches the eye from every direction\n"
      "- Violet is scattered even more, but the Sun emits less of it and our eyes are less sensitive to it\n\n"
      "So I should explain scattering first, then why the sky is not violet. ";

// The reasoning word by word on the OpenAI-compatible wire, then nothing more.
ServerReply thinkingReply()
{
    QList<QByteArray> lines;
    for (const QString &piece : pieces(QString::fromUtf8(demoReasoning))) {
        const QJsonObject delta {{"content", QJsonValue::Null}, {"reasoning_content", piece}};
        const QJsonObject chunk {{"choices", QJsonArray {QJsonObject {{"index", 0}, {"delta", delta}}}}};
        lines << "data: " + QJsonDocument(chunk).toJson(QJsonDocument::Compact) << QByteArray();
    }
    return ServerReply::sse(lines).withDelay(30).thenHang();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Orvane"));
    QCoreApplication::setApplicationName(QStringLiteral("Orvane"));
    ProviderServer server;

    const QStringList deltas = pieces(QString::fromUtf8(demoReply));
    const TokenUsage usage {42, deltas.size(), 42 + deltas.size()};
    for (ProviderWire wire : Wire::allCases())
        server.setChatReply(wire, ServerReply::sse(WireLines::reply(wire, deltas, usage)).withDelay(12));
    server.setModelsReply(ServerReply::models({"demo-fast", "demo-large", "demo-markdown"}));
    if (app.arguments().contains(QStringLiteral("--thinking")))
        server.setChatReply(ProviderWire::openAI, thinkingReply());

    if (app.arguments().contains(QStringLiteral("--seed-profile")))
        seedProfile(server);
    std::printf("%s\n", qPrintable(server.baseUrl()));
    std::fflush(stdout);

    // The launcher closes our stdin when it ends, so no demo server outlives it.
    QSocketNotifier stdinClosed(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&stdinClosed, &QSocketNotifier::activated, &app, [&] {
        char buffer[256];
        if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0)
            QCoreApplication::quit();
    });
    return app.exec();
}
