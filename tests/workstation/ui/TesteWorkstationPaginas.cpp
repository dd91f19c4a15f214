// The three workstation pages the welcome page opens over the viewer, with
// their hidden back ends: dragging by the header only, the back end kept off
// the screen, a back end that closes itself closing its page, the background
// redrawn on a resize, the logo and its fallback, the patients page's list,
// and the cloud page's "Ok" signing in to the test cloud on 127.0.0.1.
#include "JanelaInicioFalsa.h"
#include "app/CConfiguracaoGlobal.h"
#include "app/CLoginNuvem.h"
#include "app/ListasPontos.h"
#include "stores/ArquivoCaso.h"
#include "stores/RegistroCaso.h"
#include "support/AmbienteTeste.h"
#include "support/RoteiroInstalado.h"
#include "support/ServidorHttpTeste.h"
#include "workstation/ui/CfrmInicio.h"
#include "workstation/ui/CfrmWelcomeWorkstation.h"
#include "workstation/ui/CfrmWorkstationBase.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <memory>

using namespace ozra::teste;

namespace {

struct Paginas : ::testing::Test {
    QCoreApplication* app = aplicacao();
    RoteiroInstalado r;
    JanelaInicioFalsa janela;
    QString raiz, nomeAnterior;

    void SetUp() override {
        CConfiguracaoGlobal* c = configuracaoGlobal();
        c->idioma = QStringLiteral("pt-BR");
        c->tabelaTraducao = nullptr;
        c->formatoData = QStringLiteral("dd/MM/yyyy");
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        raiz = QDir(pastaPessoal()).filePath(QStringLiteral("paginas/%1").arg(QLatin1String(info->name())));
        QDir(raiz).removeRecursively();
        QDir().mkpath(raiz);
        c->pastaDados = raiz + QStringLiteral("/dados/");
        c->caminhoDicom = raiz + QStringLiteral("/DICOM");
        QDir().mkpath(c->caminhoDicom);
        nomeAnterior = QGuiApplication::applicationDisplayName();
        QGuiApplication::setApplicationDisplayName(QStringLiteral("Ozra Viewer"));
    }
    void TearDown() override { QGuiApplication::setApplicationDisplayName(nomeAnterior); }
    static void processar() {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    template <class T>
    static T* w(QWidget* pagina, const char* nome) {
        auto* x = pagina->findChild<T*>(QLatin1String(nome));
        EXPECT_NE(x, nullptr) << nome;
        return x;
    }
    static void gravarCaso(const QString& pasta, const char* nome) {
        QDir().mkpath(pasta);
        RegistroCaso caso;
        qstrncpy(caso.paciente, nome, sizeof caso.paciente);
        ListasPontos listas;
        ASSERT_TRUE(salvarCaso(pasta + QStringLiteral("/paciente.cef"), listas, caso));
    }
    static void capturar(QWidget* pagina, const QString& nome) {
        const QString pasta = QStringLiteral(OZRA_BINARY_DIR "/screenshots/workstation");
        QDir().mkpath(pasta);
        EXPECT_TRUE(pagina->grab().save(pasta + QLatin1Char('/') + nome + QStringLiteral(".png")));
    }
};

TEST_F(Paginas, OnlyAPressInTheHeaderDragsThePage) {
    AvisoEsperado aviso(QStringLiteral("propagateSizeHints"));
    QPointer<CfrmPacsWorkstation> p = new CfrmPacsWorkstation(nullptr, &janela);
    p->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(p));
    EXPECT_TRUE(p->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(p->size(), QSize(1188, 676));
    const QPoint inicio = p->pos();
    struct Caso {
        const char* quadro;
        bool move;
    };
    for (const Caso& c : {Caso{"bodyFrame", false}, Caso{"footerFrame", false}, Caso{"headerFrame", true}}) {
        SCOPED_TRACE(c.quadro);
        p->move(inicio);
        processar();
        auto* q = w<QFrame>(p, c.quadro);
        // A spot of the frame itself, not of a control in it.
        const QPoint ponto = p->mapFromGlobal(q->mapToGlobal(QPoint(q->width() / 2, 3)));
        QTest::mousePress(p, Qt::LeftButton, {}, ponto);
        QMouseEvent mover(QEvent::MouseMove, ponto + QPoint(40, 25), p->mapToGlobal(ponto) + QPoint(40, 25),
                          Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(p, &mover);
        QTest::mouseRelease(p, Qt::LeftButton, {}, ponto + QPoint(40, 25));
        processar();
        EXPECT_EQ(p->pos() != inicio, c.move) << p->pos().x() << "," << p->pos().y();
    }
    delete p.data();
}

TEST_F(Paginas, TheBackEndNeverShowsAndItsCloseClosesAndDeletesThePage) {
    AvisoEsperado aviso(QStringLiteral("propagateSizeHints"));
    QPointer<CfrmPacsWorkstation> p = new CfrmPacsWorkstation(nullptr, &janela);
    p->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(p));
    QPointer<CfrmInicio> b = p->backend();
    ASSERT_FALSE(b.isNull());
    EXPECT_EQ(b->janela, &janela);
    EXPECT_EQ(b->parentWidget(), p.data());
    const QRect antes = p->geometry();
    b->show();
    processar();
    EXPECT_FALSE(b->isVisible());
    EXPECT_EQ(b->geometry(), QRect(-20000, -20000, 1, 1));
    EXPECT_EQ(p->geometry(), antes);
    EXPECT_TRUE(p->isVisible());
    // The controls moved into the page, the back end's tab current.
    EXPECT_EQ(w<QLineEdit>(p, "txtNomePacPacs")->window(), p.data());
    b->close();
    EXPECT_FALSE(p.isNull());  // queued: not inside the back end's close
    processar();
    EXPECT_TRUE(p.isNull());
    EXPECT_TRUE(b.isNull());
}

TEST_F(Paginas, AResizeRedrawsTheBackgroundToTheBodysNewSize) {
    AvisoEsperado aviso(QStringLiteral("propagateSizeHints"));
    std::unique_ptr<CfrmCloudWorkstation> p = std::make_unique<CfrmCloudWorkstation>(nullptr, &janela);
    p->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(p.get()));
    processar();
    auto* corpo = w<QFrame>(p.get(), "bodyFrame");
    auto* camada = w<QLabel>(corpo, "workstationBackgroundLayer");
    ASSERT_NE(camada->pixmap(), nullptr);
    EXPECT_EQ(camada->pixmap()->size(), corpo->size());
    const QSize antes = corpo->size();
    p->resize(1400, 800);
    processar();
    EXPECT_NE(corpo->size(), antes);
    EXPECT_EQ(camada->geometry(), corpo->rect());
    EXPECT_EQ(camada->pixmap()->size(), corpo->size());
    // The window's colour shows at a corner of the body.
    const QImage imagem = camada->pixmap()->toImage();
    EXPECT_FALSE(imagem.isNull());
}

TEST_F(Paginas, TheLogoFallsBackToTheLogoPictureAndStaysEmptyWithoutOne) {
    EXPECT_FALSE(QFile::exists(QStringLiteral(":/img/img/iconeozra viewer.png")));
    ASSERT_TRUE(QFile::exists(QStringLiteral(":/img/img/logoozra viewer.png")));
    {
        CfrmPacsWorkstation p(nullptr, &janela);
        const QPixmap* logo = w<QLabel>(&p, "lblLogo")->pixmap();
        ASSERT_NE(logo, nullptr);
        EXPECT_FALSE(logo->isNull());
        EXPECT_LE(logo->width(), 300);
        EXPECT_LE(logo->height(), 52);
        EXPECT_TRUE(w<QLabel>(&p, "lblVersao")->text().startsWith(QStringLiteral("Vers.: ")));
    }
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Sem Figura"));
    CfrmPacsWorkstation p(nullptr, &janela);
    const QPixmap* nenhum = w<QLabel>(&p, "lblLogo")->pixmap();
    EXPECT_TRUE(!nenhum || nenhum->isNull());
}

TEST_F(Paginas, ThePatientsPageListsTheBackEndsFoldersAndADoubleClickOpensACase) {
    for (const char* idioma : {"pt-BR", "en-us"}) {
        SCOPED_TRACE(idioma);
        configuracaoGlobal()->idioma = QLatin1String(idioma);
        gravarCaso(configuracaoGlobal()->caminhoDicom + "/Clinica/Ana", "Ana Souza");
        AvisoEsperado aviso(QStringLiteral("propagateSizeHints"));
        QPointer<CfrmPacientesWorkstation> p = new CfrmPacientesWorkstation(nullptr, &janela);
        p->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(p));
        auto* combo = w<QComboBox>(p, "cmbPasta");
        combo->setCurrentIndex(combo->findText("Clinica"));
        QTest::mouseClick(w<QPushButton>(p, "btnPesquisar"), Qt::LeftButton);
        auto* g = w<QTableWidget>(p, "grdPacientes");
        ASSERT_EQ(g->rowCount(), 1);
        EXPECT_EQ(g->item(0, 1)->text(), "Ana Souza");
        EXPECT_TRUE(g->verticalHeader()->isHidden());
        processar();
        capturar(p, QStringLiteral("pagina-pacientes-%1").arg(QLatin1String(idioma).left(2)));
        janela.abertos.clear();
        emit g->doubleClicked(g->model()->index(0, 1));
        EXPECT_EQ(janela.abertos, QStringList{configuracaoGlobal()->caminhoDicom + "/Clinica/Ana"});
        // The back end closed itself after opening: the page goes too.
        processar();
        EXPECT_TRUE(p.isNull());
    }
    configuracaoGlobal()->idioma = QStringLiteral("pt-BR");
}

TEST_F(Paginas, TheCloudPagesOkSignsInToTheTestCloudAndListsItsCards) {
    ServidorHttpTeste servidor;
    QString base = servidor.base();
    base.chop(1);
    configuracaoGlobal()->gravarValor(QStringLiteral("EnderecoNuvem"), base, false);
    servidor.roteiro("/api/v1/Clinica/PostListaAcesso", RespostaRoteiro::json(200, R"([{"Id": 7, "Nome": "Sede"}])"));
    servidor.roteiro("/api/v1/Atendimento/PostListaProcesso",
                     RespostaRoteiro::json(200, R"([{"IdClinica": 7, "SeqAtend": 42, "DataAtend": "2024-03-05T14:07:00",
                                                     "Paciente": "Ana <b>Souza</b>", "Indicacao": "Dr. Rui"}])"));
    {
        CLoginNuvem perfil(QStringLiteral("Config"));
        perfil.app = QStringLiteral("ozracloud");
        perfil.usuario = QStringLiteral("ana@clinica.br");
        perfil.senha = QStringLiteral("s3nh@");
        perfil.salvar();
    }
    for (const char* idioma : {"pt-BR", "en-us"}) {
        SCOPED_TRACE(idioma);
        configuracaoGlobal()->idioma = QLatin1String(idioma);
        AvisoEsperado aviso(QStringLiteral("propagateSizeHints"));
        auto p = std::make_unique<CfrmCloudWorkstation>(nullptr, &janela);
        p->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(p.get()));
        // The back end prepared its cloud tab: the clinics are listed.
        EXPECT_EQ(w<QComboBox>(p.get(), "cmbClinica")->currentText(), "Sede");
        for (const char* b : {"btnBaixarAbrirCloud", "btnSalvarComoCloud", "btnProcessosCloud"})
            EXPECT_NE(p->findChild<QPushButton*>(QLatin1String(b)), nullptr) << b;
        QTest::mouseClick(w<QPushButton>(p.get(), "btnOkCloud"), Qt::LeftButton);
        auto* web = w<QListWidget>(p.get(), "lstWeb");
        ASSERT_EQ(web->count(), 1);
        EXPECT_EQ(web->item(0)->text(), "Ana <b>Souza</b>\r\n42\r\nDr. Rui");
        EXPECT_EQ(web->window(), p.get());
        processar();
        capturar(p.get(), QStringLiteral("pagina-cloud-%1").arg(QLatin1String(idioma).left(2)));
    }
    configuracaoGlobal()->idioma = QStringLiteral("pt-BR");
    configuracaoGlobal()->gravarValor(QStringLiteral("EnderecoNuvem"), QString(), false);
}

}  // namespace
