// A second program writing the conversations file: keeps adding conversations to the store at
// the path given and, after each save is on disk, prints how many the store holds. Runs until it
// is killed.
#include "model/conversationstore.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (app.arguments().size() < 2)
        return 2;
    ConversationStore store(app.arguments().at(1));
    const QString reply = QString(4000, u'x');
    for (;;) {
        const Conversation created = store.newChat(std::nullopt);
        store.updateMessages(created.id,
                             {ChatMessage::make(ChatRole::user, QStringLiteral("hello")),
                              ChatMessage::make(ChatRole::assistant, reply)});
        store.flush();
        std::printf("%lld\n", static_cast<long long>(store.model()->rowCount()));
        std::fflush(stdout);
    }
}
