// Outside JSON: the one shape Qt 5's parser leaks on is refused, the rest
// reads as Qt reads it.

#include "platform/JsonExterno.h"

#include <gtest/gtest.h>

#include <QJsonObject>

namespace {

// One row of the table. The flag recusado states the answer expected of the predicate and also
// picks which set of checks lerJson must pass.
struct Caso {
    const char* nome;
    QByteArray json;
    bool recusado;
};

// A C string ends at its first NUL, so the row spells the byte as backslash and zero, swapped here
// for a real NUL once the array knows its length.
QByteArray comNul(const char* s) {
    QByteArray b(s);
    b.replace("\\0", QByteArray(1, '\0'));
    return b;
}

}  // namespace

TEST(JsonExterno, ARepeatedKeyOfAContainerIsRefusedAndEveryOtherDocumentReadsAsQtReadsIt) {
    const Caso casos[] = {
        {"repeated array", R"({"a":[1],"a":[2]})", true},
        {"repeated object, then a number", R"({"a":{"x":1},"a":3})", true},
        {"repeated in a nested object", R"({"o":{"v":[1],"w":0,"v":[2]}})", true},
        {"the same key told apart after a raw NUL", comNul(R"({"a\0b":[1],"a\0c":[2]})"), true},
        {"the same key with an escaped NUL", R"({"a\u0000b":[1],"a\u0000b":[2]})", true},
        {"keys told apart after an escaped NUL", R"({"a\u0000b":[1],"a\u0000c":[2]})", false},
        {"the same key written with an escape", R"({"ab":{"x":1},"a\u0062":1})", true},
        {"a third time after a number, then an object", R"({"a":3,"a":{"x":1},"a":5})", true},
        {"repeated plain values", R"({"a":1,"a":2,"a":"t","a":null})", false},
        {"a number, then a container", R"({"a":3,"a":{"x":1}})", false},
        {"the same key in sibling objects", R"([{"a":[1]},{"a":[2]}])", false},
        {"a key inside a string value", R"({"a":[1],"b":"\"a\":[2]"})", false},
        {"distinct keys", R"({"a":[1],"b":[2],"ab":{}})", false},
        {"cut text", R"({"a":[1],"a)", false},
        {"not JSON", "garbage", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(ozra::plataforma::jsonRepeteChaveDeConteiner(c.json), c.recusado);
        QJsonParseError erro{};
        const QJsonDocument lido = ozra::plataforma::lerJson(c.json, &erro);
        QJsonParseError erroQt{};
        if (c.recusado) {
            EXPECT_TRUE(lido.isNull());
            EXPECT_EQ(erro.error, QJsonParseError::IllegalValue);
            EXPECT_GT(erro.offset, 0);
            // The error must point at a quote. In the first row these sit at offsets 1, 3, 9 and
            // 11.
            EXPECT_EQ(c.json[erro.offset], '"');
        } else {
            // Broken text takes this path too: it must give Qt's own document and error code.
            const QJsonDocument qt = QJsonDocument::fromJson(c.json, &erroQt);
            EXPECT_EQ(lido, qt);
            EXPECT_EQ(erro.error, erroQt.error);
        }
    }
    // The last plain value wins, as with Qt alone.
    EXPECT_EQ(ozra::plataforma::lerJson(R"({"a":1,"a":2})").object().value("a").toInt(), 2);
}
