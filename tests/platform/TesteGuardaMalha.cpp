// The model guard on hostile files made here: STL, PLY (ASCII and binary),
// OBJ, VRML and VTK XML poly data, each cut short, with counts past the
// file's end, indices past the point count or coordinates that are not
// numbers; the sound ones pass. The child's refusals, deaths and time
// limit, and the verdicts kept per file.
#include "platform/CGuardaMalha.h"
#include "platform/LogPlataforma.h"
#include "platform/VerificacaoMalha.h"
#include "platform/protocolo/ProtocoloSondaMalha.h"
#include "support/AmbienteTeste.h"
#include "support/MalhasTeste.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <vtkPolyData.h>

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
        {"semfimdelinha.ply", FormatoMalha::Ply, plyTexto.trimmed(), "no line end"},
        {"elementovazio.ply", FormatoMalha::Ply,
         QByteArray(plyTexto).replace("end_header", "element cor 0\nend_header"), "has no properties"},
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
        // Faces whose corner list VTK's reader does not know (it frees a
        // list it never read): a crash the fuzzer found.
        {"sem-indices.ply", FormatoMalha::Ply,
         QByteArray(plyBinario(0, 1, 2, true)).replace("vertex_indices", "vertey_indices"), "no vertex index list"},
        {"sem-indices-texto.ply", FormatoMalha::Ply, QByteArray(plyTexto).replace("vertex_indices", "corners"),
         "no vertex index list"},
        // An element without properties (VTK freed a list it never made).
        {"sem-propriedades.ply", FormatoMalha::Ply,
         QByteArray(plyBinario(0, 1, 2))
             .replace("element face 1\nproperty list uchar int vertex_indices\n", "element face 0\nelement nada 1\n"),
         "has no properties"},
        // A form feed where VTK's reader splits only at spaces and tabs (it
        // read through an element it never made): a crash the fuzzer found.
        {"avanco-de-pagina.ply", FormatoMalha::Ply,
         QByteArray(plyBinario(0, 1, 2)).replace("property float x", "property\ffloat x"), "control character"},
        // z, y, z: three coordinates, no x (VTK read through a null element).
        {"sem-x.ply", FormatoMalha::Ply, QByteArray(plyBinario(0, 1, 2)).replace("float x", "float z"),
         "no x, y and z"},
        // A blank header line (VTK compared a word it never read): a crash
        // the fuzzer found.
        {"linha-vazia.ply", FormatoMalha::Ply,
         QByteArray(plyBinario(0, 1, 2, true)).replace("element face", "\n  \t\nelement face"), "empty line"},
        // OBJ.
        {"bom.obj", FormatoMalha::Obj, obj, nullptr},
        {"alem.obj", FormatoMalha::Obj, obj + "f 1 2 9\n", "index 9 is beyond the 3 vertices"},
        {"zero.obj", FormatoMalha::Obj, obj + "f 0 1 2\n", "names nothing"},
        {"antes.obj", FormatoMalha::Obj, obj + "f -1 -2 -4\n", "reaches before the first"},
        {"textura.obj", FormatoMalha::Obj, obj + "f 1/4 2/1 3/1\n", "texture coordinates"},
        {"nan.obj", FormatoMalha::Obj, QByteArray(obj).replace("v 10 0 0", "v inf 0 0"), "finite"},
        {"letra.obj", FormatoMalha::Obj, obj + "f 1 x 2\n", "names nothing"},
        {"vazio.obj", FormatoMalha::Obj, "# nada\n", "no vertices"},
        // "1/ 2" is vertex 1 with texture coordinate 2 to VTK's reader, in a
        // file without any (it read through a null list): a crash the
        // fuzzer found. The other forms with an empty part still pass.
        {"barra.obj", FormatoMalha::Obj, obj + "f 1/ 2 3\n", "ends in a slash"},
        {"barras.obj", FormatoMalha::Obj, obj + "f 1 2 3//\n", "ends in a slash"},
        {"normais.obj", FormatoMalha::Obj, obj + "vn 0 0 1\nf 1//1 2//1 3//1\n", nullptr},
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

// What the child reads comes back through the shared memory: the VRML
// importer's actor with its colour, the poly data's mesh; a check before
// the import leaves the result for it, so the child runs once.
TEST_F(GuardaMalha, TheChildHandsBackWhatItRead) {
    CGuardaMalha guarda;
    std::vector<AtorLido> lidos;
    QString motivo;
    const QString wrl = arquivo(QStringLiteral("cena.wrl"), kVrml);
    ASSERT_TRUE(guarda.lerNoFilho(wrl, FormatoMalha::Vrml, lidos, &motivo)) << motivo.toStdString();
    ASSERT_EQ(lidos.size(), 1u);
    EXPECT_TRUE(lidos[0].comAtor);
    EXPECT_FALSE(lidos[0].definido);
    EXPECT_DOUBLE_EQ(lidos[0].corDifusa[0], 1);
    EXPECT_DOUBLE_EQ(lidos[0].corDifusa[1], 0);
    ASSERT_TRUE(lidos[0].malha);
    EXPECT_EQ(lidos[0].malha->GetNumberOfPoints(), 3);
    EXPECT_EQ(lidos[0].malha->GetNumberOfPolys(), 1);
    double p[3];
    lidos[0].malha->GetPoint(2, p);
    EXPECT_DOUBLE_EQ(p[1], 10);

    const QString pd = arquivo(QStringLiteral("triangulo.pd"), vtp("0 0 0 10 0 0 0 10 0", "0 1 2"));
    const int antes = guarda.processosIniciados();
    ASSERT_TRUE(guarda.verificar(pd, FormatoMalha::PolyDataXml, &motivo)) << motivo.toStdString();
    ASSERT_TRUE(guarda.lerNoFilho(pd, FormatoMalha::PolyDataXml, lidos, &motivo)) << motivo.toStdString();
    EXPECT_EQ(guarda.processosIniciados(), antes + 1);
    ASSERT_EQ(lidos.size(), 1u);
    EXPECT_FALSE(lidos[0].comAtor);
    EXPECT_EQ(lidos[0].malha->GetNumberOfPolys(), 1);
    // Not a kind of the child's.
    EXPECT_FALSE(guarda.lerNoFilho(arquivo(QStringLiteral("a.ply"), plyAscii()), FormatoMalha::Ply, lidos));
    EXPECT_TRUE(lidos.empty());
}

// A child that answers "ok" but hands back damaged data, or a texture
// outside the model's folder, gets the file refused; so does a material
// naming a texture outside it, before any child runs.
TEST_F(GuardaMalha, WhatTheChildHandsBackIsCheckedAgain) {
    namespace pm = ozra::sonda::malha;
    const auto entrega = [&](const QString& nome, std::uint64_t id, const std::string& textura) {
        const QString c = pasta.filePath(nome);
        QFile f(c);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        pm::Escrita e(f.handle());
        e.bytes(pm::kAssinatura, sizeof pm::kAssinatura);
        e.u32(1);
        e.u8(pm::kComAtor);
        for (int i = 0; i < 14; ++i) e.f64(1);
        for (int i = 0; i < 16; ++i) e.f64(i % 5 == 0 ? 1 : 0);
        e.texto(textura);
        e.u64(3);
        for (double x : {0., 0., 0., 10., 0., 0., 0., 10., 0.}) e.f64(x);
        e.u8(0);
        e.u8(0);
        for (int t = 0; t < 4; ++t) {
            e.u64(t == 2 ? 1 : 0);
            e.u64(t == 2 ? 3 : 0);
            if (t != 2) continue;
            for (std::uint64_t o : {0, 3}) e.u64(o);
            for (std::uint64_t i : {std::uint64_t(0), std::uint64_t(1), id}) e.u64(i);
        }
        EXPECT_TRUE(e.fechar());
        return c;
    };
    const QString wrl = arquivo(QStringLiteral("cena.wrl"), kVrml);
    const struct {
        const char* nome;
        std::uint64_t id;
        std::string textura;
        const char* motivo;  // nullptr: passes
    } casos[] = {
        {"boa.bin", 2, "", nullptr},
        {"indice.bin", 99, "", "a cell naming a point that is not there"},
        {"textura.bin", 2, "/etc/passwd", "outside the model's folder"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString bin = entrega(QLatin1String(c.nome), c.id, c.textura);
        // The stand-in copies the prepared answer into the descriptor it was given.
        CGuardaMalha::definirCaminhoSonda(
            sondaFalsa(QByteArray("eval \"cat '" + QFile::encodeName(bin) + "' >&$6\"; echo ok").constData()));
        CGuardaMalha guarda;
        std::vector<AtorLido> lidos;
        QString motivo;
        const bool ok = guarda.lerNoFilho(wrl, FormatoMalha::Vrml, lidos, &motivo);
        EXPECT_EQ(ok, c.motivo == nullptr) << motivo.toStdString();
        if (c.motivo) {
            EXPECT_TRUE(motivo.contains(QLatin1String(c.motivo))) << motivo.toStdString();
            EXPECT_TRUE(lidos.empty());
        } else {
            ASSERT_EQ(lidos.size(), 1u);
            EXPECT_EQ(lidos[0].malha->GetNumberOfPoints(), 3);
        }
    }

    // A material naming a texture two folders up: refused, no child run.
    CGuardaMalha::definirCaminhoSonda(sondaReal);
    arquivo(QStringLiteral("x.png"), "png");
    QDir().mkpath(pasta.filePath(QStringLiteral("a/b")));
    const QString mtl = arquivo(QStringLiteral("a/b/m.mtl"), "newmtl m\nmap_Kd ../../x.png\n");
    const QString obj = arquivo(QStringLiteral("a/b/m.obj"), "mtllib m.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
    CGuardaMalha guarda;
    std::vector<AtorLido> lidos;
    QString motivo;
    EXPECT_FALSE(guarda.lerNoFilho(obj, FormatoMalha::ObjMaterial, lidos, &motivo, mtl));
    EXPECT_TRUE(motivo.contains(QLatin1String("outside the model's folder"))) << motivo.toStdString();
    EXPECT_EQ(guarda.processosIniciados(), 0);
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
