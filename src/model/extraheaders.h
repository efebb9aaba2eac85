#pragma once

#include <QMap>
#include <QString>

// A provider's own request headers, name to value, sent with every request to it (chat, model
// list, connection test) after ours. Values may be secrets (a gateway's token): never log them.
using ExtraHeaders = QMap<QString, QString>;

namespace ExtraHeader {
// Why this header may not be sent, in words for the editor; empty when it may. A name must be an
// HTTP token and not one the request sets itself or carries the key in (Authorization,
// x-api-key, Host, Content-Length, in any case); neither may hold a control character, which
// would end the header early or hide in the field.
QString problem(const QString &name, const QString &value);
} // namespace ExtraHeader
