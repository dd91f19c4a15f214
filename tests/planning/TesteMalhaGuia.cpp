// The mesh preview helpers of the guide panel's unit, without a window:
// meshes from outside read through the checked readers (a hostile file
// gives null and the process goes on), the settings file's path, the
// size and number captions, and the camera framing.
#include "BibliotecaTeste.h"
#include "app/CConfiguracaoGlobal.h"
#include "planning/GuideCropWidget.h"
#include "support/AmbienteTeste.h"
#include "support/MalhasTeste.h"
#include "support/SobSanitizador.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QtEndian>

#include <vtkCamera.h>
#include <vtkCubeSource.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPLYReader.h>
#include <vtkPolyData.h>
#include <vtkRenderer.h>

#include <cmath>

using namespace ozra::teste;

namespace {

/// Three vertices and two faces, the second by negative indices.
QByteArray objSimples() {
    // Seen from the third vertex, -3 -2 -1 count back to vertices 1 2 3, so both faces are the
    // same triangle, 10 wide in x and 10 high in y. The refused OBJ cases append one bad part to
    // this text, so what is refused there is the addition and not the base.
    return "# tres vertices\nv 0 0 0\nv 10 0 0\nv 0 10 0\nf 1 2 3\nf -3 -2 -1\n";
}

// Writes the bytes under "malhas" in the test's personal folder and returns the full path, ready
// for lerMalhaGuia(). The name is decoded as UTF-8, which keeps accented literals intact, and its
// ending matters because the reader is picked by it.
QString gravar(const char* nome, const QByteArray& dados) {
    const QString caminho = pastaPessoal() + QStringLiteral("/malhas/") + QString::fromUtf8(nome);
    gravarArquivo(caminho, dados);
    return caminho;
}

/// A binary STL whose header announces `facetas` facets and holds one.
QByteArray stlContagemExcessiva(quint32 facetas) {
    QByteArray d = stlBinario();
    // A binary STL keeps its facet count as a little-endian 32-bit number after an 80-byte header,
    // so the value is converted before its raw bytes are copied on any host.
    const quint32 n = qToLittleEndian(facetas);
    // Four bytes replace four at offset 80, so the file keeps its length and only the announced
    // count disagrees with the single facet that follows.
    d.replace(80, 4, QByteArray(reinterpret_cast<const char*>(&n), 4));
    return d;
}

}  // namespace

TEST(LeituraMalhaGuia, SoundMeshesOfTheThreeKindsAreReadInAnyCaseOfTheirEnding) {
    prepararBiblioteca();
    struct Caso {
        const char* nome;
        QByteArray dados;
    };
    // The endings mix upper and lower case on purpose. The three arguments of plyBinario() are the
    // vertex indices of its face, here all within the three vertices.
    const Caso casos[] = {
        {"guia.stl", stlBinario()},           {"texto.STL", stlAscii()},   {"guia.ply", plyAscii()},
        {"binaria.PlY", plyBinario(0, 1, 2)}, {"GUIDE.OBJ", objSimples()},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        vtkSmartPointer<vtkPolyData> m = lerMalhaGuia(gravar(c.nome, c.dados));
        // The null check is fatal because the lines after it dereference the mesh; a failure ends
        // the whole test, and the trace names the file that caused it.
        ASSERT_TRUE(m);
        EXPECT_EQ(m->GetNumberOfPoints(), 3);
        // A lower bound and not an exact count, since objSimples() lists two faces.
        EXPECT_GE(m->GetNumberOfCells(), 1);
        double b[6];
        // VTK fills the bounds as xmin, xmax, ymin, ymax, zmin, zmax, so the first two differences
        // are the width in x and the height in y.
        m->GetBounds(b);
        EXPECT_DOUBLE_EQ(b[1] - b[0], 10);
        EXPECT_DOUBLE_EQ(b[3] - b[2], 10);
    }
    // A name that is not ASCII reaches the reader as UTF-8.
    EXPECT_TRUE(lerMalhaGuia(gravar("guia-ação.obj", objSimples())));
    // Another ending has no reader.
    EXPECT_FALSE(lerMalhaGuia(gravar("guia.vtk", stlAscii())));
    // A path with no file behind it takes the same null result as an unreadable one, so callers
    // have one failure to test for.
    EXPECT_FALSE(lerMalhaGuia(pastaPessoal() + QStringLiteral("/nao-existe.stl")));
}

TEST(LeituraMalhaGuia, HostileFilesAreRefusedWithNullAndTheProcessGoesOn) {
    prepararBiblioteca();
    const QByteArray ply = plyAscii();
    const QByteArray stlTexto = stlAscii();
    struct Caso {
        const char* nome;
        QByteArray dados;
    };
    // Each entry breaks one promise of its format. Cutting the STL at 120 bytes leaves 36 of the
    // facet's 50 after the 84 before it; 0xffffffff facets of 50 bytes would need about 214 GB, a
    // size that no longer fits in 32 bits. Indices 7 and 99 lie past three vertices. OBJ counts
    // from 1, so 0 names nothing, -9 goes back before the first vertex, and "1/2" asks for a
    // second texture coordinate where one exists.
    const Caso casos[] = {
        {"cortado.stl", stlBinario().left(120)},
        {"texto-cortado.stl", stlTexto.left(stlTexto.indexOf("endloop"))},
        {"contagem.stl", stlContagemExcessiva(1000)},
        {"contagem-enorme.stl", stlContagemExcessiva(0xffffffffu)},
        {"vazio.stl", QByteArray()},
        {"indice.ply", QByteArray(ply).replace("3 0 1 2", "3 0 1 7")},
        {"binario-indice.ply", plyBinario(0, 1, 99)},
        {"sem-face.ply", plyBinario(0, 1, 2).left(plyBinario(0, 1, 2).size() - 13)},
        {"cortado.ply", ply.left(ply.size() - 6)},
        {"enorme.ply", cabecalhoPly("ascii", "2000000000", "1") + "0 0 0\n"},
        {"alem.obj", objSimples() + "f 1 2 9\n"},
        {"negativo.obj", objSimples() + "f -1 -2 -9\n"},
        {"zero.obj", objSimples() + "f 0 1 2\n"},
        {"textura.obj", objSimples() + "vt 0 0\nf 1/2 2/1 3/1\n"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_FALSE(lerMalhaGuia(gravar(c.nome, c.dados)));
    }
    // Each refusal is in the log with its file's name.
    const QByteArray log = lerArquivo(configuracaoGlobal()->caminhoLog());
    EXPECT_TRUE(log.contains("cortado.ply")) << log.toStdString();
}

// A binary PLY cut before its face, which the check refuses above: VTK's
// own reader, given it directly, takes the whole process down.
TEST(LeituraMalhaGuiaDeathTest, VtksPlyReaderDiesOnTheTruncatedFileTheCheckRefuses) {
    OZRA_PULAR_SOB_SANITIZADOR("where VTK's reader lands when it reads past its buffer");
    // In this style the child process runs the test binary afresh up to the death statement
    // instead of continuing from a bare fork, which matters when libraries may have started
    // threads. The setup above therefore runs in the child as well.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    prepararBiblioteca();
    const QByteArray ply = plyBinario(0, 1, 2);
    const QString caminho = gravar("sem-face.ply", ply.left(ply.size() - 13));
    // The checked reader refuses this very file first, in the parent process, which ties the crash
    // below to the input that the check keeps away from VTK.
    EXPECT_FALSE(lerMalhaGuia(caminho));
    // The statement runs in a child process. If the reader survives, the child prints its point
    // count and exits with 0, which does not count as a death, so the test fails and shows that
    // VTK now copes with the file.
    EXPECT_DEATH(
        {
            const QByteArray nome = QFile::encodeName(caminho);
            vtkNew<vtkPLYReader> leitor;
            leitor->SetFileName(nome.constData());
            leitor->Update();
            std::fprintf(stderr, "read %lld points\n",
                         static_cast<long long>(leitor->GetOutput()->GetNumberOfPoints()));
            std::exit(0);
        },
        "");
}

TEST(MalhaGuia, TheMainSettingsFileIsTheBaseFoldersProductIni) {
    CConfiguracaoGlobal* c = configuracaoGlobal();
    EXPECT_EQ(caminhoIniPrincipal(), pastaPessoal() + QStringLiteral("/quz/OzraDxViewer.ini"));
    // The settings object is shared by the whole process, so the folder is kept here and put back
    // at the end. The changed value shows in the next call, which means the path is built on each
    // call and not remembered.
    const QString antes = c->pastaBase;
    c->pastaBase = QStringLiteral("/opt/ozra");
    EXPECT_EQ(caminhoIniPrincipal(), "/opt/ozra/OzraDxViewer.ini");
    c->pastaBase = antes;
}

TEST(MalhaGuia, SizesAndNumbersInTheirCompactForm) {
    // The decimal sign follows the global language, so it is set explicitly for each half of the
    // test and restored afterwards.
    const QString idioma = configuracaoGlobal()->idioma;
    configuracaoGlobal()->idioma = QStringLiteral("en-US");
    // Negative sizes count as 0, units step by 1024, and at most two decimals are kept with
    // trailing zeros dropped: 10496 / 1024 gives 10.25. The unit is chosen before rounding, so
    // 1048575 bytes, 1023.999 KB, reads "1024 KB" and not "1 MB". MB is the largest unit, hence
    // 5120 MB for 5 GB.
    const struct {
        qint64 bytes;
        const char* texto;
    } tamanhos[] = {
        {-5, "0 B"},          {0, "0 B"},        {1, "1 B"},          {1023, "1023 B"},
        {1024, "1 KB"},       {1536, "1.5 KB"},  {8192, "8 KB"},      {10 * 1024 + 256, "10.25 KB"},
        {1048575, "1024 KB"}, {1048576, "1 MB"}, {1572864, "1.5 MB"}, {5LL * 1024 * 1024 * 1024, "5120 MB"},
    };
    for (const auto& t : tamanhos) EXPECT_EQ(formatarTamanhoArquivo(t.bytes), t.texto) << t.bytes;
    // Rounding to two decimals turns 0.004 into "0" and 2.999 into "3". Only zeros after the
    // decimal sign are dropped, so 120 and 10 keep theirs, and 1000.1 gets no thousands separator.
    const struct {
        double valor;
        const char* texto;
    } numeros[] = {
        {12.5, "12.5"}, {3, "3"},     {120, "120"}, {10.0, "10"},   {20.25, "20.25"},
        {30.5, "30.5"}, {0.004, "0"}, {2.999, "3"}, {-1.5, "-1.5"}, {1000.1, "1000.1"},
    };
    for (const auto& n : numeros) EXPECT_EQ(formatarNumeroCompacto(n.valor), n.texto) << n.valor;
    // A Portuguese interface: the decimal comma.
    configuracaoGlobal()->idioma = QStringLiteral("pt-BR");
    EXPECT_EQ(formatarNumeroCompacto(12.5), QStringLiteral("12,5"));
    EXPECT_EQ(formatarTamanhoArquivo(1536), QStringLiteral("1,5 KB"));
    EXPECT_EQ(formatarNumeroCompacto(3), QStringLiteral("3"));
    configuracaoGlobal()->idioma = idioma;
}

TEST(MalhaGuia, TheCameraLooksAcrossTheLongestExtentWithItsAxisUp) {
    struct Caso {
        const char* descricao;
        double extensao[3];
        double lado[3];  ///< from the focal point towards the camera
        double cima[3];
    };
    // The longest axis becomes the up direction, and on a tie the earlier axis wins: x for the
    // cube, y over z in the last case. The camera stands on the y side, except when y is the up
    // axis and it moves to x.
    const Caso casos[] = {
        {"longest along z", {10, 20.25, 30.5}, {0, 1, 0}, {0, 0, 1}},
        {"longest along y", {10, 30, 5}, {1, 0, 0}, {0, 1, 0}},
        {"longest along x", {30, 10, 5}, {0, 1, 0}, {1, 0, 0}},
        {"a cube", {10, 10, 10}, {0, 1, 0}, {1, 0, 0}},
        {"a tie of y and z above x", {4, 12, 12}, {1, 0, 0}, {0, 1, 0}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.descricao);
        vtkNew<vtkCubeSource> cubo;
        // The box lies away from the origin so that a camera aimed at the origin instead of the
        // centre of the bounds would fail.
        cubo->SetCenter(5, -7, 100);
        cubo->SetXLength(c.extensao[0]);
        cubo->SetYLength(c.extensao[1]);
        cubo->SetZLength(c.extensao[2]);
        cubo->Update();
        vtkNew<vtkRenderer> r;
        enquadrarCameraMalha(r, cubo->GetOutput());
        vtkCamera* cam = r->GetActiveCamera();
        double f[3], p[3], v[3], d[3];
        cam->GetFocalPoint(f);
        cam->GetPosition(p);
        cam->GetViewUp(v);
        // The vector from the focal point to the camera is reduced to length 1, so the direction
        // can be compared without fixing how far away the camera stands.
        for (int i = 0; i < 3; ++i) d[i] = p[i] - f[i];
        vtkMath::Normalize(d);
        const double centro[3] = {5, -7, 100};
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(f[i], centro[i], 1e-9) << i;
            EXPECT_NEAR(d[i], c.lado[i], 1e-9) << i;
            EXPECT_NEAR(v[i], c.cima[i], 1e-9) << i;
        }
        // The whole box is in front of the camera and inside its clipping range.
        const double distancia = std::sqrt(vtkMath::Distance2BetweenPoints(p, f));
        double perto, longe;
        cam->GetClippingRange(perto, longe);
        // Half the box's depth along the line of sight.
        double meia = 0;
        // The viewing side is a unit axis, so the sum keeps one half extent: for {10, 20.25, 30.5}
        // seen along y it is 10.125. The near plane must then lie closer than the distance less
        // that amount, and the far plane beyond the distance plus it.
        for (int i = 0; i < 3; ++i) meia += std::abs(c.lado[i]) * c.extensao[i] / 2;
        EXPECT_LT(perto, distancia - meia);
        EXPECT_GT(longe, distancia + meia);
    }
}

TEST(MalhaGuia, FramingIgnoresWhatHasNothingToFrame) {
    vtkNew<vtkRenderer> r;
    // Asking for the active camera creates it, so it exists before the position is set. That
    // position is arbitrary and serves as a marker: a framing that went ahead in any of the three
    // calls would move it.
    vtkCamera* cam = r->GetActiveCamera();
    cam->SetPosition(1, 2, 3);
    vtkNew<vtkPolyData> vazio;
    enquadrarCameraMalha(r, vazio);
    enquadrarCameraMalha(r, nullptr);
    enquadrarCameraMalha(nullptr, vazio);
    double p[3];
    cam->GetPosition(p);
    EXPECT_DOUBLE_EQ(p[0], 1);
    EXPECT_DOUBLE_EQ(p[1], 2);
    EXPECT_DOUBLE_EQ(p[2], 3);
}
