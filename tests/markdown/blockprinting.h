#pragma once

#include "markdown/markdownblock.h"

#include <QMetaType>

// Readable failure messages for QCOMPARE on blocks, and the metatype for _data() columns.
char *toString(const MarkdownBlock &block);

Q_DECLARE_METATYPE(MarkdownBlock)
