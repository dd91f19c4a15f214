// The mesh import of a study with its 3D view and slice views: hostile
// files made here are refused with their reason and add nothing (no
// element, no actor in the 3D view), and the process lives; sound files of
// every kind come in as the import rules say (extension case, textures,
// the special geometry, a property file's crop, the jaw choice).
#include "EstudoVistas.h"

#include "app/CInteracaoUsuarioRoteiro.h"
#include "stores/CAtor.h"
#include "stores/TiposAtor.h"
#include "support/MalhasTeste.h"
#include "views/volume3d/CVolume3d.h"

#include <QBuffer>
#include <QColor>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <vtkActor.h>
#include <vtkIdList.h>
#include <vtkImageData.h>
#include <vtkMatrix4x4.h>
#include <vtkPlaneCollection.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkPropCollection.h>
#include <vtkProperty.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkTexture.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using namespace ozra::teste;

namespace {

/// A picture of `lado` pixels square in `formato` ("PNG", "JPG").
QByteArray figura(int lado, const char* formato) {
    QImage im(lado, lado, QImage::Format_RGB32);
    im.fill(QColor(200, 120, 40));
    QByteArray d;
    QBuffer b(&d);
    b.open(QIODevice::WriteOnly);
    im.save(&b, formato);
    return d;
}

/// An OBJ of four vertices and two faces, the second by negative indices
/// (the vertices 2, 3 and 4).
QByteArray objNegativo() {
    return "v 0 0 0\nv 10 0 0\nv 0 10 0\nv 0 0 10\nf 1 2 3\nf -3 -2 -1\n";
}

/// An OBJ of one textured triangle using material "m" of `mtl`.
QByteArray objComMaterial(const char* mtl) {
    return QByteArray("mtllib ") + mtl +
           "\nv 0 0 0\nv 10 0 0\nv 0 10 0\nvt 0 0\nvt 1 0\nvt 0 1\nusemtl m\nf 1/1 2/2 3/3\n";
}

class ImportacaoMalha : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(pasta.isValid());
        anterior = CInteracaoUsuario::instalar(&roteiro);
        janela->SetSize(120, 120);
        janela->SetMultiSamples(0);
        janela->OffScreenRenderingOn();
        janela->AddRenderer(vista.renderizador);
        vista.janela = janela;
        v.estudo.volume3d = &vista;
    }
    void TearDown() override {
        v.estudo.volume3d = nullptr;
        CInteracaoUsuario::instalar(anterior);
    }
    QString arquivo(const QString& nome, const QByteArray& dados) {
        const QString c = pasta.filePath(nome);
        QDir().mkpath(QFileInfo(c).absolutePath());
        gravarArquivo(c, dados);
        return c;
    }
    int elementos() const { return v.estudo.elementos->elementos.size(); }
    int props() const { return vista.renderizador->GetViewProps()->GetNumberOfItems(); }
    CAtor* ultimo() const { return v.estudo.elementos->elementos.last(); }
    QStringList mensagens() {
        QStringList r;
        for (const auto& m : roteiro.mostradas) r << m.texto;
        roteiro.mostradas.clear();
        return r;
    }
    static vtkPolyData* malha(const CAtor* a) {
        return a && a->ator && a->ator->GetMapper() ? vtkPolyData::SafeDownCast(a->ator->GetMapper()->GetInput())
                                                    : nullptr;
    }
    static int ladoTextura(const CAtor* a) {
        vtkTexture* t = a && a->ator ? a->ator->GetTexture() : nullptr;
        if (!t || !t->GetInput()) return 0;
        return t->GetInput()->GetDimensions()[0];
    }

    EstudoVistas v;
    CVolume3d vista{&v.estudo};
    vtkSmartPointer<vtkRenderWindow> janela = vtkSmartPointer<vtkRenderWindow>::New();
    CInteracaoUsuarioRoteiro roteiro;
    CInteracaoUsuario* anterior = nullptr;
    QTemporaryDir pasta;
};

}  // namespace

// Every hostile file: its message names the file and says why, the element
// list and the 3D view's props stay as they were, and the process lives
// (without the checks the PLY cases abort it inside VTK's reader).
TEST_F(ImportacaoMalha, HostileFilesAreRefusedWithTheirReasonAndAddNothing) {
    const QByteArray ply = plyAscii();
    const QByteArray obj = objTriangulo();
    const QByteArray vrml = vrmlTriangulo();
    const QByteArray png = figura(8, "PNG");
    // A model two folders down whose material names a picture two up.
    arquivo(QStringLiteral("x.png"), png);
    arquivo(QStringLiteral("a/b/fora.mtl"), "newmtl m\nKd 1 1 1\nmap_Kd ../../x.png\n");
    arquivo(QStringLiteral("quebrada.mtl"), "newmtl m\nKd 1 1 1\nmap_Kd quebrada.png\n");
    arquivo(QStringLiteral("quebrada.png"), png.left(png.size() / 2));
    const struct {
        const char* nome;
        QByteArray dados;
        const char* motivo;
    } casos[] = {
        {"ascii-cortado.ply", ply.left(ply.size() - 8), "cut short"},
        {"binario-cortado.ply", plyBinario(0, 1, 2).left(plyBinario(0, 1, 2).size() - 6), "cut short"},
        {"indice.ply", QByteArray(ply).replace("3 0 1 2", "3 0 1 7"), "names vertex 7"},
        {"binario-indice.ply", plyBinario(0, 1, 99), "names vertex 99"},
        {"indice.obj", obj + "f 1 2 9\n", "beyond"},
        {"zero.obj", obj + "f 0 1 2\n", "names nothing"},
        {"antes.obj", obj + "f -4 -2 -1\n", "reaches before"},
        {"contagem.ply", cabecalhoPly("binary_little_endian", "2000000000", "1") + QByteArray(40, '\0'),
         "more than its"},
        {"contagem-texto.ply", cabecalhoPly("ascii", "2000000000", "1") + "0 0 0\n", "more than its"},
        {"nan.ply", plyBinario(0, 1, 2, false, "3", std::numeric_limits<float>::quiet_NaN()), "finite"},
        {"nan.obj", QByteArray(obj).replace("v 10 0 0", "v nan 0 0"), "finite"},
        {"nan.stl", QByteArray(stlAscii()).replace("vertex 0 0 0", "vertex nan 0 0"), "damaged"},
        {"vazio.obj", QByteArray(), "empty"},
        {"vazio.ply", QByteArray(), "empty"},
        {"vazio.stl", QByteArray(), "damaged"},
        {"deslocamento.pd",
         vtp("0 0 0 10 0 0 0 10 0", "0 1 2").replace(">3</DataArray></Polys>", ">9</DataArray></Polys>"),
         "connectivity"},
        {"cortado.wrl", vrml.left(vrml.indexOf("0 10 0")), "nothing to draw"},
        {"a/b/fora.obj", objComMaterial("fora.mtl"), "outside the model's folder"},
        // The importer dies on the truncated texture: in the child.
        {"quebrada.obj", objComMaterial("quebrada.mtl"), "took the model checker down"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString caminho = arquivo(QLatin1String(c.nome), c.dados);
        const int antesElementos = elementos();
        const int antesProps = props();
        mensagens();
        v.estudo.importarMalha(caminho);
        EXPECT_EQ(elementos(), antesElementos);
        EXPECT_EQ(props(), antesProps);
        const QStringList m = mensagens();
        ASSERT_EQ(m.size(), 1);
        EXPECT_TRUE(m.first().contains(caminho)) << m.first().toStdString();
        EXPECT_TRUE(m.first().contains(QLatin1String(c.motivo))) << m.first().toStdString();
        // Some reason beyond the file's name.
        EXPECT_GT(m.first().size(), caminho.size() + 30) << m.first().toStdString();
    }
    // A valid negative index is read: both faces, the second naming the
    // last three vertices.
    v.estudo.importarMalha(arquivo(QStringLiteral("negativo.obj"), objNegativo()));
    EXPECT_TRUE(mensagens().isEmpty());
    vtkPolyData* pd = malha(ultimo());
    ASSERT_TRUE(pd);
    ASSERT_EQ(pd->GetNumberOfPolys(), 2);
    vtkNew<vtkIdList> ids;
    pd->GetCellPoints(1, ids);
    ASSERT_EQ(ids->GetNumberOfIds(), 3);
    double p[3];
    pd->GetPoint(ids->GetId(2), p);
    EXPECT_DOUBLE_EQ(p[2], 10);
    pd->GetPoint(ids->GetId(0), p);
    EXPECT_DOUBLE_EQ(p[0], 10);
}

// The PLY and VRML endings are told apart by case, the others not; each
// kind read comes in as its reader gives it, the child's kinds through
// what the child handed back.
TEST_F(ImportacaoMalha, EndingsAndKindsAreReadAsTheImportRulesSay) {
    const struct {
        const char* nome;
        QByteArray dados;
        bool lido;
        int pontos;
    } casos[] = {
        {"modelo.PLY", plyAscii(), false, 0},  {"modelo.WRL", vrmlTriangulo(), false, 0},
        {"modelo.STL", stlBinario(), true, 3}, {"modelo.OBJ", objNegativo(), true, 4},
        {"modelo.ply", plyAscii(), true, 3},   {"modelo.pd", vtp("0 0 0 10 0 0 0 10 0", "0 1 2"), true, 3},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const int antes = elementos();
        mensagens();
        v.estudo.importarMalha(arquivo(QLatin1String(c.nome), c.dados));
        EXPECT_EQ(elementos(), antes + (c.lido ? 1 : 0));
        EXPECT_EQ(mensagens().isEmpty(), c.lido);
        if (!c.lido) continue;
        vtkPolyData* pd = malha(ultimo());
        ASSERT_TRUE(pd);
        EXPECT_EQ(pd->GetNumberOfPoints(), c.pontos);
        EXPECT_EQ(ultimo()->tipo, kTipoAtorCaminho);
        EXPECT_TRUE(ultimo()->contorno);
    }

    // A VRML scene: the importer's actor (red, from the file) is in the 3D
    // view; the element itself is not that actor (no node is named after
    // the file).
    const int antesProps = props();
    v.estudo.importarMalha(arquivo(QStringLiteral("cena.wrl"), vrmlTriangulo()));
    EXPECT_TRUE(mensagens().isEmpty());
    EXPECT_EQ(props(), antesProps + 2);
    bool vermelho = false;
    vtkPropCollection* todos = vista.renderizador->GetViewProps();
    todos->InitTraversal();
    while (vtkProp* p = todos->GetNextProp()) {
        auto* a = vtkActor::SafeDownCast(p);
        if (!a || a == ultimo()->ator || !a->GetMapper()) continue;
        const double* cor = a->GetProperty()->GetColor();
        auto* pd = vtkPolyData::SafeDownCast(a->GetMapper()->GetInput());
        if (cor[0] > 0.99 && cor[1] < 0.01 && pd && pd->GetNumberOfPoints() == 3) vermelho = true;
    }
    EXPECT_TRUE(vermelho);
}

// Textures: the importer's own texture wins over a PNG beside the model; a
// material without one lets the PNG in, and a JPEG of the same base wins.
TEST_F(ImportacaoMalha, TheTextureRulesOfObjMtlAndPictures) {
    arquivo(QStringLiteral("propria.png"), figura(4, "PNG"));
    // Textured by its material: the picture beside it stays out.
    arquivo(QStringLiteral("com.mtl"), "newmtl m\nKd 0 1 0\nmap_Kd propria.png\n");
    arquivo(QStringLiteral("com.png"), figura(8, "PNG"));
    v.estudo.importarMalha(arquivo(QStringLiteral("com.obj"), objComMaterial("com.mtl")));
    ASSERT_TRUE(mensagens().isEmpty());
    EXPECT_EQ(ladoTextura(ultimo()), 4);
    EXPECT_NEAR(ultimo()->ator->GetProperty()->GetDiffuseColor()[1], 1, 1e-6);
    ASSERT_TRUE(malha(ultimo()));
    EXPECT_TRUE(malha(ultimo())->GetPointData()->GetTCoords());
    // A material without a texture: the PNG beside it, then the JPEG.
    arquivo(QStringLiteral("sem.mtl"), "newmtl m\nKd 0 0 1\n");
    arquivo(QStringLiteral("sem.png"), figura(8, "PNG"));
    v.estudo.importarMalha(arquivo(QStringLiteral("sem.obj"), objComMaterial("sem.mtl")));
    ASSERT_TRUE(mensagens().isEmpty());
    EXPECT_EQ(ladoTextura(ultimo()), 8);
    arquivo(QStringLiteral("sem.jpg"), figura(16, "JPG"));
    v.estudo.importarMalha(pasta.filePath(QStringLiteral("sem.obj")));
    EXPECT_EQ(ladoTextura(ultimo()), 16);
    // A PLY with both pictures beside it: the JPEG.
    arquivo(QStringLiteral("scan.png"), figura(8, "PNG"));
    arquivo(QStringLiteral("scan.jpg"), figura(16, "JPG"));
    v.estudo.importarMalha(arquivo(QStringLiteral("scan.ply"), plyAscii()));
    ASSERT_TRUE(mensagens().isEmpty());
    EXPECT_EQ(ladoTextura(ultimo()), 16);
}

TEST_F(ImportacaoMalha, GeometryCropAndJawChoice) {
    // A special geometry without a property file: empty, kind 17, upside down.
    v.estudo.importarMalha(QStringLiteral("geometria"));
    ASSERT_TRUE(malha(ultimo()));
    EXPECT_EQ(ultimo()->tipo, kTipoAtorGeometria);
    EXPECT_EQ(malha(ultimo())->GetNumberOfPoints(), 0);
    vtkMatrix4x4* m = ultimo()->ator->GetMatrix();
    EXPECT_NEAR(m->GetElement(0, 0), 1, 1e-9);
    EXPECT_NEAR(m->GetElement(1, 1), -1, 1e-9);
    EXPECT_NEAR(m->GetElement(2, 2), -1, 1e-9);

    // A property file with its crop switched on clips the mapper at once.
    const QString stl = arquivo(QStringLiteral("cortado/arcada.stl"), stlBinario());
    gravarArquivo(stl + QStringLiteral(".prop"), "1 2 3\n0 0 90\n1 1 1\n4\n0\n1\n0 0 0 5 6 7\n12\n");
    v.estudo.importarMalha(stl);
    ASSERT_TRUE(ultimo()->ator->GetMapper());
    vtkPlaneCollection* planos = ultimo()->ator->GetMapper()->GetClippingPlanes();
    ASSERT_TRUE(planos);
    EXPECT_EQ(planos->GetNumberOfItems(), 6);
    EXPECT_EQ(ultimo()->tipo, 12);

    // Both jaw choices give the element the plain import gives.
    const QString obj = arquivo(QStringLiteral("arcada.obj"), objNegativo());
    struct Elemento {
        QString nome;
        int tipo;
        vtkIdType pontos;
        double limites[6];
    };
    const auto ler = [&] {
        Elemento e{ultimo()->nome, ultimo()->tipo, malha(ultimo())->GetNumberOfPoints(), {}};
        malha(ultimo())->GetBounds(e.limites);
        return e;
    };
    v.estudo.importarMalha(obj);
    const Elemento simples = ler();
    for (int arcada : {1, 2}) {
        SCOPED_TRACE(arcada);
        v.estudo.importarMalhaTipo(obj, arcada);
        const Elemento e = ler();
        EXPECT_EQ(e.nome, simples.nome);
        EXPECT_EQ(e.tipo, simples.tipo);
        EXPECT_EQ(e.pontos, simples.pontos);
        for (int i = 0; i < 6; ++i) EXPECT_DOUBLE_EQ(e.limites[i], simples.limites[i]);
    }
}
