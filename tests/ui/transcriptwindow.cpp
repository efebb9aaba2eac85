/*
 * Starts the main window on seeded stores and lets tests reach its items by objectName. The
 * lookups all come down to one recursive walk over visible items, begun either at the window's
 * content item or at a given root. Message lookups first turn a row number into the message's id
 * through the model, then search for the rows named after that id. Nothing is cached, so each call
 * sees the items as they are at that moment.
 */
#include "transcriptwindow.h"

#include "engine/messagelistmodel.h"
#include "model/conversation.h"

#include <QTest>
#include <algorithm>

namespace {
// Depth first, with a parent ahead of its children, so the first match is the outermost one on its
// branch. An invisible item ends the walk there, and everything below it is skipped.
void collect(QQuickItem *item, const QString &objectName, QList<QQuickItem *> &found)
{
    if (!item || !item->isVisible())
        return;
    if (item->objectName() == objectName)
        found.append(item);
    const auto children = item->childItems();
    for (QQuickItem *child : children)
        collect(child, objectName, found);
}
} // namespace

TranscriptWindow::TranscriptWindow(const std::optional<ChatMessages> &conversation)
{
    m_harness.seedProviders({m_server.provider(ProviderWire::openAI)});
    if (conversation) {
        Conversation seeded = Conversation::make(std::nullopt);
        seeded.messages = *conversation;
        m_harness.seedConversations({seeded});
    }
    // Leaves m_controller null and m_ready false. Tests must check isReady() first, because
    // controller(), chat() and scroll() dereference that pointer.
    if (!m_harness.start())
        return;
    m_controller = m_harness.controller<ContentController>(QStringLiteral("contentController"));
    // A selected conversation is required only when one was seeded; an empty window is ready
    // without it.
    m_ready = m_controller && transcriptList() && (!conversation || chats().selected());
}

QQuickItem *TranscriptWindow::find(const QString &objectName) const
{
    const auto found = findAll(objectName);
    return found.isEmpty() ? nullptr : found.first();
}

QList<QQuickItem *> TranscriptWindow::findAll(const QString &objectName) const
{
    return window() ? findAllIn(window()->contentItem(), objectName) : QList<QQuickItem *>();
}

QList<QQuickItem *> TranscriptWindow::findAllIn(QQuickItem *root, const QString &objectName)
{
    QList<QQuickItem *> found;
    collect(root, objectName, found);
    return found;
}

QQuickItem *TranscriptWindow::findIn(QQuickItem *root, const QString &objectName)
{
    const auto found = findAllIn(root, objectName);
    return found.isEmpty() ? nullptr : found.first();
}

// One message is spread over several list rows that share an objectName. Child order need not
// match the order on screen, so they are sorted by y. The result is empty for a row outside the
// model, and also when no row of the message is built or visible.
QList<QQuickItem *> TranscriptWindow::bubbleRows(int row) const
{
    const MessageListModel *messages = chat().messageModel();
    if (row < 0 || row >= messages->rowCount())
        return {};
    const QString id = messages->index(row).data(MessageListModel::MessageIdRole).toString();
    QList<QQuickItem *> rows = findAll(QStringLiteral("bubble-") + id);
    std::sort(rows.begin(), rows.end(), [](QQuickItem *a, QQuickItem *b) { return a->y() < b->y(); });
    return rows;
}

QQuickItem *TranscriptWindow::bubble(int row) const
{
    const auto rows = bubbleRows(row);
    const auto header = std::find_if(rows.begin(), rows.end(), [](QQuickItem *item) {
        return item->property("kind").toString() == QLatin1String("header");
    });
    // The header can be missing while other rows of the same message are built, for example when
    // the list is scrolled into a long reply.
    return header == rows.end() ? nullptr : *header;
}

QList<QQuickItem *> TranscriptWindow::findAllInBubble(int row, const QString &objectName) const
{
    QList<QQuickItem *> found;
    for (QQuickItem *rowItem : bubbleRows(row))
        found += findAllIn(rowItem, objectName);
    return found;
}

QQuickItem *TranscriptWindow::findInBubble(int row, const QString &objectName) const
{
    const auto found = findAllInBubble(row, objectName);
    return found.isEmpty() ? nullptr : found.first();
}

void TranscriptWindow::type(const QString &text)
{
    // toLatin1() gives 0 for a character outside Latin-1, so such text would not arrive as typed.
    for (const QChar c : text)
        QTest::keyClick(window(), c.toLatin1());
}

void TranscriptWindow::pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(window(), key, modifiers);
}

qreal TranscriptWindow::distanceFromEnd() const
{
    const QQuickItem *list = transcriptList();
    // With a bottomOffset of 900 in a list 600 high, 300 remain below the visible part; 600 or
    // less means the end is in view.
    return list->property("bottomOffset").toReal() - list->height();
}
