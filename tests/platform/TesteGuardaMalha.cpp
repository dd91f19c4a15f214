// The model guard on hostile files made here: STL, PLY (ASCII and binary),
// OBJ, VRML and VTK XML poly data, each cut short, with counts past the
// file's end, indices past the point count or coordinates that are not
// numbers; the sound ones pass. The child's refusals, deaths and time
// limit, and the verdicts kept per file.
#include "platform/CGuardaMalha.h"
#include "platform/LogPlataforma.h"
#include "platform/VerificacaoMalha.h"
#include "support/AmbienteTeste.h"
#include "support/MalhasTeste.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <csignal>
#include <mutex>

using namespace ozra::plataforma;
using namespace ozra::teste;

namespace {

std::mutex g_mutexLog;
QStringList g_log;
void guardarLog(const QString& linha) {
    std::lock_guard<std::mutex> t(g_mutexLog);
    g_log << linha;
}

const QByteArray kVrml = vrmlTriangulo();

class GuardaMalha : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(pasta.isValid());
        {
            std::lock_guard<std::mutex> t(g_mutexLog);
            g_log.clear();
        }
        definirFuncaoLog(&guardarLog);
    }
    void TearDown() override {
        definirFuncaoLog(nullptr);
        CGuardaMalha::definirCaminhoSonda(sondaReal);
    }
    QString arquivo(const QString& nome, const QByteArray& dados) {
        const QString c = pasta.filePath(nome);
        ozra::teste::gravarArquivo(c, dados);
        return c;
    }
    static QString log() {
        std::lock_guard<std::mutex> t(g_mutexLog);
        return g_log.join(QLatin1Char('\n'));
    }
    /// A stand-in child: a shell script doing `corpo`.
    QString sondaFalsa(const char* corpo) {
        const QString c = pasta.filePath(QStringLiteral("sonda-falsa.sh"));
        ozra::teste::gravarArquivo(c, QByteArray("#!/bin/sh\n") + corpo + "\n");
        QFile::setPermissions(c, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return c;
    }

    QTemporaryDir pasta;
    const QString sondaReal = CGuardaMalha::caminhoSonda();
};

TEST_F(GuardaMalha, HostileModelsAreRefusedWithTheirReasonAndSoundOnesPass) {
    const QByteArray plyTexto = plyAscii();
    const QByteArray obj = objTriangulo();
    const QByteArray stlTexto = stlAscii();
    const struct {
        const char* nome;
        FormatoMalha formato;
        QByteArray dados;
        const char* motivo;  // nullptr: the file passes; else part of the reason
    } casos[] = {
        // STL, binary and ASCII.
        {"bom.stl", FormatoMalha::Stl, stlBinario(), nullptr},
        {"cortado.stl", FormatoMalha::Stl, stlBinario().left(120), "damaged"},
        {"vazio.stl", FormatoMalha::Stl, "", "empty"},
        {"texto.stl", FormatoMalha::Stl, stlTexto, nullptr},
        {"texto-cortado.stl", FormatoMalha::Stl, stlTexto.left(60), "damaged"},
        {"texto-nan.stl", FormatoMalha::Stl, QByteArray(stlTexto).replace("vertex 0 0 0", "vertex nan 0 0"), "damaged"},
        // PLY, ASCII.
        {"bom.ply", FormatoMalha::Ply, plyTexto, nullptr},
        {"cortado.ply", FormatoMalha::Ply, plyTexto.left(plyTexto.size() - 16), "cut short"},
        {"indice.ply", FormatoMalha::Ply, QByteArray(plyTexto).replace("3 0 1 2", "3 0 1 7"),
         "names vertex 7, but there are 3"},
        {"negativo.ply", FormatoMalha::Ply, QByteArray(plyTexto).replace("3 0 1 2", "3 0 -1 2"), "names vertex -1"},
        {"contagem.ply", FormatoMalha::Ply, QByteArray(plyTexto).replace("3 0 1 2", "-3 0 1 2"), "list count"},
        {"enorme.ply", FormatoMalha::Ply, cabecalhoPly("ascii", "2000000000", "1") + "0 0 0\n", "announces"},
        {"nan.ply", FormatoMalha::Ply, QByteArray(plyTexto).replace("10 0 0", "nan 0 0"), "finite"},
        {"semfim.ply", FormatoMalha::Ply, "ply\nformat ascii 1.0\nelement vertex 3\n", "no end"},
        {"naoply.ply", FormatoMalha::Ply, "solid x\n", "not a PLY"},
        // PLY, binary of both byte orders.
        {"binario.ply", FormatoMalha::Ply, plyBinario(0, 1, 2), nullptr},
        {"big.ply", FormatoMalha::Ply, plyBinario(0, 1, 2, true), nullptr},
        {"binario-cortado.ply", FormatoMalha::Ply, plyBinario(0, 1, 2).left(plyBinario(0, 1, 2).size() - 6),
         "cut short"},
        {"binario-indice.ply", FormatoMalha::Ply, plyBinario(0, 1, 99), "names vertex 99"},
        {"big-indice.ply", FormatoMalha::Ply, plyBinario(0, 99, 2, true), "names vertex 99"},
        {"binario-enorme.ply", FormatoMalha::Ply, plyBinario(0, 1, 2, false, "2000000000"), "announces"},
        {"binario-nan.ply", FormatoMalha::Ply, plyBinario(0, 1, 2, false, "3", std::nanf("")), "finite"},
        // OBJ.
        {"bom.obj", FormatoMalha::Obj, obj, nullptr},
        {"alem.obj", FormatoMalha::Obj, obj + "f 1 2 9\n", "index 9 is beyond the 3 vertices"},
        {"zero.obj", FormatoMalha::Obj, obj + "f 0 1 2\n", "names nothing"},
        {"antes.obj", FormatoMalha::Obj, obj + "f -1 -2 -4\n", "reaches before the first"},
        {"textura.obj", FormatoMalha::Obj, obj + "f 1/4 2/1 3/1\n", "texture coordinates"},
        {"nan.obj", FormatoMalha::Obj, QByteArray(obj).replace("v 10 0 0", "v inf 0 0"), "finite"},
        {"letra.obj", FormatoMalha::Obj, obj + "f 1 x 2\n", "names nothing"},
        {"vazio.obj", FormatoMalha::Obj, "# nada\n", "no vertices"},
        // VRML, in the child.
        {"bom.wrl", FormatoMalha::Vrml, kVrml, nullptr},
        {"cortado.wrl", FormatoMalha::Vrml, kVrml.left(kVrml.indexOf("0 10 0")), "nothing to draw"},
        {"indice.wrl", FormatoMalha::Vrml, QByteArray(kVrml).replace("0 1 2 -1", "0 1 9 -1"), "names point 9 of 3"},
        // VTK XML poly data, in the child.
        {"bom.pd", FormatoMalha::PolyDataXml, vtp("0 0 0 10 0 0 0 10 0", "0 1 2"), nullptr},
        {"indice.pd", FormatoMalha::PolyDataXml, vtp("0 0 0 10 0 0 0 10 0", "0 1 9"), "names point 9"},
        {"enorme.pd", FormatoMalha::PolyDataXml, vtp("0 0 0 10 0 0 0 10 0", "0 1 2", "2000000000"), ""},
        {"lixo.pd", FormatoMalha::PolyDataXml, "<VTKFile type=\"PolyData\"><PolyData>", ""},
    };
    CGuardaMalha guarda;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString caminho = arquivo(QString::fromLatin1(c.nome), c.dados);
        QString motivo;
        const bool ok = guarda.verificar(caminho, c.formato, &motivo);
        EXPECT_EQ(ok, c.motivo == nullptr) << motivo.toStdString();
        if (!c.motivo) continue;
        EXPECT_FALSE(motivo.isEmpty());
        EXPECT_TRUE(motivo.contains(QLatin1String(c.motivo))) << motivo.toStdString();
        EXPECT_TRUE(log().contains(caminho)) << "not named in the log";
    }
}

TEST_F(GuardaMalha, AnObjWithItsMaterialIsReadInTheChild) {
    const QString obj = arquivo(QStringLiteral("modelo.obj"),
                                "mtllib modelo.mtl\nv 0 0 0\nv 10 0 0\nv 0 10 0\nusemtl verde\nf 1 2 3\n");
    const QString mtl = arquivo(QStringLiteral("modelo.mtl"), "newmtl verde\nKd 0 1 0\n");
    CGuardaMalha guarda;
    QString motivo;
    EXPECT_TRUE(guarda.verificar(obj, FormatoMalha::ObjMaterial, &motivo, mtl)) << motivo.toStdString();
    EXPECT_EQ(guarda.processosIniciados(), 1);
    // Its geometry is checked here first: a bad index never reaches the child.
    const QString ruim = arquivo(QStringLiteral("ruim.obj"), "v 0 0 0\nv 10 0 0\nf 1 2 3\n");
    EXPECT_FALSE(guarda.verificar(ruim, FormatoMalha::ObjMaterial, &motivo, mtl));
    EXPECT_TRUE(motivo.contains(QLatin1String("beyond"))) << motivo.toStdString();
    EXPECT_EQ(guarda.processosIniciados(), 1);
}

// A child that dies or hangs on a file makes it refused; a verdict is kept
// per file (path, size, time): asked again, no child starts; a changed file
// is checked again. A missing checker refuses without keeping a verdict.
TEST_F(GuardaMalha, TheChildsDeathAndTimeLimitRefuseTheFileAndVerdictsAreKept) {
    const QString wrl = arquivo(QStringLiteral("modelo.wrl"), kVrml);
    {
        CGuardaMalha::definirCaminhoSonda(sondaFalsa("kill -SEGV $$"));
        CGuardaMalha guarda;
        QString motivo;
        EXPECT_FALSE(guarda.verificar(wrl, FormatoMalha::Vrml, &motivo));
        EXPECT_TRUE(motivo.contains(QLatin1String("took the model checker down"))) << motivo.toStdString();
        EXPECT_TRUE(motivo.contains(QString::number(SIGSEGV))) << motivo.toStdString();
        EXPECT_EQ(guarda.processosIniciados(), 1);
        EXPECT_FALSE(guarda.verificar(wrl, FormatoMalha::Vrml, &motivo));
        EXPECT_EQ(guarda.processosIniciados(), 1);
        EXPECT_TRUE(log().contains(wrl));
    }
    {
        CGuardaMalha::definirCaminhoSonda(sondaFalsa("exec sleep 60"));
        CGuardaMalha guarda;
        guarda.definirLimiteTempoMs(300);
        QString motivo;
        EXPECT_FALSE(guarda.verificar(wrl, FormatoMalha::Vrml, &motivo));
        EXPECT_TRUE(motivo.contains(QLatin1String("longer than"))) << motivo.toStdString();
    }
    {
        CGuardaMalha::definirCaminhoSonda(pasta.filePath(QStringLiteral("nao-ha")));
        CGuardaMalha guarda;
        QString motivo;
        EXPECT_FALSE(guarda.verificar(wrl, FormatoMalha::Vrml, &motivo));
        EXPECT_TRUE(motivo.contains(QLatin1String("not installed"))) << motivo.toStdString();
        // Installed later, the same file is judged.
        CGuardaMalha::definirCaminhoSonda(sondaReal);
        EXPECT_TRUE(guarda.verificar(wrl, FormatoMalha::Vrml, &motivo)) << motivo.toStdString();
        EXPECT_EQ(guarda.processosIniciados(), 1);
        EXPECT_TRUE(guarda.verificar(wrl, FormatoMalha::Vrml, &motivo));
        EXPECT_EQ(guarda.processosIniciados(), 1);
        // Rewritten (another size), it is judged again.
        arquivo(QStringLiteral("modelo.wrl"), QByteArray(kVrml).replace("0 1 2 -1", "0 1 5 -1"));
        EXPECT_FALSE(guarda.verificar(wrl, FormatoMalha::Vrml, &motivo));
        EXPECT_EQ(guarda.processosIniciados(), 2);
    }
}

// The child runs under its address-space limit: a poly data file that
// announces two billion points is refused, not allocated.
TEST_F(GuardaMalha, TheChildRunsUnderItsAddressSpaceLimit) {
    const QString pd = arquivo(QStringLiteral("enorme.pd"), vtp("0 0 0 10 0 0 0 10 0", "0 1 2", "2000000000"));
    CGuardaMalha guarda;
    QString motivo;
    EXPECT_FALSE(guarda.verificar(pd, FormatoMalha::PolyDataXml, &motivo));
    EXPECT_FALSE(motivo.isEmpty());
    // The child reports the limit on its own command line.
    CGuardaMalha::definirCaminhoSonda(sondaFalsa("echo \"recusado\t$*\"; exit 2"));
    CGuardaMalha outra;
    EXPECT_FALSE(outra.verificar(pd, FormatoMalha::PolyDataXml, &motivo));
    EXPECT_TRUE(motivo.startsWith(QLatin1String("--memoria-mb 1024 --formato vtp "))) << motivo.toStdString();
}

// The STL walk hands over every triangle of both forms and refuses the rest.
TEST(PercorrerStl, HandsOverTheTrianglesOfBothForms) {
    int n = 0;
    double soma = 0;
    const QByteArray ascii =
        "solid s\nfacet normal 0 0 1\nouter loop\nvertex 1 2 3\nvertex 4 5 6\n"
        "vertex 7 8 9\nendloop\nendfacet\nendsolid s\n";
    EXPECT_TRUE(percorrerStl(ascii, [&](const double* p) {
        ++n;
        for (int k = 0; k < 9; ++k) soma += p[k];
    }));
    EXPECT_EQ(n, 1);
    EXPECT_DOUBLE_EQ(soma, 45);
    EXPECT_TRUE(percorrerStl(stlBinario(), [&](const double*) { ++n; }));
    EXPECT_EQ(n, 2);
    EXPECT_FALSE(percorrerStl(QByteArray("solid s\nendsolid s\n"), [&](const double*) { ++n; }));
    EXPECT_EQ(n, 2);
}

}  // namespace
