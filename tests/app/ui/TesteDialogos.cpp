/*
 * Exercises the program's dialogs without a person at the screen. Requests pass through the
 * installed CInteracaoUsuario: a scripted one returns queued answers and records what was asked,
 * while the windowed one opens real dialogs that a timer operates from inside their event loop.
 * The study services and the conversion are likewise global pointers replaced by local doubles.
 * Setting one returns the previous pointer, and the tests put it back before the double goes out
 * of scope, since later tests share the same process.
 */
#include "RoteiroDialogos.h"
#include "ServicosEstudoVazio.h"
#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuarioRoteiro.h"
#include "app/TraducaoQt.h"
#include "app/ui/CInteracaoUsuarioJanela.h"
#include "app/ui/CSelecionarDialog2.h"
#include "app/ui/Dialogos.h"
#include "app/ui/IConversaoDicom.h"
#include "app/ui/IServicosEstudo.h"
#include "app/ui/Janelas.h"
#include "platform/NomesSeguros.h"
#include "support/ImpressoraPdf.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPageSize>
#include <QPointer>
#include <QPrinter>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTimer>

#include <memory>
#include <utility>

namespace {
// Asks the style where the handle is drawn, in the slider's own coordinates. The option is filled
// by hand because QSlider's own function for it is protected. The result depends on the slider's
// current size, so call it after the dialog has been resized and shown.
QRect alcaDoSlider(QSlider* s) {
    QStyleOptionSlider o;
    o.initFrom(s);
    o.orientation = s->orientation();
    o.minimum = s->minimum();
    o.maximum = s->maximum();
    o.sliderPosition = s->sliderPosition();
    o.sliderValue = s->value();
    o.upsideDown = s->invertedAppearance();
    return s->style()->subControlRect(QStyle::CC_Slider, &o, QStyle::SC_SliderHandle, s);
}

// Sends a press and a release straight to the widget. sendEvent() returns after the event has been
// handled, so the slider's new value can be read on the next line.
void pressionar(QWidget* w, const QPoint& p) {
    QMouseEvent press(QEvent::MouseButtonPress, p, w->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QMouseEvent solta(QEvent::MouseButtonRelease, p, w->mapToGlobal(p), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &solta);
}

// The main window of the tests: the parent the dialogs must take.
struct JanelaPrincipal {
    QMainWindow janela;
    JanelaPrincipal() {
        // The same object name by which mostrarAguarde() finds a parent when it is given none.
        janela.setObjectName("QUZ3dView");
        janela.setGeometry(40, 40, 600, 400);
        definirJanelaPrincipal(&janela);
    }
    // Runs before the member window is destroyed, so the registered pointer never refers to a dead
    // window.
    ~JanelaPrincipal() { definirJanelaPrincipal(nullptr); }
};
}  // namespace

// --- one-value slider picker ------------------------------------------------

TEST(SelecionarDialog2, DefaultCaptionsFollowTheLanguage) {
    // A bare "pt" counts as Portuguese, while a language without texts of its own, such as es-ES,
    // gets the English ones.
    struct Caso {
        const char* idioma;
        const char* titulo;
        const char* dica;
    } casos[] = {
        {"pt-BR", "Abrir o volume levando em consideração 0-3", "Onde 0=Mais qualidade e 3=Mais velocidade"},
        {"pt", "Abrir o volume levando em consideração 0-3", "Onde 0=Mais qualidade e 3=Mais velocidade"},
        {"en-US", "Open volume considering 0-3", "Where 0=More quality and 3=Faster"},
        {"es-ES", "Open volume considering 0-3", "Where 0=More quality and 3=Faster"},
    };
    RoteiroDialogos r;
    for (const Caso& c : casos) {
        RoteiroDialogos::usarIdioma(c.idioma);
        // Built inside the loop, after the language is set, so that each dialog takes its default
        // captions in that language.
        CSelecionarDialog2 d(nullptr);
        EXPECT_EQ(d.titulo(), QString::fromUtf8(c.titulo)) << c.idioma;
        EXPECT_EQ(d.dica(), QString::fromUtf8(c.dica)) << c.idioma;
        EXPECT_EQ(d.rotuloValor()->text(), QString::fromUtf8(c.dica)) << c.idioma;
    }
}

TEST(SelecionarDialog2, RunsThroughTheSeamAndAClickOnTheGrooveSetsTheValueAtOnce) {
    RoteiroDialogos r;
    QWidget pai;
    CSelecionarDialog2 d(&pai);
    d.setFaixa(0, 7);
    EXPECT_EQ(d.slider()->singleStep(), 1);
    EXPECT_EQ(d.slider()->pageStep(), 1);
    // Outside the range 0 to 7, so a callback that never ran cannot pass for a slider reading.
    int visto = -1;
    QString rotuloAntes, rotuloDepois, cabecalho;
    // The callback runs inside montarTela(), in place of the modal loop, and the code it returns
    // becomes the result of montarTela().
    r.roteiro.responderDialogo([&](QDialog* dialogo) {
        EXPECT_EQ(dialogo, d.dialogo());
        EXPECT_EQ(dialogo->parentWidget(), &pai);
        // The press position is computed from the slider's width, so the layout must have its
        // final size first.
        dialogo->resize(320, 160);
        dialogo->show();
        rotuloAntes = d.rotuloValor()->text();
        cabecalho = dialogo->findChild<QLabel*>("lblTitulo")->text();
        QSlider* s = d.slider();
        // Far right of the groove, away from the handle at 0.
        pressionar(s, QPoint(s->width() - 2, s->height() / 2));
        // One click has to go from 0 straight to 7. With a page step of 1, ordinary groove
        // handling would have moved the slider to 1.
        visto = s->value();
        rotuloDepois = d.rotuloValor()->text();
        dialogo->findChild<QPushButton*>("btnOk")->click();
        return QDialog::Accepted;
    });
    EXPECT_EQ(d.montarTela(), QDialog::Accepted);
    EXPECT_EQ(r.roteiro.dialogosExecutados, 1);
    EXPECT_EQ(visto, 7);
    EXPECT_EQ(d.valor(), 7);
    EXPECT_EQ(rotuloAntes, d.dica());
    EXPECT_EQ(rotuloDepois, "7");
    EXPECT_EQ(cabecalho, d.titulo());
}

// The jump to the clicked position must not apply on the handle itself, or grabbing it to drag
// would already change the value.
TEST(SelecionarDialog2, APressOnTheHandleIsLeftToTheSlider) {
    RoteiroDialogos r;
    CSelecionarDialog2 d(nullptr);
    d.setFaixa(0, 7);
    d.setValor(3);
    int visto = -1;
    QString rotulo;
    r.roteiro.responderDialogo([&](QDialog* dialogo) {
        dialogo->resize(320, 160);
        dialogo->show();
        QSlider* s = d.slider();
        // The handle's centre is looked up after show(), when the slider has its real geometry for
        // value 3.
        pressionar(s, alcaDoSlider(s).center());
        visto = s->value();
        rotulo = d.rotuloValor()->text();
        return QDialog::Accepted;
    });
    d.montarTela();
    EXPECT_EQ(visto, 3);
    EXPECT_EQ(rotulo, d.dica());  // no change yet: the hint stays
}

TEST(SelecionarDialog2, ClosedWithTheCloseBoxKeepsTheLastSliderValue) {
    RoteiroDialogos r;
    CSelecionarDialog2 d(nullptr);
    const QString titulo = "Threshold inicio", dica = "Default=5000";
    d.setTextos(&titulo, &dica);
    // The range goes before the value, because a QSlider clamps what it is given to its current
    // limits.
    d.setFaixa(1000, 20000);
    d.setValor(5000);
    r.roteiro.responderDialogo([&](QDialog* dialogo) {
        // Moving the slider is enough to set the value: the dialog is then rejected, yet valor()
        // reports 12345. A caller that wants to discard the choice has to look at the result code.
        d.slider()->setValue(12345);
        dialogo->close();
        return QDialog::Rejected;
    });
    EXPECT_EQ(d.montarTela(), QDialog::Rejected);
    EXPECT_EQ(d.valor(), 12345);
    EXPECT_EQ(d.rotuloValor()->text(), "12345");
    EXPECT_EQ(d.titulo(), titulo);
    EXPECT_EQ(d.dica(), dica);
    // Without a scripted answer the seam answers as the close box does.
    EXPECT_EQ(d.montarTela(), QDialog::Rejected);
    EXPECT_EQ(d.valor(), 12345);
}

// Esc must act as a cancel from the slider, from the OK button and from the dialog itself, which
// is the case of the empty name.
TEST(SelecionarDialog2, EscClosesItWhicheverControlHasTheFocus) {
    RoteiroDialogos r;
    JanelaPrincipal principal;
    for (const char* foco : {"slider", "btnOk", ""}) {
        SCOPED_TRACE(foco);
        CSelecionarDialog2 d(nullptr);
        d.setFaixa(0, 7);
        d.setValor(3);
        bool fechou = false;
        r.roteiro.responderDialogo([&](QDialog* dialogo) {
            dialogo->show();
            // Focus and key events depend on a window that is really on the screen, so the test
            // waits until it is exposed.
            EXPECT_TRUE(QTest::qWaitForWindowExposed(dialogo));
            QWidget* alvo = dialogo;
            if (QLatin1String(foco) == QLatin1String("slider")) alvo = d.slider();
            if (QLatin1String(foco) == QLatin1String("btnOk")) alvo = dialogo->findChild<QPushButton*>("btnOk");
            alvo->setFocus();
            QTest::keyClick(alvo, Qt::Key_Escape);
            // Read before the explicit close() below, which would otherwise hide the dialog and
            // conceal an Esc that did nothing.
            fechou = !dialogo->isVisible();
            dialogo->close();
            return dialogo->result();
        });
        EXPECT_EQ(d.montarTela(), QDialog::Rejected);
        EXPECT_TRUE(fechou);
        EXPECT_EQ(d.valor(), 3);
    }
}

TEST(SelecionarDialog2, WithoutAnyImplementationTheDialogIsNotShown) {
    ozra::teste::aplicacao();
    AvisosOffscreen avisos;
    // Leaves the program with no implementation at all and keeps the previous one, which the last
    // line of the test reinstalls.
    CInteracaoUsuario* antes = CInteracaoUsuario::instalar(nullptr);
    CSelecionarDialog2 d(nullptr);
    d.setFaixa(0, 1000);
    d.setValor(100);
    // 0 is also QDialog::Rejected, so a caller sees the same result as when the user cancels.
    EXPECT_EQ(d.montarTela(), 0);
    EXPECT_FALSE(d.dialogo()->isVisible());
    EXPECT_EQ(d.valor(), 100);
    CInteracaoUsuario::instalar(antes);
}

// --- conversion progress ------------------------------------------------------

namespace {
// Stands in for the conversion and copies the state of the progress window while it is open. The
// copy is needed because the window no longer exists when mostrarProgressoConversao() returns.
struct ConversaoFalsa : IConversaoDicom {
    QStringList chamadas;
    // The starting values differ from the expected ones, so a window that was never inspected
    // fails the checks.
    struct Visto {
        QString rotulo;
        bool temBotao = true;
        int minimo = -1, maximo = -1, valor = -2;
        QSize tamanho, minimoTamanho, maximoTamanho;
        Qt::WindowModality modalidade = Qt::NonModal;
        Qt::WindowFlags flags;
        QWidget* pai = nullptr;
        bool visivel = false;
    } visto;
    // Becomes null when the dialog is deleted, which is how the test tells a destroyed window from
    // a hidden one.
    QPointer<QProgressDialog> progresso;

    void separarSeries(const QString& pasta) override { chamadas << "separar " + pasta; }
    ResultadoConversaoDicom salvarVolumeInterno(const QString& origem, const QString& destino, int nivel, int arquivos,
                                                bool completo, QProgressDialog* p) override {
        // The flag is printed as 0 or 1. For "/dados/estudo 1" converted in place the entry ends
        // in "0 0 0": level, file count and flag.
        chamadas << QString("converter %1 %2 %3 %4 %5").arg(origem, destino).arg(nivel).arg(arquivos).arg(completo);
        visto.rotulo = p->labelText();
        // The cancel button of a QProgressDialog is a QPushButton child, so finding none means the
        // conversion cannot be cancelled from the window.
        visto.temBotao = !p->findChildren<QPushButton*>().isEmpty();
        visto.minimo = p->minimum();
        visto.maximo = p->maximum();
        visto.valor = p->value();
        visto.tamanho = p->size();
        visto.minimoTamanho = p->minimumSize();
        visto.maximoTamanho = p->maximumSize();
        visto.modalidade = p->windowModality();
        visto.flags = p->windowFlags();
        visto.pai = p->parentWidget();
        visto.visivel = p->isVisible();
        progresso = p;
        // Comes after the snapshot: on reaching its maximum, here 100, a QProgressDialog by
        // default resets and hides itself.
        p->setValue(50);
        p->setValue(100);
        // In order: executed, 7 rewritten, 1 failed. The test expects exactly these from
        // mostrarProgressoConversao().
        return {true, 7, 1};
    }
};
}  // namespace

TEST(ProgressoConversao, ShowsTheTranslatedWindowAndClosesItWhenTheConversionReturns) {
    struct Caso {
        const char* idioma;
        bool separar;
        const char* rotulo;
    } casos[] = {
        {"pt-BR", false, "Convertendo aguarde..."},
        {"en-US", true, "Converting, please wait..."},
    };
    for (const Caso& c : casos) {
        RoteiroDialogos r(c.idioma);
        JanelaPrincipal principal;
        ConversaoFalsa conversao;
        IConversaoDicom* antes = definirConversaoDicom(&conversao);
        const ResultadoConversaoDicom resultado = mostrarProgressoConversao("/dados/estudo 1", c.separar);
        // Restored before the checks, since the double is local to this pass and a registered
        // pointer to it would dangle.
        definirConversaoDicom(antes);
        // What the conversion did reaches the caller, which tells the user.
        EXPECT_TRUE(resultado.executada);
        EXPECT_EQ(resultado.reescritos, 7);
        EXPECT_EQ(resultado.falhas, 1);

        QStringList esperado;
        // Separating the series is optional, but when requested it has to come before the
        // conversion.
        if (c.separar) esperado << "separar /dados/estudo 1";
        // Source and destination are the same folder: the study is converted in place.
        esperado << "converter /dados/estudo 1 /dados/estudo 1 0 0 0";
        EXPECT_EQ(conversao.chamadas, esperado) << c.idioma;
        const auto& v = conversao.visto;
        EXPECT_EQ(v.rotulo, QString::fromUtf8(c.rotulo)) << c.idioma;
        EXPECT_FALSE(v.temBotao);
        EXPECT_EQ(v.minimo, 0);
        EXPECT_EQ(v.maximo, 100);
        EXPECT_EQ(v.valor, 0);
        EXPECT_EQ(v.tamanho, QSize(250, 100));
        EXPECT_EQ(v.minimoTamanho, QSize(250, 100));
        EXPECT_EQ(v.maximoTamanho, QSize(250, 100));
        EXPECT_EQ(v.modalidade, Qt::WindowModal);
        EXPECT_TRUE(v.flags.testFlag(Qt::FramelessWindowHint));
        EXPECT_TRUE(v.flags.testFlag(Qt::Window));
        EXPECT_EQ(v.pai, &principal.janela);
        EXPECT_TRUE(v.visivel);
        EXPECT_TRUE(conversao.progresso.isNull()) << "the progress window outlives the conversion";
    }
}

TEST(ProgressoConversao, WithoutAConversionInstalledNothingIsShown) {
    RoteiroDialogos r;
    IConversaoDicom* antes = definirConversaoDicom(nullptr);
    mostrarProgressoConversao("/dados/x", true);
    // A progress dialog is a window even when it has a parent, so the list of top-level widgets
    // would include one left behind.
    for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_FALSE(qobject_cast<QProgressDialog*>(w));
    definirConversaoDicom(antes);
}

// --- wait message -------------------------------------------------------------

TEST(Aguarde, IsCentredOnItsParentOrOnAnEightHundredPixelWidth) {
    RoteiroDialogos r;
    QWidget pai;
    // Any name but that of the main window, so that this widget cannot be picked when the parent
    // is null.
    pai.setObjectName("outra");
    pai.resize(700, 500);
    // The x is half of what remains beside the 300 pixels of the message: (800 - 300) / 2 = 250
    // without a parent, (700 - 300) / 2 = 200 with this one. The y is 60 in both cases.
    struct Caso {
        QWidget* pai;
        int x;
    } casos[] = {{nullptr, 250}, {&pai, 200}};
    for (const Caso& c : casos) {
        QPointer<QDialog> d = mostrarAguarde(c.pai, "<b>Paciente</b> & filho");
        ASSERT_TRUE(d);
        EXPECT_EQ(d->geometry(), QRect(c.x, 60, 300, 80));
        EXPECT_EQ(d->windowType(), Qt::Popup);
        EXPECT_EQ(d->parentWidget(), c.pai);
        EXPECT_TRUE(d->isVisible());
        auto* rotulo = d->findChild<QLabel*>();
        ASSERT_TRUE(rotulo);
        EXPECT_EQ(rotulo->text(), "<b>Paciente</b> & filho");
        // The text can carry a patient's name, so markup in it must appear as typed and not be
        // interpreted.
        EXPECT_EQ(rotulo->textFormat(), Qt::PlainText);
        d->close();
        // Closing schedules the deletion through the event queue. No event loop runs here, so the
        // pending deletion is delivered by hand before the pointer is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(d.isNull()) << "closing the message frees it";
    }
}

TEST(Aguarde, WithoutAParentTakesTheMainWindowByName) {
    RoteiroDialogos r;
    QWidget principal;
    // This widget is neither shown nor registered through definirJanelaPrincipal(); the name alone
    // must be enough to find it. The centre follows its width: (1000 - 300) / 2 = 350.
    principal.setObjectName("QUZ3dView");
    principal.resize(1000, 600);
    QDialog* d = mostrarAguarde(nullptr, "Carregando");
    EXPECT_EQ(d->parentWidget(), &principal);
    EXPECT_EQ(d->geometry(), QRect(350, 60, 300, 80));
    d->close();
}

// --- naming an element ----------------------------------------------------------

namespace {
// Records each rename as "index path" and touches no file, so the folder it reports does not have
// to exist.
struct EstudoFalso : ServicosEstudoVazio {
    QStringList renomeados;
    QString pastaEstudo() const override { return "/casos/paciente_imagens"; }
    void renomearElemento(int indice, const QString& caminho) override {
        renomeados << QString("%1 %2").arg(indice).arg(caminho);
    }
};
}  // namespace

TEST(NomearElemento, RenamesOnlyWithAnAcceptedNonEmptyName) {
    // The first row queues no answer at all, which the script treats like a refusal. An accepted
    // but empty name must also leave the element as it is.
    struct Caso {
        bool responde;
        bool aceito;
        const char* nome;
        const char* esperado;  // null: nothing renamed
    } casos[] = {
        {false, false, "", nullptr},
        {true, false, "mandibula", nullptr},
        {true, true, "", nullptr},
        {true, true, "mandibula", "3 /casos/paciente_imagens/mandibula.stl"},
    };
    for (const Caso& c : casos) {
        RoteiroDialogos r;
        JanelaPrincipal principal;
        EstudoFalso estudo;
        IServicosEstudo* antes = definirServicosEstudo(&estudo);
        if (c.responde) r.roteiro.responderTexto(c.aceito, c.nome);
        nomearElemento(3, "stl");
        definirServicosEstudo(antes);
        // The prompt appears once in each case, also in those that rename nothing.
        ASSERT_EQ(r.roteiro.textosPedidos.size(), 1);
        const auto& p = r.roteiro.textosPedidos.first();
        EXPECT_EQ(p.pai, &principal.janela);
        EXPECT_EQ(p.titulo, "Nomear");
        EXPECT_EQ(p.rotulo, "Nome :");
        EXPECT_EQ(p.proposto, "cranio");
        // The accepted row gives "3 /casos/paciente_imagens/mandibula.stl": the index, the study
        // folder, the typed name and the extension passed by the caller.
        EXPECT_EQ(estudo.renomeados, c.esperado ? QStringList{c.esperado} : QStringList{}) << c.nome;
    }
}

// Such names are not refused: the rename still takes place, under a name reduced to a single
// component of the study folder.
TEST(NomearElemento, ATypedNameCannotLeaveTheStudyFolder) {
    for (const char* nome : {"../../etc/x", "a/b", "..", "a\\b"}) {
        RoteiroDialogos r;
        EstudoFalso estudo;
        IServicosEstudo* antes = definirServicosEstudo(&estudo);
        r.roteiro.responderTexto(true, nome);
        nomearElemento(1, "ply");
        definirServicosEstudo(antes);
        ASSERT_EQ(estudo.renomeados.size(), 1) << nome;
        // Drops the leading "1 ", which works because the index has one digit.
        const QString caminho = estudo.renomeados.first().mid(2);
        const QFileInfo info(caminho);
        // path() cuts at the last slash, so a separator surviving from "a/b" would show up here as
        // an extra folder.
        EXPECT_EQ(info.path(), "/casos/paciente_imagens") << nome;
        EXPECT_TRUE(ozra::plataforma::ehNomeArquivoSeguro(info.fileName())) << caminho.toStdString();
        EXPECT_TRUE(info.fileName().endsWith(".ply"));
    }
}

// The user is asked even when no study is registered; the accepted name then has nowhere to go and
// the call must simply return.
TEST(NomearElemento, PromptIsTranslatedAndNothingHappensWithoutAStudy) {
    RoteiroDialogos r("en-US");
    IServicosEstudo* antes = definirServicosEstudo(nullptr);
    r.roteiro.responderTexto(true, "cranio");
    nomearElemento(0, "obj");
    definirServicosEstudo(antes);
    ASSERT_EQ(r.roteiro.textosPedidos.size(), 1);
    EXPECT_EQ(r.roteiro.textosPedidos.first().titulo, "Name");
    EXPECT_EQ(r.roteiro.textosPedidos.first().rotulo, "Name:");
}

// --- open-file dialog ---------------------------------------------------------------

TEST(FiltrosNomeQt, PairsBecomeQtNameFilters) {
    // The input alternates descriptions and pattern lists, separated by "|". In the first row the
    // repeated *.stl is dropped, *.* becomes *, and the bracketed part of the description is
    // rebuilt from the patterns.
    struct Caso {
        const char* filtro;
        QStringList esperado;
    } casos[] = {
        {"Element 3d (*.stl *.stl *.obj *.ply *.wrl)|*.stl;*.stl;*.obj;*.ply;*.wrl|All (*)|*.*|",
         {"Element 3d (*.stl *.obj *.ply *.wrl)", "All (*)"}},
        {"All Files (*.*)|*.*|Dicom|*.dcm|STL (*.stl)|*.stl|", {"All Files (*)", "Dicom (*.dcm)", "STL (*.stl)"}},
        // The patterns select; a description naming others is corrected.
        {"Imagens (*.png)|*.png;*.jpg|", {"Imagens (*.png *.jpg)"}},
        // Without the trailing "|" the last pattern list still counts.
        {"Dicom|*.dcm", {"Dicom (*.dcm)"}},
        // An empty description ends the list, as a double NUL does.
        {"Dicom|*.dcm||STL|*.stl|", {"Dicom (*.dcm)"}},
        {"Dicom|*.dcm|STL||OBJ|*.obj|", {"Dicom (*.dcm)"}},
        // A description left without its patterns is dropped.
        {"Dicom|*.dcm|STL", {"Dicom (*.dcm)"}},
        {"Nada|;|Dicom|*.dcm|", {"Dicom (*.dcm)"}},
        // A "|" in the first position: no filter, every file.
        {"|*.dcm|", {}},
        {"", {}},
        {"Acentuação (ç)|*.çx|", {"Acentuação (*.çx)"}},
    };
    for (const Caso& c : casos) EXPECT_EQ(filtrosNomeQt(QString::fromUtf8(c.filtro)), c.esperado) << c.filtro;
}

TEST(EscolherArquivoNativo, AsksThroughTheSeamAndReturnsTheChosenPath) {
    RoteiroDialogos r;
    QWidget pai;
    r.roteiro.responderArquivo(QString::fromUtf8("/casos/José/crânio.stl"));
    // The starting folder is given with backslashes and must reach the request as
    // "C:/dicom/casos".
    const QByteArray escolhido =
        escolherArquivoNativo(&pai, "Abrir arquivo Dicom...", "C:\\dicom\\casos", "Dicom|*.dcm|All|*.*|");
    // The path comes back as bytes in the file system's encoding, so the accents have to survive
    // the conversion from QString.
    EXPECT_EQ(escolhido, QFile::encodeName(QString::fromUtf8("/casos/José/crânio.stl")));
    ASSERT_EQ(r.roteiro.arquivosPedidos.size(), 1);
    const auto& p = r.roteiro.arquivosPedidos.first();
    EXPECT_EQ(p.pai, &pai);
    EXPECT_EQ(p.titulo, "Abrir arquivo Dicom...");
    EXPECT_EQ(p.pasta, "C:/dicom/casos");
    EXPECT_EQ(p.filtros, (QStringList{"Dicom (*.dcm)", "All (*)"}));
    // Cancelled: empty text.
    EXPECT_TRUE(escolherArquivoNativo(&pai, "t", "/", "All|*.*|").isEmpty());
    // No answer was queued for the second call, which counts as a cancel, but the request is still
    // recorded.
    EXPECT_EQ(r.roteiro.arquivosPedidos.size(), 2);
}

// The windowed implementation runs a real QFileDialog; a timer plays the
// person: it checks what the dialog lists and picks or cancels.
TEST(EscolherArquivoNativo, TheWindowedChooserListsWhatTheFilterSelects) {
    ozra::teste::aplicacao();
    AvisosOffscreen avisos;
    CInteracaoUsuarioJanela janela;
    CInteracaoUsuario* antes = CInteracaoUsuario::instalar(&janela);
    const QString pasta = ozra::teste::pastaPessoal() + "/escolha";
    for (const char* nome : {"a.dcm", "b.stl", "semextensao"}) ozra::teste::gravarArquivo(pasta + "/" + nome, "x");

    QStringList filtrosVistos;
    QString pastaVista;
    QObject vida;  // the timer goes with the test, however the test ends
    // Queued before the call because escolherArquivoNativo() blocks until the dialog ends. The
    // timer then fires inside the dialog's own event loop, where the dialog is the active modal
    // widget.
    QTimer::singleShot(0, &vida, [&] {
        auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(d);
        filtrosVistos = d->nameFilters();
        pastaVista = d->directory().absolutePath();
        // A name without a dot. As a wildcard *.* asks for one, so this file shows that the filter
        // for all files really became *.
        d->selectFile(pasta + "/semextensao");
        // accept() is protected in QFileDialog, so it is called by name through the meta-object.
        QMetaObject::invokeMethod(d, "accept");
    });
    const QByteArray escolhido = escolherArquivoNativo(nullptr, "Abrir", pasta, "All|*.*|Dicom|*.dcm|");
    EXPECT_EQ(filtrosVistos, (QStringList{"All (*)", "Dicom (*.dcm)"}));
    EXPECT_EQ(pastaVista, pasta);
    EXPECT_EQ(escolhido, QFile::encodeName(pasta + "/semextensao"));

    QTimer::singleShot(0, &vida, [] {
        if (auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) d->reject();
    });
    EXPECT_TRUE(escolherArquivoNativo(nullptr, "Abrir", pasta, "All|*.*|").isEmpty());
    CInteracaoUsuario::instalar(antes);
}

// A menu shown on the screen has triggered its entry by the time it returns;
// a scripted answer only names it. Either way the chosen command runs once:
// the elements and planning panels' commands (delete, export) ran twice.
TEST(AcionarMenuUsuario, TheChosenEntryRunsOnceOnTheScreenAndFromAScript) {
    ozra::teste::aplicacao();
    AvisosOffscreen avisos;
    QMenu menu;
    int vezes = 0;
    QAction* excluir = menu.addAction(QStringLiteral("Excluir"));
    menu.addAction(QStringLiteral("Renomear"));
    // Counts real triggers of the action, whoever causes them. The count is never reset, so the
    // later checks are cumulative.
    QObject::connect(excluir, &QAction::triggered, [&vezes] { ++vezes; });

    CInteracaoUsuarioJanela janela;
    CInteracaoUsuario* antes = CInteracaoUsuario::instalar(&janela);
    bool menuVisto = false;
    QObject vida;  // the timer goes with the test, however the test ends
    // Scheduled before the menu opens, because acionarMenuUsuario() does not return while the menu
    // is on the screen. The delay gives it time to appear.
    QTimer::singleShot(50, &vida, [&] {
        auto* aberto = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        menuVisto = aberto == &menu;
        if (!aberto) return;
        // Return triggers the active entry, so the entry has to be made active before the key is
        // sent.
        aberto->setActiveAction(excluir);
        QKeyEvent tecla(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(aberto, &tecla);
    });
    EXPECT_EQ(acionarMenuUsuario(&menu, QPoint(100, 100)), excluir);
    EXPECT_TRUE(menuVisto);
    EXPECT_EQ(vezes, 1);
    CInteracaoUsuario::instalar(antes);

    // Created after the windowed implementation has been taken out, so from here on the script
    // answers for the same menu.
    RoteiroDialogos r;
    r.roteiro.responderMenu([excluir](QMenu*) { return excluir; });
    EXPECT_EQ(acionarMenuUsuario(&menu, QPoint(100, 100)), excluir);
    // One trigger from the screen and one from the script. In the scripted case nobody clicked, so
    // acionarMenuUsuario() has to trigger the entry itself.
    EXPECT_EQ(vezes, 2);
    // Nothing chosen runs nothing.
    EXPECT_EQ(acionarMenuUsuario(&menu, QPoint(100, 100)), nullptr);
    EXPECT_EQ(vezes, 2);
}

TEST(ImprimirArquivoImagem, ThePictureFillsThePageWidthFromTheTopLeftKeepingItsShape) {
    ozra::teste::aplicacao();
    const QDir home = QDir::home();
    const QString pdf = home.filePath(QStringLiteral("impresso.pdf"));
    // Takes the place of the user and the printer: it counts the print questions, answers them
    // with imprimirResposta and prints into the PDF file.
    ozra::teste::ImpressoraPdf roteiro(pdf);
    CInteracaoUsuario* anterior = CInteracaoUsuario::instalar(&roteiro);

    // A red picture twice as wide as high.
    QImage imagem(200, 100, QImage::Format_RGB32);
    imagem.fill(Qt::red);
    const QString png = home.filePath(QStringLiteral("foto.png"));
    ASSERT_TRUE(imagem.save(png));

    // Declined: nothing is printed.
    EXPECT_FALSE(imprimirArquivoImagem(png));
    // Must be checked before the successful print below, which creates this same file.
    EXPECT_FALSE(QFileInfo::exists(pdf));
    // A file that is not a picture is not printed either.
    roteiro.imprimirResposta = true;
    EXPECT_FALSE(imprimirArquivoImagem(home.filePath(QStringLiteral("nada.png"))));

    ASSERT_TRUE(imprimirArquivoImagem(png));
    // Three calls, three questions: the user is asked even about the file that turns out not to be
    // a picture.
    EXPECT_EQ(roteiro.impressoesPerguntadas, 3);
    CInteracaoUsuario::instalar(anterior);

    // Renders the page to an image so that its pixels can be examined. pdftoppm must be installed;
    // -singlefile keeps the page number out of the name, giving "pagina.png". At 20 dots per inch
    // the image is small but sufficient for large areas.
    QProcess p;
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("20"), QStringLiteral("-png"),
                                         QStringLiteral("-singlefile"), pdf, home.filePath(QStringLiteral("pagina"))});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QImage pagina(home.filePath(QStringLiteral("pagina.png")));
    ASSERT_FALSE(pagina.isNull());
    // The red band spans the page's width and half of that in height.
    const auto vermelho = [&](double fx, double fy) {
        const QColor c = pagina.pixelColor(int(fx * (pagina.width() - 1)), int(fy * (pagina.height() - 1)));
        return c.red() > 200 && c.green() < 60 && c.blue() < 60;
    };
    // Height of the band as a fraction of the page. A picture twice as wide as high fills half the
    // page width in height: on an A4 page, 0.5 * 210 / 297 is about 0.35. The checks below then
    // fall at about 0.32, inside, and 0.41, outside.
    const double alturaBanda = 0.5 * pagina.width() / pagina.height();
    EXPECT_TRUE(vermelho(0.02, 0.02));
    // Close to the right edge, so a picture printed at its own size or with a wide margin would
    // fail here.
    EXPECT_TRUE(vermelho(0.97, 0.02));
    EXPECT_TRUE(vermelho(0.5, alturaBanda * 0.9));
    EXPECT_FALSE(vermelho(0.5, alturaBanda * 1.15));
    EXPECT_FALSE(vermelho(0.5, 0.9));
}

// Qt's own texts (the standard buttons of every dialog box) follow the
// interface's language, and follow it again after it changes.
TEST(TraducaoQt, TheStandardButtonsSpeakTheInterfacesLanguage) {
    ozra::teste::aplicacao();
    CConfiguracaoGlobal* c = configuracaoGlobal();
    const QString antes = c->idioma;
    // Portuguese appears twice to show that the switch also works on the way back, when an English
    // translation has already been applied.
    const struct {
        const char* idioma;
        const char* cancelar;
    } casos[] = {{"pt-BR", "Cancelar"}, {"en-US", "Cancel"}, {"pt-BR", "Cancelar"}};
    for (const auto& k : casos) {
        SCOPED_TRACE(k.idioma);
        c->idioma = QString::fromLatin1(k.idioma);
        ASSERT_TRUE(aplicarTraducaoQt());
        // Created after the translation is applied, because a standard button takes its text when
        // it is made.
        QDialogButtonBox caixa(QDialogButtonBox::Cancel);
        // The ampersand marks the keyboard shortcut and may stand anywhere in the text, so it is
        // removed before comparing.
        EXPECT_EQ(caixa.button(QDialogButtonBox::Cancel)->text().remove(QLatin1Char('&')), k.cancelar);
    }
    // The language belongs to the shared configuration. Restoring the field is not enough: Qt's
    // texts change when the translation is applied again.
    c->idioma = antes;
    aplicarTraducaoQt();
}
