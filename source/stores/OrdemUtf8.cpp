/*
 * Converts both texts to UTF-8 and compares them through unsigned pointers: where plain char is
 * signed, bytes from 0x80 up would sort before ASCII.
 */
#include "stores/OrdemUtf8.h"

#include <QByteArray>

#include <algorithm>

namespace ozra::utf8 {

bool vemAntes(const QString& a, const QString& b) {
    const QByteArray x = a.toUtf8();
    const QByteArray y = b.toUtf8();
    const auto* px = reinterpret_cast<const unsigned char*>(x.constData());
    const auto* py = reinterpret_cast<const unsigned char*>(y.constData());
    return std::lexicographical_compare(px, px + x.size(), py, py + y.size());
}

}  // namespace ozra::utf8
