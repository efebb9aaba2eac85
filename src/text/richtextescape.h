#pragma once

#include <QString>
#include <QStringView>

// Escaping of untrusted text for the rich text the views show: nothing of it may become markup.
namespace RichTextEscape {
// Appends text with <, >, & and both quote characters replaced by character references.
void append(QString &out, QStringView text);
QString escaped(QStringView text);
} // namespace RichTextEscape
