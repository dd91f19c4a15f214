// The panoramic display's captures over the arch phantom: the cross-section
// pane's series saved page by page under one number, the panoramic saved
// page by page when the cross-section pane asks for pages, the video of
// the cross-sections along the arch, and the views as they were once the
// pages are walked.
#include "ComparaCaptura.h"
#include "JanelaArco.h"

#include "app/CPosicao.h"
#include "app/EstadoCaptura.h"
#include "app/Lados.h"
#include "mainwindow/ui/CFormBuilder.h"
#include "mainwindow/ui/Despachante.h"
#include "mainwindow/ui/ImagemJunta.h"
#include "mainwindow/ui/QUZ3dView.h"
#include "stores/CBuildPST.h"
#include "stores/CFases.h"
#include "stores/CPlanoTratamento.h"
#include "support/SondaVideo.h"
#include "views/slices/PanControle.h"
#include "views/volume3d/quzVideo.h"
#include "volume/CVolumeCTR.h"
#include "volume/FiltrosImagem.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QImage>
#include <QTest>
#include <QToolButton>

#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkImageSlice.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace ozra::teste;

namespace {

/// The panoramic display of the arch, its study folder in the fixture's
/// temporary folder and the window's plan (with its saved-views phase).
struct PanCapturas {
    JanelaArco t{"Mandibula", true};
    CVolumeCTR& e = *t.f->estudo;
    CBuildPST* dadosProprios = e.dados;
    QString imagens;
    PanCapturas() {
        t.j.novoExibirPan(2);
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
        e.pastaEstudo = t.pasta.path() + QStringLiteral("/caso");
        e.arquivoUnico = false;
        e.dados = t.j.dados();
        t.j.carregarFases();
        imagens = pastaImagensEstudo(e);
    }
    ~PanCapturas() { e.dados = dadosProprios; }
    CFormBuilder* cortes() { return t.j.builderDoLado(kLadoCortes); }
    /// The series settings of the cross-section pane's controls.
    void series(const char* matriz, const char* tamanho, double passo, double paginas) {
        CFormBuilder* c = cortes();
        c->cmbCortesRelacao->setCurrentIndex(c->cmbCortesRelacao->findText(QLatin1String(matriz)));
        c->cmbTamanhos->setCurrentIndex(c->cmbTamanhos->findText(QLatin1String(tamanho)));
        c->cmbPasso->setValue(passo);
        c->spnPaginas->setValue(paginas);
    }
    CPosicao estado() {
        CPosicao r;
        e.capturarEstado(&r);
        std::memset(r.filtro3d, 0, sizeof r.filtro3d);  // a new patient filter file each time
        return r;
    }
};

double cortePan(const QString& estado) {
    CPosicao r;
    return carregarPosicao(estado, &r, nullptr) ? r.cortePan : -1;
}

}  // namespace

TEST(CapturasPan, TheCrossSectionPagesShareOneNumberAndTheViewsEndWhereTheyStarted) {
    PanCapturas p;
    CFormBuilder* c = p.cortes();
    ASSERT_TRUE(c && c->btnSalvar && c->cmbCortesRelacao && c->spnPaginas);
    p.series("2x8", "30x40", 1, 3);
    PanControle& pan = p.t.pan;
    const PanControle::EstadoPaginas antes = pan.estadoPaginas();
    const QByteArray estadoAntes = p.estado().paraBytes();
    CFases* faseAtual = p.e.faseAtual;

    QTest::mouseClick(c->btnSalvar, Qt::LeftButton);
    const QDir pasta(p.imagens);
    const QString prefixo = c->cmbPrefixo->currentText();
    QStringList paginas;
    for (int n = 1; n <= 3; ++n) {
        paginas << pasta.filePath(QStringLiteral("%1_2x8_30x40_1_Pg%2_1.jpg").arg(prefixo).arg(n));
        ASSERT_TRUE(QFileInfo(paginas.last()).isFile()) << pasta.entryList().join(' ').toStdString();
        EXPECT_EQ(QFileInfo(paginas.last() + ".ozpos").size(), qint64(CPosicao::TAMANHO));
    }
    EXPECT_EQ(c->ultimaCaptura, paginas.first());
    // Each page is the next page of cuts.
    const double passo = std::trunc(pan.colunas * pan.distanciaCortes * pan.linhas);
    EXPECT_DOUBLE_EQ(cortePan(paginas[1] + ".ozpos") - cortePan(paginas[0] + ".ozpos"), passo);
    EXPECT_DOUBLE_EQ(cortePan(paginas[2] + ".ozpos") - cortePan(paginas[0] + ".ozpos"), 2 * passo);
    const QString tags = tagsEstado(paginas.first() + ".ozpos");
    EXPECT_TRUE(tags.startsWith(QStringLiteral("PAN_ALTURA_TRAB="))) << tags.toStdString();
    EXPECT_TRUE(tags.endsWith(
        QStringLiteral("SRC_LADO=8;CCFG=%1|30x40|2x8|1.00|0|3.00").arg(c->cmbCortesEspessura->value(), 0, 'f', 2)))
        << tags.toStdString();

    // The views as they were.
    const PanControle::EstadoPaginas depois = pan.estadoPaginas();
    EXPECT_EQ(depois.inicioSerie1, antes.inicioSerie1);
    EXPECT_EQ(depois.inicioSerie2, antes.inicioSerie2);
    EXPECT_EQ(depois.multiplicador, antes.multiplicador);
    EXPECT_EQ(p.estado().paraBytes(), estadoAntes);

    // The page at its rule's size, as the pane shows it.
    const QImage primeira(paginas.first());
    EXPECT_EQ(primeira.width(), pixelsA96Dpi((pan.colunas * pan.larguraCorte + 1) * 2));
    EXPECT_EQ(primeira.height(), pixelsA96Dpi(pan.linhas * pan.alturaCorte * 2));
    EXPECT_LT(
        diferencaComJanela(primeira, pan.getRendererCortes(), pan.janelaRenderCortes, pan.linhas * pan.alturaCorte / 2),
        12.0);

    // The button's save entered the last page in the plan; the current
    // phase stayed.
    bool entrada = false;
    for (const CFases* f : p.t.j.dados()->fases()->fases)
        entrada = entrada || QString::fromLatin1(f->descricao) == prefixo + QStringLiteral("_2x8_30x40_1_Pg3.jpg");
    EXPECT_TRUE(entrada);
    EXPECT_EQ(p.e.faseAtual, faseAtual);

    // The next save takes the next number for all its pages.
    QTest::mouseClick(c->btnSalvar, Qt::LeftButton);
    for (int n = 1; n <= 3; ++n)
        EXPECT_TRUE(
            QFileInfo(pasta.filePath(QStringLiteral("%1_2x8_30x40_1_Pg%2_2.jpg").arg(prefixo).arg(n))).isFile());

    // Zero pages: told, nothing written.
    const int mensagens = p.t.r.roteiro.mostradas.size();
    const QStringList arquivos = pasta.entryList(QDir::Files);
    c->spnPaginas->setValue(0);
    QTest::mouseClick(c->btnSalvar, Qt::LeftButton);
    EXPECT_EQ(pasta.entryList(QDir::Files), arquivos);
    ASSERT_EQ(p.t.r.roteiro.mostradas.size(), mensagens + 1);
    EXPECT_TRUE(p.t.r.roteiro.mostradas.last().texto.contains(QStringLiteral("páginas")));
}

TEST(CapturasPan, ThePanoramicIsSavedPageByPageWhenTheCrossSectionPaneAsksForPages) {
    PanCapturas p;
    PanControle& pan = p.t.pan;
    pan.setMultiplicador(3);
    p.series("2x8", "30x40", 1, 3);
    const PanControle::EstadoPaginas antes = pan.estadoPaginas();
    CFormBuilder* b = p.t.j.builderDoLado(kLadoPan);
    ASSERT_TRUE(b && b->btnSalvar && b->cmbAlturaPan);
    QTest::mouseClick(b->btnSalvar, Qt::LeftButton);
    const QDir pasta(p.imagens);
    const QString base =
        QStringLiteral("%1_1x1_%2_1_Pg").arg(b->cmbPrefixo->currentText(), b->cmbAlturaPan->currentText());
    double anterior = -1;
    for (int n = 1; n <= 3; ++n) {
        const QString pagina = pasta.filePath(base + QStringLiteral("%1_1.jpg").arg(n));
        ASSERT_TRUE(QFileInfo(pagina).isFile()) << pasta.entryList().join(' ').toStdString();
        EXPECT_EQ(tagsEstado(pagina + ".ozpos").section(';', -1), QStringLiteral("SRC_LADO=4"));
        const double inicio = cortePan(pagina + ".ozpos");
        if (n > 1) {
            EXPECT_GT(inicio, anterior) << "page " << n;
        }
        anterior = inicio;
        if (n == 1) {
            EXPECT_EQ(b->ultimaCaptura, pagina);
            // The whole panoramic sheet at twice its size in millimetres.
            double l[6];
            pan.atorPan->GetBounds(l);
            const QImage q(pagina);
            EXPECT_EQ(q.width(), pixelsA96Dpi((l[3] - l[2]) * 2));
            EXPECT_EQ(q.height(), pixelsA96Dpi((l[1] - l[0]) * 2));
        }
    }
    EXPECT_TRUE(pasta.entryList({QStringLiteral("SD_*"), QStringLiteral("SR_*")}).isEmpty());
    EXPECT_EQ(pan.estadoPaginas().multiplicador, antes.multiplicador);
    EXPECT_EQ(pan.estadoPaginas().inicioSerie1, antes.inicioSerie1);

    // With one page it is one picture with its two copies.
    p.cortes()->spnPaginas->setValue(1);
    QTest::mouseClick(b->btnSalvar, Qt::LeftButton);
    const QString uma =
        QStringLiteral("%1_1x1_%2_1_1.jpg").arg(b->cmbPrefixo->currentText(), b->cmbAlturaPan->currentText());
    EXPECT_TRUE(QFileInfo(pasta.filePath(uma)).isFile()) << pasta.entryList().join(' ').toStdString();
    EXPECT_TRUE(QFileInfo(pasta.filePath("SD_" + uma)).isFile());
    EXPECT_TRUE(QFileInfo(pasta.filePath("SR_" + uma)).isFile());
}

// The video button records the cross-sections along the arch, one frame
// per 0.25 mm of page start, as a real AVI.
TEST(CapturasPan, TheVideoButtonRecordsTheCrossSectionsAlongTheArch) {
    PanCapturas p;
    p.series("2x8", "30x40", 1, 1);
    CFormBuilder* c = p.cortes();
    ASSERT_TRUE(c->btnSalvaVideo);
    PanControle* pan = p.e.panControle;
    ASSERT_TRUE(pan);
    // A sweep of 5 mm of page starts: the frame rule is the same, the test
    // quick.
    const int porPagina = pan->linhas * pan->colunas;
    const double comprimento = pan->comprimentoPan;
    const double inicio = pan->inicioSerie1;
    pan->comprimentoPan = (porPagina - 1) * pan->distanciaCortes + 5;
    const int mensagens = p.t.r.roteiro.mostradas.size();
    QTest::mouseClick(c->btnSalvaVideo, Qt::LeftButton);
    pan->comprimentoPan = comprimento;
    const QString video = QDir(p.imagens).filePath(QStringLiteral("video_2x8_30x40_1_1.avi"));
    ASSERT_TRUE(QFileInfo(video).isFile()) << QDir(p.imagens).entryList().join(' ').toStdString();
    EXPECT_EQ(p.t.r.roteiro.mostradas.size(), mensagens) << "nothing is said to have failed";
    const InfoVideo v = sondarVideo(video);
    ASSERT_TRUE(v.ok) << v.erro.toStdString();
    EXPECT_EQ(v.quadros, int(5 / quzVideo::kPassoCortes + 1e-9) + 1);
    EXPECT_EQ(v.conteiner, QStringLiteral("avi"));
    EXPECT_DOUBLE_EQ(pan->inicioSerie1, inicio);
}

// The joined capture of the panoramic display without its 3D pane: the
// panoramic, the axial and the cross-section panes' window captures
// joined; with three pages of cuts, one joined page each, the controller's
// pages put back after.
TEST(CapturasPan, TheJoinedCaptureOfThePanoramicDisplayJoinsItsPanesPageByPage) {
    PanCapturas p;
    QUZ3dView& j = p.t.j;
    j.containerDoLado(kLado3d)->hide();
    QCoreApplication::processEvents();
    ASSERT_TRUE(j.containerDoLado(kLadoPan)->isVisibleTo(&j));
    const auto tamanho = [&j](int lado) {
        const int* s = j.builderDoLado(lado)->renderWindow()->GetSize();
        return QImage(s[0], s[1], QImage::Format_RGB32);
    };
    const auto visivel = [&j, &tamanho](int lado) {
        return j.containerDoLado(lado)->isVisibleTo(&j) ? tamanho(lado) : QImage();
    };
    const QImage esperada = juntarImagensPan(tamanho(kLadoPan), tamanho(kLadoAxial), tamanho(kLadoCortes),
                                             visivel(kLadoSagital), visivel(kLadoCoronal));
    const QString junta = j.capturarJanelasEJuntar();
    ASSERT_FALSE(junta.isEmpty());
    const QImage q(junta);
    EXPECT_EQ(q.size(), esperada.size());
    EXPECT_GT(claros(q, 100), 100) << "the arch's wall shows";
    QDir().mkpath(QStringLiteral(OZRA_BINARY_DIR "/screenshots/capturas"));
    EXPECT_TRUE(q.save(QStringLiteral(OZRA_BINARY_DIR "/screenshots/capturas/janelas-juntas-pan.png")));
    EXPECT_EQ(QDir(p.imagens).entryList(QDir::Files), QStringList{QFileInfo(junta).fileName()})
        << "the pane captures went";

    PanControle& pan = p.t.pan;
    pan.setMultiplicador(3);
    const PanControle::EstadoPaginas antes = pan.estadoPaginas();
    EXPECT_TRUE(j.capturarJanelasEJuntar().isEmpty()) << "pages, no single picture";
    for (int n = 1; n <= 3; ++n)
        EXPECT_TRUE(QFileInfo(QDir(p.imagens).filePath(QStringLiteral("capW_2_Pg%1.jpg").arg(n))).isFile())
            << QDir(p.imagens).entryList().join(' ').toStdString();
    EXPECT_EQ(pan.estadoPaginas().multiplicador, 3);
    EXPECT_EQ(pan.estadoPaginas().inicioSerie1, antes.inicioSerie1);
}
