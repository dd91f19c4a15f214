// The assessments and camera-video panel alone: its two tables over the
// record files of the data folder, the search, the context menu, and the
// script form driven through its real controls (typed text, pressed
// buttons, clicked and double-clicked rows).
#include "mainwindow/videos/ApoioVideos.h"

#include "panels/CAvaliacaoWidget.h"
#include "stores/CBuildPST.h"
#include "support/AmbienteTeste.h"
#include "support/OuvinteVazio.h"
#include "views/volume3d/CVolume3d.h"
#include "volume/CVolumeCTR.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTextEdit>

#include <vtkRenderWindow.h>

using namespace ozra::teste;

namespace {

/// The panel over three assessments of different order numbers, shown.
struct Painel {
    RoteiroInstalado r;
    std::unique_ptr<CAvaliacaoWidget> p;
    explicit Painel(const char* idioma = "pt-BR") {
        prepararIdioma(idioma);
        gravarAvaliacao(5, "Ricketts", 30);
        gravarAvaliacao(7, "Steiner", 10);
        gravarAvaliacao(9, "McNamara", 20);
        p = std::make_unique<CAvaliacaoWidget>();
        p->resize(400, 560);
        p->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(p.get()));
        p->carregarAvaliacoes();
    }
    template <class W>
    W* w(const char* nome) const {
        W* x = p->findChild<W*>(QLatin1String(nome));
        EXPECT_TRUE(x) << nome;
        return x;
    }
    QTableView* avaliacoes() const { return w<QTableView>("grdAvaliacao"); }
    QTableView* videos() const { return w<QTableView>("grdVideos"); }
    /// The centre of a row's first cell, in the table's viewport.
    static QPoint linha(QTableView* t, int i) { return t->visualRect(t->model()->index(i, 0)).center(); }
    void abaVideos() const { w<QTabWidget>("tabWidget2")->setCurrentIndex(1); }
    /// Presses a script button as the mouse does.
    void apertar(const char* botao) const { QTest::mousePress(w<QPushButton>(botao), Qt::LeftButton); }
    void soltar(const char* botao) const { QTest::mouseRelease(w<QPushButton>(botao), Qt::LeftButton); }
    void clicar(const char* botao) const {
        apertar(botao);
        soltar(botao);
    }
    void digitar(const char* campo, const QString& texto) const {
        QLineEdit* e = w<QLineEdit>(campo);
        e->clear();
        QTest::keyClicks(e, texto);
    }
};

QStringList nomesDaTabela(QTableView* t) {
    QStringList r;
    for (int i = 0; i < t->model()->rowCount(); ++i) r << t->model()->index(i, 1).data().toString();
    return r;
}

QJsonObject arquivoRoteiro(int id) {
    return QJsonDocument::fromJson(lerArquivo(caminhoDados(QStringLiteral("GravaVideo/%1.gvd").arg(id)))).object();
}

}  // namespace

// The assessments by order number, "Nenhum" (-1, order 0) first; the
// script form's assessment combo in the same order with the ids as data; a
// reload clears and refills it, and the first entry's name lands in the
// name box.
TEST(PainelAvaliacao, AssessmentsLoadByOrderAndFillTheScriptCombo) {
    Painel t;
    EXPECT_EQ(nomesDaTabela(t.avaliacoes()), (QStringList{"Nenhum", "Steiner", "McNamara", "Ricketts"}));
    QComboBox* combo = t.w<QComboBox>("cmbVideoAvaliacao");
    ASSERT_EQ(combo->count(), 4);
    const QList<int> ids{-1, 7, 9, 5};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(combo->itemData(i, Qt::UserRole).toInt(), ids[i]) << i;
    EXPECT_EQ(combo->currentIndex(), 0);
    EXPECT_EQ(t.w<QLineEdit>("txtVideoNome")->text(), QStringLiteral("Nenhum"));
    t.w<QLineEdit>("txtVideoNome")->setText(QStringLiteral("outro"));
    gravarAvaliacao(11, "Bimler", 5);
    t.p->carregarAvaliacoes();
    EXPECT_EQ(combo->count(), 5);
    EXPECT_EQ(combo->itemText(1), QStringLiteral("Bimler"));
    EXPECT_EQ(t.w<QLineEdit>("txtVideoNome")->text(), QStringLiteral("Nenhum"));
    // Columns: ID, name, kind.
    EXPECT_EQ(t.avaliacoes()->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Nome"));
    EXPECT_EQ(t.p->avaliacaoSelecionada(), 0);
}

// A double click on a row: first the index, then its id; on "Nenhum", -1.
TEST(PainelAvaliacao, ADoubleClickAppliesTheRowsAssessment) {
    Painel t;
    QSignalSpy indice(t.p.get(), &CAvaliacaoWidget::signalSelecionaAvaliacao);
    QSignalSpy id(t.p.get(), &CAvaliacaoWidget::signalSelecionaAvaliacaoId);
    QStringList ordem;
    QObject::connect(t.p.get(), &CAvaliacaoWidget::signalSelecionaAvaliacao, [&] { ordem << "indice"; });
    QObject::connect(t.p.get(), &CAvaliacaoWidget::signalSelecionaAvaliacaoId, [&] { ordem << "id"; });
    QTableView* tab = t.avaliacoes();
    for (const auto& [linha, esperado] : {std::pair{0, -1}, std::pair{2, 9}}) {
        QTest::mouseClick(tab->viewport(), Qt::LeftButton, {}, Painel::linha(tab, linha));
        QTest::mouseDClick(tab->viewport(), Qt::LeftButton, {}, Painel::linha(tab, linha));
        ASSERT_FALSE(id.isEmpty());
        EXPECT_EQ(id.takeLast().at(0).toInt(), esperado);
        EXPECT_EQ(t.p->avaliacaoSelecionada(), esperado);
    }
    EXPECT_EQ(indice.size(), 2);
    EXPECT_EQ(ordem, (QStringList{"indice", "id", "indice", "id"}));
    // The remove button is the window's remove (signal to signal).
    QSignalSpy remover(t.p.get(), &CAvaliacaoWidget::signalRemoverAvaliacao);
    QTest::mouseClick(t.w<QPushButton>("btnRemoverAvaliacao"), Qt::LeftButton);
    EXPECT_EQ(remover.size(), 1);
}

// The search selects the first row from the current one down, then from
// the top, whose name holds the text ignoring case; a text found nowhere
// leaves the selection; an empty text matches the row it starts from.
TEST(PainelAvaliacao, TheSearchWalksFromTheCurrentRowAndWraps) {
    Painel t;
    QTableView* tab = t.avaliacoes();
    // Rows: 0 Nenhum, 1 Steiner, 2 McNamara, 3 Ricketts.
    const struct {
        int atual;  ///< -1: no current row
        const char* texto;
        int esperado;
    } casos[] = {
        {-1, "mc", 2},  {2, "mcn", 2}, {2, "xyz", 2}, {2, "", 2},    {3, "st", 1},
        {3, "RICK", 3}, {1, "e", 1},   {2, "e", 3},   {3, "nen", 0}, {-1, "", 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        tab->setCurrentIndex(c.atual < 0 ? QModelIndex() : tab->model()->index(c.atual, 0));
        if (c.atual < 0) tab->clearSelection();
        QLineEdit* busca = t.w<QLineEdit>("txtPesquisaAvaliacao");
        {
            const QSignalBlocker b(busca);
            busca->clear();
        }
        // Typed: every letter searches from where the last one left.
        if (*c.texto)
            QTest::keyClicks(busca, QString::fromLatin1(c.texto));
        else
            t.p->onPesquisarAvaliacaoTextChanged(QString());
        EXPECT_EQ(tab->currentIndex().row(), c.esperado);
        ASSERT_EQ(tab->selectionModel()->selectedRows().size(), 1);
        EXPECT_EQ(tab->selectionModel()->selectedRows().first().row(), c.esperado);
    }
}

// The context menu's actions, each with its signal or the reload; the
// menu opens at the mouse cursor.
TEST(PainelAvaliacao, TheContextMenuSendsItsCommands) {
    Painel t;
    QTableView* tab = t.avaliacoes();
    QSignalSpy editar(t.p.get(), &CAvaliacaoWidget::signalEditarRelatorio);
    QSignalSpy comando(t.p.get(), &CAvaliacaoWidget::signalMenuController);
    const struct {
        int acao;
        const char* objeto;  ///< the dispatcher's name; "" for none
    } casos[] = {{0, ""}, {1, "pSelecionaPlanos"}, {2, ""}, {3, "pAvalicaoSTLAction"}, {4, "pAvaliacaoSTLSepAction"}};
    QStringList rotulos;
    for (const auto& c : casos) {
        t.r.roteiro.responderMenu([&rotulos, &c](QMenu* m) {
            rotulos.clear();
            for (QAction* a : m->actions()) rotulos << a->text();
            return m->actions().value(c.acao);
        });
        gravarAvaliacao(20 + c.acao, "Nova", 50 + c.acao);
        const int antes = tab->model()->rowCount();
        QContextMenuEvent e(QContextMenuEvent::Mouse, Painel::linha(tab, 1),
                            tab->viewport()->mapToGlobal(Painel::linha(tab, 1)));
        QApplication::sendEvent(tab->viewport(), &e);
        EXPECT_EQ(t.r.roteiro.menusPedidos.last(), QCursor::pos());
        if (*c.objeto) {
            ASSERT_FALSE(comando.isEmpty());
            const QList<QVariant> a = comando.takeFirst();
            EXPECT_EQ(a.at(0).toString(), QString::fromLatin1(c.objeto));
            EXPECT_TRUE(a.at(1).toString().isEmpty());
        }
        // "Atualizar" reloads: the assessment written meanwhile shows.
        EXPECT_EQ(tab->model()->rowCount(), c.acao == 2 ? antes + 3 : antes);
    }
    EXPECT_EQ(editar.size(), 1);
    EXPECT_TRUE(comando.isEmpty());
    EXPECT_EQ(rotulos, (QStringList{"Editar", "Definir como Plano Vert e horiz", "Atualizar", "Exportar STL - Todos",
                                    "Exportar STL - separado"}));
}

// The script form through its controls: New takes the next id, Save writes
// "GravaVideo/<id>.gvd" with the texts converted as the form reads them and
// shows the record again; a row pressed fills the form.
TEST(PainelAvaliacao, TheScriptFormWritesWhatItsFieldsRead) {
    Painel t;
    t.abaVideos();
    gravarRoteiro(4, "Giro", 0, 360, 12);
    t.p->carregarVideos();
    const struct {
        const char* inicio;
        const char* fim;
        const char* tempo;
        int inicioLido, fimLido;
        double tempoLido;
        const char* tempoMostrado;
    } casos[] = {
        {"7,9", "90", "2.5", 7, 90, 0, "0"},       // a decimal comma; a time that is not whole
        {"12.7", "360", "3", 12, 360, 3, "3"},     // a decimal point, truncated
        {"-7,9", "-90", "10", -7, -90, 10, "10"},  // toward zero
        {"x", "y", "", 0, 0, 0, "0"},              // not numbers
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.inicio);
        t.clicar("btnVideoNovo");
        const int id = t.w<QLineEdit>("txtVideoId")->text().toInt();
        EXPECT_GT(id, 4);
        EXPECT_FALSE(t.w<QLineEdit>("txtVideoId")->isEnabled());
        EXPECT_TRUE(t.w<QLineEdit>("txtVideoNome")->text().isEmpty());
        t.w<QComboBox>("cmbVideoAvaliacao")->setCurrentIndex(2);  // McNamara, id 9
        t.digitar("txtVideoNome", QStringLiteral("Vista \"frontal\" <1> & "));
        t.w<QLineEdit>("txtVideoNome")->insert(QString::fromUtf8("ç"));  // typed with a dead key
        t.digitar("txtVideoIni", QString::fromLatin1(c.inicio));
        t.digitar("txtVideoFim", QString::fromLatin1(c.fim));
        t.digitar("txtVideoTempo", QString::fromLatin1(c.tempo));
        t.w<QComboBox>("cmbVideoEixo")->setCurrentIndex(1);
        t.w<QComboBox>("cmbVideoJanela")->setCurrentIndex(4);
        t.digitar("txtVideoComp", QStringLiteral("comp"));
        t.clicar("btnVideoSalvar");
        const QJsonObject o = arquivoRoteiro(id);
        EXPECT_EQ(o.value("id").toInt(), id);
        EXPECT_EQ(o.value("nome").toString(), QString::fromUtf8("Vista \"frontal\" <1> & ç"));
        EXPECT_EQ(o.value("inicio").toInt(), c.inicioLido);
        EXPECT_EQ(o.value("fim").toInt(), c.fimLido);
        EXPECT_DOUBLE_EQ(o.value("tempo").toDouble(), c.tempoLido);
        EXPECT_EQ(o.value("eixo").toInt(), 1);
        EXPECT_EQ(o.value("janela").toInt(), 4);
        EXPECT_EQ(o.value("avaliacao").toInt(), 9);
        EXPECT_EQ(o.value("complemento").toString(), QStringLiteral("comp"));
        // The form shows the record as saved.
        EXPECT_EQ(t.w<QLineEdit>("txtVideoIni")->text(), QString::number(c.inicioLido));
        EXPECT_EQ(t.w<QLineEdit>("txtVideoTempo")->text(), QString::fromLatin1(c.tempoMostrado));
    }
    EXPECT_EQ(t.videos()->model()->rowCount(), 5);
    // A row pressed fills the form; its assessment is found by id (none
    // matching: no entry), and the record's own name wins over the combo's.
    gravarRoteiro(3, "Sem avaliacao", 10, 20, 4, 0, 777, 2);
    t.p->carregarVideos();
    QTableView* tab = t.videos();
    int linha3 = -1;
    for (int i = 0; i < tab->model()->rowCount(); ++i)
        if (tab->model()->index(i, 0).data().toInt() == 3) linha3 = i;
    ASSERT_GE(linha3, 0);
    QTest::mousePress(tab->viewport(), Qt::LeftButton, {}, Painel::linha(tab, linha3));
    QTest::mouseRelease(tab->viewport(), Qt::LeftButton, {}, Painel::linha(tab, linha3));
    EXPECT_EQ(t.p->videoSelecionado(), 3);
    EXPECT_EQ(t.w<QLineEdit>("txtVideoId")->text(), QStringLiteral("3"));
    EXPECT_EQ(t.w<QComboBox>("cmbVideoAvaliacao")->currentIndex(), -1);
    EXPECT_EQ(t.w<QLineEdit>("txtVideoNome")->text(), QStringLiteral("Sem avaliacao"));
    EXPECT_EQ(t.w<QLineEdit>("txtVideoFim")->text(), QStringLiteral("20"));
    EXPECT_EQ(t.w<QComboBox>("cmbVideoJanela")->currentIndex(), 2);
    // An empty ID saves the record as id 0.
    t.w<QLineEdit>("txtVideoId")->clear();
    t.clicar("btnVideoSalvar");
    EXPECT_TRUE(QFileInfo::exists(caminhoDados(QStringLiteral("GravaVideo/0.gvd"))));
}

// Id 0 counts as no selection for a press and for Delete; Delete asks, and
// only Yes removes the file; the form keeps what it shows.
TEST(PainelAvaliacao, DeleteAsksAndTheRowOfIdZeroIsNoSelection) {
    Painel t;
    t.abaVideos();
    gravarRoteiro(0, "zero", 0, 10, 1);
    gravarRoteiro(6, "seis", 0, 10, 1);
    t.p->carregarVideos();
    QTableView* tab = t.videos();
    const auto linhaDo = [tab](int id) {
        for (int i = 0; i < tab->model()->rowCount(); ++i)
            if (tab->model()->index(i, 0).data().toInt() == id) return i;
        return -1;
    };
    t.w<QLineEdit>("txtVideoNome")->setText(QStringLiteral("no formulario"));
    QTest::mousePress(tab->viewport(), Qt::LeftButton, {}, Painel::linha(tab, linhaDo(0)));
    QTest::mouseRelease(tab->viewport(), Qt::LeftButton, {}, Painel::linha(tab, linhaDo(0)));
    EXPECT_EQ(t.p->videoSelecionado(), 0);
    EXPECT_EQ(t.w<QLineEdit>("txtVideoNome")->text(), QStringLiteral("no formulario"));  // not filled
    t.clicar("btnVideoExcluir");
    EXPECT_TRUE(t.r.roteiro.mostradas.isEmpty());  // nothing asked
    EXPECT_TRUE(QFileInfo::exists(caminhoDados(QStringLiteral("GravaVideo/0.gvd"))));

    QTest::mousePress(tab->viewport(), Qt::LeftButton, {}, Painel::linha(tab, linhaDo(6)));
    QTest::mouseRelease(tab->viewport(), Qt::LeftButton, {}, Painel::linha(tab, linhaDo(6)));
    for (const int resposta : {int(CInteracaoUsuario::Nao), int(CInteracaoUsuario::Sim)}) {
        t.r.roteiro.responder(resposta);
        t.clicar("btnVideoExcluir");
        ASSERT_FALSE(t.r.roteiro.mostradas.isEmpty());
        EXPECT_EQ(t.r.roteiro.mostradas.last().texto, QStringLiteral("Excluir video?\n"));
        EXPECT_EQ(t.r.roteiro.mostradas.last().padrao, int(CInteracaoUsuario::Sim));
        EXPECT_EQ(QFileInfo::exists(caminhoDados(QStringLiteral("GravaVideo/6.gvd"))),
                  resposta == CInteracaoUsuario::Nao);
    }
    EXPECT_EQ(linhaDo(6), -1);
    EXPECT_EQ(t.w<QLineEdit>("txtVideoNome")->text(), QStringLiteral("seis"));
}

// Generate Videos asks the window to record; a double click replays one
// script only while a study's 3D view and the window's data store are
// there: the store's list narrowed to it. Without them nothing is emitted.
TEST(PainelAvaliacao, GenerateRecordsAndADoubleClickReplaysOneScript) {
    Painel t;
    t.abaVideos();
    gravarRoteiro(1, "um", 0, 90, 1);
    gravarRoteiro(2, "dois", 0, 90, 1);
    t.p->carregarVideos();
    QSignalSpy gerar(t.p.get(), &CAvaliacaoWidget::signalGerarVideos);
    t.apertar("btnVideoGerar");
    ASSERT_EQ(gerar.size(), 1);  // on the press
    t.soltar("btnVideoGerar");
    EXPECT_TRUE(gerar.takeFirst().at(0).toBool());
    t.p->mostrarGerarVideos(false);
    EXPECT_FALSE(t.w<QPushButton>("btnVideoGerar")->isVisible());
    EXPECT_FALSE(t.w<QPushButton>("btnVideoGerar")->isEnabled());
    t.p->mostrarGerarVideos(true);
    EXPECT_TRUE(t.w<QPushButton>("btnVideoGerar")->isVisible());

    QTableView* tab = t.videos();
    int linha2 = tab->model()->index(0, 0).data().toInt() == 2 ? 0 : 1;
    QTest::mouseDClick(tab->viewport(), Qt::LeftButton, {}, Painel::linha(tab, linha2));
    EXPECT_TRUE(gerar.isEmpty());  // no study: nothing

    CBuildPST dados;
    vtkNew<vtkRenderWindow> janela;
    t.p->setDadosEstudo([&dados] { return &dados; });
    t.p->setJanela3d([&janela] { return janela.Get(); });
    ASSERT_EQ(dados.gravaVideo()->rowCount(), 2);
    QTest::mouseDClick(tab->viewport(), Qt::LeftButton, {}, Painel::linha(tab, linha2));
    ASSERT_EQ(gerar.size(), 1);
    EXPECT_FALSE(gerar.takeFirst().at(0).toBool());
    ASSERT_EQ(dados.gravaVideo()->rowCount(), 1);
    EXPECT_EQ(dados.gravaVideo()->lista.first()->id, 2);
}

// The log box: one paragraph per message; emptied by limparLog.
TEST(PainelAvaliacao, TheLogBoxKeepsTheMessages) {
    Painel t;
    t.p->adicionarLog(QStringLiteral("primeira <b>linha</b>"));
    t.p->adicionarLog(QStringLiteral("segunda"));
    EXPECT_EQ(t.p->log(), (QStringList{"primeira <b>linha</b>", "segunda"}));
    t.p->limparLog();
    EXPECT_TRUE(t.w<QTextEdit>("txtLog")->toPlainText().isEmpty());
}

// The form's texts in English, and the Videos tab's tool tip.
TEST(PainelAvaliacao, TheFormSpeaksEnglish) {
    Painel t("en-US");
    EXPECT_EQ(t.w<QPushButton>("btnVideoGerar")->text(), QStringLiteral("Generate Videos"));
    EXPECT_EQ(t.w<QPushButton>("btnRemoverAvaliacao")->text(), QStringLiteral("No evaluation"));
    EXPECT_EQ(t.w<QLabel>("label_20")->text(), QStringLiteral("Name :"));
    EXPECT_EQ(t.w<QLabel>("label_24")->text(), QStringLiteral("Evaluation:"));
    EXPECT_EQ(t.w<QTabWidget>("tabWidget2")->tabText(1), QStringLiteral("Videos"));
    EXPECT_EQ(t.w<QWidget>("tabVideo")->toolTip(), QStringLiteral("Videos"));
    EXPECT_EQ(t.avaliacoes()->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Name"));
    // The context menu: the translation table's texts where it has them.
    QStringList rotulos;
    t.r.roteiro.responderMenu([&rotulos](QMenu* m) {
        for (QAction* a : m->actions()) rotulos << a->text();
        return nullptr;
    });
    QTableView* tab = t.avaliacoes();
    QContextMenuEvent e(QContextMenuEvent::Mouse, Painel::linha(tab, 0),
                        tab->viewport()->mapToGlobal(Painel::linha(tab, 0)));
    QApplication::sendEvent(tab->viewport(), &e);
    EXPECT_EQ(rotulos, (QStringList{"Edit", "Set as vertical and horizontal plane", "Update", "Export STL - all",
                                    "Export STL - separate"}));
}
