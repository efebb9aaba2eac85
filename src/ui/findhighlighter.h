#pragma once

#include <QColor>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QQuickTextDocument>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

class QSyntaxHighlighter;

// What the find bar of each window looks for, so every text of that window's transcript can mark
// it: the window's find bar sets it, the texts read it for their own window.
class FindHighlights : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // Moves on with every change; texts bind to it to read needlesFor again.
    Q_PROPERTY(int revision READ revision NOTIFY changed)

public:
    using QObject::QObject;

    int revision() const { return m_revision; }
    Q_INVOKABLE void setNeedles(QObject *window, const QStringList &needles);
    Q_INVOKABLE QStringList needlesFor(QObject *window) const;

signals:
    void changed();

private:
    QHash<QObject *, QStringList> m_needles;
    int m_revision = 0;
};

// Marks the occurrences of the needles (folded terms, as FindController gives them) in a text
// item's document with a background colour, without changing the document's text.
class FindHighlighter : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickTextDocument *document READ document WRITE setDocument NOTIFY documentChanged)
    Q_PROPERTY(QStringList needles READ needles WRITE setNeedles NOTIFY needlesChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)

public:
    explicit FindHighlighter(QObject *parent = nullptr);
    ~FindHighlighter() override;

    QQuickTextDocument *document() const { return m_document; }
    void setDocument(QQuickTextDocument *document);
    QStringList needles() const { return m_needles; }
    void setNeedles(const QStringList &needles);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);

signals:
    void documentChanged();
    void needlesChanged();
    void colorChanged();

private:
    void rehighlight();

    QPointer<QQuickTextDocument> m_document;
    QPointer<QSyntaxHighlighter> m_highlighter;
    QStringList m_needles;
    QColor m_color {255, 214, 0, 140};
};
