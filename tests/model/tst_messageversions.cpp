#include "model/conversation.h"
#include "model/messageversions.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

namespace {

ChatMessage user(const QString &text)
{
    return ChatMessage::make(ChatRole::user, text);
}

ChatMessage reply(const QString &text)
{
    return ChatMessage::make(ChatRole::assistant, text);
}

// The contents of a path, for readable comparisons.
QStringList texts(const ChatMessages &path)
{
    QStringList result;
    for (const ChatMessage &message : path)
        result.append(message.content);
    return result;
}

// Every message key a reader that knows nothing of versions would not read, removed.
QJsonObject withoutVersionKeys(QJsonObject conversation)
{
    QJsonArray messages;
    for (const QJsonValue &message : conversation.value("messages").toArray()) {
        QJsonObject plain = message.toObject();
        plain.remove("versions");
        plain.remove("versionIndex");
        messages.append(plain);
    }
    conversation.insert("messages", messages);
    return conversation;
}

} // namespace

class TestMessageVersions : public QObject
{
    Q_OBJECT

private slots:
    void pagingShowsEachPathWithItsOwnVersions()
    {
        const ChatMessages start {user("q"), reply("a"), user("more"), reply("b")};
        ChatMessages path = MessageVersions::branched(start, 1, {reply("a2")});
        QCOMPARE(texts(path), (QStringList {"q", "a2"}));
        path = MessageVersions::branched(path, 1, {reply("a3")});
        QCOMPARE(texts(path), (QStringList {"q", "a3"}));
        QCOMPARE(MessageVersions::count(path[1]), 3);
        QCOMPARE(path[1].versionIndex, 2);

        // The first version brings back what followed it.
        path = MessageVersions::shown(path, 1, 0);
        QCOMPARE(texts(path), (QStringList {"q", "a", "more", "b"}));
        QCOMPARE(path[1].versionIndex, 0);
        QCOMPARE(path[1].id, start[1].id);

        // An edit further down keeps its own versions while the earlier place is paged.
        path = MessageVersions::branched(path, 2, {user("else")});
        QCOMPARE(texts(path), (QStringList {"q", "a", "else"}));
        path = MessageVersions::shown(path, 1, 1);
        QCOMPARE(texts(path), (QStringList {"q", "a2"}));
        path = MessageVersions::shown(path, 1, 0);
        QCOMPARE(texts(path), (QStringList {"q", "a", "else"}));
        QCOMPARE(MessageVersions::count(path[2]), 2);
        path = MessageVersions::shown(path, 2, 0);
        QCOMPARE(texts(path), (QStringList {"q", "a", "more", "b"}));
        QCOMPARE(MessageVersions::count(path[1]), 3);

        // Out of range changes nothing.
        QCOMPARE(MessageVersions::shown(path, 1, 3), path);
        QCOMPARE(MessageVersions::shown(path, 4, 0), path);
        QCOMPARE(MessageVersions::branched(path, 4, {reply("x")}), path);
    }

    void droppingTheShownVersionShowsTheOneMadeBefore()
    {
        ChatMessages path {user("q"), reply("a")};
        QCOMPARE(texts(MessageVersions::dropped(path, 1)), QStringList {"q"});
        path = MessageVersions::branched(path, 1, {reply("b")});
        path = MessageVersions::branched(path, 1, {reply("c")});
        path = MessageVersions::shown(path, 1, 1);
        path = MessageVersions::dropped(path, 1);
        QCOMPARE(texts(path), (QStringList {"q", "c"}));
        QCOMPARE(MessageVersions::count(path[1]), 2);
        path = MessageVersions::shown(path, 1, 0);
        QCOMPARE(texts(path), (QStringList {"q", "a"}));
    }

    void plainCopyHasNoVersionsAndFreshIds()
    {
        ChatMessages path
            = MessageVersions::branched({user("q"), reply("a"), user("more")}, 1, {reply("b"), user("x")});
        const ChatMessages copy = MessageVersions::plainCopy(path, 1);
        QCOMPARE(texts(copy), (QStringList {"q", "b"}));
        for (qsizetype i = 0; i < copy.size(); ++i) {
            QVERIFY(copy[i].otherVersions.isEmpty());
            QCOMPARE(copy[i].versionIndex, 0);
            QVERIFY(copy[i].id != path[i].id);
            QCOMPARE(copy[i].role, path[i].role);
        }
    }

    void storedVersionsRoundTripAndOlderReadersSeeTheShownPath()
    {
        Conversation conversation = Conversation::make(std::nullopt);
        ChatMessages path {user("q"), reply("a"), user("more"), reply("b")};
        path[3].usage = TokenUsage {1, 2, 3};
        path = MessageVersions::branched(path, 2, {user("else"), reply("c")});
        path = MessageVersions::branched(path, 1, {reply("a2")});
        path = MessageVersions::shown(path, 1, 0);
        path[3].ending = ReplyEnding::length;
        conversation.messages = path;

        const QByteArray text = QJsonDocument(conversation.toJson()).toJson(QJsonDocument::Compact);
        QString error;
        const auto back = Conversation::fromJson(QJsonDocument::fromJson(text).object(), QString(), &error);
        QVERIFY2(back, qPrintable(error));
        QCOMPARE(*back, conversation);
        QCOMPARE(texts(MessageVersions::shown(back->messages, 2, 0)), (QStringList {"q", "a", "more", "b"}));

        // A reader that ignores the new keys gets the shown path as a plain conversation.
        const auto plain
            = Conversation::fromJson(withoutVersionKeys(QJsonDocument::fromJson(text).object()), QString(), &error);
        QVERIFY2(plain, qPrintable(error));
        QCOMPARE(texts(plain->messages), (QStringList {"q", "a", "else", "c"}));
        for (const ChatMessage &message : plain->messages)
            QCOMPARE(MessageVersions::count(message), 1);

        // Messages without versions write none of the keys, as before.
        const QJsonObject single = user("q").toJson();
        QCOMPARE(QStringList(single.keys()), (QStringList {"content", "id", "role"}));
    }
};

QTEST_GUILESS_MAIN(TestMessageVersions)
#include "tst_messageversions.moc"
