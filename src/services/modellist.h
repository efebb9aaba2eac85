#pragma once

#include "modelsfetcherror.h"

#include <QByteArray>
#include <QStringList>
#include <variant>

// The model list a provider's /models endpoint answers with, {"data":[{"id":...},...]}, for
// both wires. Pure.
class ModelList
{
public:
    // The ids in UnicodeOrder (elements without a string id skipped, duplicates kept), or
    // decoding("Unexpected /models response shape").
    static std::variant<QStringList, ModelsFetchError> parse(const QByteArray &body);
};
