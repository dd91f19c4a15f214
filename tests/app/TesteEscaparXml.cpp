// Bytes as XML element text: the five entities, printable ASCII as it is,
// other bytes as decimal references, and the control bytes XML 1.0 forbids
// as U+FFFD, so that the document still parses (the DICOM summary's reader
// would otherwise refuse the whole file).
#include "app/EscaparXml.h"

#include <gtest/gtest.h>

#include <QXmlStreamReader>

TEST(EscaparXml, EachByteClassAndTheDocumentStaysReadable) {
    const struct {
        QByteArray entrada;
        QByteArray saida;
    } casos[] = {
        {"a<b", "a&lt;b"},
        {"\"&'<>", "&quot;&amp;&apos;&lt;&gt;"},
        {"\t", "&#9;"},
        {"\n\r", "&#10;&#13;"},
        {"\xE9", "&#233;"},
        {"\xFF\x80", "&#255;&#128;"},
        {"\x7F", "\x7F"},
        {" ~", " ~"},
        {QByteArray("a\0b", 3), "a&#65533;b"},
        {"\x01\x1F", "&#65533;&#65533;"},
        {"", ""},
    };
    for (const auto& k : casos) EXPECT_EQ(escaparXml(k.entrada), k.saida) << k.entrada.toHex().constData();

    // Every byte value in one element reads back as a well-formed document
    // whose text keeps all that XML can carry.
    QByteArray todos;
    for (int b = 0; b < 256; ++b) todos += char(b);
    QXmlStreamReader r("<v>" + escaparXml(todos) + "</v>");
    ASSERT_TRUE(r.readNextStartElement());
    const QString texto = r.readElementText();
    EXPECT_FALSE(r.hasError()) << r.errorString().toStdString();
    ASSERT_EQ(texto.size(), 256);
    for (int b = 0; b < 256; ++b) {
        const bool proibido = b < 0x20 && b != '\t' && b != '\n' && b != '\r';
        EXPECT_EQ(texto.at(b).unicode(), proibido ? 0xFFFD : b) << b;
    }
}
