// Meshes leaving the study: the file names of the export options, each
// file read back through our own readers equal to the mesh under the
// export transform, the articulator offsets, the texture of an OBJ, the
// volume of a volume element, the bone surface and the safe writes.
#include "../views/slices/EstudoVistas.h"

#include "app/CConfiguracaoGlobal.h"
#include "platform/VerificacaoMalha.h"
#include "stores/CAtor.h"
#include "stores/Template.h"
#include "stores/TiposAtor.h"
#include "support/LimiteGravacao.h"
#include "views/slices/LeitorStl.h"
#include "views/volume3d/CListaElementos.h"
#include "volume/ExportacaoMalha.h"
#include "volume/GeometriaAnalise.h"

#include <QDir>
#include <QFileInfo>

#include <vtkActor.h>
#include <vtkIdList.h>
#include <vtkImageData.h>
#include <vtkLineSource.h>
#include <vtkMatrix4x4.h>
#include <vtkOBJReader.h>
#include <vtkPLYReader.h>
#include <vtkPlaneSource.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkSmartVolumeMapper.h>
#include <vtkSphereSource.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>
#include <vtkTriangleFilter.h>
#include <vtkVolume.h>
#include <vtkXMLPolyDataReader.h>

#include <gtest/gtest.h>

using namespace exportacaoMalha;

namespace {

/// A sphere far from the origin (so that a turn about the centre and a
/// turn about the origin differ), triangulated.
vtkSmartPointer<vtkPolyData> esfera() {
    vtkNew<vtkSphereSource> s;
    s->SetCenter(40, 25, 60);
    s->SetRadius(7);
    s->SetThetaResolution(12);
    s->SetPhiResolution(9);
    vtkNew<vtkTriangleFilter> t;
    t->SetInputConnection(s->GetOutputPort());
    t->Update();
    auto m = vtkSmartPointer<vtkPolyData>::New();
    m->DeepCopy(t->GetOutput());
    return m;
}

vtkSmartPointer<vtkActor> atorCom(vtkPolyData* malha) {
    auto mapper = vtkSmartPointer<vtkPolyDataMapper>::New();
    mapper->SetInputData(malha);
    auto a = vtkSmartPointer<vtkActor>::New();
    a->SetMapper(mapper);
    a->SetPosition(3, -4, 5);
    a->SetOrientation(10, 20, 30);
    return a;
}

/// The output of VTK's reader `R` on `arquivo`.
template <class R>
vtkSmartPointer<vtkPolyData> lerVtk(const QString& arquivo) {
    vtkNew<R> r;
    r->SetFileName(QFile::encodeName(arquivo).constData());
    r->Update();
    auto m = vtkSmartPointer<vtkPolyData>::New();
    m->DeepCopy(r->GetOutput());
    return m;
}

/// The file read back: STL by our checked reader, PLY and OBJ after the
/// model checks, VTP by VTK's XML reader (our own output).
vtkSmartPointer<vtkPolyData> lerDeVolta(const QString& arquivo) {
    const QString ext = QFileInfo(arquivo).suffix().toLower();
    QString motivo;
    if (ext == "stl") {
        auto m = vtkSmartPointer<vtkPolyData>::New();
        if (!lerStl(arquivo, m, &motivo)) ADD_FAILURE() << motivo.toStdString();
        return m;
    }
    if (ext == "ply") {
        if (!ozra::plataforma::verificarPly(arquivo, &motivo)) ADD_FAILURE() << motivo.toStdString();
        return lerVtk<vtkPLYReader>(arquivo);
    }
    if (ext == "obj") {
        if (!ozra::plataforma::verificarObj(arquivo, &motivo)) ADD_FAILURE() << motivo.toStdString();
        return lerVtk<vtkOBJReader>(arquivo);
    }
    return lerVtk<vtkXMLPolyDataReader>(arquivo);
}

/// Triangle by triangle, corner by corner, `lida` equals `malha` under `t`
/// within `tolerancia` mm.
void esperarIgual(vtkPolyData* lida, vtkPolyData* malha, vtkTransform* t, double tolerancia,
                  const std::string& rotulo) {
    ASSERT_EQ(lida->GetNumberOfPolys(), malha->GetNumberOfPolys()) << rotulo;
    vtkNew<vtkIdList> a, b;
    double pior = 0;
    for (vtkIdType c = 0; c < malha->GetNumberOfCells(); ++c) {
        malha->GetCellPoints(c, a);
        lida->GetCellPoints(c, b);
        ASSERT_EQ(a->GetNumberOfIds(), b->GetNumberOfIds()) << rotulo;
        for (vtkIdType k = 0; k < a->GetNumberOfIds(); ++k) {
            double p[3], q[3];
            t->TransformPoint(malha->GetPoint(a->GetId(k)), p);
            lida->GetPoint(b->GetId(k), q);
            for (int e = 0; e < 3; ++e) pior = std::max(pior, std::abs(p[e] - q[e]));
        }
    }
    EXPECT_LT(pior, tolerancia) << rotulo;
}

class ExportacaoMalha : public ::testing::Test {
protected:
    void SetUp() override {
        // One folder per case, named with accents: paths are UTF-8.
        pasta = QDir(ozra::teste::pastaPessoal())
                    .filePath(QStringLiteral("Caso São José ") +
                              QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        caso = QDir(pasta).filePath(QStringLiteral("caso"));
        QDir().mkpath(caso);
        v.estudo.pastaCaso = caso;
        QFile::remove(caminhoDados(QStringLiteral("Articulador.txt")));
    }
    /// T as the test builds it on its own: the actor's matrix, the turns
    /// about the world axes, then the articulator's move.
    vtkSmartPointer<vtkTransform> transformacao(vtkActor* a, const Opcoes& o, const double mover[3] = nullptr) {
        auto t = vtkSmartPointer<vtkTransform>::New();
        t->PostMultiply();
        t->Concatenate(a->GetMatrix());
        if (o.girarX) t->RotateX(180);
        if (o.girarY) t->RotateY(180);
        if (o.girarZ) t->RotateZ(180);
        if (mover) t->Translate(mover);
        return t;
    }
    QStringList arquivos() const {
        QStringList r = QDir(pasta).entryList(QDir::Files);
        for (const QString& c : QDir(caso).entryList(QDir::Files)) r << "caso/" + c;
        return r;
    }

    ozra::teste::EstudoVistas v;
    QString pasta, caso;
};

}  // namespace

// The names of the options, each file written where the name says, read
// back equal to the mesh where it stands in the scene and turned as asked.
TEST_F(ExportacaoMalha, EachElementIsWrittenUnderItsOptionsNameAsItStandsInTheScene) {
    const auto malha = esfera();
    const auto ator = atorCom(malha);
    const struct {
        const char* nome;  ///< the element's name; relative: in the case folder
        int tipo;
        const char* formato;
        bool x, y, z;
        int articulador;
        bool posicionado;
        const char* arquivo;  ///< relative to `pasta`
    } casos[] = {
        {"arcada.stl", 0, "", false, false, false, 0, true, "arcada_posicionado.stl"},
        {"arcada.stl", 0, "ply", false, true, false, 0, true, "arcada_posicionado_giradoY.ply"},
        {"guia.obj", 0, "", false, false, false, 2, false, "guia_type_a.obj"},
        {"geometria", kTipoAtorGeometria, "Manter", false, false, false, 0, true, "caso/cranio_posicionado.stl"},
        {"model.stl", 0, "stl", false, false, false, 0, false, "model.stl.stl"},
        {"Canal", 0, "stl", false, false, false, 0, true, "caso/Canal_posicionado.stl"},
        {"modelo.PLY", 0, "Manter", true, false, true, 1, false, "modelo_bioart_giradoXZ.PLY"},
        {"modelo.ply", 0, "VTP", true, true, true, 0, false, "modelo.ply_giradoXYZ.vtp"},
    };
    for (const auto& c : casos) {
        CAtor a;
        a.ator = ator;
        a.tipo = c.tipo;
        a.nome =
            c.tipo == kTipoAtorGeometria || !QString(c.nome).contains('.') ? QString(c.nome) : pasta + "/" + c.nome;
        Opcoes o;
        o.formato = c.formato;
        o.girarX = c.x;
        o.girarY = c.y;
        o.girarZ = c.z;
        o.articulador = c.articulador;
        o.posicionado = c.posicionado;
        const QString esperado = pasta + "/" + c.arquivo;
        EXPECT_EQ(nomeArquivo(baseElemento(a, caso), o), esperado) << c.arquivo;
        QString arquivo, erro;
        ASSERT_TRUE(exportarMalha(v.estudo, &a, o, nullptr, 0, &arquivo, &erro)) << c.arquivo << erro.toStdString();
        EXPECT_EQ(arquivo, esperado);
        ASSERT_TRUE(QFileInfo::exists(esperado)) << c.arquivo;
        double mover[3] = {0, 0, 0};
        if (c.articulador) {
            mover[0] = v.cortes->coronal->posicaoCorte() - 159;
            mover[1] = v.cortes->sagital->posicaoCorte() - 185;
            mover[2] = v.cortes->axial->posicaoCorte() - 335;
        }
        esperarIgual(lerDeVolta(esperado), malha, transformacao(ator, o, c.articulador ? mover : nullptr), 1e-4,
                     c.arquivo);
    }
    EXPECT_EQ(arquivos().size(), int(std::size(casos)));

    // A name without an extension and no format: no writer, no file.
    CAtor canal;
    canal.ator = ator;
    canal.nome = "Canal";
    Opcoes o;
    o.posicionado = true;
    QString erro;
    EXPECT_FALSE(exportarMalha(v.estudo, &canal, o, nullptr, 0, nullptr, &erro));
    EXPECT_FALSE(erro.isEmpty());
    // Nor without a case folder for a relative name (never the working
    // folder), nor for an element without a mesh.
    v.estudo.pastaCaso.clear();
    o.formato = "stl";
    EXPECT_FALSE(exportarMalha(v.estudo, &canal, o, nullptr, 0, nullptr, &erro));
    CAtor vazio;
    vazio.nome = pasta + "/x.stl";
    EXPECT_FALSE(exportarMalha(v.estudo, &vazio, o, nullptr, 0, nullptr, &erro));
    EXPECT_EQ(arquivos().size(), int(std::size(casos)));
    // The suffixes replace the file's own extension, not a "." of a folder.
    EXPECT_EQ(nomeArquivo("/a.b/Canal", o), "/a.b/Canal_posicionado.stl");
    EXPECT_EQ(nomeArquivo("/a.b/Canal.stl", Opcoes{}), "/a.b/Canal.stl.stl");
}

// The articulator's move: the slice positions, "Articulador.txt" from the
// data folder when it is there (missing numbers 0), else -159, -185, -335.
TEST_F(ExportacaoMalha, TheArticulatorMovesByTheSlicePositionsAndItsOffsetFile) {
    v.cortes->moverCortes(12, 23, 34);
    const auto malha = esfera();
    const auto ator = atorCom(malha);
    const QString arquivo = caminhoDados(QStringLiteral("Articulador.txt"));
    QDir().mkpath(QFileInfo(arquivo).path());
    const struct {
        const char* texto;  ///< null: no file
        double a[3];
    } casos[] = {{nullptr, {0, 0, 0}}, {"1.5 -2\t3.25\n9", {1.5, -2, 3.25}}, {"7", {7, 0, 0}}, {"x 1 2", {0, 0, 0}}};
    for (const auto& c : casos) {
        QFile::remove(arquivo);
        if (c.texto) ozra::teste::gravarArquivo(arquivo, c.texto);
        double lidos[3];
        lerArticulador(arquivo, lidos);
        for (int e = 0; e < 3; ++e) EXPECT_DOUBLE_EQ(lidos[e], c.a[e]) << (c.texto ? c.texto : "no file");
        CAtor a;
        a.ator = ator;
        a.nome = pasta + "/arcada.stl";
        Opcoes o;
        o.articulador = 2;
        ASSERT_TRUE(exportarMalha(v.estudo, &a, o, nullptr, 0));
        const double mover[3] = {v.cortes->coronal->posicaoCorte() + c.a[0] - 159,
                                 v.cortes->sagital->posicaoCorte() + c.a[1] - 185,
                                 v.cortes->axial->posicaoCorte() + c.a[2] - 335};
        esperarIgual(lerDeVolta(pasta + "/arcada_type_a.stl"), malha, transformacao(ator, o, mover), 1e-4,
                     c.texto ? c.texto : "no file");
    }
}

// An OBJ model's picture goes beside its export, unless one is there.
TEST_F(ExportacaoMalha, AnObjModelsPictureIsCopiedBesideTheExportOnce) {
    const auto ator = atorCom(esfera());
    CAtor a;
    a.ator = ator;
    a.nome = pasta + "/guia.obj";
    ozra::teste::gravarArquivo(pasta + "/guia.png", "png da guia");
    Opcoes o;
    o.articulador = 2;
    ASSERT_TRUE(exportarMalha(v.estudo, &a, o, nullptr, 0));
    EXPECT_EQ(ozra::teste::lerArquivo(pasta + "/guia_type_a.png"), "png da guia");
    ozra::teste::gravarArquivo(pasta + "/guia.png", "outra");
    ASSERT_TRUE(exportarMalha(v.estudo, &a, o, nullptr, 0));
    EXPECT_EQ(ozra::teste::lerArquivo(pasta + "/guia_type_a.png"), "png da guia");
    // Exported as STL: no picture.
    o.formato = "stl";
    ASSERT_TRUE(exportarMalha(v.estudo, &a, o, nullptr, 0));
    EXPECT_FALSE(QFileInfo::exists(pasta + "/guia_type_a.png.stl"));
    EXPECT_EQ(QDir(pasta).entryList({"*.png"}, QDir::Files).size(), 2);
}

// A failed write is reported and leaves the file it would replace whole.
TEST_F(ExportacaoMalha, AFailedWriteIsReportedAndKeepsTheOldFile) {
    const auto ator = atorCom(esfera());
    CAtor a;
    a.ator = ator;
    a.nome = pasta + "/arcada.stl";
    Opcoes o;
    o.posicionado = true;
    const QString destino = pasta + "/arcada_posicionado.stl";
    ozra::teste::gravarArquivo(destino, "o arquivo antigo");
    QString erro;
    {
        ozra::teste::LimiteGravacao limite(200);
        EXPECT_FALSE(exportarMalha(v.estudo, &a, o, nullptr, 0, nullptr, &erro));
    }
    EXPECT_FALSE(erro.isEmpty());
    EXPECT_EQ(ozra::teste::lerArquivo(destino), "o arquivo antigo");
    // A folder that is not there.
    a.nome = pasta + "/nao/existe.stl";
    EXPECT_FALSE(exportarMalha(v.estudo, &a, o, nullptr, 0, nullptr, &erro));
    EXPECT_TRUE(erro.contains("existe_posicionado.stl")) << erro.toStdString();
    EXPECT_FALSE(gravarMalha(pasta + "/x.dxf", esfera(), &erro));
    EXPECT_FALSE(QFileInfo::exists(pasta + "/x.dxf"));
}

// A volume element is resampled through T into the image handed over.
TEST_F(ExportacaoMalha, AVolumeElementIsResampledThroughTheTransform) {
    vtkNew<vtkSmartVolumeMapper> mapper;
    mapper->SetInputData(v.estudo.imagemAtual());
    v.estudo.mapperVolume = mapper;
    v.estudo.volume = vtkSmartPointer<vtkVolume>::New();
    v.estudo.volume->SetMapper(mapper);
    vtkNew<vtkVolume> prop;
    CAtor a;
    a.volume = prop;
    Opcoes o;
    o.girarZ = true;
    for (int fonte : {0, 1}) {
        vtkNew<vtkImageData> saida;
        ASSERT_TRUE(exportarMalha(v.estudo, &a, o, saida, fonte)) << fonte;
        // Half a turn about z: the image now spans -63..0 in x and y.
        double b[6];
        saida->GetBounds(b);
        EXPECT_NEAR(b[0], -63, 1e-6);
        EXPECT_NEAR(b[1], 0, 1e-6);
        EXPECT_NEAR(b[3], 0, 1e-6);
        EXPECT_NEAR(b[5], 63, 1e-6);
        // The marker at (21, 41, 31) comes from (-21, -41, 31).
        const int ijk[3] = {63 - 21, 63 - 41, 31};
        EXPECT_NEAR(saida->GetScalarComponentAsDouble(ijk[0], ijk[1], ijk[2], 0), 3000, 1e-6);
        EXPECT_NEAR(saida->GetScalarComponentAsDouble(1, 1, 1, 0), 0, 1e-6);
    }
    EXPECT_TRUE(QDir(pasta).entryList(QDir::Files).isEmpty());
    // No image to receive it, or the second volume that is not there.
    EXPECT_FALSE(exportarMalha(v.estudo, &a, o, nullptr, 0));
    vtkNew<vtkImageData> saida;
    EXPECT_FALSE(exportarMalha(v.estudo, &a, o, saida, 2));
}

// The bone surface: PLY, OBJ and VTP only, the largest region alone.
TEST_F(ExportacaoMalha, TheBoneSurfaceIsTheLargestRegionAndNeverAnStl) {
    // Two blocks: the phantom's cube, and a small one apart from it.
    auto imagem = ozra::teste::fantasma();
    auto* p = static_cast<short*>(imagem->GetScalarPointer());
    for (int z = 2; z < 6; ++z)
        for (int y = 2; y < 6; ++y)
            for (int x = 2; x < 6; ++x) p[(z * 64 + y) * 64 + x] = 1000;
    QString erro;
    EXPECT_FALSE(gerarSuperficieArquivo(imagem, pasta + "/Cranio.stl", 500, &erro));
    EXPECT_FALSE(gerarSuperficieArquivo(imagem, pasta + "/Cranio.STL", 500, &erro));
    EXPECT_TRUE(QDir(pasta).entryList(QDir::Files).isEmpty());
    for (const char* nome : {"Cranio.ply", "Cranio.OBJ", "Cranio.vtp"}) {
        ASSERT_TRUE(gerarSuperficieArquivo(imagem, pasta + "/" + nome, 500, &erro)) << nome << erro.toStdString();
        const auto lida = lerDeVolta(pasta + "/" + nome);
        ASSERT_GT(lida->GetNumberOfPolys(), 100) << nome;
        double b[6];
        lida->GetBounds(b);
        EXPECT_GT(b[0], 14) << nome;  // the small block is not there
        EXPECT_LT(b[1], 49) << nome;
        EXPECT_GT(b[4], 14) << nome;
    }
    // No surface at all: nothing written.
    EXPECT_FALSE(gerarSuperficieArquivo(imagem, pasta + "/vazio.ply", 9000, &erro));
    EXPECT_FALSE(gerarSuperficieArquivo(nullptr, pasta + "/vazio.ply", 500, &erro));
    EXPECT_EQ(QDir(pasta).entryList(QDir::Files).size(), 3);
}

// An STL and its twin turned upside down.
TEST_F(ExportacaoMalha, AnStlGoesWithItsTwinTurnedAboutX) {
    const auto malha = esfera();
    ASSERT_TRUE(gravarStlComGirado(pasta + "/x-Pontos.stl", malha));
    vtkNew<vtkTransform> nada;
    esperarIgual(lerDeVolta(pasta + "/x-Pontos.stl"), malha, nada, 1e-4, "x-Pontos.stl");
    vtkNew<vtkTransform> giro;
    giro->RotateX(180);
    esperarIgual(lerDeVolta(pasta + "/x-Pontos-Girado.stl"), malha, giro, 1e-4, "x-Pontos-Girado.stl");
    EXPECT_EQ(QDir(pasta).entryList(QDir::Files).size(), 2);
}

namespace {

/// What an analysis drew: two named points, a line, a plane reaching out
/// of the study's bounds, a shown curve and a hidden one.
void desenharAnalise(ozra::teste::EstudoVistas& v, QList<vtkSmartPointer<vtkActor>>& atores) {
    GeometriaAnalise& g = *v.estudo.geometriaAnalise;
    g.adicionarPonto(30, 30, 30, "N");
    g.adicionarPonto(10, 20, 30, "S");
    auto linha = vtkSmartPointer<vtkLineSource>::New();
    linha->SetPoint1(5, 5, 5);
    linha->SetPoint2(20, 5, 5);
    g.linhas << linha;
    vtkNew<vtkPlaneSource> plano;
    plano->SetOrigin(-50, 10, 10);
    plano->SetPoint1(100, 10, 10);
    plano->SetPoint2(-50, 10, 40);
    g.adicionarPlano(plano);
    for (int oculta = 0; oculta < 2; ++oculta) {
        atores << vtkSmartPointer<vtkActor>::New();
        CAtor* a = v.estudo.elementos->adicionarAtor(atores.last(), QStringLiteral("arco"), 3, 0, 0, false);
        a->curva = std::make_shared<Template>();
        a->curva->adicionarPonto(1, 10, oculta ? 60 : 50, 20);
        a->curva->adicionarPonto(2, 40, oculta ? 60 : 50, 20);
        a->status = oculta;
    }
}

double limite(const QString& arquivo, int i) {
    auto m = vtkSmartPointer<vtkPolyData>::New();
    QString erro;
    if (!lerStl(arquivo, m, &erro)) return NAN;
    return m->GetBounds()[i];
}

}  // namespace

// The analysis drawings as STL: apart, points only give x-Pontos.stl and
// its twin and nothing else; together, one file and its twin; the plane
// clipped to the study, the hidden curve left out.
TEST_F(ExportacaoMalha, AnalysisDrawingsAreWrittenApartOrTogetherWithTheirTwins) {
    GeometriaAnalise& g = *v.estudo.geometriaAnalise;
    g.adicionarPonto(30, 30, 30, "N");
    g.adicionarPonto(10, 20, 30, "S");
    ASSERT_TRUE(exportarDesenhosStl(v.estudo, pasta + "/x.stl", true));
    EXPECT_EQ(QDir(pasta).entryList(QDir::Files), (QStringList{"x-Pontos-Girado.stl", "x-Pontos.stl"}));
    // Spheres of radius 1 round the points (as tessellated).
    EXPECT_NEAR(limite(pasta + "/x-Pontos.stl", 0), 9, 0.01);
    EXPECT_NEAR(limite(pasta + "/x-Pontos.stl", 3), 31, 0.01);
    EXPECT_NEAR(limite(pasta + "/x-Pontos-Girado.stl", 2), -31, 0.01);  // y turned about x
    EXPECT_NEAR(limite(pasta + "/x-Pontos-Girado.stl", 5), -29, 0.01);

    // Cleared: the names go with the points; nothing drawn still writes the
    // points' file, without facets.
    g.limpar();
    EXPECT_TRUE(g.pontos.isEmpty() && g.nomesPontos.isEmpty() && g.planos.isEmpty() && g.linhas.isEmpty());
    ASSERT_TRUE(exportarDesenhosStl(v.estudo, pasta + "/vazio.stl", true));
    EXPECT_EQ(QFileInfo(pasta + "/vazio-Pontos.stl").size(), 84);
    EXPECT_EQ(QDir(pasta).entryList({"vazio*"}, QDir::Files).size(), 2);

    QList<vtkSmartPointer<vtkActor>> atores;
    desenharAnalise(v, atores);
    ASSERT_EQ(g.nomesPontos, (QStringList{"N", "S"}));
    ASSERT_EQ(g.planos.size(), 1);
    EXPECT_EQ(g.planos[0]->GetXResolution(), 22);
    ASSERT_TRUE(exportarDesenhosStl(v.estudo, pasta + "/junto.stl", false));
    EXPECT_EQ(QDir(pasta).entryList({"junto*"}, QDir::Files), (QStringList{"junto-Girado.stl", "junto.stl"}));
    const QString junto = pasta + "/junto.stl";
    // The plane, clipped at the study's bounds.
    EXPECT_NEAR(limite(junto, 0), v.estudo.limites[0], 1e-3);
    EXPECT_NEAR(limite(junto, 1), v.estudo.limites[1], 1e-3);
    EXPECT_NEAR(limite(junto, 3), 50.3, 1e-2);  // the shown curve's tube; not the hidden one at 60

    ASSERT_TRUE(exportarDesenhosStl(v.estudo, pasta + "/sep.stl", true));
    EXPECT_EQ(QDir(pasta).entryList({"sep*"}, QDir::Files),
              (QStringList{"sep-Curvas-Girado.stl", "sep-Curvas.stl", "sep-Linhas-Girado.stl", "sep-Linhas.stl",
                           "sep-Planos-Girado.stl", "sep-Planos.stl", "sep-Pontos-Girado.stl", "sep-Pontos.stl"}));
    EXPECT_NEAR(limite(pasta + "/sep-Planos.stl", 2), 10, 1e-3);
    EXPECT_NEAR(limite(pasta + "/sep-Curvas.stl", 0), 10, 0.31);
    EXPECT_NEAR(limite(pasta + "/sep-Curvas.stl", 3), 50.3, 1e-2);
}
