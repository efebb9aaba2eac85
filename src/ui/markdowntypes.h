#pragma once

#include "markdown/markdownblockmodel.h"
#include "markdown/tablecellmodel.h"

#include <QtQml/qqmlregistration.h>

// The Markdown library's types as QML sees them: each MarkdownText makes its own block model.
struct MarkdownBlockModelForeign
{
    Q_GADGET
    QML_FOREIGN(MarkdownBlockModel)
    QML_NAMED_ELEMENT(MarkdownBlockModel)
};

struct TableCellModelForeign
{
    Q_GADGET
    QML_FOREIGN(TableCellModel)
    QML_NAMED_ELEMENT(TableCellModel)
};
