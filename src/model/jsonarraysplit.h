#pragma once

#include <QByteArrayView>
#include <QList>
#include <optional>

// Finds the elements of a top-level JSON array without parsing them, so each can be parsed on
// its own (and in parallel). It only tracks strings, escapes and bracket depth: an element it
// returns may still be invalid JSON, which the element's own parse reports. When it succeeds and
// every element parses, the whole text is a valid JSON array of exactly those elements.
namespace JsonArraySplit {

// The elements in order, each a view into json without surrounding white space; none when the
// text is not one array, or not one the scan can split (a full parse then says why).
std::optional<QList<QByteArrayView>> elements(QByteArrayView json);

// Up to `count` elements that lie wholly at the start of what may be only the beginning of an
// array (a file's first bytes); fewer when the text ends or stops being splittable first.
QList<QByteArrayView> leadingElements(QByteArrayView start, qsizetype count);

} // namespace JsonArraySplit
