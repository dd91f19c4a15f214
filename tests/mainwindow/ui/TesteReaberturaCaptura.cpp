// Reopening a capture from its state file (the report editor calls the
// window's slot by name): the crop, the 3D filter, the slice size and the
// cross-section settings come back, the cameras stay; the filter look-up;
// the two messages; state files from elsewhere that must change nothing;
// and the gallery's picture viewer.
#include "ComparaCaptura.h"
#include "JanelaArco.h"
#include "JanelaCaptura.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/CPosicao.h"
#include "app/EstadoCaptura.h"
#include "app/Lados.h"
#include "mainwindow/ui/CFormBuilder.h"
#include "mainwindow/ui/QUZ3dView.h"
#include "mainwindow/ui/ReaberturaCaptura.h"
#include "stores/CAtor.h"
#include "views/slices/CCorte2d.h"
#include "views/slices/CCortesMPR.h"
#include "views/volume3d/ApoioVista3d.h"
#include "views/volume3d/CListaElementos.h"
#include "views/volume3d/CVolume3d.h"
#include "volume/CVolumeCTR.h"

#include <QVTKOpenGLNativeWidget.h>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMetaObject>
#include <QTest>
#include <QToolButton>

#include <vtkCamera.h>
#include <vtkRenderer.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

using namespace ozra::teste;

namespace {

// The slot is looked up by its text name and argument type, so a rename or another signature still
// compiles and fails here at run time. The call is direct within one thread: the reopening is done
// when this returns. The assertion leaves just this helper, and the calling test goes on.
void reabrir(QUZ3dView& j, const QString& imagem) {
    ASSERT_TRUE(QMetaObject::invokeMethod(&j, "abrirImagemNoOzraDx", Q_ARG(QString, imagem)));
}

/// A copy of the picture `imagem` and of its state file, the record
/// changed by `mudar`; the copy's picture path.
QString copiaEstado(const QString& imagem, const QString& nome, const std::function<void(CPosicao&)>& mudar) {
    // EXPECT stands here because ASSERT needs a function that returns nothing. The picture is
    // copied without overwriting, since QFile::copy refuses an existing target, so each name
    // should be used once per folder. The state file keeps the picture's extension: "quadro.jpg"
    // gets "quadro.jpg.ozpos".
    CPosicao r;
    EXPECT_TRUE(carregarPosicao(imagem + QStringLiteral(".ozpos"), &r, nullptr));
    mudar(r);
    const QString copia = QFileInfo(imagem).absolutePath() + QLatin1Char('/') + nome;
    QFile::copy(imagem, copia);
    EXPECT_TRUE(salvarPosicao(r, copia + QStringLiteral(".ozpos")));
    return copia;
}

// Replaces the whole text, so the tags the capture recorded are gone and the record holds just
// those given. Clearing first and copying at most one byte less than the field keeps a terminator;
// a longer text is cut.
void tags(CPosicao& r, const char* texto) {
    std::memset(r.tags, 0, sizeof r.tags);
    std::strncpy(r.tags, texto, sizeof r.tags - 1);
}

// The length is searched within n bytes, so a field filled to its end without a terminator is read
// no further. Callers pass sizeof of the field, which the pointer alone no longer carries.
QString texto(const char* campo, std::size_t n) {
    return QString::fromUtf8(campo, int(qstrnlen(campo, uint(n))));
}

// A copy of the position and focal point at construction; later moves of the live camera don't
// reach it. Zoom and view-up aren't part of the comparison.
struct Camera {
    double posicao[3], foco[3];
    explicit Camera(vtkRenderer* r) {
        r->GetActiveCamera()->GetPosition(posicao);
        r->GetActiveCamera()->GetFocalPoint(foco);
    }
    bool operator==(const Camera& o) const {
        for (int i = 0; i < 3; ++i)
            if (std::abs(posicao[i] - o.posicao[i]) > 1e-9 || std::abs(foco[i] - o.foco[i]) > 1e-9) return false;
        return true;
    }
};

/// The window over the block phantom, the scripted user, and a coronal
/// capture of the whole slice.
class ReaberturaBloco : public ::testing::Test {
protected:
    // A failed assertion here keeps the test body from running, so the tests can rely on a picture
    // and its state file being there. The size is set before the click because the capture records
    // the settings of that moment.
    void SetUp() override {
        ASSERT_TRUE(c.mostrada);
        coronal->cmbTamanhos->setCurrentIndex(0);
        QTest::mouseClick(coronal->btnSalvar, Qt::LeftButton);
        foto = coronal->ultimaCaptura;
        ASSERT_TRUE(QFileInfo(foto + QStringLiteral(".ozpos")).isFile());
    }
    // The order of the members matters: j and f refer into c, and coronal is looked up through j,
    // so c must be built first. Members go in reverse, so the script r ends before the window
    // does.
    JanelaCaptura c;
    QUZ3dView& j = c.j;
    Fantasma& f = c.f;
    // Collects the messages shown and the texts asked for. It is not cleared between steps, so a
    // count covers the whole test so far.
    RoteiroInstalado r;
    CFormBuilder* coronal = j.builderDoLado(kLadoCoronal);
    QString foto;
};

}  // namespace

TEST(ReaberturaCaptura, TheFilterLookUpTakesOnlyFilterFilesOfTheCaseAndTheLibrary) {
    JanelaArco t("Mandibula", false);
    CVolumeCTR& e = *t.f->estudo;
    // The case folder and the outside folder "fora" are siblings, which lets the table tell a file
    // of the case from one reached by its full path alone.
    e.pastaCaso = t.pasta.path() + QStringLiteral("/caso_imagens");
    QDir().mkpath(e.pastaCaso);
    QDir().mkpath(caminhoDados(QStringLiteral("filtros")));
    // Gives the file a length without writing a filter into it, so the look-up is expected to
    // judge by name, kind of file and size, not by content. The absolute path comes back in the
    // form the table compares.
    const auto criar = [](const QString& f, qint64 tamanho = 10) {
        QFile a(f);
        a.open(QIODevice::WriteOnly);
        a.resize(tamanho);
        return QFileInfo(f).absoluteFilePath();
    };
    const QString osso = criar(caminhoDados(QStringLiteral("filtros/Osso.flt")));
    // Osso exists with both extensions while Mole has just .f3d. The bare name "Osso" must
    // therefore give Osso.flt, and "Mole" must fall through to Mole.f3d.
    criar(caminhoDados(QStringLiteral("filtros/Osso.f3d")));
    const QString mole = criar(caminhoDados(QStringLiteral("filtros/Mole.f3d")));
    const QString pele = criar(caminhoDados(QStringLiteral("filtros/Pele.f3d")));
    const QString paciente = criar(e.pastaCaso + QStringLiteral("/fltPac01012024101010.f3d"));
    QDir().mkpath(t.pasta.path() + QStringLiteral("/fora"));
    const QString dente = criar(t.pasta.path() + QStringLiteral("/fora/Dente.F3D"));
    // One byte above the limit, the smallest size that has to be refused.
    const QString enorme = criar(t.pasta.path() + QStringLiteral("/fora/Enorme.f3d"), kTamanhoMaximoFiltro3d + 1);
    const QString texto = criar(t.pasta.path() + QStringLiteral("/fora/Notas.txt"));
    // Three outcomes: name and path filled for a file found, both empty for an entry refused, and
    // a name without a path for an acceptable name with no file behind it. "Nada" gives "Nada.flt"
    // and an empty path, while "../filtros/Osso.flt" gives nothing although that file exists.
    const struct {
        QString entrada, nome, caminho;
    } casos[] = {
        {QString(), QString(), QString()},
        {QStringLiteral("   "), QString(), QString()},
        {dente, QStringLiteral("Dente.F3D"), dente},
        {t.pasta.path() + QStringLiteral("/fora/Falta.f3d"), QString(), QString()},
        {QStringLiteral("/dev/zero"), QString(), QString()},
        {enorme, QString(), QString()},
        {texto, QString(), QString()},
        {QStringLiteral("fltPac01012024101010"), QStringLiteral("fltPac01012024101010.f3d"), paciente},
        {QStringLiteral("FLTPAC01012024101010.f3d"), QStringLiteral("FLTPAC01012024101010.f3d"), QString()},
        {QStringLiteral("fltPacFalta"), QStringLiteral("fltPacFalta.f3d"), QString()},
        {QStringLiteral("Osso"), QStringLiteral("Osso.flt"), osso},
        {QStringLiteral("Mole"), QStringLiteral("Mole.f3d"), mole},
        {QStringLiteral("Pele.f3d"), QStringLiteral("Pele.f3d"), pele},
        {QStringLiteral(" Pele.f3d "), QStringLiteral("Pele.f3d"), pele},
        {QStringLiteral("Nada"), QStringLiteral("Nada.flt"), QString()},
        {QStringLiteral("../filtros/Osso.flt"), QString(), QString()},
        {QStringLiteral("filtros/Osso.flt"), QString(), QString()},
        {QStringLiteral(".."), QString(), QString()},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.entrada.toStdString());
        // Starting from a text no case expects shows that both outputs are written even when the
        // entry is refused; outputs left untouched would still read "antes".
        QString nome = QStringLiteral("antes"), caminho = QStringLiteral("antes");
        resolverArquivoFiltro3d(c.entrada, e.pastaCaso, nome, caminho);
        EXPECT_EQ(nome, c.nome);
        EXPECT_EQ(caminho, c.caminho);
    }
}

// The 3D capture with a crop and a library filter, and the cross-section
// capture with its series settings: the views changed, each picture
// reopened by the slot's name brings its settings back; the cameras stay.
TEST(ReaberturaCaptura, AReopenedCaptureBringsBackItsCropFilterAndSeriesAndTheCamerasStay) {
    JanelaArco t("Mandibula", true);
    CVolumeCTR& e = *t.f->estudo;
    CVolume3d& vista = *t.f->vista;
    const QString realce = t.prepararCaptura3d();
    // An assertion that fails inside the preparation ends just that helper, so its failure has to
    // be asked for here before the test goes on.
    ASSERT_FALSE(::testing::Test::HasFailure());

    CFormBuilder* tres = t.j.builderDoLado(kLado3d);
    QTest::mouseClick(tres->btnSalvar, Qt::LeftButton);
    const QString foto3d = tres->ultimaCaptura;
    CPosicao salvo;
    ASSERT_TRUE(carregarPosicao(foto3d + QStringLiteral(".ozpos"), &salvo, nullptr));
    // The record holds the file name without its folder, so reopening has to find the path again.
    EXPECT_EQ(texto(salvo.filtro3d, sizeof salvo.filtro3d), QStringLiteral("Realce.flt"));
    EXPECT_TRUE(salvo.corte);

    // The views change: no crop, the box reset, another filter, the camera
    // turned.
    e.setRecorte(false);
    e.resetarCaixaRecorte();
    const QString outro = configuracaoGlobal()->pastaDados + QStringLiteral("osso.flt");
    filtroOsso().gravar(outro);
    ASSERT_TRUE(QFileInfo::exists(outro));
    vista.carregarFiltro(outro);
    vista.caminhoFiltro = outro;
    // The camera is turned after the capture and before the snapshots below. A reopening that put
    // the camera back where the picture was taken would then fail the comparison.
    e.girarCamera(30, 10, 0);
    const Camera camera3d(vista.renderizador);
    const Camera cameraAxial(e.cortes->axial->renderer);

    reabrir(t.j, foto3d);
    EXPECT_TRUE(e.recorteLigado);
    // The index goes with the failure message, to tell which of the six bounds differs.
    for (int i = 0; i < 6; ++i) EXPECT_DOUBLE_EQ(e.cortes->caixaRecorte[i], JanelaArco::kRecorte3d[i]) << i;
    // Compared as absolute paths, since the two may spell the same file differently.
    EXPECT_EQ(QFileInfo(vista.caminhoFiltro).absoluteFilePath(), QFileInfo(realce).absoluteFilePath());
    EXPECT_TRUE(Camera(vista.renderizador) == camera3d) << "the 3D camera stays";
    EXPECT_TRUE(Camera(e.cortes->axial->renderer) == cameraAxial);

    // An APPLY_FILTER3D of 0 and an APPLY_CROP of 0 keep the present ones.
    vista.carregarFiltro(outro);
    vista.caminhoFiltro = outro;
    // Just the two tags change; the filter name and the crop stay in the record, so the tags alone
    // have to hold them back.
    const QString semFiltro = copiaEstado(foto3d, QStringLiteral("sem_filtro.jpg"), [](CPosicao& r) {
        setTagCaptura(&r, QStringLiteral("APPLY_FILTER3D"), QStringLiteral("0"));
        setTagCaptura(&r, QStringLiteral("APPLY_CROP"), QStringLiteral("0"));
    });
    reabrir(t.j, semFiltro);
    EXPECT_EQ(vista.caminhoFiltro, outro);
    // The first reopening left the crop on, so the expected false means that an APPLY_CROP of 0
    // ends with the crop off.
    EXPECT_FALSE(e.recorteLigado);

    // The cross-section series.
    t.j.novoExibirPan(2);
    // One pass may queue further events, such as layout and paint after the pane change, so
    // several passes run before the controls are used.
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    CFormBuilder* c = t.j.builderDoLado(kLadoCortes);
    // Entries are chosen by text, not by position. A text that is missing gives index -1 and an
    // empty choice, which the check of the file name below would show.
    c->cmbCortesRelacao->setCurrentIndex(c->cmbCortesRelacao->findText(QStringLiteral("2x8")));
    c->cmbTamanhos->setCurrentIndex(c->cmbTamanhos->findText(QStringLiteral("50x70")));
    c->cmbPasso->setValue(2);
    c->cmbTipos->setCurrentIndex(1);
    c->spnPaginas->setValue(2);
    c->cmbCortesEspessura->setValue(1.25);
    QTest::mouseClick(c->btnSalvar, Qt::LeftButton);
    const QString fotoCortes = c->ultimaCaptura;
    // The file name carries relation, size, step and page, which proves that the settings reached
    // the capture before the reopening is tested.
    ASSERT_TRUE(fotoCortes.contains(QStringLiteral("_2x8_50x70_2_Pg1_"))) << fotoCortes.toStdString();
    // Each of the six controls gets a value other than the recorded one, so a match after the
    // reopening can come just from the state file.
    c->cmbCortesRelacao->setCurrentIndex(c->cmbCortesRelacao->findText(QStringLiteral("1x4")));
    c->cmbTamanhos->setCurrentIndex(c->cmbTamanhos->findText(QStringLiteral("30x40")));
    c->cmbPasso->setValue(1);
    c->cmbTipos->setCurrentIndex(0);
    c->spnPaginas->setValue(1);
    c->cmbCortesEspessura->setValue(0.5);
    // Read after the changes above, which may regenerate the slices themselves. A higher count
    // afterwards then belongs to the reopening; how many times it regenerates is left open.
    const int geracoes = c->geracoesCortes();
    reabrir(t.j, fotoCortes);
    EXPECT_EQ(c->cmbCortesRelacao->currentText(), QStringLiteral("2x8"));
    EXPECT_EQ(c->cmbTamanhos->currentText(), QStringLiteral("50x70"));
    EXPECT_DOUBLE_EQ(c->cmbPasso->value(), 2);
    EXPECT_EQ(c->cmbTipos->currentIndex(), 1);
    EXPECT_DOUBLE_EQ(c->spnPaginas->value(), 2);
    EXPECT_DOUBLE_EQ(c->cmbCortesEspessura->value(), 1.25);
    EXPECT_GT(c->geracoesCortes(), geracoes);
    // The combo's text is not enough: "2x8" must also reach the generator as 2 rows and 8 columns.
    EXPECT_EQ(c->parametrosCortes().linhas, 2);
    EXPECT_EQ(c->parametrosCortes().colunas, 8);
    const QString telas = QStringLiteral(OZRA_BINARY_DIR "/screenshots/capturas");
    QDir().mkpath(telas);
    // The panes are drawn first so that the saved picture shows the reopened state. Just the
    // saving is checked, not what the picture looks like.
    for (CFormBuilder* b : t.j.formBuilders()) b->renderJan();
    EXPECT_TRUE(t.j.grab().save(telas + QStringLiteral("/captura-reaberta.png")));
}

// The slice size the report editor records: chosen in the source pane's
// combo and applied as its frame; "NORMAL" is "Normal"; "Personalizado"
// would ask for a size and is left out.
TEST_F(ReaberturaBloco, TheRecordedSliceSizeFramesTheSourcePane) {
    // The frame is centred where the sagittal and axial planes cut the coronal one, so the
    // expected box is worked out from these positions.
    const double x = f.cortes->sagital->posicaoCorte(), z = f.cortes->axial->posicaoCorte();

    const QString quadro = copiaEstado(foto, QStringLiteral("quadro.jpg"), [](CPosicao& p) {
        setTagCaptura(&p, QStringLiteral("MPR_RATIO"), QStringLiteral("30x40"));
    });
    reabrir(j, quadro);
    EXPECT_EQ(coronal->cmbTamanhos->currentText(), QStringLiteral("30x40"));
    // A pointer to the live box, not a copy: the checks after the next reopening read the new
    // values through it.
    const double* caixa = f.cortes->caixaRecorte;
    EXPECT_TRUE(f.estudo->recorteLigado);
    // The size is split evenly: 30 wide gives 15 to each side in x, 40 high gives 20 in z, so x =
    // 50 frames 35 to 65. In this box the x limits are at 0 and 2 and the z limits at 4 and 5,
    // unlike the order of GetBounds. Indices 0 and 5, used for the normal size below, mean the
    // same in both.
    EXPECT_NEAR(caixa[0], x - 15, 1e-9);
    EXPECT_NEAR(caixa[2], x + 15, 1e-9);
    EXPECT_NEAR(caixa[4], z - 20, 1e-9);
    EXPECT_NEAR(caixa[5], z + 20, 1e-9);

    const QString normal = copiaEstado(foto, QStringLiteral("normal.jpg"), [](CPosicao& p) {
        setTagCaptura(&p, QStringLiteral("MPR_RATIO"), QStringLiteral("NORMAL"));
    });
    reabrir(j, normal);
    EXPECT_EQ(coronal->cmbTamanhos->currentText(), QStringLiteral("Normal"));
    double b[6];
    f.imagem->GetBounds(b);
    EXPECT_NEAR(caixa[0], b[0], 1e-9);
    EXPECT_NEAR(caixa[5], b[5], 1e-9);

    const QString pedido = copiaEstado(foto, QStringLiteral("pedido.jpg"), [](CPosicao& p) {
        setTagCaptura(&p, QStringLiteral("MPR_RATIO"), QStringLiteral("Personalizado"));
    });
    reabrir(j, pedido);
    // No size was asked of the user, and the combo keeps the "Normal" of the step before. This
    // check depends on that order.
    EXPECT_TRUE(r.roteiro.textosPedidos.isEmpty());
    EXPECT_EQ(coronal->cmbTamanhos->currentText(), QStringLiteral("Normal"));

    const QString desligado = copiaEstado(foto, QStringLiteral("desligado.jpg"), [](CPosicao& p) {
        setTagCaptura(&p, QStringLiteral("MPR_RATIO"), QStringLiteral("30x40"));
        // With APPLY_RATIO at 0 the recorded 30x40 must be ignored, so the combo stays at
        // "Normal".
        setTagCaptura(&p, QStringLiteral("APPLY_RATIO"), QStringLiteral("0"));
    });
    reabrir(j, desligado);
    EXPECT_EQ(coronal->cmbTamanhos->currentText(), QStringLiteral("Normal"));

    // The 3D pane's proportion: the render widget as wide as its height
    // times 40 / 30.
    CFormBuilder* tres = j.builderDoLado(kLado3d);
    // The 3D pane needs a capture of its own, because the state file names the pane it came from
    // and a copy of the coronal one would lead back there.
    QTest::mouseClick(tres->btnSalvar, Qt::LeftButton);
    const QString proporcao = copiaEstado(tres->ultimaCaptura, QStringLiteral("proporcao.jpg"), [](CPosicao& p) {
        setTagCaptura(&p, QStringLiteral("MPR_RATIO"), QStringLiteral("40x30"));
    });
    reabrir(j, proporcao);
    EXPECT_EQ(tres->cmbTamanhos->currentText(), QStringLiteral("40x30"));
    // The limit on the width carries the proportion: a height of 300 gives 400, and 301 gives
    // 401.33, rounded to 401.
    EXPECT_EQ(tres->janelaVTK()->maximumWidth(), int(std::lround(tres->janelaVTK()->height() * 40.0 / 30)));
    EXPECT_TRUE(tres->container()->isVisible());
}

// The two messages, and the state file named after the picture's base name.
TEST(ReaberturaCaptura, WithoutAReadableStateFileTheUserIsToldAndNothingChanges) {
    JanelaCaptura c;
    ASSERT_TRUE(c.mostrada);
    QUZ3dView& j = c.j;
    RoteiroInstalado r;
    QDir().mkpath(c.imagens);
    const QString foto = c.imagens + QStringLiteral("/sem_estado.jpg");
    QImage(20, 20, QImage::Format_RGB32).save(foto);
    reabrir(j, foto);
    // The list keeps growing through the test: one, two, then three messages. Still three at the
    // end means that the last reopening showed none.
    ASSERT_EQ(r.roteiro.mostradas.size(), 1);
    EXPECT_EQ(r.roteiro.mostradas[0].titulo, QStringLiteral("OzraDx"));
    EXPECT_EQ(r.roteiro.mostradas[0].texto,
              QStringLiteral("A imagem selecionada nao possui estado salvo para abrir no OzraDx."));

    // A state file that is a device is no state file.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), foto + QStringLiteral(".ozpos")));
    reabrir(j, foto);
    ASSERT_EQ(r.roteiro.mostradas.size(), 2);
    EXPECT_TRUE(r.roteiro.mostradas[1].texto.contains(QStringLiteral("nao possui estado")));
    // Removes the link, not its target. The next link needs the name free, because QFile::link
    // doesn't replace an existing file.
    QFile::remove(foto + QStringLiteral(".ozpos"));

    // A state file whose reading fails.
    ASSERT_TRUE(QFile::link(QStringLiteral("/proc/self/mem"), foto + QStringLiteral(".ozpos")));
    reabrir(j, foto);
    ASSERT_EQ(r.roteiro.mostradas.size(), 3);
    EXPECT_EQ(r.roteiro.mostradas[2].titulo, QStringLiteral("OzraDx"));
    EXPECT_EQ(r.roteiro.mostradas[2].texto, QStringLiteral("Nao foi possivel carregar o estado salvo desta imagem."));
    // The full name has to be free again, or the fallback to the base name would not be reached.
    QFile::remove(foto + QStringLiteral(".ozpos"));

    // The picture's base name + ".ozpos" is found when its full name is not.
    CFormBuilder* coronal = j.builderDoLado(kLadoCoronal);
    // Starts from another size, so 30x40 can come just from the fallback file.
    coronal->cmbTamanhos->setCurrentIndex(0);
    CPosicao p;
    setTagCaptura(&p, QStringLiteral("SRC_LADO"), QStringLiteral("1"));
    setTagCaptura(&p, QStringLiteral("MPR_RATIO"), QStringLiteral("30x40"));
    ASSERT_TRUE(salvarPosicao(p, c.imagens + QStringLiteral("/sem_estado.ozpos")));
    reabrir(j, foto);
    EXPECT_EQ(r.roteiro.mostradas.size(), 3);
    EXPECT_EQ(coronal->cmbTamanhos->currentText(), QStringLiteral("30x40"));
}

// State files from elsewhere: texts without their terminator, numbers that
// are not finite, paths out of the folders, devices and settings far out of
// their controls' ranges. Nothing crashes and no bad field is applied.
TEST_F(ReaberturaBloco, AHostileStateFileAppliesNoBadField) {
    CFormBuilder* cortes = j.builderDoLado(kLadoCortes);
    ASSERT_TRUE(cortes && cortes->cmbCortesRelacao && cortes->spnPaginas);
    // The capture as it stands settles the views once (the box of a study
    // without crop is its scene's).
    reabrir(j, foto);
    // Taken after the first reopening, so the cases are compared with the filter that the capture
    // itself brings back.
    const QString filtro = f.vista->caminhoFiltro;

    const auto nan = std::numeric_limits<double>::quiet_NaN();
    const auto inf = std::numeric_limits<double>::infinity();
    const struct {
        const char* nome;
        std::function<void(CPosicao&)> mudar;
    } casos[] = {
        {"nan.jpg",
         [&](CPosicao& p) {
             // Numbers that are not finite sit beside a crop that is switched on, so one bad bound
             // has to hold back the whole box.
             tags(p, "SRC_LADO=0;PAN_ALTURA_TRAB=inf;PAN_LINHA_MEDIA=nan");
             p.corte = true;
             p.Cropx1 = nan;
             p.Cropz2 = inf;
             p.cortePan = inf;
         }},
        {"fora.jpg",
         [&](CPosicao& p) {
             // These bounds are finite but far beyond the volume. The crop must be left out, not
             // trimmed to fit: neither the switch nor the box may change.
             tags(p, "SRC_LADO=0;APPLY_CROP=1");
             p.corte = true;
             p.Cropx1 = -1e9;
             p.Cropx2 = 1e9;
         }},
        {"subir.jpg",
         [&](CPosicao& p) {
             // Both names try to climb out by a relative path. The filter name has the form that
             // the look-up test expects to be refused.
             tags(p, "SRC_LADO=0;MPR_RATIO=../30x40");
             std::strcpy(p.filtro3d, "../filtros/Realce.flt");
         }},
        {"dispositivo.jpg",
         [&](CPosicao& p) {
             tags(p, "SRC_LADO=0");
             std::strcpy(p.filtro3d, "/dev/zero");
         }},
        {"ccfg_nan.jpg", [&](CPosicao& p) { tags(p, "SRC_LADO=8;CCFG=nan|../../x|../y|inf|-1|nan"); }},
        {"ccfg_enorme.jpg",
         [&](CPosicao& p) {
             // These parts read as valid numbers and pairs, so just a check of the ranges stops
             // them. A Qt spin box would otherwise pull a value too large to its maximum and show
             // a change. In ccfg_cinco the single parts are plausible, but there are five instead
             // of six and nothing may apply.
             tags(p, "SRC_LADO=8;CCFG=1e308|99999x99999|999x999|1e300|99999|1e300");
             p.direcao = 99;
         }},
        {"ccfg_cinco.jpg", [&](CPosicao& p) { tags(p, "SRC_LADO=8;CCFG=2|50x70|2x8|2|1"); }},
        {"proporcao.jpg", [&](CPosicao& p) { tags(p, "SRC_LADO=1;MPR_RATIO=99999999x1"); }},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // The state is noted anew for each case, so one that does change something fails by itself
        // and doesn't drag the later ones along. The box is copied because the live one changes in
        // place.
        const bool recorte = f.estudo->recorteLigado;
        double caixa[6];
        std::copy(f.cortes->caixaRecorte, f.cortes->caixaRecorte + 6, caixa);
        const QString relacao = cortes->cmbCortesRelacao->currentText(), tamanho = cortes->cmbTamanhos->currentText();
        const int itensRelacao = cortes->cmbCortesRelacao->count(), itensTamanho = cortes->cmbTamanhos->count();
        const double paginas = cortes->spnPaginas->value(), passo = cortes->cmbPasso->value(),
                     espessura = cortes->cmbCortesEspessura->value();
        const int tipo = cortes->cmbTipos->currentIndex(), direcao = cortes->cmbDirecao->currentIndex();
        const QString proporcao = coronal->cmbTamanhos->currentText();
        reabrir(j, copiaEstado(foto, QLatin1String(caso.nome), caso.mudar));
        EXPECT_EQ(f.estudo->recorteLigado, recorte);
        for (int i = 0; i < 6; ++i) EXPECT_DOUBLE_EQ(f.cortes->caixaRecorte[i], caixa[i]) << i;
        EXPECT_EQ(f.vista->caminhoFiltro, filtro);
        EXPECT_EQ(cortes->cmbCortesRelacao->currentText(), relacao);
        EXPECT_EQ(cortes->cmbTamanhos->currentText(), tamanho);
        // The counts show that a refused pair such as 99999x99999 was not added to a combo as a
        // new entry.
        EXPECT_EQ(cortes->cmbCortesRelacao->count(), itensRelacao);
        EXPECT_EQ(cortes->cmbTamanhos->count(), itensTamanho);
        EXPECT_EQ(cortes->spnPaginas->value(), paginas);
        EXPECT_EQ(cortes->cmbPasso->value(), passo);
        EXPECT_EQ(cortes->cmbCortesEspessura->value(), espessura);
        EXPECT_EQ(cortes->cmbTipos->currentIndex(), tipo);
        EXPECT_EQ(cortes->cmbDirecao->currentIndex(), direcao);
        EXPECT_EQ(coronal->cmbTamanhos->currentText(), proporcao);
    }

    // Texts without their terminator: the record's texts end inside their
    // fields; the 49-character filter name is no file, so nothing applies.
    QByteArray bruto;
    {
        QFile a(foto + QStringLiteral(".ozpos"));
        ASSERT_TRUE(a.open(QIODevice::ReadOnly));
        bruto = a.readAll();
    }
    // The fixed offsets below hold for a record of exactly this size; a change of its layout has
    // to be carried over to them.
    ASSERT_EQ(bruto.size(), int(CPosicao::TAMANHO));
    // Bytes 0 to 49, 968 to 1017 and 1304 to 1471 are filled without a zero among them. Working on
    // the raw bytes avoids the record's own way of writing its texts.
    std::memset(bruto.data(), 'A', 50);
    std::memset(bruto.data() + 968, 'B', 50);
    std::memset(bruto.data() + 1304, 'C', 168);
    const QString semFim = c.imagens + QStringLiteral("/sem_fim.jpg");
    QFile::copy(foto, semFim);
    {
        // The block ends the life of the file object, which closes it and flushes the bytes before
        // the reopening reads them.
        QFile a(semFim + QStringLiteral(".ozpos"));
        ASSERT_TRUE(a.open(QIODevice::WriteOnly));
        a.write(bruto);
        // More than one record: only the first is read.
        a.write(QByteArray(4096, 'D'));
    }
    const Camera camera(f.vista->renderizador);
    reabrir(j, semFim);
    EXPECT_EQ(f.vista->caminhoFiltro, filtro);
    EXPECT_TRUE(Camera(f.vista->renderizador) == camera);
    EXPECT_TRUE(r.roteiro.textosPedidos.isEmpty()) << "nothing asked the user";
    // Covers each reopening of this test up to here, as the script has collected since the start.
    EXPECT_TRUE(r.roteiro.mostradas.isEmpty()) << "every state file was read";

    // The sound fields of a record apply beside its bad ones.
    const double espessura = cortes->cmbCortesEspessura->value(), passo = cortes->cmbPasso->value();
    // The parts are judged one by one: 50x70, 2x8, type 1 and 2 pages apply, while nan and inf
    // leave thickness and step as they were.
    reabrir(j, copiaEstado(foto, QStringLiteral("misto.jpg"),
                           [](CPosicao& p) { tags(p, "SRC_LADO=8;CCFG=nan|50x70|2x8|inf|1|2"); }));
    EXPECT_EQ(cortes->cmbTamanhos->currentText(), QStringLiteral("50x70"));
    EXPECT_EQ(cortes->cmbCortesRelacao->currentText(), QStringLiteral("2x8"));
    EXPECT_EQ(cortes->cmbTipos->currentIndex(), 1);
    EXPECT_EQ(cortes->spnPaginas->value(), 2);
    EXPECT_EQ(cortes->cmbCortesEspessura->value(), espessura);
    EXPECT_EQ(cortes->cmbPasso->value(), passo);
}

// Two pictures in the gallery's viewer: one viewer, the second picture
// hides the first one's elements, the window is titled with the file name,
// and each step is in the log.
TEST(VisualizadorImagem, TheSecondPictureHidesTheFirstAndNamesTheWindow) {
    JanelaCaptura c;
    ASSERT_TRUE(c.mostrada);
    QUZ3dView& j = c.j;
    CVolumeCTR& e = *c.f.estudo;
    const QString a = c.caso.filePath(QStringLiteral("primeira.png")),
                  b = c.caso.filePath(QStringLiteral("segunda.png"));
    QImage vermelha(60, 40, QImage::Format_RGB32);
    vermelha.fill(Qt::red);
    ASSERT_TRUE(vermelha.save(a));
    QImage azul(50, 50, QImage::Format_RGB32);
    azul.fill(Qt::blue);
    ASSERT_TRUE(azul.save(b));
    // Counts the gallery's elements, all of them or just the visible ones. Visibility is asked by
    // index, so the loop runs over positions, and empty entries in the list are passed over.
    const auto daGaleria = [&e](bool soVisiveis) {
        int n = 0;
        for (int i = 0; i < e.elementos->elementos.size(); ++i) {
            const CAtor* at = e.elementos->elementos.at(i);
            if (at && at->lado == kLadoGaleria && (!soVisiveis || e.elementos->visivel(i))) ++n;
        }
        return n;
    };
    // Removes what earlier work logged, so the lines found at the end come from the two openings
    // below.
    QFile::remove(configuracaoGlobal()->caminhoLog());

    // The viewer is not there until the first picture is opened.
    ASSERT_EQ(j.builderGaleria(), nullptr);
    j.abrirImageViewer(a);
    CFormBuilder* v = j.builderGaleria();
    ASSERT_TRUE(v);
    EXPECT_EQ(v->lado(), kLadoGaleria);
    EXPECT_EQ(v->container()->objectName(), QStringLiteral("widOutrasGaleria"));
    EXPECT_EQ(daGaleria(true), 1);
    EXPECT_EQ(v->janelaVTK()->window()->windowTitle(), QStringLiteral("primeira.png"));

    j.abrirImageViewer(b);
    EXPECT_EQ(j.builderGaleria(), v) << "one viewer for the window's life";
    // The first picture's element stays in the list and is merely hidden: two in all, one visible.
    EXPECT_EQ(daGaleria(false), 2);
    EXPECT_EQ(daGaleria(true), 1) << "the first picture hidden";
    for (int i = 0; i < e.elementos->elementos.size(); ++i) {
        const CAtor* at = e.elementos->elementos.at(i);
        if (at && at->lado == kLadoGaleria && e.elementos->visivel(i)) {
            // The count alone would also pass with the wrong picture showing; the element's name
            // is the full path, so it tells them apart.
            EXPECT_EQ(at->nome, b);
        }
    }
    EXPECT_EQ(v->janelaVTK()->window()->windowTitle(), QStringLiteral("segunda.png"));
    // The viewer shows the blue picture.
    v->renderJan();
    QCoreApplication::processEvents();
    const QImage tela = v->janelaGaleria()->grab().toImage();
    // The grab covers the whole gallery window, so the middle of the render widget has to be
    // translated into that window's coordinates.
    const QPoint meio = v->janelaVTK()->mapTo(v->janelaGaleria(), v->janelaVTK()->rect().center());
    const QColor cor = tela.pixelColor(meio);
    // Pure blue has blue 255 and red 0, so the limits leave some room. The red picture would fail
    // both checks.
    EXPECT_GT(cor.blue(), 150);
    EXPECT_LT(cor.red(), 80);
    const QString telas = QStringLiteral(OZRA_BINARY_DIR "/screenshots/capturas");
    QDir().mkpath(telas);
    EXPECT_TRUE(tela.save(telas + QStringLiteral("/visualizador-galeria.png")));

    QFile log(configuracaoGlobal()->caminhoLog());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString linhas = QString::fromUtf8(log.readAll());
    // Each text is searched for anywhere in the log, so other text may surround it, and the order
    // of the lines is not checked. The counts fit the steps: 1 element before the second picture
    // hides the first, 2 at the end.
    EXPECT_TRUE(linhas.contains(QStringLiteral("[GALERIA-DBG] abrirImageViewer inicio arq=") + a));
    EXPECT_TRUE(linhas.contains(QStringLiteral("[GALERIA-DBG] abrirImageViewer criando fmOutras")));
    EXPECT_TRUE(linhas.contains(
        QStringLiteral("[GALERIA-DBG] abrirImageViewer reutilizando fmOutras atores500AntesOcultar=1")));
    EXPECT_TRUE(linhas.contains(QStringLiteral("[GALERIA-DBG] abrirImageViewer chamou ocultarPorLado(500)")));
    EXPECT_TRUE(linhas.contains(QStringLiteral("[GALERIA-DBG] abrirImageViewer fim corte500=ok atores500=2")));
}
