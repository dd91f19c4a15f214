#pragma once
// Ordering texts by their UTF-8 bytes compared as unsigned values: a prefix
// comes first, upper-case ASCII before lower-case, accented letters after
// every ASCII letter. The catalogue lists are sorted this way.

#include <QString>

namespace ozra::utf8 {

bool vemAntes(const QString& a, const QString& b);

}  // namespace ozra::utf8
