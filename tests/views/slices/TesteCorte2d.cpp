// The slice view: ids and kinds, its pipeline over the study's voxels, its
// planes, cameras, tools and render statistics.
#include "EstudoVistas.h"
#include "app/Lados.h"

#include "drawings/EventosBezier.h"
#include "drawings/EventosMouse.h"
#include "stores/CAtor.h"
#include "views/slices/EventosAtores.h"
#include "views/volume3d/CListaElementos.h"

#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QImage>

#include <vtkActor.h>
#include <vtkCamera.h>
#include <vtkCommand.h>
#include <vtkCubeSource.h>
#include <vtkImageActor.h>
#include <vtkImageProperty.h>
#include <vtkImageReslice.h>
#include <vtkImageResliceMapper.h>
#include <vtkImageSlice.h>
#include <vtkInteractorObserver.h>
#include <vtkInteractorStyle.h>
#include <vtkInteractorStyleTrackballActor.h>
#include <vtkPNGWriter.h>
#include <vtkPlane.h>
#include <vtkPolyDataMapper.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <string>
#include <thread>

#include <dirent.h>
#include <unistd.h>

using ozra::teste::EstudoVistas;

namespace {

namespace {

/// The process's open sockets: each X connection is one.
int socketsAbertos() {
    // Reads the link behind each entry of the process's descriptor directory, where Linux names a
    // socket "socket:[inode]". The entries "." and ".." are not links, so readlink fails on them
    // and they are not counted, and the descriptor that opendir holds points to a directory.
    // Returns -1 when the directory cannot be opened, so 0 means that no socket is open.
    int n = 0;
    DIR* d = ::opendir("/proc/self/fd");
    if (!d) return -1;
    while (const dirent* e = ::readdir(d)) {
        // readlink adds no terminator: the zeroed buffer and the one byte held back keep alvo a
        // valid string even when a long target is cut.
        char alvo[64] = {};
        const std::string caminho = std::string("/proc/self/fd/") + e->d_name;
        if (::readlink(caminho.c_str(), alvo, sizeof alvo - 1) > 0 && std::strncmp(alvo, "socket:", 7) == 0) ++n;
    }
    ::closedir(d);
    return n;
}

// The fixture is local, so the study, its three views and their windows are gone on return. The
// socket count relies on that.
void renderizarVistas() {
    EstudoVistas e({kLadoCoronal, kLadoSagital, kLadoAxial}, 64);
    for (CCorte2d* v : {e.cortes->coronal, e.cortes->sagital, e.cortes->axial}) v->renderizar();
}

}  // namespace

// A view's render window gives its X connection back when it goes: the
// test programs and the window make and drop hundreds of views, and the X
// server takes a few hundred clients in all.
TEST(Corte2d, ViewsThatGoLeaveNoXConnectionBehind) {
    renderizarVistas();  // whatever the first views set up once for the process
    const int antes = socketsAbertos();
    // Without this check a failed count would give -1 both times and the comparison below would
    // pass without having counted a thing.
    ASSERT_GE(antes, 0);
    // Four rounds of three views: one connection kept per view would leave 12 sockets more than
    // before, so even a small leak shows in an exact comparison.
    for (int i = 0; i < 4; ++i) renderizarVistas();
    EXPECT_EQ(socketsAbertos(), antes);
}

TEST(Corte2d, IdsGiveKindsAndNames) {
    struct Caso {
        int id, lado;
        const char* nome;
    };
    // The second and third copies of a pane carry 100 and 200 on top of the kind: 102 gives 2 and
    // "Sagital 2", 203 gives 3 and "Axial 3". The reduction is not a plain remainder, since 500
    // gives 300. Ids that match no known pane, such as 7, are named "2d".
    const Caso casos[] = {{1, 1, "Coronal"},   {2, 2, "Sagital"},     {3, 3, "Axial"},       {4, 4, "Pan"},
                          {8, 8, "Cortes"},    {101, 1, "Coronal 2"}, {102, 2, "Sagital 2"}, {103, 3, "Axial 2"},
                          {203, 3, "Axial 3"}, {500, 300, "2d"},      {7, 7, "2d"}};
    for (const Caso& c : casos) {
        EXPECT_EQ(CCorte2d::ladoDoId(c.id), c.lado) << c.id;
        EXPECT_EQ(CCorte2d::nomeVista(c.id), QLatin1String(c.nome)) << c.id;
    }
    EstudoVistas e(QList<int>{});
    vtkRenderWindow* j = e.adicionar(1);
    // Built directly on the window with a copy's id: idVista keeps the whole 102, while ladoVista
    // holds the kind, 2, that ladoDoId gives for it.
    CCorte2d vista(j, 102, &e.estudo);
    EXPECT_EQ(vista.ladoVista, 2);
    EXPECT_EQ(vista.idVista, 102);
}

TEST(Corte2d, TheImageWrapsTheStudysVoxelsAndSharesTheSetsProperty) {
    EstudoVistas e({1, 2, 3});
    for (CCorte2d* c : e.cortes->cortesLista) {
        ASSERT_TRUE(c->mapper);
        // The input of a VTK pipeline may have no scalars before its source has run, so it is
        // updated before the pointers are compared.
        c->mapper->GetInputAlgorithm()->Update();
        vtkImageData* entrada = c->mapper->GetInput();
        ASSERT_NE(entrada, nullptr);
        // No copy of the volume: the mapper reads the study's own buffer.
        EXPECT_EQ(entrada->GetScalarPointer(), e.estudo.imagemBruta->GetScalarPointer());
        // Compared by address: with one property object for the whole set, a change of window or
        // level reaches each pane without being copied.
        EXPECT_EQ(c->imagem->GetProperty(), e.cortes->propriedade.Get());
        EXPECT_FALSE(c->imagem->GetPickable());
        // The slice is drawn on layer 0 and the overlay on top of it on layer 1. VTK draws only
        // layers below the window's number of layers, so the window needs 2.
        EXPECT_EQ(c->renderer->GetLayer(), 0);
        EXPECT_EQ(c->rendererSobreposicao->GetLayer(), 1);
        EXPECT_EQ(c->janela->GetNumberOfLayers(), 2);
    }
    // Each pane's image is a scene element named after the view.
    QStringList nomes;
    for (const CAtor* a : e.estudo.elementos->elementos) nomes << a->nome;
    EXPECT_EQ(nomes, (QStringList{"Coronal", "Sagital", "Axial"}));
}

TEST(Corte2d, TheCrossSectionPaneRegistersNoElement) {
    EstudoVistas e({8});
    EXPECT_TRUE(e.estudo.elementos->elementos.isEmpty());
    // The pane itself must exist, otherwise the empty element list above would prove nothing.
    ASSERT_NE(e.cortes->corteCortes, nullptr);
}

TEST(Corte2d, AStudyWithoutVolumeMakesViewsWithoutMapper) {
    ozra::teste::aplicacao();
    CVolumeCTR estudo;
    configuracaoGlobal()->volumeAtual = &estudo;
    {
        // The inner block ends the life of the slice set before that of the study it was given.
        // Both raw pointers, estudo.cortes and volumeAtual, are cleared by hand before the objects
        // behind them go out of scope.
        CCortesMPR cortes(&estudo);
        estudo.cortes = &cortes;
        auto janela = vtkSmartPointer<vtkRenderWindow>::New();
        janela->SetSize(32, 32);
        janela->OffScreenRenderingOn();
        cortes.adicionarCorte(janela, 3);
        ASSERT_NE(cortes.axial, nullptr);
        EXPECT_FALSE(cortes.axial->mapper);
        EXPECT_FALSE(cortes.axial->imagem);
        EXPECT_EQ(cortes.axial->posicaoCorte(), 0);
        // With neither mapper nor image, moving, windowing and rendering must all pass without
        // touching either, and the current window still reports a thickness of 0.
        cortes.moverCortes(1, 2, 3);
        cortes.aplicarJanela(ParametrosImagem2d(), true);
        cortes.renderizarCortes();
        EXPECT_EQ(cortes.janelaAtual().thickness, 0);
        estudo.cortes = nullptr;
    }
    configuracaoGlobal()->volumeAtual = nullptr;
}

TEST(Corte2d, AxisPlanesMoveAlongTheKindsAxis) {
    EstudoVistas e({1, 2, 3});
    struct Caso {
        CCorte2d* vista;
        double origem[3];
        double normal[3];
    };
    // Setting a position changes one coordinate of the plane's origin: 42 on the axial view gives
    // (0, 0, 42) with normal (0, 0, 1).
    const Caso casos[] = {{e.cortes->coronal, {0, 42, 0}, {0, 1, 0}},
                          {e.cortes->sagital, {42, 0, 0}, {1, 0, 0}},
                          {e.cortes->axial, {0, 0, 42}, {0, 0, 1}}};
    for (const Caso& c : casos) {
        const int antes = e.ouvinte.barras;
        c.vista->setPosicaoCorte(42);
        vtkPlane* p = c.vista->planoCorte();
        ASSERT_NE(p, nullptr);
        for (int i = 0; i < 3; ++i) {
            EXPECT_DOUBLE_EQ(p->GetOrigin()[i], c.origem[i]) << c.vista->ladoVista;
            EXPECT_DOUBLE_EQ(p->GetNormal()[i], c.normal[i]) << c.vista->ladoVista;
        }
        EXPECT_DOUBLE_EQ(c.vista->posicaoCorte(), 42);
        // The listener must hear of each move at least once. The number of notices per move is
        // left open, hence the greater-than.
        EXPECT_GT(e.ouvinte.barras, antes);
    }
    // moverPara puts the plane through the whole point.
    e.cortes->axial->moverPara(5, 6, 7);
    // Unlike setPosicaoCorte, this sets all three coordinates of the origin, while posicaoCorte
    // still answers with the one along the normal: 7 out of (5, 6, 7).
    EXPECT_DOUBLE_EQ(e.cortes->axial->planoCorte()->GetOrigin()[0], 5);
    EXPECT_DOUBLE_EQ(e.cortes->axial->posicaoCorte(), 7);
}

TEST(Corte2d, AViewRecordWithoutWindowAnswersZeroAndMovesNothing) {
    EstudoVistas e(QList<int>{});
    // Built from the study alone, a view takes id and kind 1 (coronal), and its curve style and
    // drawings exist although it has no window. With no plane to move, the position stays 0 after
    // both moves below. The extent along the axis comes from the study's bounds, so it is still
    // answered.
    CCorte2d registro(&e.estudo);
    EXPECT_EQ(registro.idVista, 1);
    EXPECT_EQ(registro.ladoVista, 1);
    EXPECT_NE(registro.desenhos, nullptr);
    EXPECT_TRUE(registro.estiloCurva);
    EXPECT_EQ(registro.planoCorte(), nullptr);
    registro.setPosicaoCorte(10);
    registro.moverPara(1, 2, 3);
    EXPECT_EQ(registro.posicaoCorte(), 0);
    registro.renderizar();  // nothing to draw into
    EXPECT_EQ(registro.larguraJanela(), 0);
    EXPECT_EQ(registro.extensaoEixo(), e.estudo.limites[1]);
}

TEST(Corte2d, CamerasLookFromTheKindsSide) {
    EstudoVistas e({1, 2, 3, 103, 203});
    struct Caso {
        int id;
        double direcao[3];  // from the focal point towards the camera
        double cima[3];
    };
    // The direction and the up vector together fix what lies to the right on screen. Coronal looks
    // along -y with -z up, which puts +x to the right; sagittal looks along +x with -z up, which
    // puts +y to the right. View 103 looks along +z with -y up, so +x stays to the right as in
    // view 3 while y runs downwards.
    const Caso casos[] = {{1, {0, 1, 0}, {0, 0, -1}},
                          {2, {-1, 0, 0}, {0, 0, -1}},
                          {3, {0, 0, 1}, {0, 1, 0}},
                          {103, {0, 0, -1}, {0, -1, 0}},  // "Axial 2": from -z, rolled by 180 degrees
                          {203, {0, 0, 1}, {0, 1, 0}}};   // "Axial 3": from +z, no roll
    for (const Caso& c : casos) {
        CCorte2d* v = e.cortes->buscarCorte(c.id);
        ASSERT_NE(v, nullptr) << c.id;
        v->resetarCamera();
        vtkCamera* cam = v->renderer->GetActiveCamera();
        EXPECT_TRUE(cam->GetParallelProjection());
        double p[3], f[3];
        cam->GetPosition(p);
        cam->GetFocalPoint(f);
        double d[3] = {p[0] - f[0], p[1] - f[1], p[2] - f[2]};
        // Dividing by the length leaves the direction alone, so the check does not depend on how
        // far away the camera is placed.
        const double n = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(d[i] / n, c.direcao[i], 1e-9) << c.id << " axis " << i;
            EXPECT_NEAR(cam->GetViewUp()[i], c.cima[i], 1e-9) << c.id << " axis " << i;
        }
    }
}

TEST(Corte2d, ZoomFitsTheStudyBounds) {
    EstudoVistas e({1, 3});
    e.estudo.limites[1] = 200;  // xmax
    e.estudo.limites[5] = 160;  // zmax
    e.cortes->coronal->ajustarZoom();
    e.cortes->axial->ajustarZoom();
    // In a parallel projection the scale is half the height of the view in world units. The
    // coronal value is 160 / 2 + 1 = 81, from zmax, and the axial one is 200 / 2 + 1 = 101, from
    // xmax.
    EXPECT_DOUBLE_EQ(e.cortes->coronal->renderer->GetActiveCamera()->GetParallelScale(), 81);
    EXPECT_DOUBLE_EQ(e.cortes->axial->renderer->GetActiveCamera()->GetParallelScale(), 101);
    EXPECT_DOUBLE_EQ(e.cortes->coronal->extensaoEixo(), 200);
    EXPECT_DOUBLE_EQ(e.cortes->axial->extensaoEixo(), 160);
}

TEST(Corte2d, SlabKindsUseTheProgramsCodes) {
    EstudoVistas e({3}, 64);
    CCorte2d* v = e.cortes->axial;
    // The program's codes are not VTK's own numbers: in VTK 0 is the minimum and 2 the mean, so a
    // code must be translated and not passed on. A code outside 0 to 2, be it 3, 9 or -1, gives
    // the minimum.
    const struct {
        int codigo, vtk;
    } casos[] = {{0, VTK_IMAGE_SLAB_MEAN}, {1, VTK_IMAGE_SLAB_MAX}, {2, VTK_IMAGE_SLAB_SUM},
                 {3, VTK_IMAGE_SLAB_MIN},  {9, VTK_IMAGE_SLAB_MIN}, {-1, VTK_IMAGE_SLAB_MIN}};
    for (const auto& c : casos) {
        v->setTipoSlab(c.codigo);
        EXPECT_EQ(v->mapper->GetSlabType(), c.vtk) << c.codigo;
    }
    // 3 mm past the marker a plain slice shows the cube; a maximum slab
    // 5 mm thick reaches the marker.
    const double* m = ozra::teste::kMarcador;
    e.cortes->aplicarJanela(ParametrosImagem2d{0, 0, 0, 2000, 1000, 1, 0, 1, 0}, false);
    e.cortes->moverCortes(m[0], m[1], m[2] + 3);
    v->resetarCamera();
    v->renderizar();
    EXPECT_NEAR(ozra::teste::cinzaEm(v, ozra::teste::quadro(v->janela), m[0], m[1], m[2] + 3), 127, 3);
    // The loop above ended on code -1, which left the mapper on the minimum. The type has to
    // change as well as the thickness, or the thick slab would show its darkest values instead of
    // the marker.
    v->setTipoSlab(1);
    v->setEspessura(5);
    EXPECT_EQ(v->mapper->GetSlabThickness(), 5);
    EXPECT_GE(ozra::teste::cinzaEm(v, ozra::teste::quadro(v->janela), m[0], m[1], m[2] + 3), 250);
    // Another image for the mapper: the study's stage is left.
    auto outra = ozra::teste::fantasma(16);
    v->setImagemMapper(outra);
    EXPECT_EQ(v->mapper->GetInput(), outra.Get());
    // A null image is ignored: the mapper keeps the one it was given last and does not go back to
    // the study's voxels.
    v->setImagemMapper(nullptr);
    EXPECT_EQ(v->mapper->GetInput(), outra.Get());
}

TEST(Corte2d, ToolsInstallTheirStyles) {
    EstudoVistas e({3});
    CCorte2d* v = e.cortes->axial;
    // Tool 0 keeps the normal style but makes the image pickable; tool 4 swaps in the curve style
    // and makes it unpickable again; tool 6 returns to the normal style.
    v->setFerramenta(0);
    EXPECT_TRUE(v->imagem->GetPickable());
    EXPECT_EQ(v->interactor->GetInteractorStyle(), v->estilo.Get());
    v->setFerramenta(4);
    EXPECT_FALSE(v->imagem->GetPickable());
    EXPECT_EQ(v->interactor->GetInteractorStyle(), v->estiloCurva.Get());
    EXPECT_EQ(v->ferramenta(), 4);
    // Choosing the curve tool starts it afresh: active, with no node selected (-1) and no curve
    // begun.
    EXPECT_EQ(v->estiloCurva->noSelecionado, -1);
    EXPECT_TRUE(v->estiloCurva->ativo);
    EXPECT_FALSE(v->estiloCurva->inicio);
    v->setFerramenta(6);
    EXPECT_EQ(v->interactor->GetInteractorStyle(), v->estilo.Get());
    EXPECT_EQ(v->ferramenta(), 6);
    // Tool 0 makes the image pickable first, so the check below shows that reativarEstilo turns
    // picking off again and not that it was off all along.
    v->setFerramenta(0);
    v->reativarEstilo();
    EXPECT_FALSE(v->imagem->GetPickable());
}

// --- render statistics -----------------------------------------------------------

double g_agora = 0;
// The report lines caught by registroTeste. The test empties the list between intervals, so a
// count covers one interval only.
QStringList g_linhas;

double relogioTeste() {
    return g_agora;
}

void registroTeste(const QString& linha) {
    g_linhas << linha;
}

// Installs the fake clock and the line catcher for one scope. Declared after the fixture, it is
// destroyed first, so the hooks are already removed when the views are torn down. Passing nullptr
// brings the real clock back, which the timing test further down relies on.
struct RelogioFalso {
    RelogioFalso() {
        CCorte2d::setRelogio(relogioTeste);
        CCorte2d::setRegistro(registroTeste);
        // Starts far ahead of any likely reading of the real clock, so time does not run backwards
        // for a report time left by earlier renders.
        g_agora = 1e12;
        g_linhas.clear();
    }
    ~RelogioFalso() {
        CCorte2d::setRelogio(nullptr);
        CCorte2d::setRegistro(nullptr);
    }
};

// Callers end the prefix with a space: "corte2d.vtkstate " would otherwise also match the
// "corte2d.vtkstate.side " line.
int contar(const QString& inicio) {
    int n = 0;
    for (const QString& l : g_linhas)
        if (l.startsWith(inicio)) ++n;
    return n;
}

TEST(Corte2d, RenderStatisticsAreWrittenAtMostOncePerSecond) {
    EstudoVistas e({1, 3, 8});
    RelogioFalso relogio;
    // Whatever earlier renders left is reported by these two renders (the
    // first render of a process only starts the clock of the reports).
    e.cortes->axial->renderizar();
    g_agora += 1000;
    e.cortes->axial->renderizar();
    ASSERT_GE(contar("[MPR-PERF] corte2d.render "), 1);
    g_linhas.clear();
    // Time moves in steps of 400, 300 and 300 ms. Nothing may be written at 400 or 700 ms, and the
    // report is due at exactly 1000 ms, so the limit is inclusive.
    g_agora += 400;
    e.cortes->axial->renderizar();
    EXPECT_TRUE(g_linhas.isEmpty()) << g_linhas.join('\n').toStdString();
    g_agora += 300;
    e.cortes->coronal->renderizar();
    e.cortes->corteCortes->renderizar();  // counted as skipped, no VTK state
    EXPECT_TRUE(g_linhas.isEmpty());
    g_agora += 300;  // 1000 ms after the last report
    e.cortes->axial->renderizar();
    ASSERT_EQ(contar("[MPR-PERF] corte2d.render "), 1) << g_linhas.join('\n').toStdString();
    ASSERT_EQ(contar("[MPR-PERF] corte2d.vtkstate "), 1);
    ASSERT_EQ(contar("[MPR-PERF] corte2d.vtkstate.side "), 1);
    const QString render = g_linhas.filter("corte2d.render ").first();
    // The four calls are axial at 400 ms, coronal and the cross-section pane at 700 ms, and axial
    // again at 1000 ms: the render that triggers the report is counted in it.
    EXPECT_TRUE(render.contains("calls=4 ")) << render.toStdString();
    EXPECT_TRUE(render.contains("axial=2 coronal=1 sagital=0 renderPulado=1 pressed=0 ladoAtual=axial"))
        << render.toStdString();
    // The fake clock stands still during a render, so the averages are exactly zero and can be
    // compared as text.
    EXPECT_TRUE(render.contains("updateAvgMs=0.00")) << render.toStdString();
    const QString estado = g_linhas.filter("corte2d.vtkstate ").first();
    // Three and not four: the skipped cross-section render counts as a call but adds no VTK state.
    EXPECT_TRUE(estado.contains("calls=3 ")) << estado.toStdString();
    EXPECT_TRUE(estado.contains("size=200x200 interp=1 mapperMode=0 clipPlanes=0 overlay=0")) << estado.toStdString();
    const QString lados = g_linhas.filter("corte2d.vtkstate.side ").first();
    EXPECT_TRUE(lados.contains("axialCalls=2 axialAvgMs=0.00 coronalCalls=1 coronalAvgMs=0.00 sagitalCalls=0"))
        << lados.toStdString();
    // The counters start again after a report.
    g_linhas.clear();
    g_agora += 1000;
    e.cortes->coronal->renderizar();
    const QString depois = g_linhas.filter("corte2d.render ").value(0);
    EXPECT_TRUE(depois.contains("calls=1 ") && depois.contains("axial=0 coronal=1 ")) << depois.toStdString();
}

TEST(Corte2d, TimingUsesAMonotonicMillisecondClock) {
    // The 29 ms limit leaves 1 ms for rounding between the clocks. Only a lower bound is tested,
    // since a busy machine can stretch either wait.
    const double a = CCorte2d::agoraMs();
    const auto limite = std::chrono::steady_clock::now() + std::chrono::milliseconds(30);
    while (std::chrono::steady_clock::now() < limite) {
    }
    const double b = CCorte2d::agoraMs();
    // Wall time, not processor time: a sleep, which uses no processor,
    // reads as long as a busy wait.
    EXPECT_GE(b - a, 29.0);
    const double c = CCorte2d::agoraMs();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_GE(CCorte2d::agoraMs() - c, 29.0);
}

}  // namespace

namespace {

TEST(Corte2d, PictureViewsShowThePictureAtItsPrintedSize) {
    EstudoVistas e(QList<int>{}, 64);
    const QString pasta = ozra::teste::pastaPessoal();
    struct Caso {
        const char* nome;
        int dpm;  // dots per metre written into the file; 0 none
        bool legivel;
        double escala;
    };
    // The scale is millimetres per dot: 11811 dots per metre give 1000 / 11811, about 0.0847 mm. A
    // file that states no resolution is shown at 1 mm per dot. The upper-case suffix must be
    // accepted, while a valid BMP is not taken as a picture.
    const Caso casos[] = {{"foto.png", 11811, true, 1000.0 / 11811},
                          {"semres.png", 0, true, 1.0},
                          {"foto.JPG", 0, true, 1.0},
                          {"foto.bmp", 0, false, 0},
                          {"quebrada.png", -1, false, 0},
                          {"ausente.png", -2, false, 0}};
    for (const Caso& c : casos) {
        const QString arquivo = QDir(pasta).filePath(QLatin1String(c.nome));
        // QImage writes foto.png, foto.JPG and foto.bmp. The other names go to the branches below,
        // except ausente.png (-2), which matches none and so stays absent from the folder.
        if (c.dpm > 0 || QFileInfo(arquivo).suffix() != QLatin1String("png")) {
            QImage im(600, 400, QImage::Format_RGB32);
            im.fill(QColor(200, 100, 50));
            if (c.dpm > 0) {
                im.setDotsPerMeterX(c.dpm);
                im.setDotsPerMeterY(c.dpm);
            }
            const QByteArray formato = QFileInfo(arquivo).suffix().toUpper().toLatin1();
            ASSERT_TRUE(im.save(arquivo, formato.constData())) << c.nome;
            if (c.dpm == 0 && formato == "JPG") {
                // Qt writes the screen's density into a JPEG: the file is
                // made to state none (JFIF density unit 0, aspect only).
                QByteArray d = ozra::teste::lerArquivo(arquivo);
                // The explicit length 5 keeps the zero byte in the search pattern. After those
                // five bytes come two of version, so the density unit is at offset 7.
                const int jfif = d.indexOf(QByteArray("JFIF\0", 5));
                ASSERT_GT(jfif, 0);
                d[jfif + 7] = 0;
                ozra::teste::gravarArquivo(arquivo, d);
            }
        } else if (c.dpm == 0) {
            // VTK's writer gives the file no resolution.
            auto im = vtkSmartPointer<vtkImageData>::New();
            im->SetDimensions(600, 400, 1);
            im->AllocateScalars(VTK_UNSIGNED_CHAR, 3);
            auto w = vtkSmartPointer<vtkPNGWriter>::New();
            w->SetInputData(im);
            w->SetFileName(arquivo.toLocal8Bit().constData());
            w->Write();
        } else if (c.dpm == -1) {
            // A correct PNG signature followed by text: the file looks like a PNG from its name
            // and first bytes but cannot be decoded.
            ozra::teste::gravarArquivo(arquivo, QByteArray("\x89PNG\r\n\x1a\n not really", 20));
        }
        // Views and elements pile up in the one fixture over the loop, so each case is compared
        // with the counts just before it.
        const int elementos = static_cast<int>(e.estudo.elementos->elementos.size());
        const int antes = static_cast<int>(e.cortes->cortesLista.size());
        vtkRenderWindow* j = e.adicionar(0, 64);  // a window without a pane view
        e.cortes->adicionarCorteNomeado(j, arquivo.toLocal8Bit().constData());
        ASSERT_EQ(e.cortes->cortesLista.size(), antes + 1);
        CCorte2d* v = e.cortes->cortesLista.last();
        EXPECT_EQ(v->idVista, 500);
        // A picture view keeps 500 as its kind too, although ladoDoId(500) answers 300.
        EXPECT_EQ(v->ladoVista, 500);
        EXPECT_FALSE(v->mapper);
        EXPECT_EQ(v->planoCorte(), nullptr);
        vtkCamera* cam = v->renderer->GetActiveCamera();
        EXPECT_GT(cam->GetPosition()[2], cam->GetFocalPoint()[2]) << c.nome;
        EXPECT_DOUBLE_EQ(cam->GetClippingRange()[0], 0.1);
        // An unreadable picture still gets its view and camera, but neither an image nor a scene
        // element. The rest of the loop body needs the image, so the case ends here.
        if (!c.legivel) {
            EXPECT_EQ(v->imagemFoto(), nullptr) << c.nome;
            EXPECT_EQ(e.estudo.elementos->elementos.size(), elementos) << c.nome;
            continue;
        }
        ASSERT_NE(v->imagemFoto(), nullptr) << c.nome;
        EXPECT_NEAR(v->imagemFoto()->GetScale()[0], c.escala, 1e-9) << c.nome;
        EXPECT_NEAR(v->imagemFoto()->GetScale()[1], c.escala, 1e-9) << c.nome;
        ASSERT_EQ(e.estudo.elementos->elementos.size(), elementos + 1);
        EXPECT_EQ(e.estudo.elementos->elementos.last()->lado, 500);
        EXPECT_EQ(e.estudo.elementos->elementos.last()->nome, arquivo);
        v->renderizar();
    }
}

}  // namespace

namespace {

/// An element (a flat box) in the middle of view `v`, where the mouse
/// presses.
vtkSmartPointer<vtkActor> elementoNoCentro(EstudoVistas& e, CCorte2d* v) {
    // The box sits where the three planes cross and shows its broad 40 x 40 side to an axial
    // camera, so a press at the middle of the window hits it. It is added to the view's renderer
    // only; a test that needs it among the study's elements adds it there itself.
    auto cubo = vtkSmartPointer<vtkCubeSource>::New();
    const Ponto3d c = e.cortes->centroCortes();
    cubo->SetCenter(c.x, c.y, c.z);
    cubo->SetXLength(40);
    cubo->SetYLength(40);
    cubo->SetZLength(4);
    auto mapper = vtkSmartPointer<vtkPolyDataMapper>::New();
    mapper->SetInputConnection(cubo->GetOutputPort());
    auto ator = vtkSmartPointer<vtkActor>::New();
    ator->SetMapper(mapper);
    v->renderer->AddActor(ator);
    return ator;
}

TEST(Corte2d, TheActorStyleRemapsTheButtonsAndRendersTheSlicesOnRelease) {
    EstudoVistas e({1, 2, 3}, 100);
    CCorte2d* v = e.cortes->axial;
    v->resetarCamera();
    vtkSmartPointer<vtkActor> ator = elementoNoCentro(e, v);
    v->renderizar();
    v->usarEstiloAtores();
    // Held here: the comparisons below swap the interactor's style.
    vtkSmartPointer<EventosAtores> estilo = EventosAtores::SafeDownCast(v->interactor->GetInteractorStyle());
    ASSERT_NE(estilo, nullptr);
    int renders = 0;
    // Counts renders of the sagittal window while the mouse acts in the axial one, so a count that
    // rises shows that the other slices are redrawn too.
    ozra::teste::AoRenderizar obs(e.cortes->sagital->janela, [&renders] { ++renders; });
    // The state a style enters on a press, read against VTK's own style.
    auto base = vtkSmartPointer<vtkInteractorStyleTrackballActor>::New();
    // Presses and releases at the middle of the 100-pixel window and returns the state read in
    // between, since the release ends it. SetEventInformation takes Control before Shift, the
    // reverse of this lambda's own order.
    auto estadoDe = [&](vtkInteractorStyle* st, unsigned long aperto, unsigned long soltura, int shift, int control) {
        v->interactor->SetInteractorStyle(st);
        v->interactor->SetEventInformation(50, 50, control, shift);
        v->interactor->InvokeEvent(aperto);
        const int estado = st->GetState();
        v->interactor->InvokeEvent(soltura);
        EXPECT_EQ(st->GetState(), VTKIS_NONE);
        return estado;
    };
    using C = vtkCommand;
    struct Caso {
        unsigned long aperto, soltura;       // on our style
        unsigned long apertoBase, soltBase;  // the base style's button it stands for
        int shift, control;
        int shiftBase;  // the Shift the base style sees
    };
    // Shift + left is the base left button without the Shift that would
    // make it a pan: it turns (spins with Control).
    const Caso casos[] = {{C::LeftButtonPressEvent, C::LeftButtonReleaseEvent, C::MiddleButtonPressEvent,
                           C::MiddleButtonReleaseEvent, 0, 0, 0},
                          {C::LeftButtonPressEvent, C::LeftButtonReleaseEvent, C::MiddleButtonPressEvent,
                           C::MiddleButtonReleaseEvent, 0, 1, 0},
                          {C::LeftButtonPressEvent, C::LeftButtonReleaseEvent, C::LeftButtonPressEvent,
                           C::LeftButtonReleaseEvent, 1, 0, 0},
                          {C::LeftButtonPressEvent, C::LeftButtonReleaseEvent, C::LeftButtonPressEvent,
                           C::LeftButtonReleaseEvent, 1, 1, 0},
                          {C::MiddleButtonPressEvent, C::MiddleButtonReleaseEvent, C::MiddleButtonPressEvent,
                           C::MiddleButtonReleaseEvent, 0, 0, 0}};
    for (const Caso& k : casos) {
        const int esperado = estadoDe(base, k.apertoBase, k.soltBase, k.shiftBase, k.control);
        // VTK's style enters a state only when the press picks something. On a miss both styles
        // would stay at VTKIS_NONE and the comparison below would pass without testing the
        // buttons.
        EXPECT_NE(esperado, VTKIS_NONE) << "the press must find the element";
        const int antes = renders;
        EXPECT_EQ(estadoDe(estilo, k.aperto, k.soltura, k.shift, k.control), esperado)
            << k.aperto << " shift " << k.shift << " control " << k.control;
        EXPECT_EQ(renders, antes + 1) << "the slice views are rendered on release";
    }
    // The plain left button moves the element: it is not VTK's rotation.
    EXPECT_NE(estadoDe(estilo, C::LeftButtonPressEvent, C::LeftButtonReleaseEvent, 0, 0),
              estadoDe(base, C::LeftButtonPressEvent, C::LeftButtonReleaseEvent, 0, 0));
    // Right: nothing without Control, a uniform scale with it; both render.
    int antes = renders;
    EXPECT_EQ(estadoDe(estilo, C::RightButtonPressEvent, C::RightButtonReleaseEvent, 0, 0), VTKIS_NONE);
    EXPECT_EQ(renders, antes + 1);
    antes = renders;
    EXPECT_EQ(estadoDe(estilo, C::RightButtonPressEvent, C::RightButtonReleaseEvent, 0, 1), VTKIS_USCALE);
    EXPECT_EQ(renders, antes + 1);
    v->interactor->SetInteractorStyle(estilo);
    // A Control + right scale that loses Control before the release ends.
    v->interactor->SetEventInformation(50, 50, 1, 0);
    // The press starts the scale with Control held and the release comes without it. The release
    // must still end the scale, or the element would go on following the mouse.
    v->interactor->InvokeEvent(vtkCommand::RightButtonPressEvent);
    v->interactor->SetEventInformation(50, 50, 0, 0);
    v->interactor->InvokeEvent(vtkCommand::RightButtonReleaseEvent);
    EXPECT_EQ(estilo->GetState(), VTKIS_NONE);
    v->reativarEstilo();
    EXPECT_EQ(v->interactor->GetInteractorStyle(), v->estilo.Get());
}

}  // namespace

namespace {

TEST(Corte2d, TheActorStyleMovesTurnsAndScalesTheElementByItsButtonsAndItsCopiesFollowAMiddleDrag) {
    EstudoVistas e({1, 2, 3}, 100);
    CCorte2d* v = e.cortes->axial;
    v->resetarCamera();
    vtkSmartPointer<vtkActor> ator = elementoNoCentro(e, v);
    // A linked copy of the element, as another view holds it.
    auto copia = vtkSmartPointer<vtkActor>::New();
    copia->SetMapper(vtkSmartPointer<vtkPolyDataMapper>::New());
    // The list receives the address of this local object, so it has to be taken out again at the
    // end of the test.
    CAtor elemento;
    elemento.ator = ator;
    elemento.copias << copia;
    e.estudo.elementos->elementos << &elemento;
    v->renderizar();
    v->usarEstiloAtores();
    // Each drag starts on the element where it is now.
    auto arrastar = [&](unsigned long aperto, unsigned long soltura, int shift, int control, int dx, int dy) {
        double d[3];
        // The actor's centre is projected to window pixels for each drag, because the drags before
        // it have moved the element.
        const double* centro = ator->GetCenter();
        vtkInteractorObserver::ComputeWorldToDisplay(v->renderer, centro[0], centro[1], centro[2], d);
        const int x = static_cast<int>(std::lround(d[0])), y = static_cast<int>(std::lround(d[1]));
        v->interactor->SetEventInformation(x, y, control, shift);
        v->interactor->InvokeEvent(aperto);
        for (int i = 1; i <= 4; ++i) {
            // Multiplying before dividing makes the last of the four steps land exactly on the
            // full distance: a drag of -15 passes through -3, -7, -11 and -15.
            v->interactor->SetEventInformation(x + dx * i / 4, y + dy * i / 4, control, shift);
            v->interactor->InvokeEvent(vtkCommand::MouseMoveEvent);
        }
        v->interactor->InvokeEvent(soltura);
    };
    auto distancia = [](const double* a, const double* b) {
        return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
    };
    using C = vtkCommand;
    double p0[3], o0[3], p1[3], o1[3];
    // A plain left drag to the right moves the element along world x (the
    // axial view's screen x) and does not turn it.
    ator->GetPosition(p0);
    ator->GetOrientation(o0);
    // Taken before the drag: its four mouse moves must each raise the count of camera notices,
    // hence the + 4 below.
    const int cameras = e.ouvinte.cameras;
    arrastar(C::LeftButtonPressEvent, C::LeftButtonReleaseEvent, 0, 0, 20, 0);
    ator->GetPosition(p1);
    ator->GetOrientation(o1);
    EXPECT_GT(p1[0] - p0[0], 5);
    // The drag runs parallel to the screen, so the depth along z, the axial view's line of sight,
    // stays the same.
    EXPECT_NEAR(p1[2], p0[2], 1e-6);
    EXPECT_LT(distancia(o0, o1), 1e-9) << "a plain left drag does not turn";
    EXPECT_GE(e.ouvinte.cameras, cameras + 4) << "every motion tells the window";
    // Shift + left turns it.
    arrastar(C::LeftButtonPressEvent, C::LeftButtonReleaseEvent, 1, 0, 20, 10);
    ator->GetOrientation(o1);
    // o0 is still the orientation before the first drag. It remains a valid reference because that
    // drag was shown not to turn the element.
    EXPECT_GT(distancia(o0, o1), 1) << "Shift + left turns";
    // A plain right drag leaves it; Control + right scales it uniformly.
    arrastar(C::RightButtonPressEvent, C::RightButtonReleaseEvent, 0, 0, 0, 20);
    EXPECT_DOUBLE_EQ(ator->GetScale()[0], 1);
    arrastar(C::RightButtonPressEvent, C::RightButtonReleaseEvent, 0, 1, 0, 20);
    const double* s = ator->GetScale();
    // Only the size of the change is tested, not whether the element grows or shrinks. The equal
    // factors below show that the scale is uniform.
    EXPECT_GT(std::fabs(s[0] - 1), 0.01);
    EXPECT_DOUBLE_EQ(s[0], s[1]);
    EXPECT_DOUBLE_EQ(s[1], s[2]);
    // After a middle drag the copy takes the element's place.
    arrastar(C::MiddleButtonPressEvent, C::MiddleButtonReleaseEvent, 0, 0, 0, -15);
    ator->GetPosition(p1);
    // The copy began unmoved and unturned, while the element has been shifted and turned by the
    // drags above, so a match here can only come from the copy being updated.
    EXPECT_LT(distancia(p1, copia->GetPosition()), 1e-9);
    EXPECT_LT(distancia(ator->GetOrientation(), copia->GetOrientation()), 1e-9);
    e.estudo.elementos->elementos.removeAll(&elemento);
    v->reativarEstilo();
}

}  // namespace
