// The phase dialog's description search form in the shown window over the
// phantom study: a new item started from the planning panel's report form,
// the dialog answered through the scripted seam, the search typed key by
// key into "txtPesquisa", a result clicked, the region combo, and one-shot
// voice through "btnMic" against the HTTPS test server playing the remote
// settings and the speech service.
#include "JanelaRelatorios.h"
#include "LaudoPlanejamento.h"

#include "app/CConfiguracaoGlobal.h"
#include "panels/CPlanejamentoWidget.h"
#include "platform/CapturaAudio.h"
#include "stores/CBuildPST.h"
#include "stores/CDescricao.h"
#include "stores/CFases.h"
#include "stores/CPlanoTratamento.h"
#include "stores/CRegiao.h"
#include "stores/ListaRegistros.h"
#include "support/AchadosVozTeste.h"
#include "support/PulseAudioPrivado.h"
#include "support/ServidorHttpTeste.h"
#include "views/slices/CCortesMPR.h"
#include "voice/ContinuousSpeechRecognizer.h"
#include "voice/ReconhecimentoFala.h"
#include "voice/RodarProcesso.h"
#include "voice/ui/CfrmLaudoDinamico.h"
#include "voice/ui/CfrmPesquisaDescricao.h"
#include "web/AcessoNuvem.h"
#include "web/ConfiguracaoRemota.h"

#include "platform/EntradaAudio.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFocusEvent>
#include <QImage>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

#include <atomic>
#include <functional>
#include <tuple>

using namespace ozra::teste;

namespace {

using Acao = std::function<int(QDialog*, CfrmPesquisaDescricao*, QTextEdit*)>;

// Every test here starts from this window: four descriptions and three regions replace the stores'
// contents, then the report form is opened. The expected rows below depend on these names, on
// their references and on their order, so a change to an entry shifts the counts and row numbers
// of several tests.
struct Pesquisa : JanelaRelatorios {
    // Null when the form could not be opened; `novoItem` then fails the test and returns null.
    CfrmLaudoDinamico* form = nullptr;

    explicit Pesquisa(const char* idioma = "pt-BR") : JanelaRelatorios(QStringLiteral("Paciente 1"), idioma) {
        // The names go through fromUtf8 because they hold accented letters, which a Latin-1
        // conversion would garble.
        const auto descricao = [](const char* nome, const char* ref, const char* texto) {
            CDescricao d;
            d.nome = QString::fromUtf8(nome);
            d.referencia = QString::fromUtf8(ref);
            d.textoPadrao = QString::fromUtf8(texto);
            return d;
        };
        *j.dados()->descricoes() = {descricao("Cárie oclusal", "CAOC", "Cárie oclusal em esmalte"),
                                    descricao("Oclusal, cárie profunda", "CAPR", "Cárie profunda"),
                                    descricao("Lesão periapical", "LPER", "Lesão periapical"),
                                    descricao("Dente incluso", "DINC", "")};
        const auto regiao = [](const char* nome, const char* abreviado) {
            CRegiao r;
            r.nome = QString::fromUtf8(nome);
            r.abreviado = QString::fromUtf8(abreviado);
            return r;
        };
        *j.dados()->regioes() = {regiao("Dente 36", "36"), regiao("Dente 11", "11"), regiao("Arcada superior", "ASUP")};
        // Opened last, once both stores hold the test's entries.
        form = abrirLaudoDinamico(j);
    }

    /// "Novo Item" of the planning panel's report form clicked, its phase
    /// dialog answered by `acao`; the new phase (null when it was dropped).
    CFases* novoItem(Acao acao) {
        // Set inside the scripted answer, so that a click that opened no dialog fails the test and
        // isn't taken for a dropped phase.
        bool visto = false;
        // `visto` is captured by reference and `acao` by value. The reference is good only because
        // the click below runs the answer before this method returns.
        r.roteiro.responderDialogo([&visto, acao](QDialog* d) {
            visto = true;
            auto* p = d->findChild<CfrmPesquisaDescricao*>(QStringLiteral("frmPesquisaDescricao"));
            auto* texto = d->findChild<QTextEdit*>(QStringLiteral("txtDialogoFase"));
            EXPECT_TRUE(p && texto);
            if (!p || !texto) return int(QDialog::Rejected);
            // The scripted answer stands in for the dialog's own run, so the dialog is shown here
            // by hand: simulated clicks and visibility checks need a shown window.
            d->show();
            QCoreApplication::processEvents();
            // This `r` is the dialog's result and hides the fixture's `r`, the scripted seam used
            // above.
            const int r = acao(d, p, texto);
            d->hide();
            return r;
        });
        // The number of phases before the click is what tells an accepted item from a dropped one.
        // With 2 before and 3 after, the current phase is returned; with 2 and 2, null, although
        // the study may still have a current phase.
        const int antes = j.dados()->fases()->fases.size();
        EXPECT_TRUE(form);
        if (!form) return nullptr;
        QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("btnNovoAchado")), Qt::LeftButton);
        QCoreApplication::processEvents();
        EXPECT_TRUE(visto);
        return j.dados()->fases()->fases.size() > antes ? estudo().faseAtual : nullptr;
    }
};

// A missing control fails the test with its name but still comes back as null, because EXPECT does
// not stop the function. Callers therefore check the pointer and reject the dialog before using
// it.
template <class T>
T* controle(QWidget* dono, const char* nome) {
    T* c = dono->findChild<T*>(QLatin1String(nome));
    EXPECT_TRUE(c) << nome;
    return c;
}

/// The manual page's search box, grid and region combo.
std::tuple<QLineEdit*, QTableWidget*, QComboBox*> manual(QWidget* p) {
    // The order is fixed by the structured bindings of the callers: box, grid, combo. Each entry
    // may be null.
    return {controle<QLineEdit>(p, "txtPesquisa"), controle<QTableWidget>(p, "grdDescricao"),
            controle<QComboBox>(p, "cmbRegiao")};
}

// A row without an item in column 0 gives an empty string, so the list keeps one entry per row and
// its positions match the grid's.
QStringList nomesGrade(const QTableWidget* g) {
    QStringList r;
    for (int i = 0; i < g->rowCount(); ++i) r << (g->item(i, 0) ? g->item(i, 0)->text() : QString());
    return r;
}

/// The search box emptied, then `texto` typed key by key.
void digitar(QLineEdit* caixa, const QString& texto) {
    // Selecting all and pressing Backspace sends a key release even when the box is already empty
    // or nothing is typed after it, and that release is what refills the grid. Setting the text
    // from code would send no key event.
    caixa->selectAll();
    QTest::keyClick(caixa, Qt::Key_Backspace);
    // Accented letters as a keyboard layout sends them: a key with its text.
    for (const QChar c : texto) {
        // "cárie" goes out as c, á, r, i, e: the á is U+00E1, above 0x80, and takes the second
        // branch, the other four the first.
        if (c.unicode() < 0x80)
            QTest::keyClick(caixa, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, caixa, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// A row without an item ends this helper alone, not the calling test: ASSERT returns from the
// function it stands in. The caller's next checks then run on an unchanged form.
void clicarLinha(QTableWidget* g, int linha) {
    QTableWidgetItem* c = g->item(linha, 0);
    ASSERT_TRUE(c) << linha;
    // Scrolled into view first, because a row outside the visible part has a rectangle outside the
    // viewport and the click would miss it. The viewport is clicked, not the table, since
    // visualItemRect gives viewport coordinates.
    g->scrollToItem(c);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualItemRect(c).center());
}

}  // namespace

TEST(PesquisaDescricaoJanela, TypingRefillsTheGridAndAClickedResultNamesThePhaseAndItsDrawings) {
    Pesquisa t;
    // Qt's offscreen platform logs that it does not support propagateSizeHints() when a window is
    // shown, so the tests that show the dialog declare this warning as expected.
    AvisoEsperado aviso("propagateSizeHints");
    CFases* f = t.novoItem([&](QDialog*, CfrmPesquisaDescricao* p, QTextEdit* texto) {
        const auto [caixa, grade, regioes] = manual(p);
        if (!caixa || !grade || !regioes) return int(QDialog::Rejected);
        // Key by key: every release refills the grid.
        QStringList vistos;
        // Typed without `digitar`, as the box of a new dialog is empty and the count after each
        // single letter is wanted.
        for (const QChar c : QStringLiteral("cari")) {
            QTest::keyClick(caixa, c.toLatin1());
            vistos << QString::number(grade->rowCount());
        }
        // "c" and "ca" also match "periapical" (and "c" "incluso").
        EXPECT_EQ(vistos, (QStringList{"5", "4", "3", "3"}));
        EXPECT_EQ(nomesGrade(grade), (QStringList{"Nenhum", QString::fromUtf8("Cárie oclusal"),
                                                  QString::fromUtf8("Oclusal, cárie profunda")}));
        // The region first, then the result: the drawings carry both.
        regioes->setCurrentIndex(regioes->findData(QStringLiteral("36")));
        // Row 1 is the first match, as row 0 is "Nenhum".
        clicarLinha(grade, 1);
        EXPECT_EQ(texto->toPlainText(), QString::fromUtf8("Cárie oclusal em esmalte"));
        EXPECT_EQ(p->descricaoSelecionada().referencia, QStringLiteral("CAOC"));
        CCortesMPR* cortes = t.estudo().cortes;
        EXPECT_TRUE(cortes && cortes->textoPaciente);
        if (cortes && cortes->textoPaciente) {
            // The caption is the description's reference, a blank and the region's abbreviation:
            // "CAOC" and "36" give "CAOC 36".
            EXPECT_EQ(*cortes->textoPaciente, QStringLiteral("CAOC 36"));
        }
        // Edited after the click, to show below that the clinician's wording goes into the
        // annotation while the description keeps the name from the store.
        texto->setPlainText(texto->toPlainText() + QStringLiteral(" no dente 36"));
        return int(QDialog::Accepted);
    });
    ASSERT_TRUE(f);
    // Four fields from three sources: the description's name and reference, the combo's
    // abbreviation, and the phase text as it stood when the dialog was accepted.
    EXPECT_EQ(f->textoDescricao(), QString::fromUtf8("Cárie oclusal"));
    EXPECT_EQ(f->achado, QStringLiteral("CAOC"));
    EXPECT_EQ(f->regiao, QStringLiteral("36"));
    EXPECT_EQ(f->textoAnotacao(), QString::fromUtf8("Cárie oclusal em esmalte no dente 36"));
}

TEST(PesquisaDescricaoJanela, TheSearchCases) {
    Pesquisa t;
    AvisoEsperado aviso("propagateSizeHints");
    const QString nenhum = QStringLiteral("Nenhum");
    // `linhas` is the whole first column, with "Nenhum" on top even when nothing matches. The
    // regions are expected only where no description matches, as with "36".
    const struct Caso {
        const char* nome;
        const char* texto;
        bool exata;
        QStringList linhas;
    } casos[] = {
        {"empty text lists every description",
         "",
         false,
         {nenhum, QString::fromUtf8("Cárie oclusal"), QString::fromUtf8("Oclusal, cárie profunda"),
          QString::fromUtf8("Lesão periapical"), QStringLiteral("Dente incluso")}},
        {"no description: the regions", "superior", false, {nenhum, QStringLiteral("Arcada superior")}},
        {"a tooth number names a region", "36", false, {nenhum, QStringLiteral("Dente 36")}},
        {"neither matching", "xyzw", false, {nenhum}},
        {"two words in any order",
         "cárie oclusal",
         false,
         {nenhum, QString::fromUtf8("Cárie oclusal"), QString::fromUtf8("Oclusal, cárie profunda")}},
        {"the exact phrase", "cárie oclusal", true, {nenhum, QString::fromUtf8("Cárie oclusal")}},
        {"the exact phrase, accents folded in the name",
         "carie oclusal",
         true,
         {nenhum, QString::fromUtf8("Cárie oclusal")}},
        {"a stop word alone is still searched", "de", false, {nenhum, QStringLiteral("Dente incluso")}},
        {"a reference as given", "LPER", false, {nenhum, QString::fromUtf8("Lesão periapical")}},
    };
    // All cases run in one dialog, so the check box and the grid carry over from case to case. The
    // dialog is rejected at the end and the returned phase is of no interest.
    t.novoItem([&](QDialog*, CfrmPesquisaDescricao* p, QTextEdit*) {
        auto* caixa = controle<QLineEdit>(p, "txtPesquisa");
        auto* grade = controle<QTableWidget>(p, "grdDescricao");
        auto* exata = controle<QCheckBox>(p, "chkFraseExata");
        if (!caixa || !grade || !exata) return int(QDialog::Rejected);
        EXPECT_EQ(exata->text(), QStringLiteral("Frase exata"));
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.nome);
            // The box is clicked only when its state differs from the case's, as a click toggles
            // it. The point lies near the left edge, on the check mark: a wide widget's centre can
            // fall outside the part that reacts.
            if (exata->isChecked() != c.exata)
                QTest::mouseClick(exata, Qt::LeftButton, {}, QPoint(6, exata->height() / 2));
            EXPECT_EQ(exata->isChecked(), c.exata);
            // Typed after the box was set, so the refill already follows this case's mode. For
            // example, "cárie oclusal" gives two descriptions as loose words and one as a phrase,
            // since "Oclusal, cárie profunda" holds both words but not side by side.
            digitar(caixa, QString::fromUtf8(c.texto));
            // An empty text is refilled by the release of the erasing key.
            EXPECT_EQ(nomesGrade(grade), c.linhas);
            // Holds in each case, with regions in the grid as well as with descriptions.
            EXPECT_EQ(grade->columnCount(), 3);
        }
        return int(QDialog::Rejected);
    });
}

TEST(PesquisaDescricaoJanela, NenhumEmptiesTheTextSelecioneGivesZeroAndTypedTextIsTheDescription) {
    Pesquisa t;
    AvisoEsperado aviso("propagateSizeHints");
    // The "Nenhum" row after a result: the phase text is emptied, the name
    // too; the reference stays what the earlier click set.
    CFases* f = t.novoItem([&](QDialog*, CfrmPesquisaDescricao* p, QTextEdit* texto) {
        const auto [caixa, grade, regioes] = manual(p);
        if (!caixa || !grade || !regioes) return int(QDialog::Rejected);
        // The letters of "LPER" do not stand together in the name "Lesão periapical", so this row
        // can only be found by its reference.
        digitar(caixa, QStringLiteral("LPER"));
        clicarLinha(grade, 1);
        EXPECT_EQ(texto->toPlainText(), QString::fromUtf8("Lesão periapical"));
        clicarLinha(grade, 0);
        // The emptied phase text and the emptied name are checked apart from the reference, which
        // is read from the phase after the dialog is accepted.
        EXPECT_TRUE(texto->toPlainText().isEmpty());
        EXPECT_TRUE(p->descricaoSelecionada().nome.isEmpty());
        // A region, then "<Selecione>" again: the abbreviation "0".
        regioes->setCurrentIndex(2);
        regioes->setCurrentIndex(0);
        EXPECT_EQ(p->regiaoSelecionada().abreviado, QStringLiteral("0"));
        return int(QDialog::Accepted);
    });
    ASSERT_TRUE(f);
    // Left by the first click: choosing "Nenhum" afterwards does not take the reference away.
    EXPECT_EQ(f->achado, QStringLiteral("LPER"));
    EXPECT_EQ(f->regiao, QStringLiteral("0"));

    // Typed and accepted without a click: the typed text names the phase,
    // with no finding reference.
    CFases* g = t.novoItem([&](QDialog*, CfrmPesquisaDescricao* p, QTextEdit*) {
        auto* caixa = controle<QLineEdit>(p, "txtPesquisa");
        if (!caixa) return int(QDialog::Rejected);
        // Matches no description and no result is clicked, so the name has to come from the box
        // itself.
        digitar(caixa, QStringLiteral("Fratura radicular"));
        return int(QDialog::Accepted);
    });
    ASSERT_TRUE(g);
    EXPECT_EQ(g->textoDescricao(), QStringLiteral("Fratura radicular"));
    EXPECT_TRUE(g->achado.isEmpty());
}

namespace {

const char kChaveApp[] = "0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0";
const char kChaveFala[] = "az-segredo-fala-5c2e10";
const QByteArray kLista = "/api/v1/ChaveIntegracao/Lista";
// The same path scripts the service's answers and later picks out the requests it received, so the
// two cannot drift apart.
const QByteArray kCaminhoFala = "/speech/recognition/conversation/cognitiveservices/v1";

/// A spoken phrase, 16 kHz mono 16-bit, made once per test process.
QString falaWav() {
    // Both statics last until the process ends, when the temporary folder is removed together with
    // the recordings.
    static QTemporaryDir pasta;
    static QString wav;
    // `wav` is set only when both programs succeeded. After a failure it stays empty and the next
    // call tries again, which is why the voice tests check for an empty path first.
    if (wav.isEmpty()) {
        const QString bruto = pasta.filePath(QStringLiteral("fala.wav"));
        const QString final = pasta.filePath(QStringLiteral("fala16.wav"));
        // Two steps, because espeak-ng writes at a rate of its own and sox then converts to 16000
        // Hz, one channel and 16 bits. If the first fails, the second is not run.
        if (rodar(QStringLiteral("espeak-ng"), {QStringLiteral("-v"), QStringLiteral("pt-br"), QStringLiteral("-w"),
                                                bruto, QStringLiteral("cárie distal no dente trinta e seis")}) &&
            rodar(QStringLiteral("sox"), {bruto, QStringLiteral("-r"), QStringLiteral("16000"), QStringLiteral("-c"),
                                          QStringLiteral("1"), QStringLiteral("-b"), QStringLiteral("16"), final}))
            wav = final;
    }
    return wav;
}

/// The speech service and the remote settings played by one HTTPS server.
struct Fala {
    // Declared before the server, so it is constructed first and destroyed last: the certificate's
    // trust spans the whole life of the HTTPS server.
    ConfiancaCertificadoTeste confianca;
    ServidorHttpTeste servidor{ServidorHttpTeste::Protocolo::Https};

    Fala() {
        // Settings remembered from an earlier test are dropped here, and this test's own in the
        // destructor, so no key passes from one test to another.
        ozra::web::esquecerConfiguracaoRemota();
        CConfiguracaoGlobal* c = configuracaoGlobal();
        c->gravarValor(QStringLiteral("chaveAplicativo"), QString::fromLatin1(kChaveApp), true);
        // Both addresses lead to the same server, which tells settings requests from speech
        // requests by their path.
        c->gravarValor(QStringLiteral("EnderecoNuvem"), servidor.base(), false);
        c->gravarValor(QStringLiteral("EnderecoServicoFala"), servidor.base(), false);
        // The settings answer is scripted before cloud access and speech are prepared, so a
        // request made from then on finds it.
        servidor.roteiro(kLista, RespostaRoteiro::json(200, QByteArray(R"({"AzureSpeechKey":")") + kChaveFala +
                                                                R"(","AzureSpeechRegion":""})"));
        prepararAcessoNuvem();
        prepararServicosFala();
        const QString wav = falaWav();
        // The path is captured by value because the factory is called long after this constructor
        // has returned. Each call makes a new source, so every dictation gets the phrase from its
        // beginning.
        definirFonteAudioFala([wav] { return std::make_unique<ozra::plataforma::FonteAudioWav>(wav); });
    }
    ~Fala() {
        // The source is installed for the whole process and would otherwise be used by the tests
        // that follow.
        definirFonteAudioFala(nullptr);
        ozra::web::esquecerConfiguracaoRemota();
    }
    /// The service's next answers: `texto` recognised, or no match.
    void dira(const QString& texto) {
        // `texto` goes into the JSON as it is, with no escaping, so it must not hold quotes or
        // backslashes.
        servidor.roteiro(kCaminhoFala,
                         RespostaRoteiro::json(200, QByteArray(R"({"RecognitionStatus":"Success","DisplayText":")") +
                                                        texto.toUtf8() + R"(","Offset":100,"Duration":200})"));
    }
    // A scripted answer stays until another replaces it: one call of this serves two dictations in
    // a row in the voice test.
    void naoEntende() {
        servidor.roteiro(kCaminhoFala, RespostaRoteiro::json(200, R"({"RecognitionStatus":"NoMatch"})"));
    }
};

/// The focus given to `campo` (sent, as the window manager's activation is
/// shared with the tests beside this one).
void focar(QWidget* campo) {
    // sendEvent delivers the event before it returns, so an event on the stack is enough. The
    // widget's focus handling runs, but the application's focus widget does not change.
    QFocusEvent e(QEvent::FocusIn, Qt::MouseFocusReason);
    QApplication::sendEvent(campo, &e);
}

/// `campo` focused, then "btnMic" clicked; true when the recognition ended.
bool falar(CfrmPesquisaDescricao* p, QWidget* campo) {
    focar(campo);
    // Checked before the click, since this field decides where the recognised words go.
    EXPECT_EQ(p->campoVoz(), campo);
    auto* mic = p->findChild<QToolButton*>(QStringLiteral("btnMic"));
    EXPECT_TRUE(mic);
    if (!mic) return false;
    QTest::mouseClick(mic, Qt::LeftButton);
    // A QPointer turns null when its object is destroyed, so it can be watched until the worker
    // has deleted itself. A plain pointer would be left dangling.
    QPointer<QThread> trabalho = p->reconhecimentoEmCurso();
    EXPECT_TRUE(trabalho);
    // The wait keeps the event loop running, which the worker's signals and its deferred deletion
    // need; a blocking wait would hold them up. False after 30 seconds means that the worker still
    // exists, not that it heard nothing.
    const bool fim = QTest::qWaitFor([&] { return trabalho.isNull(); }, 30000);
    // Delivers what the worker had still queued for the form before the caller looks at the
    // fields.
    QCoreApplication::processEvents();
    return fim;
}

}  // namespace

TEST(PesquisaDescricaoJanela, OneShotVoiceGoesIntoTheFieldThatLastHadTheFocusAndANoticeIntoTheToolTip) {
    Pesquisa t;
    AvisoEsperado aviso("propagateSizeHints");
    // Without the phrase the dictations below would have nothing to send, so the test stops before
    // setting up the server.
    ASSERT_FALSE(falaWav().isEmpty());
    Fala fala;
    ASSERT_TRUE(fala.servidor.ouvindo());
    CFases* f = t.novoItem([&](QDialog*, CfrmPesquisaDescricao* p, QTextEdit* texto) {
        auto* caixa = controle<QLineEdit>(p, "txtPesquisa");
        auto* grade = controle<QTableWidget>(p, "grdDescricao");
        auto* regioes = controle<QComboBox>(p, "cmbRegiao");
        auto* mic = controle<QToolButton>(p, "btnMic");
        if (!caixa || !grade || !regioes || !mic) return int(QDialog::Rejected);
        // Before any field had the focus the microphone does nothing.
        EXPECT_EQ(p->campoVoz(), nullptr);
        // With no field chosen, no worker may start. The request count at the end also bears this
        // out.
        QTest::mouseClick(mic, Qt::LeftButton);
        EXPECT_EQ(p->reconhecimentoEmCurso(), nullptr);

        // Into the search box: the dot goes, the search runs.
        fala.dira(QStringLiteral("Lesão."));
        EXPECT_TRUE(falar(p, caixa));
        // "Lesão." arrives with the full stop of a sentence, and kept in the box it would be part
        // of the search text.
        EXPECT_EQ(caixa->text(), QString::fromUtf8("Lesão"));
        EXPECT_EQ(nomesGrade(grade), (QStringList{"Nenhum", QString::fromUtf8("Lesão periapical")}));

        // Into the phase text: appended in lower case after a blank.
        texto->setPlainText(QString::fromUtf8("Cárie"));
        fala.dira(QStringLiteral("Distal"));
        EXPECT_TRUE(falar(p, texto));
        EXPECT_EQ(texto->toPlainText(), QString::fromUtf8("Cárie distal"));

        // Into the region combo: a region's name chooses it; a phrase that
        // names none leaves the choice.
        fala.dira(QStringLiteral("Dente 36."));
        EXPECT_TRUE(falar(p, regioes));
        EXPECT_EQ(regioes->currentData().toString(), QStringLiteral("36"));
        // The spoken text is matched against the entries and not written over the first one.
        EXPECT_EQ(regioes->itemText(0), QStringLiteral("<Selecione>"));
        fala.dira(QStringLiteral("Palato"));
        EXPECT_TRUE(falar(p, regioes));
        EXPECT_EQ(regioes->currentData().toString(), QStringLiteral("36"));

        // A notice is no text: every field stays, the tool tip tells it.
        fala.naoEntende();
        EXPECT_TRUE(falar(p, texto));
        EXPECT_EQ(texto->toPlainText(), QString::fromUtf8("Cárie distal"));
        EXPECT_EQ(mic->toolTip(), QString::fromUtf8("Não entendi =("));
        // The no-match answer is still scripted, so the search box gets the same notice and keeps
        // its text too.
        EXPECT_TRUE(falar(p, caixa));
        EXPECT_EQ(caixa->text(), QString::fromUtf8("Lesão"));
        // The next recognition clears the old notice.
        fala.dira(QStringLiteral("Mesial."));
        EXPECT_TRUE(falar(p, caixa));
        EXPECT_EQ(caixa->text(), QStringLiteral("Mesial"));
        EXPECT_TRUE(mic->toolTip().isEmpty());
        return int(QDialog::Accepted);
    });
    ASSERT_TRUE(f);
    // Chosen by voice alone: the later "Palato" and the notices did not disturb it.
    EXPECT_EQ(f->regiao, QStringLiteral("36"));
    EXPECT_EQ(f->textoAnotacao(), QString::fromUtf8("Cárie distal"));
    // Seven dictations reached the service: "Lesão.", "Distal", "Dente 36.", "Palato", two without
    // a match and "Mesial.". The first click, made with no field chosen, sent nothing.
    EXPECT_EQ(fala.servidor.pedidos(kCaminhoFala).size(), 7);
}

// Why a one-shot dictation brought nothing, on the form's notice line in
// the interface's language: a key the speech service refuses, a connection
// cut under its answer, no microphone at all; each names what to check, and
// the phase text stays as the clinician left it.
TEST(PesquisaDescricaoJanela, AOneShotThatBringsNothingSaysWhyOnTheFormsNoticeLine) {
    Pesquisa t;
    AvisoEsperado aviso("propagateSizeHints");
    ASSERT_FALSE(falaWav().isEmpty());
    Fala fala;
    ASSERT_TRUE(fala.servidor.ouvindo());
    // The order matters: the first two cases need the recorded phrase to reach the service, and
    // the last one takes that source away. Each `preparar` runs just before its dictation, and
    // `palavras` are pieces that the notice must contain.
    const struct {
        const char* nome;
        std::function<void()> preparar;
        QStringList palavras;
    } casos[] = {
        {"refused key",
         [&] {
             fala.servidor.roteiro(kCaminhoFala,
                                   RespostaRoteiro::texto(401, "Access denied due to invalid subscription key"));
         },
         {QStringLiteral("Cancelado!"), QStringLiteral("recusou a chave"), QStringLiteral("Chave do serviço de fala"),
          QStringLiteral("Configurações > Integração")}},
        {"connection cut",
         [&] { fala.servidor.roteiro(kCaminhoFala, RespostaRoteiro::cortar(R"({"RecognitionStatus":"Succ)", 200)); },
         {QStringLiteral("Cancelado!"), QStringLiteral("A conexão com o serviço de fala caiu")}},
        {"no microphone",
         [] {
             // Both are needed: with the file source still installed the dictation would read the
             // recording and never ask for a capture device. The capture factory then returns
             // null, as when no device can be opened.
             definirFonteAudioFala(nullptr);
             definirCapturaAudioContinua([](const QAudioDeviceInfo&) { return nullptr; });
         },
         {QStringLiteral("Cancelado!"), QStringLiteral("Nenhum microfone disponível")}},
    };
    CFases* f = t.novoItem([&](QDialog* d, CfrmPesquisaDescricao* p, QTextEdit* texto) {
        auto* linha = controle<QLabel>(p, "lblAvisoVoz");
        if (!linha) return int(QDialog::Rejected);
        EXPECT_FALSE(linha->isVisible()) << "nothing to tell yet";
        // Set once for the three cases, so any case that touched the phase text would fail its own
        // check and those after it.
        texto->setPlainText(QString::fromUtf8("Cárie"));
        for (const auto& k : casos) {
            SCOPED_TRACE(k.nome);
            k.preparar();
            // True here means that the worker ended, which a failed dictation must do as well; the
            // reason is read from the notice line.
            EXPECT_TRUE(falar(p, texto));
            EXPECT_TRUE(linha->isVisible());
            for (const QString& palavra : k.palavras)
                EXPECT_TRUE(linha->text().contains(palavra)) << linha->text().toStdString();
            EXPECT_EQ(texto->toPlainText(), QString::fromUtf8("Cárie"));
        }
        const QString pasta = QStringLiteral(OZRA_BINARY_DIR "/screenshots/caminho-conectado");
        QDir().mkpath(pasta);
        // Taken after the loop, so the picture shows the notice of the last case, the missing
        // microphone.
        EXPECT_TRUE(d->grab().save(pasta + QStringLiteral("/ditado-sem-microfone-pt.png")));
        // The next dictation that works clears the line.
        definirCapturaAudioContinua(nullptr);
        const QString wav = falaWav();
        definirFonteAudioFala([wav] { return std::make_unique<ozra::plataforma::FonteAudioWav>(wav); });
        fala.dira(QStringLiteral("Distal"));
        EXPECT_TRUE(falar(p, texto));
        EXPECT_EQ(texto->toPlainText(), QString::fromUtf8("Cárie distal"));
        EXPECT_FALSE(linha->isVisible());
        return int(QDialog::Accepted);
    });
    EXPECT_TRUE(f);
}

// The one-shot dictation from the real capture layer, as in the program: no
// source installed, the system's default input is the private PulseAudio's
// null-sink monitor, and a phrase played into the sink while the microphone
// button listens comes back from the speech service into the phase text.
// What the service got is one 16 kHz mono WAV as long as the phrase.
TEST(PesquisaDescricaoJanela, TheMicrophoneButtonRecordsTheSystemsDefaultInput) {
    // Stops the test when the private sound server could not be had, since the recording below
    // depends on its default input.
    ASSERT_TRUE(pulseAudioPrivado());
    Pesquisa t;
    AvisoEsperado aviso("propagateSizeHints");
    ASSERT_FALSE(falaWav().isEmpty());
    Fala fala;
    // `Fala` has just installed the recorded file as the source. It is removed after that
    // constructor ran, so that the button goes through the capture layer.
    definirFonteAudioFala(nullptr);
    definirCapturaAudioContinua(nullptr);
    QTemporaryDir pasta;
    const QString tocar = pasta.filePath(QStringLiteral("tocar.wav"));
    // The pad effect adds half a second of silence before the phrase and one second after it, so
    // its first and last sounds do not fall on the edges of playback. At 24000 Hz the file also
    // differs from the 16000 Hz that the request must have.
    ASSERT_TRUE(rodar(QStringLiteral("sox"), {falaWav(), QStringLiteral("-r"), QStringLiteral("24000"), tocar,
                                              QStringLiteral("pad"), QStringLiteral("0.5"), QStringLiteral("1")}));
    fala.dira(QString::fromUtf8("Distal no dente 36."));
    // Declared outside the answer because playback may outlast the dictation; destroying a running
    // QProcess would kill it.
    QProcess paplay;
    CFases* f = t.novoItem([&](QDialog*, CfrmPesquisaDescricao* p, QTextEdit* texto) {
        texto->setPlainText(QString::fromUtf8("Cárie"));
        // Played once the button listens, as the clinician speaks after the press.
        QObject vida;  // the timer goes with this answer, however it ends
        // Started before `falar`, whose waiting loop lets the timer fire about 300 ms later, when
        // the click has already been made.
        QTimer::singleShot(300, &vida, [&] {
            paplay.start(QStringLiteral("paplay"), {QStringLiteral("-d"), QStringLiteral("nulo"), tocar});
        });
        EXPECT_TRUE(falar(p, texto));
        // These words are the scripted answer, whatever was recorded, so they prove only the way
        // back into the form. What was recorded is checked from the request's body below.
        EXPECT_EQ(texto->toPlainText(), QString::fromUtf8("Cárie distal no dente 36"))
            << p->findChild<QLabel*>(QStringLiteral("lblAvisoVoz"))->text().toStdString();
        return int(QDialog::Accepted);
    });
    EXPECT_TRUE(f);
    paplay.waitForFinished(10000);
    const QList<PedidoHttp> pedidos = fala.servidor.pedidos(kCaminhoFala);
    // One press makes one request. The test has to stop otherwise, as entry 0 is read next.
    ASSERT_EQ(pedidos.size(), 1);
    ozra::plataforma::AudioPcm enviado;
    QString erro;
    ASSERT_TRUE(ozra::plataforma::lerWav(pedidos[0].corpo, &enviado, &erro)) << erro.toStdString();
    EXPECT_EQ(enviado.taxaAmostragem, 16000);
    EXPECT_EQ(enviado.canais, 1);
    ozra::plataforma::AudioPcm frase;
    ASSERT_TRUE(ozra::plataforma::lerWav(lerArquivo(falaWav()), &frase, &erro));
    // Both recordings are 16 kHz mono, so their sizes compare like durations: for a phrase of 2
    // seconds at least 1.6 must have been sent. The fifth left out allows for a little lost at the
    // edges.
    EXPECT_GE(enviado.pcm.size(), frase.pcm.size() * 8 / 10) << "the phrase itself, not a cut of it";
}

TEST(PesquisaDescricaoJanela, TheDialogClosedWhileARecognitionRunsLetsItEndUnseen) {
    Pesquisa t;
    AvisoEsperado aviso("propagateSizeHints");
    Fala fala;
    fala.dira(QStringLiteral("Tarde."));
    // Kept outside the answer, so that the worker can still be watched after the dialog has been
    // dismissed.
    QPointer<QThread> trabalho;
    CFases* f = t.novoItem([&](QDialog*, CfrmPesquisaDescricao* p, QTextEdit* texto) {
        focar(texto);
        QTest::mouseClick(controle<QToolButton>(p, "btnMic"), Qt::LeftButton);
        // Read right after the click, while the recognition is running; the answer then returns
        // without waiting for it.
        trabalho = p->reconhecimentoEmCurso();
        EXPECT_TRUE(trabalho);
        return int(QDialog::Rejected);
    });
    EXPECT_FALSE(f);
    // The form is gone; the worker ends on its own and deletes itself.
    EXPECT_TRUE(QTest::qWaitFor([&] { return trabalho.isNull(); }, 30000));
    QCoreApplication::processEvents();
}

namespace {

QJsonArray umAchado(const char* descricao, const char* dente, const char* regiao, const char* trecho) {
    return {achadoServico(QString::fromUtf8(descricao), QString::fromUtf8(dente), QString::fromUtf8(regiao),
                          QString::fromUtf8(trecho))};
}

/// The AI provider (realtime transcription and the findings service) on
/// 127.0.0.1, with its key given by the test cloud.
struct DitadoIA {
    ProvedorIATeste provedor;
    // Built on the provider's server, so it has to be declared after `provedor` and is destroyed
    // before it.
    ServicoAchadosTeste servico{provedor.ia};
    // exchange() sets the connection time to 3000 ms and returns the old value in one step. The
    // old value is kept here for the destructor, because the setting is shared by the whole
    // process.
    const int tempoConexao = temposReconhecimentoContinuo().conexaoMs.exchange(3000);
    // The rows are the process's: each test starts and leaves without any.
    DitadoIA() {
        CfrmPesquisaDescricao::limparAchadosSessao();
        CfrmPesquisaDescricao::limparTextoLivre();
    }
    void cariesNo36() {
        // The findings service is scripted by phrase: the transcript has to arrive as "carie no
        // 36" to get this one finding.
        servico.responderAchados(QStringLiteral("carie no 36"),
                                 umAchado("Cárie oclusal", "36", "Dente 36", "cárie no 36"));
    }
    ~DitadoIA() {
        CfrmPesquisaDescricao::limparAchadosSessao();
        CfrmPesquisaDescricao::limparTextoLivre();
        temposReconhecimentoContinuo().conexaoMs = tempoConexao;
        // Problems noted by the scripted service during the test are reported here, so each test
        // with this object gets the check without asking for it.
        EXPECT_EQ(servico.problemas(), QStringList());
    }
};

/// A detail under a new item (the dialog with the "Inteligente" page),
/// its dialog answered by `acao`.
CFases* novoDetalhe(Pesquisa& t, Acao acao) {
    // A detail needs an item to belong to. If the grid is empty, one is made by accepting a dialog
    // left as it opened; a second call in the same test uses the item already there.
    if (t.form->gradeItens()->rowCount() == 0)
        t.novoItem([](QDialog*, CfrmPesquisaDescricao*, QTextEdit*) { return int(QDialog::Accepted); });
    // Selects the item under which the new detail goes.
    clicarLinha(t.form->gradeItens(), 0);
    bool visto = false;
    t.r.roteiro.responderDialogo([&visto, acao](QDialog* d) {
        visto = true;
        auto* p = d->findChild<CfrmPesquisaDescricao*>(QStringLiteral("frmPesquisaDescricao"));
        auto* texto = d->findChild<QTextEdit*>(QStringLiteral("txtDialogoFase"));
        if (!p || !texto) return int(QDialog::Rejected);
        d->show();
        // Page 1 is the "Inteligente" page. The tests that want the manual page have to go back to
        // page 0 themselves.
        p->abas()->setCurrentIndex(1);
        QCoreApplication::processEvents();
        const int r = acao(d, p, texto);
        d->hide();
        return r;
    });
    // Counted after the parent item was made, so that item is not taken for the new detail.
    const int antes = t.j.dados()->fases()->fases.size();
    QTest::mouseClick(t.form->findChild<QPushButton*>(QStringLiteral("btnNovoDetalhe")), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_TRUE(visto);
    return t.j.dados()->fases()->fases.size() > antes ? t.estudo().faseAtual : nullptr;
}

}  // namespace

TEST(PesquisaDescricaoJanela, TheAIDictationMakesOneRowPerFindingAndARowClickCarriesItIntoThePhase) {
    Pesquisa t;
    AvisoEsperado aviso("propagateSizeHints");
    DitadoIA ia;
    ia.cariesNo36();
    // The tooth comes back as " 36 " with blanks, so a plain comparison with "36" would take it
    // for a new finding.
    ia.servico.responderAchados(QStringLiteral("de novo carie no 36"),
                                umAchado("Cárie oclusal", " 36 ", "Dente 36", "de novo"));
    ia.servico.responderAchados(QStringLiteral("carie no 11"),
                                umAchado("Cárie oclusal", "11", "Dente 11", "cárie no 11"));
    CFases* f = novoDetalhe(t, [&](QDialog*, CfrmPesquisaDescricao* p, QTextEdit* texto) {
        auto* grupo = controle<QWidget>(p, "grpDitadoIA");
        auto* iniciar = controle<QPushButton>(p, "btnIniciarSessaoIA");
        auto* tabela = controle<QTableWidget>(p, "tblAchadosIA");
        auto* remover = controle<QPushButton>(p, "btnRemoverAchadoIA");
        auto* finalizar = controle<QPushButton>(p, "btnFinalizarSessaoIA");
        auto* regioes = controle<QComboBox>(p, "cmbRegiao");
        if (!grupo || !iniciar || !tabela || !remover || !finalizar || !regioes) return int(QDialog::Rejected);
        EXPECT_TRUE(grupo->isVisible()) << "the AI key is known";
        EXPECT_EQ(iniciar->text(), QStringLiteral("Iniciar"));
        // With no rows there is nothing to finish; the button is enabled once findings are in the
        // table.
        EXPECT_FALSE(finalizar->isEnabled());
        QTest::mouseClick(iniciar, Qt::LeftButton);
        EXPECT_EQ(iniciar->text(), QStringLiteral("Ouvindo..."));
        // The first run is confirmed as 1 and the run started after the stop as 2.
        EXPECT_TRUE(ia.provedor.confirmar(1));
        ia.provedor.completo(QStringLiteral("a"), QStringLiteral("carie no 36"));
        EXPECT_TRUE(esperarDitado([&] { return tabela->rowCount() == 1; }));
        // The same finding for the same tooth (blanks apart) makes no row;
        // another tooth does.
        ia.provedor.completo(QStringLiteral("b"), QStringLiteral("de novo carie no 36"));
        ia.provedor.completo(QStringLiteral("c"), QStringLiteral("carie no 11"));
        // Waiting for two rows alone could end before the repeated phrase had been handled, so all
        // three phrases must have been sent as well.
        EXPECT_TRUE(esperarDitado([&] { return ia.provedor.frasesEnviadas().size() == 3 && tabela->rowCount() >= 2; }));
        // The condition is never true, so this just lets 200 ms pass, time for a wrong third row
        // to show up.
        esperarDitado([] { return false; }, 200);
        EXPECT_EQ(tabela->rowCount(), 2);
        if (tabela->rowCount() < 2) return int(QDialog::Rejected);
        EXPECT_EQ(tabela->item(0, 0)->text(), QStringLiteral("Dente 36"));
        EXPECT_EQ(tabela->item(0, 1)->text(), QString::fromUtf8("Cárie oclusal"));
        EXPECT_EQ(tabela->item(0, 2)->text(), QString::fromUtf8("cárie no 36"));
        EXPECT_EQ(tabela->item(1, 0)->text(), QStringLiteral("Dente 11"));
        EXPECT_TRUE(finalizar->isEnabled());

        // A row click: the phase text, the description and the region, the
        // drawing tool left as it was.
        CCortesMPR* cortes = t.estudo().cortes;
        // Kept for comparison after the click: unlike a result of the manual search, a finding's
        // row must not rewrite this caption.
        const QString legenda = cortes && cortes->textoPaciente ? *cortes->textoPaciente : QString();
        clicarLinha(tabela, 1);
        // The phase gets the description's standard text from the store, not the words dictated.
        EXPECT_EQ(texto->toPlainText(), QString::fromUtf8("Cárie oclusal em esmalte"));
        EXPECT_EQ(p->descricaoSelecionada().referencia, QStringLiteral("CAOC"));
        EXPECT_EQ(regioes->currentData().toString(), QStringLiteral("11"));
        if (cortes && cortes->textoPaciente) {
            EXPECT_EQ(*cortes->textoPaciente, legenda);
        }

        // The first row removed (its click carried tooth 36 in).
        clicarLinha(tabela, 0);
        EXPECT_EQ(regioes->currentData().toString(), QStringLiteral("36"));
        QTest::mouseClick(remover, Qt::LeftButton);
        EXPECT_EQ(tabela->rowCount(), 1);
        // The list shared by the dialogs has to lose the row together with the table, or the next
        // dialog would show it again.
        EXPECT_EQ(CfrmPesquisaDescricao::achadosSessaoIA().size(), 1);

        // Stopped by the user, then a run that the server ends with an
        // error: its text as the table's tool tip, the button idle again.
        QTest::mouseClick(iniciar, Qt::LeftButton);
        EXPECT_EQ(iniciar->text(), QStringLiteral("Iniciar"));
        QTest::mouseClick(iniciar, Qt::LeftButton);
        EXPECT_TRUE(ia.provedor.confirmar(2));
        ia.provedor.ia.enviarWebSocket(
            "/v1/realtime", R"({"type":"error","error":{"type":"invalid_request_error","message":"Invalid audio"}})");
        EXPECT_TRUE(esperarDitado([&] { return tabela->toolTip().contains(QStringLiteral("Invalid audio")); }));
        // Waited for on its own, as the error text and the button need not change at the same
        // moment.
        EXPECT_TRUE(esperarDitado([&] { return iniciar->text() == QStringLiteral("Iniciar"); }));
        EXPECT_FALSE(p->sessaoIAAtiva());
        EXPECT_TRUE(tabela->toolTip().contains(QStringLiteral("Invalid audio")));
        return int(QDialog::Accepted);
    });
    ASSERT_TRUE(f);
    EXPECT_EQ(f->achado, QStringLiteral("CAOC"));
    // Tooth 36 comes from the click made just before its row was removed: removing a row does not
    // take back what it had put into the fields.
    EXPECT_EQ(f->regiao, QStringLiteral("36"));
    EXPECT_EQ(f->textoAnotacao(), QString::fromUtf8("Cárie oclusal em esmalte"));

    // Another dialog shows the row again; "Finalizar e Salvar" empties it.
    novoDetalhe(t, [&](QDialog*, CfrmPesquisaDescricao* p, QTextEdit*) {
        auto* tabela = controle<QTableWidget>(p, "tblAchadosIA");
        auto* finalizar = controle<QPushButton>(p, "btnFinalizarSessaoIA");
        if (!tabela || !finalizar) return int(QDialog::Rejected);
        // The row left over is that of tooth 11; the rows belong to the session and not to the
        // dialog.
        EXPECT_EQ(tabela->rowCount(), 1);
        EXPECT_TRUE(finalizar->isEnabled());
        QTest::mouseClick(finalizar, Qt::LeftButton);
        EXPECT_EQ(tabela->rowCount(), 0);
        EXPECT_FALSE(finalizar->isEnabled());
        // Finishing empties the shared list as well as the table, so the rows do not return with
        // the next dialog.
        EXPECT_TRUE(CfrmPesquisaDescricao::achadosSessaoIA().isEmpty());
        return int(QDialog::Rejected);
    });
}

TEST(PesquisaDescricaoJanela, FreeTextIsRecordedEditedAndAnalysedAndAFailureKeepsItWordForWord) {
    Pesquisa t;
    AvisoEsperado aviso("propagateSizeHints");
    DitadoIA ia;
    ia.servico.responderAchados(QStringLiteral("lesao no 11"),
                                umAchado("Lesão periapical", "11", "Dente 11", "lesão no 11"));
    // One phrase is scripted to fail and the other to give a finding, so the same button can be
    // tried both ways without changing the server in between.
    ia.servico.responder(QStringLiteral("lesao no 36"), RespostaRoteiro::texto(500, "servidor caiu"));
    novoDetalhe(t, [&](QDialog*, CfrmPesquisaDescricao* p, QTextEdit*) {
        auto* gravar = controle<QPushButton>(p, "btnToggleCapturaTextoLivre");
        auto* analisar = controle<QPushButton>(p, "btnAnalisarTextoLivreIA");
        auto* livre = controle<QTextEdit>(p, "txtTranscricaoLivre");
        auto* tabela = controle<QTableWidget>(p, "tblAchadosIA");
        auto* abas = controle<QTabWidget>(p, "tabDitadoIA");
        if (!gravar || !analisar || !livre || !tabela || !abas) return int(QDialog::Rejected);
        abas->setCurrentIndex(1);
        EXPECT_EQ(gravar->text(), QString::fromUtf8("Iniciar Gravação"));
        QTest::mouseClick(gravar, Qt::LeftButton);
        EXPECT_EQ(gravar->text(), QStringLiteral("Gravando..."));
        // While recording, the text may still grow and the microphone is in use, so neither the
        // analysis nor the other dictation page can be reached.
        EXPECT_FALSE(analisar->isEnabled());
        EXPECT_FALSE(abas->isTabEnabled(0));
        EXPECT_TRUE(ia.provedor.confirmar(1));
        ia.provedor.completo(QStringLiteral("a"), QStringLiteral("lesao"));
        ia.provedor.completo(QStringLiteral("b"), QStringLiteral("no 36"));
        // Two phrases from the provider are joined by one blank: "lesao" and "no 36" become "lesao
        // no 36".
        EXPECT_TRUE(esperarDitado([&] { return livre->toPlainText() == QStringLiteral("lesao no 36"); }));
        QTest::mouseClick(gravar, Qt::LeftButton);
        EXPECT_EQ(gravar->text(), QString::fromUtf8("Iniciar Gravação"));
        EXPECT_TRUE(analisar->isEnabled());
        // Read from the session's copy, which lasts when this dialog closes.
        EXPECT_EQ(CfrmPesquisaDescricao::textoLivreSessao(), QStringLiteral("lesao no 36"));

        // The service fails: the error as the table's tool tip, the text
        // kept word for word.
        QTest::mouseClick(analisar, Qt::LeftButton);
        // Checked without a wait: the failure has to be on the table by the time the click
        // returns.
        EXPECT_FALSE(tabela->toolTip().isEmpty());
        EXPECT_EQ(livre->toPlainText(), QStringLiteral("lesao no 36"));
        EXPECT_EQ(tabela->rowCount(), 0);

        // Edited, then analysed as one text: its finding joins the rows.
        livre->setPlainText(QStringLiteral("lesao no 11"));
        QTest::mouseClick(analisar, Qt::LeftButton);
        EXPECT_TRUE(esperarDitado([&] { return tabela->rowCount() == 1; }));
        // One entry for each analysis: the text is sent whole, and the failed one was neither
        // repeated nor split into its two phrases.
        EXPECT_EQ(ia.provedor.frasesEnviadas(), (QStringList{"lesao no 36", "lesao no 11"}));
        EXPECT_TRUE(analisar->isEnabled());
        return int(QDialog::Rejected);
    });
    // Another dialog: the same rows and free text.
    novoDetalhe(t, [&](QDialog*, CfrmPesquisaDescricao* p, QTextEdit*) {
        auto* livre = controle<QTextEdit>(p, "txtTranscricaoLivre");
        auto* tabela = controle<QTableWidget>(p, "tblAchadosIA");
        auto* finalizar = controle<QPushButton>(p, "btnFinalizarSessaoIA");
        if (!livre || !tabela || !finalizar) return int(QDialog::Rejected);
        // The edited text, not the recorded one, is what the session kept.
        EXPECT_EQ(livre->toPlainText(), QStringLiteral("lesao no 11"));
        EXPECT_EQ(tabela->rowCount(), 1);
        EXPECT_TRUE(finalizar->isEnabled());
        EXPECT_FALSE(p->sessaoIAAtiva());
        return int(QDialog::Rejected);
    });
}

TEST(PesquisaDescricaoJanela, WithoutAnAIKeyTheDictationIsHidden) {
    Pesquisa t;
    AvisoEsperado aviso("propagateSizeHints");
    // No `DitadoIA` is made in this test, and dropping the remote settings leaves no key from
    // them.
    ozra::web::esquecerConfiguracaoRemota();
    novoDetalhe(t, [&](QDialog*, CfrmPesquisaDescricao* p, QTextEdit*) {
        // The group has to exist and be hidden, not be missing: `controle` fails the test if it is
        // not found.
        auto* grupo = controle<QWidget>(p, "grpDitadoIA");
        if (grupo) {
            EXPECT_FALSE(grupo->isVisible());
        }
        return int(QDialog::Rejected);
    });
}

TEST(PesquisaDescricaoJanela, ScreenshotsOfBothTabsInBothLanguages) {
    for (const char* idioma : {"pt-BR", "en-US"}) {
        SCOPED_TRACE(idioma);
        // A new window for each language, as the language is given when the window is built.
        Pesquisa t(idioma);
        AvisoEsperado aviso("propagateSizeHints");
        DitadoIA ia;
        const bool pt = QLatin1String(idioma) == QLatin1String("pt-BR");
        novoDetalhe(t, [&](QDialog* d, CfrmPesquisaDescricao* p, QTextEdit*) {
            // The folder is given relative to the captures folder; cleanPath below resolves its
            // ".." steps for the file name.
            const QString pasta = QDir(pastaCapturasTeste(QStringLiteral("voz")))
                                      .absoluteFilePath(QStringLiteral("../../../screenshots/voz"));
            EXPECT_TRUE(QDir().mkpath(pasta));
            const auto gravar = [&](const char* nome) {
                // Lets pending layout and paint events run first, so that the picture shows the
                // page just switched to.
                QCoreApplication::processEvents();
                const QImage q = d->grab().toImage();
                EXPECT_FALSE(q.isNull());
                EXPECT_TRUE(q.save(
                    QDir::cleanPath(pasta) +
                    QStringLiteral("/pesquisa-descricao-%1-%2.png").arg(QLatin1String(nome), QLatin1String(idioma))));
                // Something drawn: not one flat colour.
                QSet<QRgb> cores;
                for (int y = 0; y < q.height(); y += 4)
                    for (int x = 0; x < q.width(); x += 4) cores.insert(q.pixel(x, y));
                EXPECT_GT(cores.size(), 8);
            };
            // `novoDetalhe` opens on the other page.
            p->abas()->setCurrentIndex(0);
            auto [caixa, grade, regioes] = manual(p);
            if (!caixa || !grade || !regioes) return int(QDialog::Rejected);
            digitar(caixa, QStringLiteral("carie"));
            // "Nenhum" and the two descriptions that hold "cárie"; the accent is not needed to
            // match them, in either language of the interface.
            EXPECT_EQ(grade->rowCount(), 3);
            EXPECT_EQ(controle<QCheckBox>(p, "chkFraseExata")->text(),
                      pt ? QStringLiteral("Frase exata") : QStringLiteral("Exact phrase"));
            gravar("manual");
            p->abas()->setCurrentIndex(1);
            // The finding is handed straight to the form, so the picture has a row without any
            // dictation being run.
            p->onAchadoIdentificado({QStringLiteral("CAOC"), QStringLiteral("36"), QStringLiteral("36"),
                                     QString::fromUtf8("cárie oclusal no 36")});
            EXPECT_EQ(controle<QPushButton>(p, "btnIniciarSessaoIA")->text(),
                      pt ? QStringLiteral("Iniciar") : QStringLiteral("Start"));
            EXPECT_EQ(controle<QPushButton>(p, "btnFinalizarSessaoIA")->text(),
                      pt ? QStringLiteral("Finalizar e Salvar") : QStringLiteral("Finish and Save"));
            gravar("inteligente");
            return int(QDialog::Rejected);
        });
    }
}

TEST(PesquisaDescricaoJanela, APhraseArrivingAfterTheStopStillBecomesARow) {
    Pesquisa t;
    AvisoEsperado aviso("propagateSizeHints");
    DitadoIA ia;
    ia.cariesNo36();
    novoDetalhe(t, [&](QDialog*, CfrmPesquisaDescricao* p, QTextEdit*) {
        auto* iniciar = controle<QPushButton>(p, "btnIniciarSessaoIA");
        auto* tabela = controle<QTableWidget>(p, "tblAchadosIA");
        if (!iniciar || !tabela) return int(QDialog::Rejected);
        QTest::mouseClick(iniciar, Qt::LeftButton);
        EXPECT_TRUE(ia.provedor.confirmar(1));
        // Audio since the last commit: the stop asks for its phrase.
        EXPECT_TRUE(esperarDitado([] { return !CapturaEmpurrada::atual().isNull(); }));
        // The zero bytes are silence: what counts here is that audio was sent and not yet
        // committed when the stop comes.
        if (CapturaEmpurrada::atual()) CapturaEmpurrada::atual()->empurrar(QByteArray(9600, '\0'));
        // The audio must have reached the provider before the stop, or there would be nothing to
        // ask a phrase for.
        EXPECT_TRUE(esperarDitado([&] { return ia.provedor.quadros("input_audio_buffer.append") == 1; }));
        QTest::mouseClick(iniciar, Qt::LeftButton);
        // The button and the session turn idle at once, although the last phrase is still awaited.
        EXPECT_EQ(iniciar->text(), QStringLiteral("Iniciar"));
        EXPECT_FALSE(p->sessaoIAAtiva());
        EXPECT_TRUE(esperarDitado([&] { return ia.provedor.quadros("input_audio_buffer.commit") == 1; }));
        // Sent after the stop and its commit, as a provider does that finishes a phrase late.
        ia.provedor.completo(QStringLiteral("tarde"), QStringLiteral("carie no 36"));
        EXPECT_TRUE(esperarDitado([&] { return tabela->rowCount() == 1; }));
        EXPECT_FALSE(p->sessaoIAAtiva()) << "a late phrase starts nothing";
        return int(QDialog::Rejected);
    });
}

TEST(PesquisaDescricaoJanela, TheDialogCancelledWhileTheAssistantWaitsKeepsTheLateFindingAndAddsNoPhase) {
    Pesquisa t;
    AvisoEsperado aviso("propagateSizeHints");
    DitadoIA ia;
    // The findings service answers slowly, so the user cancels the dialog
    // while the assistant still waits for the rest of the answer.
    ia.servico.responder(QStringLiteral("carie no 36"), [] {
        RespostaRoteiro r =
            RespostaRoteiro::gotejar(corpoAchados(umAchado("Cárie oclusal", "36", "Dente 36", "cárie no 36")), 3, 400);
        r.com("Content-Type", "application/json");
        return r;
    }());
    // Atomic because the service may call back from another thread than the one whose timer reads
    // it.
    std::atomic<bool> pedido{false};
    ia.servico.aoReceber([&pedido](const QString&) { pedido = true; });
    // -1 means that cancel has not been clicked yet; any other value is the number of rows at that
    // moment, expected to be 0.
    int linhasAoCancelar = -1;
    // Starts as true, so the test also fails if the cancel click is never made.
    bool visivelAoCancelar = true;
    CFases* f = novoDetalhe(t, [&](QDialog* d, CfrmPesquisaDescricao* p, QTextEdit*) {
        auto* iniciar = controle<QPushButton>(p, "btnIniciarSessaoIA");
        auto* tabela = controle<QTableWidget>(p, "tblAchadosIA");
        auto* cancelar = controle<QPushButton>(d, "btnCancel");
        if (!iniciar || !tabela || !cancelar) return int(QDialog::Rejected);
        QTest::mouseClick(iniciar, Qt::LeftButton);
        EXPECT_TRUE(ia.provedor.confirmar(1));
        // Cancel is clicked as soon as the request is out: the assistant is
        // then waiting in its own event loop.
        QTimer relogio;
        // A timer does the clicking because the code below is itself waiting: its ticks are
        // delivered by whichever event loop is running, the assistant's included.
        QObject::connect(&relogio, &QTimer::timeout, [&] {
            if (!pedido) return;
            // Stopped before the click, so that a loop running inside it cannot bring a second
            // tick and a second click.
            relogio.stop();
            // Noted before cancelling, to prove afterwards that the finding had not arrived yet.
            linhasAoCancelar = tabela->rowCount();
            QTest::mouseClick(cancelar, Qt::LeftButton);
            visivelAoCancelar = d->isVisible();
        });
        relogio.start(5);
        ia.provedor.completo(QStringLiteral("a"), QStringLiteral("carie no 36"));
        // Waits for both things in their order: the cancel, then the row that the late answer
        // still adds to the dismissed dialog's table.
        EXPECT_TRUE(esperarDitado([&] { return linhasAoCancelar >= 0 && tabela->rowCount() == 1; }));
        // The result is what the cancel click left in the dialog, not a fixed value, so the caller
        // treats it as the user's own cancel.
        return d->result();
    });
    EXPECT_EQ(linhasAoCancelar, 0) << "cancelled before the answer came";
    EXPECT_FALSE(visivelAoCancelar);
    EXPECT_FALSE(f) << "a cancelled dialog adds no phase";
    // The answer that came after the cancel is kept with the rows, as a
    // late phrase's is, and the next dialog shows it.
    ASSERT_EQ(CfrmPesquisaDescricao::achadosSessaoIA().size(), 1);
    EXPECT_EQ(CfrmPesquisaDescricao::achadosSessaoIA().first().referenciaDente, QStringLiteral("36"));
    novoDetalhe(t, [&](QDialog*, CfrmPesquisaDescricao* p, QTextEdit*) {
        auto* tabela = controle<QTableWidget>(p, "tblAchadosIA");
        if (tabela) {
            // The late finding is shown once, although the dialog that asked for it had been
            // cancelled.
            EXPECT_EQ(tabela->rowCount(), 1);
        }
        return int(QDialog::Rejected);
    });
}

TEST(PesquisaDescricaoJanela, OpeningAnotherStudyForgetsTheRowsAndTheFreeText) {
    Pesquisa t;
    AvisoEsperado aviso("propagateSizeHints");
    DitadoIA ia;
    novoDetalhe(t, [&](QDialog*, CfrmPesquisaDescricao* p, QTextEdit*) {
        // The last argument, the dictated words, is empty: a finding without them still makes a
        // row.
        p->onAchadoIdentificado({QStringLiteral("CAOC"), QStringLiteral("36"), QStringLiteral("36"), QString()});
        if (auto* livre = controle<QTextEdit>(p, "txtTranscricaoLivre")) livre->setPlainText(QStringLiteral("ditado"));
        return int(QDialog::Rejected);
    });
    // Both have to be there first, or the checks for emptiness at the end would prove nothing.
    ASSERT_EQ(CfrmPesquisaDescricao::achadosSessaoIA().size(), 1);
    ASSERT_EQ(CfrmPesquisaDescricao::textoLivreSessao(), QStringLiteral("ditado"));
    // A picture opened as the next study, through the window's open.
    const QString imagem = t.pastaCaso + QStringLiteral("/foto.png");
    QImage img(32, 24, QImage::Format_RGB32);
    img.fill(Qt::gray);
    ASSERT_TRUE(img.save(imagem));
    // Marks the study as unchanged, so that opening the next one is not held up by changes made in
    // this test.
    t.estudo().alterado = false;
    t.j.abrirG(imagem);
    // Checked without making another dialog: opening the study clears the shared rows and text by
    // itself.
    EXPECT_TRUE(CfrmPesquisaDescricao::achadosSessaoIA().isEmpty());
    EXPECT_TRUE(CfrmPesquisaDescricao::textoLivreSessao().isEmpty());
}
