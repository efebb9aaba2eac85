#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>

// Fuzzer bytes as text: even first byte reads the rest as UTF-8, odd as raw UTF-16 (so unpaired
// surrogates and U+0000 reach the code too).
inline QString fuzzText(const uint8_t *data, size_t size, size_t skip = 1)
{
    if (size <= skip)
        return QString();
    const char *bytes = reinterpret_cast<const char *>(data + skip);
    const qsizetype length = qsizetype(size - skip);
    if (data[0] % 2 == 0)
        return QString::fromUtf8(bytes, length);
    QString text(length / 2, Qt::Uninitialized);
    memcpy(text.data(), bytes, size_t(length / 2) * 2);
    return text;
}
