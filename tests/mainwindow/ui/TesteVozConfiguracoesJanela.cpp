// Findings by voice in the findings view reached from the main window: the
// window's request hands the view its voice-search controller, the
// microphone button beside the search starts and stops it, and what is said
// selects the tooth or region on the odontogram, fills the search and picks
// the catalogue's row, ready to draw. End to end against the AI provider
// played on 127.0.0.1 (the realtime transcription and the findings
// assistant), then each rule of the view by the real controller's own
// signals. And the view's settings dialog accepted through the dialog seam
// after the test wrote its keys: the zooms, the automatic bold, the
// findings order, the text and the window's push-to-talk key take them. Photographed under
// screenshots/findings-view/.
#include "VistaPivexJanela.h"

#include "findings/ui/GaleriaOzraViewer.h"
#include "findings/ui/ReportPivexDescriptionsPanel.h"
#include "findings/ui/ReportPivexToolsPanel.h"
#include "findings/ui/VistaAchadosTeste.h"
#include "reports/ui/ReportCanvas.h"
#include "support/AchadosVozTeste.h"
#include "support/ValorTemporario.h"
#include "voice/CPivexPesquisaVozController.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDockWidget>
#include <QLineEdit>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTextEdit>

using namespace ozra::teste;

namespace {

using Canvas = ReportPivexAnnotationCanvas;

QByteArray parcial(const char* item, const QString& delta) {
    return QJsonDocument(QJsonObject{{QStringLiteral("type"),
                                      QStringLiteral("conversation.item.input_audio_transcription.delta")},
                                     {QStringLiteral("item_id"), QLatin1String(item)},
                                     {QStringLiteral("delta"), delta}})
        .toJson(QJsonDocument::Compact);
}

/// The findings view of the phantom case opened from the main window, with
/// a catalogue of four findings on both sides and the fixture's odontogram.
struct VistaComVoz {
    AvisoEsperado aviso{QStringLiteral("propagateSizeHints")};
    JanelaRelatorios t;
    QPointer<ReportEditorWindow> w;
    ReportPivexView* vista = nullptr;
    Canvas* odonto = nullptr;
    QLineEdit* pesquisa = nullptr;
    QTableWidget* tabela = nullptr;
    QToolButton* microfone = nullptr;

    explicit VistaComVoz(const char* idioma = "pt-BR") : t(QStringLiteral("Paciente 1"), idioma) {
        instalarEditorRelatorio(&ReportEditorWindow::executarPedido);
        catalogosPivex(
            t, {{"CARIE", "Carie"}, {"CAROC", "Carie oclusal"}, {"FR", "Fratura de Raiz"}, {"LP", "Lesao periapical"}});
        gravarLayout(t.pastaCaso + QStringLiteral("/Laudo do paciente.rel"), {QStringLiteral("titulo")});
        t.j.carregarFases();
    }
    ~VistaComVoz() {
        // The editor, its view and the view's controller go before the
        // window whose catalogue the controller reads.
        if (!w) return;
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->close();
        delete w.data();
    }
    bool abrir() {
        vista = abrirVistaDoModelo(t, w);
        if (!vista || !odontogramaDeTeste(vista, t.pastaCaso)) return false;
        vista->findChild<QDockWidget*>(QStringLiteral("pivexDockTools"))->raise();
        QTest::qWait(20);
        odonto = vista->odontogramCanvas();
        pesquisa = vista->findChild<QLineEdit*>(QStringLiteral("pivexDescriptionSearch"));
        tabela = vista->findChild<QTableWidget*>(QStringLiteral("pivexDescriptionsTable"));
        microfone = vista->findChild<QToolButton*>(QStringLiteral("pivexVoiceSearchButton"));
        return pesquisa && tabela && microfone;
    }
    CPivexPesquisaVozController* controlador() const {
        return qobject_cast<CPivexPesquisaVozController*>(vista->voiceController());
    }
    /// The reference of the descriptions table's current row.
    QString atual() const {
        const int r = tabela->currentRow();
        return r >= 0 && tabela->item(r, 2) ? tabela->item(r, 2)->text() : QString();
    }
    void clicarLinha(int linha) {
        QTest::mouseClick(tabela->viewport(), Qt::LeftButton, {},
                          tabela->visualItemRect(tabela->item(linha, 1)).center());
    }
    /// The button painted in the listening red (left of its icon).
    bool microfoneVermelho() const {
        const QImage img = microfone->grab().toImage();
        const QColor c = img.pixelColor(3, img.height() / 2);
        return c.red() > 150 && c.green() < 100 && c.blue() < 100;
    }
    void fotografar(const char* nome) {
        const QString pasta = QStringLiteral(OZRA_BINARY_DIR "/screenshots/findings-view");
        ASSERT_TRUE(QDir().mkpath(pasta));
        ASSERT_TRUE(w->grab().toImage().save(pasta + QLatin1Char('/') + QLatin1String(nome)));
    }
};

/// Pixels of the odontogram's plain picture along the widget row through
/// the picture's row `y`.
int larguraDaFigura(Canvas* odonto, double y) {
    const QImage tela = odonto->grab().toImage();
    const int linha = qRound(odonto->imageToWidget({0, y}).y());
    int n = 0;
    for (int x = 0; x < tela.width(); ++x) {
        const QColor c = tela.pixelColor(x, linha);
        n += std::abs(c.red() - 60) + std::abs(c.green() - 60) + std::abs(c.blue() - 70) < 8;
    }
    return n;
}

/// The settings dialog opened from the view's menu and answered by `resposta`
/// (the dialog's object name kept).
bool abrirConfiguracoes(VistaComVoz& caso, const char* item, std::function<int()> resposta, QString& nome) {
    caso.t.r.roteiro.responderDialogo([&nome, resposta](QDialog* d) {
        nome = d->objectName();
        return resposta();
    });
    return clicarNoMenu(caso.vista->findChild<QMenuBar*>(),
                        caso.vista->findChild<QMenu*>(QStringLiteral("pivexViewMenu")), item);
}

void gravar(const char* chave, const char* valor) {
    configuracaoGlobal()->gravarValor(QLatin1String(chave), QString::fromUtf8(valor), true);
}

}  // namespace

TEST(VozVistaAchados, AFindingAndAToothSaidAfterAClickOnTheMicrophoneSelectTheToothAndTheRowReadyToDraw) {
    VistaComVoz caso;
    ProvedorIATeste provedor;
    ServicoAchadosTeste servico(provedor.ia);
    servico.responderAchados(QStringLiteral("cárie no dente 36"),
                             {achadoServico(QStringLiteral("Carie"), QStringLiteral("36"))});
    const ozra::teste::ValorTemporario<int> tempoConexao(temposReconhecimentoContinuo().conexaoMs, 3000);
    ASSERT_TRUE(caso.abrir());
    ReportPivexView* vista = caso.vista;
    Canvas* odonto = caso.odonto;

    // The window's request made the real controller, which the window keeps
    // for its push-to-talk key; so the microphone shows.
    CPivexPesquisaVozController* controlador = caso.controlador();
    ASSERT_TRUE(controlador);
    EXPECT_EQ(controlador, caso.t.j.pesquisaVoz());
    ASSERT_TRUE(caso.microfone->isVisible());
    EXPECT_EQ(caso.microfone->toolTip(), QStringLiteral("Pesquisar por voz"));
    EXPECT_FALSE(caso.microfoneVermelho());
    QSignalSpy selecoes(odonto, &Canvas::regionSelected);
    QSignalSpy frases(controlador, &CPivexPesquisaVozController::fraseReconhecida);
    QSignalSpy achados(controlador, &CPivexPesquisaVozController::achadoIdentificado);

    // 1. A click on the microphone starts listening: red, and said so.
    QTest::mouseClick(caso.microfone, Qt::LeftButton);
    ASSERT_TRUE(controlador->escutando());
    ASSERT_TRUE(provedor.confirmar());
    EXPECT_EQ(caso.microfone->toolTip(), QStringLiteral("Ouvindo... clique para parar"));
    EXPECT_TRUE(caso.microfoneVermelho());
    EXPECT_EQ(caso.w->statusText(), QStringLiteral("Ouvindo - fale o achado e o dente."));
    ASSERT_TRUE(esperarDitado([] { return !CapturaEmpurrada::atual().isNull(); }));
    CapturaEmpurrada::atual()->empurrar(QByteArray(9600, '\0'));

    // 2. The live text: the tooth is selected as soon as it is named, the
    // finding words go into the search; later texts naming the same tooth
    // do not select it again.
    QSignalSpy parciais(controlador, &CPivexPesquisaVozController::parcialAlterado);
    provedor.ia.enviarWebSocket("/v1/realtime", parcial("a", QStringLiteral("cárie")));
    ASSERT_TRUE(esperarDitado([&] { return caso.pesquisa->text() == QStringLiteral("cárie"); }));
    EXPECT_EQ(selecoes.count(), 0);
    provedor.ia.enviarWebSocket("/v1/realtime", parcial("a", QStringLiteral(" no dente 36")));
    ASSERT_TRUE(esperarDitado([&] { return odonto->selectedRegionRef() == QLatin1String("D36"); }));
    EXPECT_EQ(selecoes.count(), 1);
    EXPECT_EQ(caso.pesquisa->text(), QStringLiteral("cárie"));
    EXPECT_EQ(caso.tabela->rowCount(), 2) << "Carie and Carie oclusal";
    caso.fotografar("voice-search-listening-pt.png");
    for (const char* mais : {",", " ..."})
        provedor.ia.enviarWebSocket("/v1/realtime", parcial("a", QLatin1String(mais)));
    ASSERT_TRUE(esperarDitado([&] { return parciais.count() == 4; }));
    EXPECT_EQ(parciais.last().at(0).toString(), QStringLiteral("cárie no dente 36, ..."));
    EXPECT_EQ(selecoes.count(), 1);
    EXPECT_EQ(caso.pesquisa->text(), QStringLiteral("cárie"));

    // 3. The user moves to the second row; the phrase keeps the search as
    // it was and is interpreted: the answer makes the first row current.
    caso.clicarLinha(1);
    ASSERT_EQ(caso.atual(), QStringLiteral("CAROC"));
    provedor.completo(QStringLiteral("a"), QStringLiteral("cárie no dente 36"));
    ASSERT_TRUE(esperarDitado([&] { return frases.count() == 1; }));
    EXPECT_EQ(caso.w->statusText(), QStringLiteral("Interpretando o que foi dito..."));
    EXPECT_EQ(caso.pesquisa->text(), QStringLiteral("cárie"));
    // "Carie" answered: the catalogue's "Carie" and "Carie oclusal" both
    // come as findings of the phrase.
    ASSERT_TRUE(esperarDitado([&] { return achados.count() >= 1; }))
        << provedor.frasesEnviadas().join(',').toStdString();
    esperarDitado([] { return false; }, 200);
    EXPECT_EQ(achados.at(0).at(0).toString(), QStringLiteral("CARIE"));
    EXPECT_EQ(achados.at(0).at(3).toULongLong(), 1u);
    EXPECT_EQ(caso.atual(), QStringLiteral("CARIE"));
    EXPECT_EQ(odonto->selectedRegionRef(), QStringLiteral("D36"));
    EXPECT_EQ(selecoes.count(), 1) << "the phrase named the tooth already selected";

    // 4. Drawn: the arrow, a click on the tooth; the finding is on tooth 36.
    QTest::mouseClick(ferramentaPivex(vista, 4), Qt::LeftButton);
    clicarOdontograma(odonto, {300, 70});
    EXPECT_TRUE(vista->findingReferences().contains(QStringLiteral("CARIE")));
    EXPECT_EQ(vista->findingTeeth(QStringLiteral("CARIE")), QStringList{QStringLiteral("36")});

    // 5. The next phrase's first live text naming the same tooth selects it
    // again.
    provedor.ia.enviarWebSocket("/v1/realtime", parcial("b", QStringLiteral("fratura no dente 36")));
    ASSERT_TRUE(esperarDitado([&] { return selecoes.count() == 2; }));
    EXPECT_EQ(odonto->selectedRegionRef(), QStringLiteral("D36"));
    ASSERT_TRUE(esperarDitado([&] { return caso.pesquisa->text() == QStringLiteral("fratura"); }));
    EXPECT_EQ(caso.atual(), QStringLiteral("FR"));

    // 6. The service ends the session with an error: the window's status
    // line says the AI service answered with an error, in the service's own
    // words, and the button is idle again.
    provedor.ia.enviarWebSocket("/v1/realtime",
                                R"({"type":"error","error":{"message":"Sessão encerrada pelo servidor."}})");
    ASSERT_TRUE(esperarDitado([&] { return !controlador->escutando(); }));
    EXPECT_EQ(caso.w->statusText(),
              QStringLiteral("O serviço de IA respondeu com um erro (Sessão encerrada pelo servidor.)."));
    EXPECT_EQ(caso.microfone->toolTip(), QStringLiteral("Pesquisar por voz"));
    EXPECT_FALSE(caso.microfoneVermelho());
    EXPECT_EQ(servico.problemas(), QStringList());
    EXPECT_EQ(provedor.frasesEnviadas(), QStringList{QStringLiteral("cárie no dente 36")});
}

TEST(VozVistaAchados, TheControllersSignalsFollowThePhrasesTheirNumbersAndTheAnswers) {
    VistaComVoz caso;
    ASSERT_TRUE(caso.abrir());
    CPivexPesquisaVozController* c = caso.controlador();
    ASSERT_TRUE(c);
    Canvas* odonto = caso.odonto;
    QLineEdit* pesquisa = caso.pesquisa;
    const auto frase = [&](const QString& texto, qulonglong n) {
        emit c->parcialAlterado(texto);
        emit c->fraseReconhecida(texto, n);
    };

    // A tooth the odontogram has only by its number ("31", no "D31").
    emit c->parcialAlterado(QStringLiteral("fratura no dente 31"));
    EXPECT_EQ(odonto->selectedRegionRef(), QStringLiteral("31"));
    EXPECT_EQ(pesquisa->text(), QStringLiteral("fratura"));
    // A region named in the phrase, without a tooth: its name in the
    // plural found from the singular.
    QList<ReportPivexAnnotationCanvas::RegionNode> arvore = arvoreTeste();
    arvore << contorno("SM", "Seios maxilares", 20, 200, 120, 280);
    odonto->setRegions(arvore);
    emit c->parcialAlterado(QStringLiteral("velamento no seio maxilar"));
    EXPECT_EQ(odonto->selectedRegionRef(), QStringLiteral("SM"));
    EXPECT_EQ(pesquisa->text(), QStringLiteral("velamento no seio maxilar"));

    // 1. The phrase named a tooth: the answer's region is ignored.
    frase(QStringLiteral("cárie no dente 36"), 1);
    ASSERT_EQ(odonto->selectedRegionRef(), QStringLiteral("D36"));
    emit c->achadoIdentificado(QStringLiteral("CARIE"), QStringLiteral("D21"), QStringLiteral("Dente 21"), 1);
    EXPECT_EQ(odonto->selectedRegionRef(), QStringLiteral("D36"));
    EXPECT_EQ(caso.atual(), QStringLiteral("CARIE"));

    // 2. A phrase naming no region: the answer's region is taken.
    frase(QStringLiteral("cárie"), 2);
    EXPECT_EQ(odonto->selectedRegionRef(), QStringLiteral("D36"));
    emit c->achadoIdentificado(QStringLiteral("CARIE"), QStringLiteral("D12"), QStringLiteral("Dente 12"), 2);
    EXPECT_EQ(odonto->selectedRegionRef(), QStringLiteral("D12"));

    // 3. An answer for an older phrase changes nothing; one for this phrase
    // makes the first listed row current, whatever the reference it gives.
    frase(QStringLiteral("carie"), 3);
    ASSERT_EQ(caso.tabela->rowCount(), 2);
    caso.clicarLinha(1);
    ASSERT_EQ(caso.atual(), QStringLiteral("CAROC"));
    emit c->achadoIdentificado(QStringLiteral("LP"), QStringLiteral("D11"), QString(), 2);
    EXPECT_EQ(caso.atual(), QStringLiteral("CAROC"));
    EXPECT_EQ(odonto->selectedRegionRef(), QStringLiteral("D12"));
    EXPECT_EQ(pesquisa->text(), QStringLiteral("carie"));
    emit c->achadoIdentificado(QStringLiteral("LP"), QString(), QString(), 3);
    EXPECT_EQ(caso.atual(), QStringLiteral("CARIE"));
    EXPECT_EQ(pesquisa->text(), QStringLiteral("carie"));

    // 4. An empty table: the assistant's reference is searched, by the
    // description's name; a second finding of the phrase takes the first
    // row then. A reference not in the catalogue is searched as it came.
    frase(QStringLiteral("xyzzy"), 4);
    ASSERT_EQ(caso.tabela->rowCount(), 0);
    emit c->achadoIdentificado(QStringLiteral(" LP "), QString(), QString(), 4);
    EXPECT_EQ(pesquisa->text(), QStringLiteral("Lesao periapical"));
    EXPECT_EQ(caso.atual(), QStringLiteral("LP"));
    emit c->achadoIdentificado(QStringLiteral("FR"), QString(), QString(), 4);
    EXPECT_EQ(pesquisa->text(), QStringLiteral("Lesao periapical"));
    EXPECT_EQ(caso.atual(), QStringLiteral("LP"));
    frase(QStringLiteral("qwerty"), 5);
    emit c->achadoIdentificado(QStringLiteral(" ZZ9 "), QString(), QString(), 5);
    EXPECT_EQ(pesquisa->text(), QStringLiteral("ZZ9"));
    emit c->achadoIdentificado(QStringLiteral("  "), QStringLiteral("D21"), QString(), 5);
    EXPECT_EQ(odonto->selectedRegionRef(), QStringLiteral("D21")) << "the region even without a description";
    EXPECT_EQ(pesquisa->text(), QStringLiteral("ZZ9"));

    // 5. A phrase whose answer never comes leaves the view usable: typing
    // searches, and the next phrase is followed.
    frase(QStringLiteral("carie no dente 12"), 6);
    pesquisa->clear();
    QTest::keyClicks(pesquisa, QStringLiteral("fratura"));
    EXPECT_EQ(caso.tabela->rowCount(), 1);
    frase(QStringLiteral("lesão no dente 11"), 7);
    EXPECT_EQ(odonto->selectedRegionRef().left(3), QStringLiteral("D11"));
    emit c->achadoIdentificado(QStringLiteral("LP"), QString(), QString(), 7);
    EXPECT_EQ(pesquisa->text(), QStringLiteral("lesão"));
    emit c->achadoIdentificado(QStringLiteral("LP"), QString(), QString(), 6);
    EXPECT_EQ(pesquisa->text(), QStringLiteral("lesão"));

    // 6. An error reaches the window's status line as it came; a stop turns
    // the button back.
    emit c->escutaAlterada(true);
    EXPECT_TRUE(caso.microfoneVermelho());
    emit c->erro(QStringLiteral("Falha de rede: tempo esgotado (5 s)."));
    EXPECT_EQ(caso.w->statusText(), QStringLiteral("Falha de rede: tempo esgotado (5 s)."));
    emit c->escutaAlterada(false);
    EXPECT_FALSE(caso.microfoneVermelho());
    EXPECT_EQ(caso.microfone->toolTip(), QStringLiteral("Pesquisar por voz"));
}

TEST(VozVistaAchados, InEnglishTheListeningButtonAndItsStatusSaySo) {
    VistaComVoz caso("en-US");
    ASSERT_TRUE(caso.abrir());
    CPivexPesquisaVozController* c = caso.controlador();
    ASSERT_TRUE(c);
    ASSERT_TRUE(caso.microfone->isVisible());
    EXPECT_EQ(caso.microfone->toolTip(), QStringLiteral("Search by voice"));
    emit c->escutaAlterada(true);
    EXPECT_TRUE(caso.microfoneVermelho());
    EXPECT_EQ(caso.microfone->toolTip(), QStringLiteral("Listening... click to stop"));
    EXPECT_EQ(caso.w->statusText(), QStringLiteral("Listening - say the finding and the tooth."));
    emit c->parcialAlterado(QStringLiteral("cárie no dente 36"));
    EXPECT_EQ(caso.odonto->selectedRegionRef(), QStringLiteral("D36"));
    caso.fotografar("voice-search-listening-en.png");
    emit c->fraseReconhecida(QStringLiteral("cárie no dente 36"), 1);
    EXPECT_EQ(caso.w->statusText(), QStringLiteral("Interpreting what was said..."));
    emit c->escutaAlterada(false);
}

TEST(ConfiguracoesVistaAchados, AcceptedSettingsTakeEffectInTheViewAndThePushToTalkKeyInTheWindow) {
    struct OrdemEmBranco {
        ~OrdemEmBranco() { gravar("OrdemDentes", ""); }
    } ordemEmBranco;
    VistaComVoz caso;
    ProvedorIATeste provedor;
    const ozra::teste::ValorTemporario<int> tempoConexao(temposReconhecimentoContinuo().conexaoMs, 3000);
    const QString ini = configuracaoGlobal()->caminhoLocal(QStringLiteral("C:/quz/Pivex.ini"));
    QDir().mkpath(QFileInfo(ini).absolutePath());
    gravarArquivo(ini, "[Geral]\r\nnegrito = Sim\r\n");
    ASSERT_TRUE(caso.abrir());
    ReportPivexView* vista = caso.vista;
    Canvas* odonto = caso.odonto;
    QCheckBox* negrito = vista->toolsPanel()->autoBoldCheck();
    auto* previa = vista->findChild<QTextEdit*>(QStringLiteral("pivexWordPreview"));
    ASSERT_TRUE(previa);
    CPivexPesquisaVozController* pesquisa = caso.t.j.pesquisaVoz();
    ASSERT_TRUE(pesquisa);
    QSignalSpy atalho(vista, &ReportFindingsPage::atalhoMicrofoneAlteradoRequested);
    // A finding on tooth 36, so the findings text has something to show.
    vista->markFindingFromHost(QStringLiteral("CARIE"), QStringLiteral("D36"), QStringLiteral("Dente 36"));
    previa->setPlainText(QStringLiteral("old text"));
    negrito->setChecked(false);
    // 100 % is the picture fitted into the canvas.
    const auto ajustada = [odonto] { return 400.0 * std::min(odonto->width() / 400.0, odonto->height() / 300.0); };
    odonto->setZoom(50);
    EXPECT_NEAR(larguraDaFigura(odonto, 250), ajustada() / 2, 2);
    // F9 is no key of the window yet.
    QApplication::setActiveWindow(&caso.t.j);
    caso.t.j.setFocus();
    ASSERT_TRUE(QTest::qWaitFor([] { return !QUZ3dView::focoEmCampoTexto(); }, 5000));
    QTest::keyPress(&caso.t.j, Qt::Key_F9);
    EXPECT_FALSE(pesquisa->escutando());
    QTest::keyRelease(&caso.t.j, Qt::Key_F9);

    // 1. The seven keys written while the dialog is open, then accepted.
    QString nome;
    ASSERT_TRUE(caso.w->isVisible());
    ASSERT_TRUE(abrirConfiguracoes(
        caso, "Configurações",
        [] {
            gravar("DescricaoDupla", "S");
            gravar("Negrito", "");
            gravar("ZoomOdonto", "abc");
            gravar("ZoomGaleria", "150");
            gravar("ZoomDocumento", "75");
            gravar("PrefixoPadraoPesquisaOzra", "RX");
            gravar("AtalhoMicrofonePivex", "F9");
            return int(QDialog::Accepted);
        },
        nome));
    EXPECT_EQ(nome, QStringLiteral("pivexSettingsDialog"));
    // "abc" is no number: 100 %, the picture fitted again.
    EXPECT_EQ(odonto->zoomPercent(), 100);
    EXPECT_NEAR(odonto->imageRect().width(), ajustada(), 0.5);
    EXPECT_NEAR(larguraDaFigura(odonto, 250), ajustada(), 2);
    EXPECT_DOUBLE_EQ(vista->galleryViewer()->scale(), 1.5);
    EXPECT_EQ(vista->documentCanvas()->zoom(), 75);
    // "Negrito" blank in the settings: the older INI's "Sim" ticks it, and
    // the canvases take it.
    EXPECT_TRUE(negrito->isChecked());
    EXPECT_TRUE(odonto->bold());
    // The text made again from the marked findings.
    EXPECT_TRUE(previa->toPlainText().contains(QStringLiteral("Carie"))) << previa->toPlainText().toStdString();
    EXPECT_EQ(caso.w->statusText(), QStringLiteral("Configurações salvas."));
    EXPECT_EQ(atalho.count(), 1);
    caso.fotografar("settings-applied-pt.png");
    // The window read its push-to-talk key again: F9 held listens, and the
    // view's button shows it. Another test's window on the shared display
    // may take the focus while the key goes down, which lets go of it as a
    // user's would: the press is made again then.
    bool ouvindo = false;
    for (int tentativa = 0; tentativa < 5 && !ouvindo; ++tentativa) {
        QApplication::setActiveWindow(&caso.t.j);
        caso.t.j.setFocus();
        ASSERT_TRUE(QTest::qWaitFor([] { return !QUZ3dView::focoEmCampoTexto(); }, 5000));
        QTest::keyPress(&caso.t.j, Qt::Key_F9);
        ouvindo = pesquisa->escutando();
        if (!ouvindo) QTest::keyRelease(&caso.t.j, Qt::Key_F9);
    }
    EXPECT_TRUE(ouvindo);
    EXPECT_TRUE(caso.microfoneVermelho());
    QTest::keyRelease(&caso.t.j, Qt::Key_F9);
    EXPECT_FALSE(pesquisa->escutando());

    // 2. "N" in the main settings: the INI is not asked. Nothing else
    // changed, and still the text is made again and the notice sent.
    previa->setPlainText(QStringLiteral("old text"));
    ASSERT_TRUE(abrirConfiguracoes(
        caso, "Configurações",
        [] {
            gravar("Negrito", "N");
            gravar("ZoomOdonto", "200");
            gravar("OrdemDentes", "crescente");
            return int(QDialog::Accepted);
        },
        nome));
    // The order box moves to the written order, which is not stored again
    // (a store would write the box's "Crescente").
    auto* ordem = vista->findChild<QComboBox*>(QStringLiteral("pivexOrderBox"));
    ASSERT_TRUE(ordem);
    EXPECT_EQ(ordem->currentText(), QStringLiteral("Crescente"));
    EXPECT_EQ(configuracaoGlobal()->valor(QStringLiteral("OrdemDentes")), QStringLiteral("crescente"));
    EXPECT_FALSE(negrito->isChecked());
    EXPECT_FALSE(odonto->bold());
    EXPECT_EQ(odonto->zoomPercent(), 200);
    EXPECT_NE(previa->toPlainText(), QStringLiteral("old text"));
    EXPECT_EQ(atalho.count(), 2);

    // 3. A rejected dialog changes nothing in the view.
    previa->setPlainText(QStringLiteral("old text"));
    caso.w->showStatusMessage(QStringLiteral("antes"));
    ASSERT_TRUE(abrirConfiguracoes(
        caso, "Configurações",
        [] {
            gravar("ZoomDocumento", "300");
            gravar("Negrito", "S");
            return int(QDialog::Rejected);
        },
        nome));
    EXPECT_EQ(vista->documentCanvas()->zoom(), 75);
    EXPECT_FALSE(negrito->isChecked());
    EXPECT_EQ(previa->toPlainText(), QStringLiteral("old text"));
    EXPECT_EQ(caso.w->statusText(), QStringLiteral("antes"));
    EXPECT_EQ(atalho.count(), 2);
    QFile::remove(ini);
}

TEST(ConfiguracoesVistaAchados, InEnglishTheSavedSettingsSayTheSameAndTheZoomsApply) {
    VistaComVoz caso("en-US");
    ASSERT_TRUE(caso.abrir());
    QString nome;
    ASSERT_TRUE(abrirConfiguracoes(
        caso, "Settings",
        [] {
            gravar("ZoomOdonto", "100");
            gravar("ZoomGaleria", "-5");
            gravar("ZoomDocumento", "120");
            return int(QDialog::Accepted);
        },
        nome));
    EXPECT_EQ(nome, QStringLiteral("pivexSettingsDialog"));
    EXPECT_EQ(caso.odonto->zoomPercent(), 100);
    EXPECT_DOUBLE_EQ(caso.vista->galleryViewer()->scale(), 1.0) << "not positive: 100 %";
    EXPECT_EQ(caso.vista->documentCanvas()->zoom(), 120);
    EXPECT_EQ(caso.w->statusText(), QStringLiteral("Configurações salvas."));
    caso.fotografar("settings-applied-en.png");
}
