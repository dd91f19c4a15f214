// The Slices window over a phantom sphere whose axial section grows with
// z, driven through its real controls: the slab and markers of "Atualizar
// quadro", the Automatic and Custom series of "Gerar" checked against the
// volume's own slices, the profiles' files, the GIF and turntable frames,
// and Cancel and the close box putting the study back.
#include "JanelaFantasma.h"

#include "app/CPosicao.h"
#include "app/PerfilDisplay.h"
#include "app/RegistroPonto.h"
#include "captures/PerfilCortes.h"
#include "captures/frmCortes.h"
#include "stores/CBuildPST.h"
#include "stores/CFases.h"
#include "stores/CListaCortes.h"
#include "stores/CPlanoTratamento.h"
#include "support/AmbienteTeste.h"
#include "ui_QUZ3dView.h"
#include "views/slices/CCorte2d.h"
#include "views/volume3d/CVolume3d.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QtEndian>

#include <vtkCamera.h>

#include <algorithm>
#include <cmath>

using namespace ozra::teste;

namespace {

constexpr double kRaio = 20;  ///< the sphere's radius (mm), centred at (32, 32, 32)

/// The phantom's block turned into a sphere of 2000 in the 64 mm cube.
void esfera(Fantasma& f) {
    vtkImageData* im = f.imagem;
    int* d = im->GetDimensions();
    const double* e = im->GetSpacing();
    for (int z = 0; z < d[2]; ++z)
        for (int y = 0; y < d[1]; ++y)
            for (int x = 0; x < d[0]; ++x) {
                const double dx = x * e[0] - 32, dy = y * e[1] - 32, dz = z * e[2] - 32;
                im->SetScalarComponentFromDouble(x, y, z, 0, dx * dx + dy * dy + dz * dz <= kRaio * kRaio ? 2000 : 0);
            }
    im->Modified();
    f.estudo->estagioImagem->Update();
}

/// The voxels of the sphere in the axial slice at z (the volume's own
/// reslice): the section's area in square millimetres.
int areaReferencia(vtkImageData* im, double z) {
    const int k = static_cast<int>(std::lround(z / im->GetSpacing()[2]));
    int n = 0;
    for (int y = 0; y < im->GetDimensions()[1]; ++y)
        for (int x = 0; x < im->GetDimensions()[0]; ++x) n += im->GetScalarComponentAsDouble(x, y, k, 0) > 1000;
    return n;
}

int brancos(const QString& arquivo) {
    const QImage q(arquivo);
    int n = 0;
    for (int y = 0; y < q.height(); ++y)
        for (int x = 0; x < q.width(); ++x) n += qGray(q.pixel(x, y)) > 160;
    return n;
}

struct Cortes : JanelaFantasma {
    QString caso;
    CListaCortes entrada;

    Cortes()
        : JanelaFantasma([](Fantasma& f) {
              esfera(f);
              f.estudo->dados = nullptr;
          }) {
        caso = pastaCapturasTeste(QStringLiteral("cortes"), true) + QStringLiteral("caso_imagens");
        QDir().mkpath(caso);
        CVolumeCTR& e = estudo();
        e.pastaCaso = caso;
        e.pastaEstudo = caso;
        e.dados = j.dados();
        e.posicoes << &entrada;
        e.resetarCaixaRecorte();
        // Nothing but the slice in the captures: no ruler, numbers, guides.
        PerfilDisplay& p = *e.perfilDisplay;
        p.regua = p.borda = p.numero = p.referencia = p.legenda = false;
        p.guias = true;
        p.selecao = false;
    }
    ~Cortes() {
        for (frmCortes* w : j.findChildren<frmCortes*>()) w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        estudo().posicoes.removeAll(&entrada);
    }
    CVolumeCTR& estudo() { return *f->estudo; }
    double* caixa() { return f->cortes->caixaRecorte; }
    /// Opens the window through the window's slices button.
    frmCortes* abrir() {
        QTest::mouseClick(j.ui->btnAddCorte, Qt::LeftButton);
        const QList<frmCortes*> w = j.findChildren<frmCortes*>();
        return w.isEmpty() ? nullptr : w.last();
    }
    void clicar(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    QString arquivo(const char* nome) const { return caso + QLatin1Char('/') + QLatin1String(nome); }
};

}  // namespace

TEST(CortesJanela, TheNamesOfMarkersAndFilesAreTheFormats) {
    EXPECT_EQ(frmCortes::nomeMarcador(-2.5), QStringLiteral("-2"));
    EXPECT_EQ(frmCortes::nomeMarcador(2.5), QStringLiteral("3"));
    EXPECT_EQ(frmCortes::nomeMarcador(16), QStringLiteral("16"));
    for (const auto& [n, nn] : {std::pair{1, "01"}, {9, "09"}, {99, "99"}, {100, "00"}, {101, "01"}})
        EXPECT_EQ(frmCortes::numeroNN(n), QLatin1String(nn)) << n;
    EXPECT_EQ(frmCortes::nomeArquivo("/c", "axiB", 7), QStringLiteral("/c/axiB_07.jpg"));
}

// Defaults: 8 cuts from the axial slice p up, eight markers, and the
// series matching the volume's own slices; the slice back at p.
TEST(CortesJanela, TheDefaultSeriesIsEightAxialCutsFromTheSliceUp) {
    Cortes t;
    frmCortes* w = t.abrir();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->estudo(), &t.estudo());
    EXPECT_EQ(w->spbQtdAcima->value(), 0);
    EXPECT_EQ(w->spbQtdAbaixo->value(), 7);
    EXPECT_EQ(w->cmbLado->currentText(), QStringLiteral("Axial"));
    CCorte2d* axial = t.f->cortes->axial;
    const double p = axial->posicaoCorte();
    ASSERT_NEAR(p, 16, 1e-9);
    t.clicar(w->btnOk);
    EXPECT_EQ(w->lblQtdCortes->text(), QStringLiteral("8"));
    EXPECT_TRUE(t.estudo().recorteLigado);
    EXPECT_FALSE(t.f->cortes->travado);
    EXPECT_DOUBLE_EQ(t.caixa()[4], p);
    EXPECT_DOUBLE_EQ(t.caixa()[5], p + 7);
    EXPECT_DOUBLE_EQ(t.caixa()[2] - t.caixa()[0], 50);
    // Eight markers for the cross-section pane: pane 8, kind 12, at
    // m = zmax - q, named by the rounded position.
    const QList<RegistroPonto*>& m = t.entrada.pontos.lista1;
    ASSERT_EQ(m.size(), 8);
    EXPECT_EQ(t.entrada.pontos.quantidadePosicoes, 8);
    for (int i = 0; i < 8; ++i) {
        const double q = p + i, z = t.estudo().limites[5] - q;
        EXPECT_EQ(m[i]->lado, 8);
        EXPECT_EQ(m[i]->tipo, 12);
        EXPECT_DOUBLE_EQ(m[i]->x, z);
        EXPECT_DOUBLE_EQ(m[i]->y2, z + 20);
        EXPECT_EQ(m[i]->textoNome(), QString::number(int(q)));
        EXPECT_DOUBLE_EQ(t.entrada.pontos.posicoes[i], z);
    }
    t.clicar(w->btnGerar);
    EXPECT_DOUBLE_EQ(axial->posicaoCorte(), p);
    // Each picture's disc against the volume's slice at its position: one
    // scale for all, and the disc grows with z.
    QList<double> escalas;
    int anterior = 0;
    for (int i = 0; i < 8; ++i) {
        const QString f = frmCortes::nomeArquivo(t.caso, QStringLiteral("axiA"), i + 1);
        ASSERT_TRUE(QFileInfo::exists(f)) << f.toStdString();
        const int b = brancos(f);
        EXPECT_GT(b, anterior) << f.toStdString();
        anterior = b;
        escalas << double(b) / areaReferencia(t.f->imagem, p + i);
        EXPECT_TRUE(t.j.ui->widGaleria->imagens().contains(f)) << "the series shows in the gallery";
    }
    const auto [menor, maior] = std::minmax_element(escalas.begin(), escalas.end());
    EXPECT_LT(*maior / *menor, 1.08);
    EXPECT_FALSE(QFileInfo::exists(frmCortes::nomeArquivo(t.caso, QStringLiteral("axiA"), 9)));
    EXPECT_FALSE(QFileInfo::exists(t.arquivo("Panc_1.jpg")));
    EXPECT_TRUE(t.r.roteiro.mostradas.isEmpty());
}

TEST(CortesJanela, TwoEachSideAtHalfAMillimetreOnTheSagittalAndAnAngledCrop) {
    Cortes t;
    frmCortes* w = t.abrir();
    ASSERT_TRUE(w);
    w->spbQtdAcima->setValue(2);
    w->spbQtdAbaixo->setValue(2);
    w->spbEspaco->setValue(0.5);
    w->cmbLado->setCurrentIndex(1);
    const double p = t.f->cortes->sagital->posicaoCorte();
    t.clicar(w->btnOk);
    EXPECT_EQ(w->lblQtdCortes->text(), QStringLiteral("5"));
    EXPECT_DOUBLE_EQ(t.caixa()[0], p - 1);
    EXPECT_DOUBLE_EQ(t.caixa()[2], p + 1);
    EXPECT_DOUBLE_EQ(t.caixa()[3] - t.caixa()[1], 50);
    EXPECT_DOUBLE_EQ(t.caixa()[5] - t.caixa()[4], 50);
    t.clicar(w->btnGerar);
    for (int i = 1; i <= 5; ++i) EXPECT_TRUE(QFileInfo::exists(frmCortes::nomeArquivo(t.caso, "axiA", i))) << i;
    EXPECT_FALSE(QFileInfo::exists(frmCortes::nomeArquivo(t.caso, "axiA", 6)));
    EXPECT_DOUBLE_EQ(t.f->cortes->sagital->posicaoCorte(), p);
    // With the angled crop on, the slab lies along the crop frame: the
    // centre moves along the view's axis, the sizes are the frame's.
    t.estudo().recorteAngulado = true;
    w->cmbLado->setCurrentIndex(2);
    w->spbQtdAcima->setValue(1);
    w->spbQtdAbaixo->setValue(3);
    w->spbEspaco->setValue(1);
    w->txtLargura->setText("30");
    w->txtAltura->setText("20");
    const double z = t.f->cortes->axial->posicaoCorte();
    const double xc = t.caixa()[6];
    t.clicar(w->btnOk);
    EXPECT_DOUBLE_EQ(t.caixa()[8], z + 1);
    EXPECT_DOUBLE_EQ(t.caixa()[6], xc);
    EXPECT_DOUBLE_EQ(t.caixa()[9], 30);
    EXPECT_DOUBLE_EQ(t.caixa()[10], 20);
    EXPECT_DOUBLE_EQ(t.caixa()[11], 4);
    // The bounds follow from the box: z from z - 1 to z + 3.
    EXPECT_NEAR(t.caixa()[4], z - 1, 1e-9);
    EXPECT_NEAR(t.caixa()[5], z + 3, 1e-9);
    t.estudo().recorteAngulado = false;
}

TEST(CortesJanela, AHundredCutsWrapTo00) {
    Cortes t;
    frmCortes* w = t.abrir();
    ASSERT_TRUE(w);
    w->spbQtdAbaixo->setValue(99);
    w->spbEspaco->setValue(0.1);
    t.clicar(w->btnOk);
    EXPECT_EQ(w->lblQtdCortes->text(), QStringLiteral("100"));
    EXPECT_EQ(t.entrada.pontos.lista1.size(), 100);
    t.clicar(w->btnGerar);
    QStringList series = QDir(t.caso).entryList({QStringLiteral("axiA_*.jpg")}, QDir::Files, QDir::Name);
    EXPECT_EQ(series.size(), 100);
    EXPECT_EQ(series.first(), QStringLiteral("axiA_00.jpg"));
    EXPECT_EQ(series.last(), QStringLiteral("axiA_99.jpg"));
}

// Custom: cuts kept as child phases of the current phase, added without
// the phase dialog; the series at their positions.
TEST(CortesJanela, CustomCutsAreChildPhasesAddedQuietlyAndTheSeriesTakesThem) {
    Cortes t;
    CPlanoTratamento* plano = t.j.dados()->fases();
    auto* pai = new CFases();
    pai->numero = 700;
    adicionarFasePlano(plano, pai);
    frmCortes* w = t.abrir();
    ASSERT_TRUE(w);
    w->tabOpcao->setCurrentIndex(frmCortes::kPersonalizado);
    // Without a current phase: the message, nothing added.
    t.estudo().faseAtual = nullptr;
    t.clicar(w->btnGerar);
    ASSERT_EQ(t.r.roteiro.mostradas.size(), 1);
    EXPECT_EQ(t.r.roteiro.mostradas[0].texto, QStringLiteral("Selecione uma fase na janela planejamento!"));
    t.estudo().faseAtual = pai;
    CCorte2d* axial = t.f->cortes->axial;
    for (double z : {18.0, 21.0}) {
        axial->setPosicaoCorte(z);
        t.clicar(w->btnAdicionar);
    }
    EXPECT_EQ(t.r.roteiro.dialogosExecutados, 0) << "no phase dialog";
    EXPECT_EQ(t.estudo().faseAtual, pai);
    QList<CFases*> filhos;
    for (CFases* f : plano->fases)
        if (f->pai == pai) filhos << f;
    ASSERT_EQ(filhos.size(), 2);
    EXPECT_EQ(QString::fromLatin1(filhos[0]->descricao).trimmed(), QStringLiteral("Axial 18.0"));
    ASSERT_TRUE(filhos[1]->posicao);
    EXPECT_DOUBLE_EQ(filhos[1]->posicao->corteAxial, 21);
    // The update marks the two cuts.
    t.clicar(w->btnOk);
    ASSERT_EQ(t.entrada.pontos.lista1.size(), 2);
    EXPECT_EQ(t.entrada.pontos.lista1[1]->textoNome(), QStringLiteral("21"));
    axial->setPosicaoCorte(16);
    t.clicar(w->btnGerar);
    const QString a = frmCortes::nomeArquivo(t.caso, "axiA", 1), b = frmCortes::nomeArquivo(t.caso, "axiA", 2);
    ASSERT_TRUE(QFileInfo::exists(a));
    ASSERT_TRUE(QFileInfo::exists(b));
    EXPECT_FALSE(QFileInfo::exists(frmCortes::nomeArquivo(t.caso, "axiA", 3)));
    EXPECT_NEAR(double(brancos(b)) / brancos(a),
                double(areaReferencia(t.f->imagem, 21)) / areaReferencia(t.f->imagem, 18), 0.06);
    EXPECT_DOUBLE_EQ(axial->posicaoCorte(), 16);
    EXPECT_EQ(t.r.roteiro.mostradas.size(), 1);
}

TEST(CortesJanela, ProfilesAreTheirRecordAtItsOffsets) {
    Cortes t;
    frmCortes* w = t.abrir();
    ASSERT_TRUE(w);
    w->spbQtdAcima->setValue(3);
    w->spbQtdAbaixo->setValue(4);
    w->spbEspaco->setValue(0.25);
    w->cmbLado->setCurrentIndex(0);
    w->txtLargura->setText("12.5");
    w->txtAltura->setText("40");
    w->cmbPrefixo->setCurrentIndex(2);
    w->chkGerarPan->setChecked(true);
    w->cmbPerfil->setEditText("Ortho");
    t.clicar(w->btnSalvar);
    const QByteArray b = lerArquivo(caminhoDados("Ortho.prf"));
    ASSERT_EQ(b.size(), 136);
    const auto i32 = [&b](int o) { return qFromLittleEndian<qint32>(b.constData() + o); };
    EXPECT_EQ(i32(0), 3);
    EXPECT_EQ(i32(4), 4);
    EXPECT_EQ(qFromLittleEndian<double>(b.constData() + 8), 0.25);
    EXPECT_EQ(i32(16), 0);
    EXPECT_EQ(i32(20), 0) << "12.5 is no whole number";
    EXPECT_EQ(i32(24), 40);
    EXPECT_EQ(i32(28), 2);
    EXPECT_EQ(b.at(32), 1);
    EXPECT_EQ(b.mid(33), QByteArray(103, '\0'));
    // The list shows it in lower case; choosing it applies it.
    EXPECT_EQ(w->cmbPerfil->itemText(0), QStringLiteral("ortho"));
    w->spbQtdAcima->setValue(9);
    w->changePerfilIndex("ortho");
    EXPECT_EQ(w->spbQtdAcima->value(), 3);
    EXPECT_EQ(w->txtLargura->text(), QStringLiteral("0"));
    // A short file changes only the bytes it holds.
    gravarArquivo(caminhoDados("curto.prf"), QByteArray::fromHex("05000000"));
    w->changePerfilIndex("curto");
    EXPECT_EQ(w->spbQtdAcima->value(), 5);
    EXPECT_EQ(w->spbQtdAbaixo->value(), 4);
    EXPECT_EQ(w->txtAltura->text(), QStringLiteral("40"));
    // A name that is no single file name is refused and told.
    w->cmbPerfil->setEditText("../x");
    t.clicar(w->btnSalvar);
    EXPECT_FALSE(QFileInfo::exists(caminhoDados("../x.prf")));
    ASSERT_EQ(t.r.roteiro.mostradas.size(), 1);
    EXPECT_TRUE(t.r.roteiro.mostradas[0].texto.contains("../x"));
    // Deleting removes the file and fills the list again.
    w->cmbPerfil->setCurrentText("ortho");
    t.clicar(w->btnDelete);
    EXPECT_FALSE(QFileInfo::exists(caminhoDados("Ortho.prf")) || QFileInfo::exists(caminhoDados("ortho.prf")));
    EXPECT_EQ(w->cmbPerfil->findText("ortho"), -1);
    EXPECT_NE(w->cmbPerfil->findText("curto"), -1);
}

// GIF: after 5 "axi_*.jpg" the frames go on at 06 for all four prefixes;
// the 3D view keeps the last frame's ramp values.
TEST(CortesJanela, GifFramesContinueAfterTheFilesThereAndRampOverTheCount) {
    Cortes t;
    const QString temp = t.caso + QStringLiteral("/temp");
    for (int i = 1; i <= 5; ++i) gravarArquivo(frmCortes::nomeArquivo(temp, "axi", i), "x");
    frmCortes* w = t.abrir();
    ASSERT_TRUE(w);
    w->tabOpcao->setCurrentIndex(frmCortes::kGif);
    w->spbQtdGif->setValue(3);
    w->spbEspacoGif->setValue(2);
    // The GIF update: the slab along the view covers the frames.
    const double p0 = t.f->cortes->axial->posicaoCorte();
    t.clicar(w->btnOk);
    EXPECT_DOUBLE_EQ(t.caixa()[4], p0 - 4);
    EXPECT_DOUBLE_EQ(t.caixa()[5], p0);
    EXPECT_TRUE(t.entrada.pontos.lista1.isEmpty()) << "no markers";
    t.clicar(w->btnGerar);
    for (const char* prefixo : {"axi", "sagi", "coro", "3d"})
        for (int i = 6; i <= 8; ++i)
            EXPECT_TRUE(QFileInfo::exists(frmCortes::nomeArquivo(temp, prefixo, i))) << prefixo << i;
    EXPECT_FALSE(QFileInfo::exists(frmCortes::nomeArquivo(temp, "axi", 9)));
    EXPECT_FALSE(QFileInfo::exists(frmCortes::nomeArquivo(temp, "sagi", 1)));
    // The ramps divide by n: the last frame is one step short of the end.
    EXPECT_EQ(t.f->vista->deslocamentoLimiar, static_cast<int>(-1000 + 2 * 2000.0 / 3));
    EXPECT_DOUBLE_EQ(t.f->vista->fatorOpacidade, (2 * 200.0 / 3) / 100);
    EXPECT_DOUBLE_EQ(t.f->cortes->axial->posicaoCorte(), p0);
    // The axial frames step down from p0 by the spacing: smaller discs.
    EXPECT_GT(brancos(frmCortes::nomeArquivo(temp, "axi", 6)), brancos(frmCortes::nomeArquivo(temp, "axi", 8)));
}

TEST(CortesJanela, TurntableFramesTurnByTheStepAndTheSeventhOfSevenRepeatsTheFirst) {
    Cortes t;
    // A block beside the sphere, so that a turn shows.
    vtkImageData* im = t.f->imagem;
    for (int z = 26; z < 38; ++z)
        for (int y = 26; y < 38; ++y)
            for (int x = 54; x < 63; ++x) im->SetScalarComponentFromDouble(x, y, z, 0, 2000);
    im->Modified();
    t.estudo().estagioImagem->Update();
    t.estudo().renderizar3d();
    frmCortes* w = t.abrir();
    ASSERT_TRUE(w);
    w->tabOpcao->setCurrentIndex(frmCortes::kTres);
    w->spbDensIni3d->setValue(0);
    w->spbDensFim3d->setValue(0);
    w->spbTransIni3d->setValue(100);
    w->spbTransFim3d->setValue(100);
    w->spbGiro->setValue(360);
    w->spbQtd3d->setValue(7);
    t.clicar(w->btnGerar);
    for (int i = 1; i <= 7; ++i) EXPECT_TRUE(QFileInfo::exists(frmCortes::nomeArquivo(t.caso, "3d", i))) << i;
    const QImage a(frmCortes::nomeArquivo(t.caso, "3d", 1)), b(frmCortes::nomeArquivo(t.caso, "3d", 7)),
        c(frmCortes::nomeArquivo(t.caso, "3d", 2));
    ASSERT_EQ(a.size(), b.size());
    long diferenca = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) diferenca += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y))) > 40;
    EXPECT_LT(diferenca, a.width() * a.height() / 100) << "a whole turn comes back";
    // One image: no turn; zero: no frame.
    vtkCamera* camera = t.f->vista->renderizador->GetActiveCamera();
    double antes[3];
    camera->GetPosition(antes);
    w->spbQtd3d->setValue(1);
    t.clicar(w->btnGerar);
    EXPECT_TRUE(QFileInfo::exists(frmCortes::nomeArquivo(t.caso, "3d", 8)));
    const double* depois = camera->GetPosition();
    for (int k = 0; k < 3; ++k) EXPECT_DOUBLE_EQ(depois[k], antes[k]);
    w->spbQtd3d->setValue(0);
    t.clicar(w->btnGerar);
    EXPECT_FALSE(QFileInfo::exists(frmCortes::nomeArquivo(t.caso, "3d", 9)));
    EXPECT_TRUE(c.size() != a.size() || c != a) << "the second frame is turned";
}

// Cancel, and the close box, after "Atualizar quadro": the twelve box
// values, the crop flag and both switches exactly as at the opening.
TEST(CortesJanela, CancelAndTheCloseBoxPutTheStudyBackExactly) {
    for (const char* modo : {"cancelar", "fechar"}) {
        SCOPED_TRACE(modo);
        Cortes t;
        double antes[12];
        std::copy(t.caixa(), t.caixa() + 12, antes);
        const bool recorte = t.estudo().recorteLigado;
        frmCortes* w = t.abrir();
        ASSERT_TRUE(w);
        QPointer<frmCortes> vivo(w);
        t.clicar(w->btnOk);
        EXPECT_NE(t.caixa()[5], antes[5]);
        EXPECT_FALSE(t.entrada.pontos.lista1.isEmpty());
        // The display switches changed while the window is open.
        t.estudo().perfilDisplay->guias = false;
        t.estudo().perfilDisplay->selecao = true;
        if (QLatin1String(modo) == QLatin1String("cancelar"))
            t.clicar(w->btnCancelar);
        else
            w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(vivo.isNull());
        for (int i = 0; i < 12; ++i) EXPECT_EQ(t.caixa()[i], antes[i]) << i;
        EXPECT_EQ(t.estudo().recorteLigado, recorte);
        EXPECT_TRUE(t.estudo().perfilDisplay->guias);
        EXPECT_FALSE(t.estudo().perfilDisplay->selecao);
        EXPECT_TRUE(t.entrada.pontos.lista1.isEmpty());
        EXPECT_EQ(t.entrada.pontos.quantidadePosicoes, 0);
    }
}

// The four tabs, in both languages.
TEST(CortesJanela, TheFourTabsInBothLanguages) {
    Cortes t;
    const QString telas = QStringLiteral(OZRA_BINARY_DIR "/screenshots/capturas");
    QDir().mkpath(telas);
    for (const char* idioma : {"pt-BR", "en-US"}) {
        configuracaoGlobal()->idioma = QLatin1String(idioma);
        auto* w = new frmCortes(&t.estudo(), &t.j);
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        const bool pt = QLatin1String(idioma).startsWith(QLatin1String("pt"));
        EXPECT_EQ(w->windowTitle(), pt ? QStringLiteral("Cortes") : QStringLiteral("Slices"));
        EXPECT_EQ(w->btnOk->text(), pt ? QStringLiteral("Atualizar quadro") : QStringLiteral("Update panel"));
        EXPECT_EQ(w->tabOpcao->tabText(1), pt ? QStringLiteral("Personalizado") : QStringLiteral("Custom"));
        for (int i = 0; i < 4; ++i) {
            w->tabOpcao->setCurrentIndex(i);
            QCoreApplication::processEvents();
            EXPECT_TRUE(w->grab().save(telas + QStringLiteral("/cortes-aba%1-%2.png")
                                                   .arg(i + 1)
                                                   .arg(pt ? QStringLiteral("pt") : QStringLiteral("en"))));
        }
        w->close();
    }
    configuracaoGlobal()->idioma = QStringLiteral("pt-BR");
}
