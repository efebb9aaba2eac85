// orvane-demo-provider: a local stand-in for a model provider, so a newcomer can see a whole chat
// turn without an API key. It answers both wires on 127.0.0.1 with a canned Markdown reply
// streamed word by word, and a model list. With --seed-profile it first stores a provider for
// itself in the current profile (preferences and Secret Service). It prints its base URL, then
// serves until stdin closes or it is killed.
#include "model/providerstore.h"
#include "providerserver.h"
#include "wirelines.h"

#include <QCoreApplication>
#include <QEventLoop>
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
