// Turning the study by reslice, and the second volume of the 3D pane.

#include "ApoioVista3d.h"

#include "app/CInteracaoUsuarioRoteiro.h"
#include "app/ListasPontos.h"
#include "app/RegistroPonto.h"
#include "stores/CAtor.h"
#include "stores/Template.h"
#include "stores/TiposAtor.h"
#include "views/slices/PanControle.h"
#include "views/volume3d/CListaElementos.h"
#include "volume/FiltrosImagem.h"
#include "volume/vtkReamostragemDireta.h"

#include <QFile>

#include <vtkPointData.h>

#include <vtkActor.h>
#include <vtkCubeSource.h>
#include <vtkMetaImageWriter.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkSTLWriter.h>
#include <vtkSmartVolumeMapper.h>
#include <vtkTransform.h>
#include <vtkVolume.h>
#include <vtkXMLImageDataWriter.h>

#include <array>
#include <cmath>

using namespace ozra::teste;

namespace {

/// A 64 mm cube of 0 with bright 3 × 3 × 3 dots (3000) centred on `pontos`.
const std::array<std::array<int, 3>, 4> kPontos = {{{{20, 30, 30}}, {{44, 20, 36}}, {{30, 46, 22}}, {{38, 38, 44}}}};

vtkSmartPointer<vtkImageData> fantomaPontos() {
    const int nenhum[6] = {0, 0, 0, 0, 0, 0};
    auto img = fantoma(64, 0, 0, nenhum);
    for (const auto& p : kPontos)
        for (int dz = -1; dz <= 1; ++dz)
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    *static_cast<short*>(img->GetScalarPointer(p[0] + dx, p[1] + dy, p[2] + dz)) = 3000;
    return img;
}

/// The voxel of `img` nearest to world point `p` (mm), or −32768 outside.
double voxel(vtkImageData* img, const double p[3]) {
    const double* o = img->GetOrigin();
    const double* s = img->GetSpacing();
    const int* e = img->GetExtent();
    int ijk[3];
    for (int i = 0; i < 3; ++i) {
        ijk[i] = static_cast<int>(std::lround((p[i] - o[i]) / s[i]));
        if (ijk[i] < e[2 * i] || ijk[i] > e[2 * i + 1]) return -32768;
    }
    return img->GetScalarComponentAsDouble(ijk[0], ijk[1], ijk[2], 0);
}

/// The study with marked points, a curve element and a kind-14 mesh on the dots.
struct Cena {
    vtkSmartPointer<vtkImageData> imagem = fantomaPontos();
    EstudoVista e{imagem};
    CAtor* curva = nullptr;
    CAtor* malha = nullptr;
    vtkSmartPointer<vtkPolyData> poligonos = vtkSmartPointer<vtkPolyData>::New();

    Cena() {
        // The element list comes with the listener.
        e.estudo->setListener(&e.ouvinte);
        for (const auto& p : kPontos) {
            auto* r = new RegistroPonto();
            r->tipo = 6;
            r->x = p[0];
            r->y = p[1];
            r->z = p[2];
            e.estudo->pontos->lista1 << r;
        }
        curva = e.estudo->elementos->adicionarCurva(QStringLiteral("curva"));
        if (!curva || !curva->curva) throw std::runtime_error("no curve element");
        for (const auto& p : kPontos) curva->curva->adicionarPonto(0, p[0], p[1], p[2]);
        vtkNew<vtkPoints> pts;
        for (const auto& p : kPontos) pts->InsertNextPoint(p[0], p[1], p[2]);
        poligonos->SetPoints(pts);
        vtkNew<vtkPolyDataMapper> mapper;
        mapper->SetInputData(poligonos);
        vtkNew<vtkActor> ator;
        ator->SetMapper(mapper);
        malha = e.estudo->elementos->adicionarAtor(ator, QStringLiteral("canal"), 0, 0, kTipoAtorSegmentacao, true);
        // A canal of the panoramic through the dots.
        CanalPan canal;
        canal.linhaCentral = vtkSmartPointer<vtkPolyData>::New();
        vtkNew<vtkPoints> centro;
        for (const auto& p : kPontos) centro->InsertNextPoint(p[0], p[1], p[2]);
        canal.linhaCentral->SetPoints(centro);
        e.estudo->criarPanControle()->canais.append(canal);
    }
    std::array<double, 3> pontoCanal(int i) const {
        std::array<double, 3> p{};
        e.estudo->panControle->canais.first().linhaCentral->GetPoint(i, p.data());
        return p;
    }
    ~Cena() {
        qDeleteAll(e.estudo->pontos->lista1);
        e.estudo->pontos->lista1.clear();
    }
    std::array<double, 3> ponto(int i) const {
        const RegistroPonto* r = e.estudo->pontos->lista1.at(i);
        return {{r->x, r->y, r->z}};
    }
    std::array<double, 3> no(int i) const {
        const ItemTemplate& t = curva->curva->itens.at(i);
        return {{t.x, t.y, t.z}};
    }
    std::array<double, 3> vertice(int i) const {
        auto* m = vtkPolyDataMapper::SafeDownCast(malha->ator->GetMapper());
        std::array<double, 3> p{};
        m->GetInput()->GetPoint(i, p.data());
        return p;
    }
};

void esperarIgual(const std::array<double, 3>& a, const std::array<double, 3>& b, double tol, const char* oque) {
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(a[i], b[i], tol) << oque << " axis " << i;
}

}  // namespace

TEST(Angulacao3d, ThePointsCurveAndMeshLandOnTheBrightDotsOfTheReslicedVolume) {
    Cena c;
    c.e.vista->setAngulacao(10, 20, 30, false, true);
    ASSERT_TRUE(c.e.estudo->angulado);
    vtkImageData* girada = c.e.estudo->imagemAtual();
    ASSERT_NE(girada, nullptr);
    ASSERT_NE(girada, c.e.estudo->imagemCrua());
    // The mapper renders the resliced image, with no copy made for the pane.
    EXPECT_EQ(c.e.estudo->mapperVolume->GetInputAlgorithm(), c.e.estudo->reamostragem.Get());
    EXPECT_EQ(c.e.vista->imagemEditada, nullptr);
    EXPECT_EQ(c.e.vista->copiaEditada, nullptr);
    for (int i = 0; i < static_cast<int>(kPontos.size()); ++i) {
        SCOPED_TRACE(i);
        const auto p = c.ponto(i);
        // The point moved, and it sits on its dot in the turned volume.
        EXPECT_GT(std::fabs(p[0] - kPontos[i][0]) + std::fabs(p[1] - kPontos[i][1]) + std::fabs(p[2] - kPontos[i][2]),
                  1.0);
        EXPECT_GT(voxel(girada, p.data()), 1000);
        // Where it was, the turned volume shows no dot.
        const double antes[3] = {double(kPontos[i][0]), double(kPontos[i][1]), double(kPontos[i][2])};
        EXPECT_LT(voxel(girada, antes), 1000);
        esperarIgual(c.no(i), p, 1e-4, "curve node");
        esperarIgual(c.vertice(i), p, 1e-4, "mesh vertex");
        esperarIgual(c.pontoCanal(i), p, 1e-4, "canal point");
        const RegistroPonto* r = c.e.estudo->pontos->lista1.at(i);
        esperarIgual({{r->x2, r->y2, r->z2}}, p, 1e-4, "landmark's second point");
    }
    // The voxels the reslice had no source for are the cut value.
    const double canto[3] = {0, 0, 0};
    EXPECT_EQ(voxel(girada, canto), CVolume3d::kVoxelRecortado);
    EXPECT_DOUBLE_EQ(c.e.estudo->caso->angy, 20);
}

TEST(Angulacao3d, ZeroRestoresEverythingAndASecondTurnReplacesTheFirst) {
    Cena c;
    c.e.vista->setAngulacao(10, 20, 30, false, true);
    c.e.vista->setAngulacao(0, 0, 0, false, true);
    EXPECT_FALSE(c.e.estudo->angulado);
    EXPECT_EQ(c.e.vista->transformacaoAngulacaoAtual, nullptr);
    // The raw voxels are rendered again, shared, not copied.
    EXPECT_EQ(c.e.estudo->imagemAtual()->GetScalarPointer(), c.imagem->GetScalarPointer());
    for (int i = 0; i < static_cast<int>(kPontos.size()); ++i) {
        const std::array<double, 3> original{{double(kPontos[i][0]), double(kPontos[i][1]), double(kPontos[i][2])}};
        esperarIgual(c.ponto(i), original, 1e-4, "point");
        esperarIgual(c.no(i), original, 1e-4, "curve node");
        // The mesh takes its unturned copy back.
        esperarIgual(c.vertice(i), original, 1e-9, "mesh vertex");
    }

    // (10, 0, 0) then (20, 0, 0) leaves the geometry where (20, 0, 0) alone puts it.
    c.e.vista->setAngulacao(10, 0, 0, false, true);
    c.e.vista->setAngulacao(20, 0, 0, false, true);
    Cena s;
    s.e.vista->setAngulacao(20, 0, 0, false, true);
    for (int i = 0; i < static_cast<int>(kPontos.size()); ++i) {
        esperarIgual(c.ponto(i), s.ponto(i), 1e-4, "point");
        esperarIgual(c.vertice(i), s.vertice(i), 1e-4, "mesh vertex");
    }
}

TEST(Angulacao3d, WithoutTheGeometryFlagOnlyTheVolumeTurnsAndTheObliqueLayoutKeepsTheCurves) {
    Cena c;
    c.e.vista->setAngulacao(15, 0, 0, false, false);
    EXPECT_TRUE(c.e.estudo->angulado);
    for (int i = 0; i < static_cast<int>(kPontos.size()); ++i)
        esperarIgual(c.ponto(i), {{double(kPontos[i][0]), double(kPontos[i][1]), double(kPontos[i][2])}}, 0, "point");
    // In the oblique layout (2) the points turn and the curves stay.
    Cena o;
    o.e.estudo->modoAngulacao = 2;
    o.e.vista->setAngulacao(15, 0, 0, false, true);
    for (int i = 0; i < static_cast<int>(kPontos.size()); ++i) {
        const std::array<double, 3> original{{double(kPontos[i][0]), double(kPontos[i][1]), double(kPontos[i][2])}};
        esperarIgual(o.no(i), original, 0, "curve node");
        EXPECT_GT(std::fabs(o.ponto(i)[0] - original[0]) + std::fabs(o.ponto(i)[2] - original[2]), 0.5) << i;
    }
}

TEST(Angulacao3d, APreviewIsCoarseAndTheSameAnglesThenGiveFullResolution) {
    Cena c;
    c.e.vista->previaAngulacao(10, 20, 30, false);
    EXPECT_TRUE(c.e.vista->previaAtiva);
    const int reduzida = c.e.estudo->imagemAtual()->GetDimensions()[0];
    // 0.65 of 64 voxels a side.
    EXPECT_GE(reduzida, 41);
    EXPECT_LE(reduzida, 42);
    // The preview moves no point.
    esperarIgual(c.ponto(0), {{double(kPontos[0][0]), double(kPontos[0][1]), double(kPontos[0][2])}}, 0, "point");
    c.e.vista->previaAngulacao(12, 20, 30, false);
    c.e.vista->setAngulacao(10, 20, 30, false, true);
    EXPECT_FALSE(c.e.vista->previaAtiva);
    EXPECT_EQ(c.e.vista->estagioCompleto, nullptr);
    EXPECT_EQ(c.e.estudo->imagemAtual()->GetDimensions()[0], 64);
    EXPECT_GT(voxel(c.e.estudo->imagemAtual(), c.ponto(0).data()), 1000);

    // Ending a preview with restoring gives the stage before it back.
    auto* antes = c.e.estudo->reamostragem.Get();
    c.e.vista->previaAngulacao(0, 5, 0, false);
    c.e.vista->encerrarPrevia(true);
    EXPECT_EQ(c.e.estudo->reamostragem.Get(), antes);
    EXPECT_EQ(c.e.estudo->mapperVolume->GetInputAlgorithm(), antes);
    EXPECT_TRUE(c.e.estudo->angulado);
}

TEST(Angulacao3d, UndoAndThePendingAssessmentAngles) {
    Cena c;
    // Nothing to undo before any stage exists.
    c.e.vista->resetarAngulacao();
    EXPECT_EQ(c.e.estudo->reamostragem, nullptr);
    c.e.vista->angulosPendentes[0] = 5;
    c.e.vista->angulosPendentes[2] = -7;
    c.e.vista->aplicarAngulacaoPendente();
    EXPECT_TRUE(c.e.estudo->angulado);
    EXPECT_DOUBLE_EQ(c.e.estudo->caso->angz, -7);
    EXPECT_GT(voxel(c.e.estudo->imagemAtual(), c.ponto(1).data()), 1000);
    c.e.vista->resetarAngulacao();
    EXPECT_FALSE(c.e.estudo->angulado);
    EXPECT_DOUBLE_EQ(c.e.estudo->caso->angz, 0);
    esperarIgual(c.ponto(1), {{double(kPontos[1][0]), double(kPontos[1][1]), double(kPontos[1][2])}}, 1e-4, "point");
}

// --- the second volume -------------------------------------------------------------------

namespace {

QString gravarStl(const QString& nome, const double limites[6]) {
    vtkNew<vtkCubeSource> cubo;
    cubo->SetBounds(limites[0], limites[1], limites[2], limites[3], limites[4], limites[5]);
    vtkNew<vtkSTLWriter> w;
    w->SetInputConnection(cubo->GetOutputPort());
    const QString caminho = pastaPessoal() + QLatin1Char('/') + nome;
    w->SetFileName(caminho.toUtf8().constData());
    w->SetFileTypeToBinary();
    w->Write();
    return caminho;
}

}  // namespace

TEST(SegundoVolume, AMeshBecomesAVolumeOfTenthMillimetreVoxelsInsideAndOut) {
    const double limites[6] = {1, 11, 2, 22, 3, 8};
    vtkNew<vtkImageData> img;
    QString erro;
    ASSERT_TRUE(CVolume3d::volumeDeMalha(gravarStl(QStringLiteral("Bloco.STL"), limites), VTK_SHORT, img, &erro))
        << erro.toStdString();
    const int* d = img->GetDimensions();
    EXPECT_EQ(d[0], 100);
    EXPECT_EQ(d[1], 200);
    EXPECT_EQ(d[2], 50);
    EXPECT_EQ(img->GetScalarType(), VTK_SHORT);
    EXPECT_NEAR(img->GetOrigin()[0], 1.05, 1e-9);
    EXPECT_EQ(img->GetScalarComponentAsDouble(50, 100, 25, 0), 2555);
    EXPECT_EQ(img->GetScalarComponentAsDouble(99, 199, 49, 0), 2555);
    // The 10 km mesh is refused before anything is allocated.
    const double enorme[6] = {0, 1e7, 0, 1e7, 0, 1e7};
    vtkNew<vtkImageData> nada;
    EXPECT_FALSE(CVolume3d::volumeDeMalha(gravarStl(QStringLiteral("enorme.stl"), enorme), VTK_SHORT, nada, &erro));
    EXPECT_TRUE(erro.contains(QLatin1String("2^30")));
    EXPECT_EQ(nada->GetNumberOfPoints(), 0);
}

// A refused file changes nothing: a second volume already open stays, and
// no empty "Volume2" joins the list.
TEST(SegundoVolume, HostileFilesAreRefusedNamedToTheUserAndLeaveTheSecondVolumeAsItWas) {
    Cena c;
    const QString pasta = pastaPessoal();
    // A MetaImage cut short.
    auto imagem = fantomaPontos();
    vtkNew<vtkMetaImageWriter> mw;
    mw->SetInputData(imagem);
    mw->SetCompression(false);
    const QString mha = pasta + QStringLiteral("/inteiro.mha");
    mw->SetFileName(mha.toUtf8().constData());
    mw->Write();
    QFile inteiro(mha);
    ASSERT_TRUE(inteiro.open(QIODevice::ReadOnly));
    const QByteArray bytes = inteiro.readAll();
    gravarArquivo(pasta + QStringLiteral("/cortado.DQUZ"), bytes.left(bytes.size() / 3));
    // A ".dfx" whose header announces far more voxels than it holds.
    vtkNew<vtkXMLImageDataWriter> xw;
    xw->SetInputData(imagem);
    xw->SetDataModeToAscii();
    const QString vti = pasta + QStringLiteral("/inteiro.vti");
    xw->SetFileName(vti.toUtf8().constData());
    xw->Write();
    QFile x(vti);
    ASSERT_TRUE(x.open(QIODevice::ReadOnly));
    QByteArray texto = x.readAll();
    texto.replace("0 63 0 63 0 63", "0 6300 0 6300 0 6300");
    gravarArquivo(pasta + QStringLiteral("/mente.dfx"), texto);
    const double enorme[6] = {0, 1e7, 0, 1e7, 0, 1e7};
    const QStringList arquivos{pasta + QStringLiteral("/cortado.DQUZ"), pasta + QStringLiteral("/mente.dfx"),
                               gravarStl(QStringLiteral("enorme.stl"), enorme),
                               QStringLiteral(OZRA_SOURCE_DIR "/tests/support/dicom/nocivos/abort-15-bytes.dcm")};
    const auto recusar = [&](const QString& arquivo) {
        SCOPED_TRACE(arquivo.toStdString());
        CInteracaoUsuarioRoteiro roteiro;
        CInteracaoUsuario* anterior = CInteracaoUsuario::instalar(&roteiro);
        const int antes = c.e.estudo->elementos->elementos.size();
        vtkVolume* volume2 = c.e.estudo->volume2;
        vtkSmartVolumeMapper* mapper2 = c.e.estudo->mapperVolume2;
        EXPECT_FALSE(c.e.vista->abrirSegundoVolume(arquivo));
        CInteracaoUsuario::instalar(anterior);
        EXPECT_EQ(c.e.estudo->volume2, volume2);
        EXPECT_EQ(c.e.estudo->mapperVolume2, mapper2);
        EXPECT_EQ(c.e.estudo->elementos->elementos.size(), antes);
        ASSERT_FALSE(roteiro.mostradas.isEmpty());
        EXPECT_TRUE(roteiro.mostradas.last().texto.contains(arquivo));
    };
    for (const QString& arquivo : arquivos) recusar(arquivo);
    // With a second volume open, a refused file leaves it in place.
    const double limites[6] = {0, 2, 0, 2, 0, 2};
    {
        CInteracaoUsuarioRoteiro escala;
        escala.responder(CInteracaoUsuario::Nao);
        CInteracaoUsuario* anterior = CInteracaoUsuario::instalar(&escala);
        EXPECT_TRUE(c.e.vista->abrirSegundoVolume(gravarStl(QStringLiteral("segundo.stl"), limites)));
        CInteracaoUsuario::instalar(anterior);
    }
    vtkDataObject* aberto = c.e.estudo->mapperVolume2->GetInputDataObject(0, 0);
    ASSERT_TRUE(aberto);
    // (The DICOM file once is enough: opened again, its path asks the open mode.)
    for (const QString& arquivo : arquivos.mid(0, 3)) recusar(arquivo);
    EXPECT_EQ(c.e.estudo->mapperVolume2->GetInputDataObject(0, 0), aberto);
}

TEST(SegundoVolume, ARealFileOpensBesideTheStudyAndEqualSpacingsAskNothing) {
    Cena c;
    const double limites[6] = {0, 4, 0, 4, 0, 4};
    CInteracaoUsuarioRoteiro roteiro;
    CInteracaoUsuario* anterior = CInteracaoUsuario::instalar(&roteiro);
    // The mesh volume's 0.1 mm against the study's 1 mm: asked, answered No.
    roteiro.responder(CInteracaoUsuario::Nao);
    c.e.vista->abrirSegundoVolume(gravarStl(QStringLiteral("m.stl"), limites));
    ASSERT_EQ(roteiro.mostradas.size(), 1);
    EXPECT_EQ(roteiro.mostradas.at(0).texto, QStringLiteral("Convert image to match first image scale?\nPct 0.1"));
    auto* entrada = vtkImageData::SafeDownCast(c.e.estudo->mapperVolume2->GetInputDataObject(0, 0));
    ASSERT_NE(entrada, nullptr);
    EXPECT_EQ(entrada->GetDimensions()[0], 40);
    // Yes resamples it to the study's scale.
    roteiro.responder(CInteracaoUsuario::Sim);
    c.e.vista->abrirSegundoVolume(gravarStl(QStringLiteral("m2.stl"), limites));
    entrada = vtkImageData::SafeDownCast(c.e.estudo->mapperVolume2->GetInputDataObject(0, 0));
    EXPECT_EQ(entrada->GetDimensions()[0], 4);
    EXPECT_NEAR(entrada->GetSpacing()[0], 1, 1e-9);
    // Equal spacings: nothing asked, the image is only connected.
    const int perguntas = roteiro.mostradas.size();
    auto igual = fantomaPontos();
    c.e.vista->ajustarEscalaImagem(igual);
    EXPECT_EQ(roteiro.mostradas.size(), perguntas);
    EXPECT_EQ(c.e.estudo->mapperVolume2->GetInputDataObject(0, 0), igual.Get());
    CInteracaoUsuario::instalar(anterior);
}

TEST(SegundoVolume, CyclingGoesFirstSecondBlendWithModeOneAndNeverBlendsWithZero) {
    Cena c;
    auto segunda = fantomaPontos();
    c.e.estudo->volume2 = vtkSmartPointer<vtkVolume>::New();
    vtkVolume* v1 = c.e.estudo->volume;
    vtkVolume* v2 = c.e.estudo->volume2;
    v2->SetVisibility(false);
    const auto estado = [&] { return std::make_pair(bool(v1->GetVisibility()), bool(v2->GetVisibility())); };
    using P = std::pair<bool, bool>;
    c.e.vista->alternarVolumes(1);
    EXPECT_EQ(estado(), P(false, true));
    c.e.vista->alternarVolumes(1);
    EXPECT_EQ(estado(), P(true, true));
    c.e.vista->alternarVolumes(1);
    EXPECT_EQ(estado(), P(true, false));
    for (int i = 0; i < 4; ++i) {
        c.e.vista->alternarVolumes(0);
        EXPECT_EQ(estado(), i % 2 == 0 ? P(false, true) : P(true, false)) << i;
    }
    // Without a second volume the current element is hidden and shown.
    c.e.estudo->volume2 = nullptr;
    c.e.estudo->elementoSelecionado = c.e.estudo->elementos->elementos.indexOf(c.malha);
    c.e.vista->alternarVolumes(1);
    EXPECT_FALSE(c.malha->ator->GetVisibility());
    c.e.vista->alternarVolumes(0);
    EXPECT_TRUE(c.malha->ator->GetVisibility());
}

// --- the 3D input: multi volumes, threshold band, 3D panoramic ------------------------------

TEST(Entrada3d, AMultiVolumeFileSparesTheMedianAndAMissingOneIsMadeFromTheImage) {
    Cena c;
    c.e.estudo->pastaVolumesMulti = pastaPessoal();
    // Slot 2 has a file (a marker value everywhere); slot 3 has none.
    auto marcador = fantomaPontos();
    marcador->GetPointData()->GetScalars()->Fill(77);
    vtkNew<vtkMetaImageWriter> w;
    w->SetInputData(marcador);
    w->SetCompression(false);
    const QString arquivo = c.e.estudo->caminhoVolumeMulti(2);
    const QString mha = pastaPessoal() + QStringLiteral("/marcador.mha");
    w->SetFileName(mha.toUtf8().constData());
    w->Write();
    QFile::remove(arquivo);
    ASSERT_TRUE(QFile::rename(mha, arquivo));
    c.e.vista->obterVolumeMulti(2, true);
    ASSERT_NE(c.e.estudo->imagens[2], nullptr);
    EXPECT_EQ(c.e.estudo->imagens[2]->GetScalarRange()[0], 77);
    EXPECT_EQ(c.e.estudo->indiceImagem.load(), 2);
    // Applied: the pass-through stage gives it to the 3D input features.
    c.e.vista->setResolucao3d(0, 0);
    EXPECT_EQ(c.e.vista->imagemOriginal->GetScalarRange()[1], 77);
    // Slot 3: the median over 3 voxels keeps the 3-voxel dots.
    c.e.vista->carregarVolumeMulti(3);
    ASSERT_NE(c.e.estudo->imagens[3], nullptr);
    const auto& p = kPontos[0];
    EXPECT_EQ(c.e.estudo->imagens[3]->GetScalarComponentAsDouble(p[0], p[1], p[2], 0), 3000);
    EXPECT_EQ(c.e.estudo->imagens[3]->GetScalarComponentAsDouble(p[0] + 1, p[1] + 1, p[2] + 1, 0), 0);
    // Slot 0 is never filled.
    c.e.vista->obterVolumeMulti(0, true);
    EXPECT_EQ(c.e.estudo->imagens[0], nullptr);
}

TEST(Entrada3d, TheThresholdBandBecomesTheStudysCurrentImage) {
    Cena c;
    c.e.vista->aplicarFaixaLimiar(2, 2500, 3500, true);
    ASSERT_NE(c.e.estudo->reamostragem, nullptr);
    EXPECT_EQ(c.e.estudo->mapperVolume->GetInputAlgorithm(), c.e.estudo->reamostragem.Get());
    EXPECT_EQ(c.e.estudo->imagemAtual()->GetScalarRange()[1], 3000);
    // Above 3500 of the original: nothing left; the original is not lost.
    c.e.vista->aplicarFaixaLimiar(5, 3500, 0, true);
    EXPECT_EQ(c.e.estudo->imagemAtual()->GetScalarRange()[1], 0);
    c.e.vista->aplicarFaixaLimiar(6, 0, 5000, true);
    EXPECT_EQ(c.e.estudo->imagemAtual()->GetScalarRange()[1], 3000);
    // An unknown kind changes nothing.
    c.e.vista->aplicarFaixaLimiar(3, 0, 1, true);
    EXPECT_EQ(c.e.estudo->imagemAtual()->GetScalarRange()[1], 3000);
    // The raw voxels were never written.
    EXPECT_EQ(c.imagem->GetScalarRange()[1], 3000);
}

TEST(Entrada3d, ASharpenedRebuildFeedsTheUnsharpMaskAndAFailedOneTheImageAsItIs) {
    // A step at x = 32: 0 below, 3000 from there on.
    const int metade[6] = {32, 64, 0, 64, 0, 64};
    auto img = fantoma(64, 0, 3000, metade);
    EstudoVista e(img);
    auto valor = [&](int x) { return e.vista->imagemOriginal->GetScalarComponentAsDouble(x, 32, 32, 0); };
    // Radius 1 and strength 100: amount 2, a deviation of 1 mm. The edge
    // overshoots on both sides, far from it the voxels stay.
    ASSERT_TRUE(e.vista->reconstruir(0, true, 1.0, 100.0));
    EXPECT_GT(valor(32), 3300);
    EXPECT_LT(valor(31), -300);
    EXPECT_NEAR(valor(10), 0, 1);
    EXPECT_NEAR(valor(50), 3000, 1);
    EXPECT_EQ(e.vista->imagemOriginal->GetScalarType(), VTK_SHORT);
    EXPECT_EQ(vtkImageData::SafeDownCast(e.estudo->mapperVolume->GetInput())->GetScalarComponentAsDouble(32, 32, 32, 0),
              valor(32));
    // The raw voxels were never written.
    EXPECT_EQ(img->GetScalarComponentAsDouble(32, 32, 32, 0), 3000);
    // Sharpening off, and a deviation of 0 (which the mask refuses): the
    // image as it is.
    for (const double quantidade : {100.0, 0.0}) {
        ASSERT_TRUE(e.vista->reconstruir(0, quantidade == 0.0, 1.0, quantidade));
        EXPECT_EQ(valor(32), 3000);
        EXPECT_EQ(valor(31), 0);
    }
}

TEST(MascaraNitidez, AnOvershootBeyondTheTypeTakesItsEndAndBadArgumentsLeaveTheOutput) {
    const int metade[6] = {16, 32, 0, 32, 0, 32};
    auto img = fantoma(32, -32000, 32000, metade);
    vtkNew<vtkImageData> saida;
    ASSERT_TRUE(ozra::volume::aplicarMascaraNitidezItk(img, saida, 2.0, 1.0, 0.0, true));
    ASSERT_EQ(saida->GetScalarType(), VTK_SHORT);
    // Without the clamp the overshoot of the bright side wraps round to a
    // large negative number, and the dark side's to a positive one.
    EXPECT_EQ(saida->GetScalarComponentAsDouble(16, 16, 16, 0), 32767);
    EXPECT_EQ(saida->GetScalarComponentAsDouble(15, 16, 16, 0), -32768);
    for (const double sigma : {0.0, -1.0, std::nan("")}) {
        vtkNew<vtkImageData> intocada;
        EXPECT_FALSE(ozra::volume::aplicarMascaraNitidezItk(img, intocada, 2.0, sigma, 0.0, true)) << sigma;
        EXPECT_EQ(intocada->GetNumberOfPoints(), 0);
    }
    vtkNew<vtkImageData> vazia;
    EXPECT_FALSE(ozra::volume::aplicarMascaraNitidezItk(vazia, saida, 2.0, 1.0, 0.0, true));
}

namespace {

/// A bar of 3000 along x at y 30..32, z 30..32 in a 64 mm cube of 0.
vtkSmartPointer<vtkImageData> fantomaBarra() {
    const int barra[6] = {0, 64, 30, 33, 30, 33};
    return fantoma(64, 0, 3000, barra);
}

}  // namespace

TEST(Entrada3d, ThePanoramicToolStraightensAlongTheCurveAndAlwaysLoadsItsFilter) {
    {
        // No curve element: the input stays, the filter is still loaded.
        EstudoVista e(fantomaBarra());
        const QString filtro = caminhoDados(QStringLiteral("filtros/flt020.flt"));
        e.estudo->setListener(&e.ouvinte);
        vtkDataObject* antes = e.estudo->mapperVolume->GetInputDataObject(0, 0);
        e.vista->pan3d(1);
        EXPECT_EQ(e.estudo->mapperVolume->GetInputDataObject(0, 0), antes);
        EXPECT_EQ(e.vista->arquivosFiltro, QStringList{filtro});
    }
    EstudoVista e(fantomaBarra());
    const QString filtro = caminhoDados(QStringLiteral("filtros/flt020.flt"));
    e.estudo->setListener(&e.ouvinte);
    // Index 0 is never taken as the curve: a first element without one.
    e.estudo->elementos->adicionarCurva(QStringLiteral("primeira"));
    CAtor* reta = e.estudo->elementos->adicionarCurva(QStringLiteral("reta"));
    ASSERT_NE(reta, nullptr);
    for (double x : {4.0, 20.0, 40.0, 60.0}) reta->curva->adicionarPonto(0, x, 31, 31);
    e.vista->pan3d(1);
    auto* pan = vtkImageData::SafeDownCast(e.estudo->mapperVolume->GetInputDataObject(0, 0));
    ASSERT_NE(pan, nullptr);
    const int* ext = pan->GetExtent();
    EXPECT_EQ(ext[2], 0);
    EXPECT_EQ(ext[3], 121);
    EXPECT_EQ(ext[4], 11);  // (31 − 20) / 1
    EXPECT_EQ(ext[5], 51);
    EXPECT_GE(ext[1], 55);
    // The bar crosses every column at row 60, at its own height.
    for (int j : {5, 20, 40}) {
        SCOPED_TRACE(j);
        EXPECT_EQ(pan->GetScalarComponentAsDouble(j, 60, 31, 0), 3000);
        EXPECT_EQ(pan->GetScalarComponentAsDouble(j, 50, 31, 0), 0);
        EXPECT_EQ(pan->GetScalarComponentAsDouble(j, 70, 31, 0), 0);
        EXPECT_EQ(pan->GetScalarComponentAsDouble(j, 60, 40, 0), 0);
        // Rows 0 and 121 get no sample.
        EXPECT_EQ(pan->GetScalarComponentAsDouble(j, 0, 31, 0), 0);
        EXPECT_EQ(pan->GetScalarComponentAsDouble(j, 121, 31, 0), 0);
    }
    EXPECT_EQ(e.vista->arquivosFiltro, QStringList{filtro});
    ASSERT_NE(e.vista->copiaEditada, nullptr);
    EXPECT_EQ(e.vista->copiaEditada->GetDimensions()[1], 122);
    // Tipo 0: the unfiltered input again.
    e.vista->pan3d(0);
    auto* de_volta = vtkImageData::SafeDownCast(e.estudo->mapperVolume->GetInputDataObject(0, 0));
    ASSERT_NE(de_volta, nullptr);
    EXPECT_EQ(de_volta->GetDimensions()[1], 64);
}

// --- what the pane shows ------------------------------------------------------------------

TEST(Angulacao3d, ThePaneShowsTheTurnedVolumeAndTheSecondVolumeAlone) {
    PaneVista3d pane;
    pane.e.estudo->setListener(&pane.e.ouvinte);
    pane.e.vista->posicionarCamera('A', true);
    const QString pasta = pastaCapturasVista3d();
    // The block at +x, −z seen from the front: top right.
    auto n = pane.quadrantes(pasta + QStringLiteral("/angulacao-antes.png"));
    EXPECT_GT(n[1], 300);
    // Half a turn about z puts it at −x: top left.
    pane.e.vista->setAngulacao(0, 0, 180, false, false);
    n = pane.quadrantes(pasta + QStringLiteral("/angulacao-180z.png"));
    EXPECT_GT(n[0], 300);
    EXPECT_LT(n[1], n[0] / 10);
    // Back to none: top right again.
    pane.e.vista->setAngulacao(0, 0, 0, false, false);
    n = pane.quadrantes(pasta + QStringLiteral("/angulacao-depois.png"));
    EXPECT_GT(n[1], 300);

    // A second volume of bone at −x, −z (top left from the front), shown
    // alone by the cycling, then with the first.
    const double limites[6] = {4, 20, 30, 40, 4, 20};
    CInteracaoUsuarioRoteiro roteiro;
    CInteracaoUsuario* anterior = CInteracaoUsuario::instalar(&roteiro);
    roteiro.responder(CInteracaoUsuario::Sim);
    pane.e.vista->abrirSegundoVolume(gravarStl(QStringLiteral("osso.stl"), limites));
    CInteracaoUsuario::instalar(anterior);
    pane.e.vista->alternarVolumes(1);
    n = pane.quadrantes(pasta + QStringLiteral("/segundo-volume-so.png"));
    EXPECT_GT(n[0], 300);
    EXPECT_LT(n[1], n[0] / 10);
    pane.e.vista->alternarVolumes(1);
    n = pane.quadrantes(pasta + QStringLiteral("/segundo-volume-mistura.png"));
    EXPECT_GT(n[0], 300);
    EXPECT_GT(n[1], 300);
}
