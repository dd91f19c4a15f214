/*
 * Escapes byte by byte with no memory of the previous one, so a multi-byte character would come
 * out as several references.
 */
#include "app/EscaparXml.h"

QByteArray escaparXml(const QByteArray& v) {
    QByteArray r;
    r.reserve(v.size() + 8);
    for (const char ch : v) {
        // Where char is signed, 0xE9 would be negative and miss the range tests below.
        const unsigned char b = static_cast<unsigned char>(ch);
        switch (b) {
            // continue moves on to the next byte of the loop, past the range tests.
            case '&': r += "&amp;"; continue;
            case '<': r += "&lt;"; continue;
            case '>': r += "&gt;"; continue;
            case '"': r += "&quot;"; continue;
            case '\'': r += "&apos;"; continue;
            default: break;
        }
        if (b >= 0x20 && b <= 0x7F)
            r += ch;
        else if (b < 0x20 && b != '\t' && b != '\n' && b != '\r')
            r += "&#65533;";
        else
            r += "&#" + QByteArray::number(b) + ';';
    }
    return r;
}
