// A case folder's appointment uid, from case files of each version and
// length, written byte by byte as the file layout has them.
#include "cloud/ui/CasoNuvem.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstring>

#include <gtest/gtest.h>

namespace {
QByteArray casoCom(const char* versao, const QByteArray& uid, int tamanho) {
    QByteArray b(tamanho, '\0');
    std::memcpy(b.data() + 4, versao, std::strlen(versao));
    // The uid field at record offset 381, after the 56-byte header.
    std::memcpy(b.data() + 56 + 381, uid.constData(), qMin(uid.size(), 40));
    return b;
}
}  // namespace

TEST(CasoNuvem, TheUidOfEachVersionAndLength) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray uid = "6f1c2b3a-0000-4000-8000-000000000001 ";
    const struct {
        const char* versao;
        QByteArray uid;
        int tamanho;
        const char* esperado;
    } casos[] = {
        {"versao4", uid, 640, "6f1c2b3a-0000-4000-8000-000000000001"},
        {"versao5", uid, 2000, "6f1c2b3a-0000-4000-8000-000000000001"},
        {"versao3", uid, 640, ""},
        {"versao5", uid, 639, ""},
        {"versao50", uid, 640, ""},
        // A field without its NUL gives at most 39 characters.
        {"versao5", QByteArray(40, 'a'), 640, "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"},
    };
    for (const auto& c : casos) {
        QFile f(dir.path() + "/paciente.cef");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(casoCom(c.versao, c.uid, c.tamanho));
        f.close();
        EXPECT_EQ(uidDoCaso(dir.path()), QString(c.esperado)) << c.versao << " " << c.tamanho;
    }
    EXPECT_EQ(uidDoCaso(QString()), "");
    EXPECT_EQ(uidDoCaso(dir.path() + "/nada"), "");
}
