// The small planning windows on their own: the rotation
// widget's spring-back sliders, the duplicate dialog over a nested plan, the
// save-as-template wizard over a phantom study with three legs and three
// landmarks (its file checked byte by byte), the occlusogram form and the
// angulation window's step buttons.

#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuarioRoteiro.h"
#include "app/CamposFixos.h"
#include "app/ListasPontos.h"
#include "app/RegistroPonto.h"
#include "app/Traducao.h"
#include "mainwindow/ui/ApoioPaineis.h"
#include "panels/CAtorRotacaoWidget.h"
#include "panels/CfrmDuplicaArco.h"
#include "panels/CfrmOclusograma.h"
#include "panels/CfrmSalvarTemplate.h"
#include "panels/frmAngulacao.h"
#include "stores/CAtor.h"
#include "stores/CBuildPST.h"
#include "stores/CFases.h"
#include "stores/CPlanoTratamento.h"
#include "stores/CPontosPST.h"
#include "stores/Ponto.h"
#include "stores/Template.h"
#include "support/AmbienteTeste.h"
#include "support/LimiteGravacao.h"
#include "support/OuvinteVazio.h"
#include "views/volume3d/CListaElementos.h"
#include "volume/CVolumeCTR.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <cstring>
#include <memory>

using ozra::teste::aplicacao;

namespace {

/// The interface language for one test; Portuguese again afterwards.
struct Idioma {
    explicit Idioma(const char* codigo) {
        aplicacao();
        configuracaoGlobal()->idioma = QString::fromLatin1(codigo);
    }
    ~Idioma() { configuracaoGlobal()->idioma = QStringLiteral("pt-BR"); }
};

/// The window as the user sees it, under build/screenshots/planning/.
void capturar(QWidget& w, const char* nome) {
    const QString pasta = QStringLiteral(OZRA_BINARY_DIR "/screenshots/planning");
    QDir().mkpath(pasta);
    // The offscreen platform says it cannot size a top-level window by hint.
    ozra::teste::AvisoEsperado aviso(QStringLiteral("propagateSizeHints"));
    w.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&w)) << nome;
    const QImage img = w.grab().toImage();
    EXPECT_FALSE(img.isNull()) << nome;
    EXPECT_TRUE(img.save(pasta + QLatin1Char('/') + QString::fromLatin1(nome))) << nome;
}

double soma(const QSignalSpy& espiao) {
    double s = 0;
    for (const QList<QVariant>& chamada : espiao) s += chamada.at(0).toDouble();
    return s;
}

}  // namespace

// --- the rotation widget ------------------------------------------------------------------------

// One table of what the user does with a slider and what it reports: the
// increments of each step (summed), where the slider stands and what its
// value label shows. A drag holds the slider down through every value on
// the way; the release springs back without a report.
TEST(DialogosPlanejamento, TheRotationSlidersReportTenthsAndSpringBackSilently) {
    Idioma idioma("pt-BR");
    CAtorRotacaoWidget w;
    EXPECT_EQ(w.height(), 220);
    EXPECT_EQ(w.width(), 312);
    enum Acao { Arrastar, Soltar, Tecla, Reiniciar, Mesmo };
    struct Passo {
        Acao acao;
        int argumento;  // the value dragged to, or the key
        double soma;
        int valor;
        const char* rotulo;
    };
    const struct {
        const char* deslizador;
        const char* rotulo;
        const char* sinal;
        std::vector<Passo> passos;
    } casos[] = {
        {"sldCoronal",
         "lblCoronalValor",
         SIGNAL(signalDeltaCoronal(double)),
         {{Arrastar, 37, 3.7, 37, "3.7deg"},
          {Arrastar, 20, -1.7, 20, "2.0deg"},
          {Soltar, 0, 0, 0, "0.0deg"},
          {Tecla, Qt::Key_Right, 0.1, 1, "0.1deg"},
          {Tecla, Qt::Key_PageUp, 1.0, 11, "1.1deg"},
          {Tecla, Qt::Key_Left, -0.1, 10, "1.0deg"},
          {Mesmo, 0, 0, 10, "1.0deg"},
          {Reiniciar, 0, 0, 0, "0.0deg"},
          // A reset in the middle of a drag: what follows counts from 0.
          {Arrastar, 30, 3.0, 30, "3.0deg"},
          {Reiniciar, 0, 0, 0, "0.0deg"},
          {Arrastar, 2, 0.2, 2, "0.2deg"},
          {Soltar, 0, 0, 0, "0.0deg"},
          // One drag turns at most 15 degrees.
          {Arrastar, 400, 15.0, 150, "15.0deg"},
          {Soltar, 0, 0, 0, "0.0deg"}}},
        {"sldMovX",
         "lblMovXValor",
         SIGNAL(signalDeltaMovX(double)),
         {{Arrastar, 125, 12.5, 125, "12.5"},
          {Soltar, 0, 0, 0, "0.0"},
          {Tecla, Qt::Key_PageDown, -1.0, -10, "-1.0"},
          {Reiniciar, 0, 0, 0, "0.0"},
          {Arrastar, -900, -50.0, -500, "-50.0"},
          {Soltar, 0, 0, 0, "0.0"}}},
    };
    for (const auto& c : casos) {
        auto* s = w.findChild<QSlider*>(QString::fromLatin1(c.deslizador));
        auto* rotulo = w.findChild<QLabel*>(QString::fromLatin1(c.rotulo));
        ASSERT_TRUE(s && rotulo) << c.deslizador;
        EXPECT_EQ(rotulo->text(), QString::fromLatin1(c.rotulo[3] == 'C' ? "0,0deg" : "0,0")) << "after the reset";
        int k = 0;
        for (const Passo& p : c.passos) {
            SCOPED_TRACE(testing::Message() << c.deslizador << " step " << k++);
            QSignalSpy espiao(&w, c.sinal);
            // No other slider reports.
            QSignalSpy todos(&w, SIGNAL(signalDeltaAxial(double)));
            switch (p.acao) {
                case Arrastar: {
                    s->setSliderDown(true);
                    const int alvo = std::clamp(p.argumento, s->minimum(), s->maximum());
                    for (int v = s->value(); v != alvo;) {
                        v += alvo > v ? 1 : -1;
                        s->setValue(v);
                    }
                    s->setValue(p.argumento);  // beyond the end: held at the end
                    break;
                }
                case Soltar: s->setSliderDown(false); break;
                case Tecla: QTest::keyClick(s, static_cast<Qt::Key>(p.argumento)); break;
                case Reiniciar: w.reiniciar(); break;
                case Mesmo: s->setValue(s->value()); break;
            }
            EXPECT_NEAR(soma(espiao), p.soma, 1e-9);
            if (p.acao == Soltar || p.acao == Reiniciar || p.acao == Mesmo) {
                EXPECT_EQ(espiao.count(), 0);
            }
            if (p.acao == Tecla) {
                EXPECT_EQ(espiao.count(), 1);
            }
            EXPECT_EQ(todos.count(), 0);
            EXPECT_EQ(s->value(), p.valor);
            EXPECT_EQ(rotulo->text(), comSeparadorDecimal(QString::fromLatin1(p.rotulo)));
        }
    }
    w.findChild<QSlider*>(QStringLiteral("sldAxial"))->setValue(-42);
    capturar(w, "rotacao_ator.png");
    // Its own texts: the titles by language, the rows' names.
    EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("lblTituloRotacao"))->text(),
              QString::fromUtf8("Rotação Incremental do Ator"));
    EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("lblMovZ"))->text(), QStringLiteral("Z:"));
    Idioma ingles("en-US");
    CAtorRotacaoWidget en;
    EXPECT_EQ(en.findChild<QLabel*>(QStringLiteral("lblTituloPosicao"))->text(),
              QStringLiteral("Incremental Actor Position"));
    EXPECT_EQ(en.findChild<QLabel*>(QStringLiteral("lblSagital"))->text(), QStringLiteral("Sagital:"));
}

// --- the duplicate dialog -----------------------------------------------------------------------

namespace {

/// A plan nested three levels deep (1 > 2 > 3), a second top phase 6, and
/// phase 4 whose parent 5 comes after it in the list.
struct PlanoAninhado {
    ozra::teste::AvisoEsperado aviso{QStringLiteral("propagateSizeHints")};
    CBuildPST dados;
    explicit PlanoAninhado() {
        aplicacao();
        CPlanoTratamento* plano = dados.fases();
        const struct {
            int id;
            const char* nome;
            int pai;
        } fases[] = {{1, "Arcos", 0}, {2, "Superior", 1}, {3, "Guia", 2},
                     {4, "Solta", 5}, {5, "Tardia", 0},   {6, "Outra", 0}};
        QHash<int, CFases*> feitas;
        for (const auto& f : fases) {
            auto* nova = new CFases();
            nova->numero = f.id;
            nova->setDescricao(QString::fromLatin1(f.nome));
            feitas.insert(f.id, nova);
            plano->fases.append(nova);
        }
        for (const auto& f : fases)
            if (f.pai) feitas[f.id]->pai = feitas[f.pai];
    }
};

QTreeWidgetItem* itemDaFase(QTreeWidget* arvore, int id) {
    for (QTreeWidgetItemIterator it(arvore); *it; ++it)
        if ((*it)->data(0, Qt::StatusTipRole).toInt() == id) return *it;
    return nullptr;
}

}  // namespace

TEST(DialogosPlanejamento, TheDuplicateDialogSetsPaneAndValueByNameAndShowsThePlansNesting) {
    Idioma idioma("pt-BR");
    PlanoAninhado p;
    CfrmDuplicaArco d(nullptr, Qt::Window | Qt::FramelessWindowHint, &p.dados);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Duplicar Elemento"));
    EXPECT_EQ(d.size(), QSize(349, 370));
    EXPECT_EQ(d.resultado, 0);
    auto* nome = d.findChild<QComboBox*>(QStringLiteral("cmbNome"));
    auto* lado = d.findChild<QComboBox*>(QStringLiteral("cmbLado"));
    auto* valor = d.findChild<QDoubleSpinBox*>(QStringLiteral("spinMaisMenos"));
    auto* espelhar = d.findChild<QCheckBox*>(QStringLiteral("ckbEspelhar"));
    ASSERT_TRUE(nome && lado && valor && espelhar);
    EXPECT_FALSE(valor->isEnabled());
    EXPECT_EQ(valor->minimum(), -99.99);
    EXPECT_EQ(valor->maximum(), 99.99);
    EXPECT_EQ(valor->singleStep(), 0.5);
    EXPECT_EQ(espelhar->layoutDirection(), Qt::RightToLeft);
    EXPECT_FALSE(d.espelhar());
    EXPECT_EQ(d.findChild<QGroupBox*>(QStringLiteral("groupBox"))->title(), QString::fromUtf8("Opções"));
    // What each name choice does, in the order a user picks them.
    const struct {
        int indice;
        const char* lado;
        int getLado;
        double valor;
        bool habilitado;
        const char* getNome;
    } escolhas[] = {
        {2, "Axial Inferior", 103, -2.5, true, "Arco Inferior"},
        {0, "Axial Inferior", 103, 0, false, ""},  // "Manter" leaves the pane
        {1, "Axial Superior", 3, 2.5, true, "Arco Superior"},
        {0, "Axial Superior", 3, 0, false, ""},
    };
    for (const auto& e : escolhas) {
        nome->setCurrentIndex(e.indice);
        EXPECT_EQ(lado->currentText(), QString::fromLatin1(e.lado)) << e.indice;
        EXPECT_EQ(d.getLado(), e.getLado) << e.indice;
        EXPECT_DOUBLE_EQ(d.getValor(), e.valor) << e.indice;
        EXPECT_EQ(valor->isEnabled(), e.habilitado) << e.indice;
        EXPECT_EQ(d.getNome(), QString::fromLatin1(e.getNome)) << e.indice;
    }
    d.alteraCorteAtual();
    EXPECT_EQ(d.getLado(), 103);

    // The plan's nesting, fully expanded; a phase whose parent comes later
    // stands at the top.
    auto* arvore = d.findChild<QTreeWidget*>(QStringLiteral("tvwFases"));
    ASSERT_TRUE(arvore);
    EXPECT_EQ(arvore->headerItem()->text(0), QStringLiteral("Fases"));
    ASSERT_EQ(arvore->topLevelItemCount(), 4);
    QStringList topo;
    for (int k = 0; k < arvore->topLevelItemCount(); ++k) topo << arvore->topLevelItem(k)->text(0);
    EXPECT_EQ(topo, (QStringList{"Arcos", "Solta", "Tardia", "Outra"}));
    QTreeWidgetItem* guia = itemDaFase(arvore, 3);
    ASSERT_TRUE(guia && guia->parent() && guia->parent()->parent());
    EXPECT_EQ(guia->parent()->text(0), QStringLiteral("Superior"));
    EXPECT_EQ(guia->parent()->parent()->text(0), QStringLiteral("Arcos"));
    for (QTreeWidgetItemIterator it(arvore); *it; ++it) {
        EXPECT_FALSE((*it)->icon(0).isNull()) << (*it)->text(0).toStdString();
        if ((*it)->childCount()) {
            EXPECT_TRUE((*it)->isExpanded()) << (*it)->text(0).toStdString();
        }
    }

    // OK without a current phase gives 0; with one, its id.
    d.resultado = 6;
    d.ok();
    EXPECT_EQ(d.resultado, 0);
    arvore->setCurrentItem(guia);
    d.ok();
    EXPECT_EQ(d.resultado, 3);
    // A double-click on a phase returns it at once and closes the dialog.
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    QTreeWidgetItem* outra = itemDaFase(arvore, 6);
    const QPoint onde = arvore->visualItemRect(outra).center();
    QTest::mouseClick(arvore->viewport(), Qt::LeftButton, Qt::NoModifier, onde);
    QTest::mouseDClick(arvore->viewport(), Qt::LeftButton, Qt::NoModifier, onde);
    EXPECT_EQ(d.resultado, 6);
    EXPECT_FALSE(d.isVisible());
    // Escape after the opener's preset counts as Cancel.
    d.resultado = 2;
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    QTest::keyClick(&d, Qt::Key_Escape);
    EXPECT_EQ(d.resultado, 0);
    EXPECT_FALSE(d.isVisible());
    // So does Cancel.
    d.resultado = 2;
    d.cancelar();
    EXPECT_EQ(d.resultado, 0);
    nome->setCurrentIndex(1);
    arvore->setCurrentItem(guia);
    capturar(d, "duplicar_elemento.png");
}

TEST(DialogosPlanejamento, TheDuplicateDialogsOptionsTitleFollowsTheLanguageAloneAndAStudyWithoutPlanListsNothing) {
    Idioma idioma("en-US");
    CfrmDuplicaArco d;
    EXPECT_EQ(d.findChild<QGroupBox*>(QStringLiteral("groupBox"))->title(), QStringLiteral("Options"));
    EXPECT_EQ(d.findChild<QPushButton*>(QStringLiteral("btnCancelar"))->text(), QStringLiteral("Cancelar"));
    EXPECT_EQ(d.findChild<QCheckBox*>(QStringLiteral("ckbEspelhar"))->text(), QStringLiteral("Espelhar:"));
    EXPECT_EQ(d.findChild<QTreeWidget*>(QStringLiteral("tvwFases"))->topLevelItemCount(), 0);
}

// --- the save-as-template wizard -------------------------------------------------------------

namespace {

/// A study with a closed three-leg element and three landmark definitions
/// in the data folder ("Zeta" 7, "Alfa" 3, "Beta" 12), of which 3 and 12
/// are marked; the scripted user answers.
struct EstudoPernas {
    ozra::teste::AvisoEsperado aviso{QStringLiteral("propagateSizeHints")};
    ozra::teste::RoteiroInstalado r;
    ozra::teste::OuvinteVazio ouvinte;
    std::unique_ptr<CVolumeCTR> estudo;
    CAtor* elemento = nullptr;
    int indice = -1;
    static constexpr double kPernas[3][3] = {{10, 20, 30}, {15.5, 22, 31}, {-4, 8, 12.25}};

    EstudoPernas() {
        aplicacao();
        configuracaoGlobal()->idioma = "pt-BR";
        QDir(caminhoDados(QStringLiteral("templates"))).removeRecursively();
        const struct {
            int id;
            const char* nome;
        } pontos[] = {{7, "Zeta"}, {3, "Alfa"}, {12, "Beta"}};
        for (const auto& p : pontos) {
            Ponto registro;
            registro.id = p.id;
            ozra::binario::definirCampo(registro.nome, QString::fromLatin1(p.nome), ozra::binario::Codificacao::Utf8);
            EXPECT_TRUE(CPontosPST::salvarPonto(QStringLiteral("%1.pto").arg(p.id), registro, true));
        }
        estudo = std::make_unique<CVolumeCTR>();
        estudo->setListener(&ouvinte);
        configuracaoGlobal()->volumeAtual = estudo.get();
        marcar(3, 1, 2, 3);
        marcar(12, -10, 5, 0.25);
        elemento = estudo->elementos->adicionarCurva(QStringLiteral("Guia"));
        elemento->curva->fechada = true;
        for (const auto& p : kPernas) elemento->adicionarPonto(0, p[0], p[1], p[2]);
        indice = estudo->elementos->elementos.indexOf(elemento);
    }
    ~EstudoPernas() {
        configuracaoGlobal()->volumeAtual = nullptr;
        configuracaoGlobal()->idioma = "pt-BR";
    }
    void marcar(int id, double x, double y, double z) {
        auto* r = new RegistroPonto();
        r->id = id;
        definirPonto(r, x, y, z);
        estudo->pontos->lista1 << r;
    }
    /// A wizard over the element, as its openers prepare it.
    std::unique_ptr<CfrmSalvarTemplate> assistente() {
        auto w = std::make_unique<CfrmSalvarTemplate>();
        w->indiceElemento = indice;
        w->setControlador(estudo.get());
        return w;
    }
    bool marcada(int perna) const {
        const double* p = kPernas[perna - 1];
        return estudo->pernaMarcada[0] == p[0] && estudo->pernaMarcada[1] == p[1] && estudo->pernaMarcada[2] == p[2];
    }
};

QComboBox* combo(CfrmSalvarTemplate& w) {
    return w.findChild<QComboBox*>(QStringLiteral("cmbPonto"));
}
QString legenda(CfrmSalvarTemplate& w) {
    return w.findChild<QLabel*>(QStringLiteral("lblPerna"))->text();
}
void clicar(CfrmSalvarTemplate& w, const char* botao) {
    QTest::mouseClick(w.findChild<QPushButton*>(QString::fromLatin1(botao)), Qt::LeftButton);
}
void escolherPonto(CfrmSalvarTemplate& w, const char* nome) {
    QComboBox* c = combo(w);
    c->setCurrentIndex(c->findText(QString::fromLatin1(nome)));
}

}  // namespace

TEST(DialogosPlanejamento, TheWizardGoesRoundTheLegsAndKeepsEachLegsPoint) {
    EstudoPernas e;
    auto w = e.assistente();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Salvar Template"));
    EXPECT_EQ(w->size(), QSize(295, 127));
    EXPECT_EQ(w->findChild<QPushButton*>(QStringLiteral("btnSalvar"))->text(), QStringLiteral("Fechar e Salvar"));
    // The landmarks by name, whatever their ids; the first chosen.
    QComboBox* c = combo(*w);
    ASSERT_EQ(c->count(), 3);
    EXPECT_EQ((QStringList{c->itemText(0), c->itemText(1), c->itemText(2)}), (QStringList{"Alfa", "Beta", "Zeta"}));
    EXPECT_EQ((QList<int>{c->itemData(0).toInt(), c->itemData(1).toInt(), c->itemData(2).toInt()}),
              (QList<int>{3, 12, 7}));
    EXPECT_EQ(c->currentIndex(), 0);
    EXPECT_EQ(w->pontosPerna(), (QList<int>{0, 0, 0}));
    EXPECT_EQ(legenda(*w), QStringLiteral("# Perna: 1"));
    EXPECT_TRUE(e.marcada(1)) << "the first leg is marked as the wizard starts";
    // Next three times comes back to leg 1, each leg marked in turn.
    escolherPonto(*w, "Beta");
    for (int perna : {2, 3, 1}) {
        clicar(*w, "btnAvancar");
        EXPECT_EQ(w->pernaAtual(), perna);
        EXPECT_EQ(legenda(*w), QStringLiteral("# Perna: %1").arg(perna));
        EXPECT_TRUE(e.marcada(perna)) << perna;
    }
    // Legs 2 and 3 took what the list showed as the user moved on.
    EXPECT_EQ(w->pontosPerna(), (QList<int>{12, 12, 12}));
    EXPECT_EQ(c->currentText(), QStringLiteral("Beta"));
    // Back on leg 1 goes to leg 3; a leg's point is chosen again when it
    // comes back.
    escolherPonto(*w, "Alfa");
    clicar(*w, "btnVoltar");
    EXPECT_EQ(w->pernaAtual(), 3);
    EXPECT_TRUE(e.marcada(3));
    EXPECT_EQ(c->currentText(), QStringLiteral("Beta"));
    escolherPonto(*w, "Zeta");
    clicar(*w, "btnAvancar");
    EXPECT_EQ(w->pernaAtual(), 1);
    EXPECT_EQ(c->currentText(), QStringLiteral("Alfa"));
    clicar(*w, "btnVoltar");
    EXPECT_EQ(c->currentText(), QStringLiteral("Zeta"));
    EXPECT_EQ(w->pontosPerna(), (QList<int>{3, 12, 7}));
    capturar(*w, "salvar_template.png");
}

TEST(DialogosPlanejamento, TheWizardsCaptionAndTooltipsFollowTheLanguageAndItsTitleStays) {
    for (const char* lingua : {"en-US", "pt-BR"}) {
        EstudoPernas e;
        configuracaoGlobal()->idioma = QString::fromLatin1(lingua);
        auto w = e.assistente();
        const bool ingles = lingua[0] == 'e';
        EXPECT_EQ(legenda(*w), ingles ? QStringLiteral("# Leg: 1") : QStringLiteral("# Perna: 1"));
        EXPECT_EQ(w->findChild<QPushButton*>(QStringLiteral("btnAvancar"))->toolTip(),
                  ingles ? QStringLiteral("Next") : QString::fromUtf8("Avançar"));
        EXPECT_EQ(w->findChild<QPushButton*>(QStringLiteral("btnVoltar"))->toolTip(),
                  ingles ? QStringLiteral("Back") : QStringLiteral("Voltar"));
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Salvar Template"));
        EXPECT_TRUE(w->findChild<QPushButton*>(QStringLiteral("btnAvancar"))->text().isEmpty());
        EXPECT_FALSE(w->findChild<QPushButton*>(QStringLiteral("btnAvancar"))->icon().isNull());
    }
}

// The file written is checked byte by byte: the marker "novo" and its NUL,
// the 232-byte record (id 0, the closed flag as the kind byte), the count,
// then one 240-byte item per leg with its landmark id and its offset from
// that landmark (unvisited legs: 0 and the leg's own position).
TEST(DialogosPlanejamento, SavingWritesTheLegsOffsetsFromTheirLandmarksByteForByte) {
    EstudoPernas e;
    auto w = e.assistente();
    escolherPonto(*w, "Beta");
    e.r.roteiro.responderArquivo(QDir(caminhoDados(QStringLiteral("templates"))).filePath(QStringLiteral("guia")));
    clicar(*w, "btnSalvar");
    ASSERT_EQ(e.r.roteiro.arquivosSalvarPedidos.size(), 1);
    const CInteracaoUsuario::PedidoArquivo& pedido = e.r.roteiro.arquivosSalvarPedidos.first();
    EXPECT_EQ(pedido.titulo, QStringLiteral("Salvar template"));
    EXPECT_EQ(pedido.pasta, caminhoDados(QStringLiteral("templates")));
    EXPECT_EQ(pedido.filtros, QStringList{QStringLiteral("Templates (*.tpt)")});
    EXPECT_EQ(w->pontosPerna(), (QList<int>{12, 0, 0})) << "unvisited legs store 0";
    EXPECT_TRUE(e.r.roteiro.mostradas.isEmpty());
    const QString arquivo = caminhoDados(QStringLiteral("templates/guia.tpt"));
    const QByteArray b = ozra::teste::lerArquivo(arquivo);
    ASSERT_EQ(b.size(), 5 + 232 + 4 + 3 * 240) << "the name got \".tpt\"";
    EXPECT_EQ(std::memcmp(b.constData(), "novo\0", 5), 0);
    const char* registro = b.constData() + 5;
    std::int32_t id = -1;
    std::memcpy(&id, registro, 4);
    EXPECT_EQ(id, 0);
    EXPECT_EQ(registro[4], 1) << "the kind byte: the element's closed flag";
    for (int k = 5; k < 232; ++k) EXPECT_EQ(registro[k], 0) << "record byte " << k;
    std::int32_t n = 0;
    std::memcpy(&n, b.constData() + 5 + 232, 4);
    EXPECT_EQ(n, 3);
    const double marco[3] = {-10, 5, 0.25};  // landmark 12
    for (int i = 0; i < 3; ++i) {
        const char* item = b.constData() + 5 + 232 + 4 + i * 240;
        std::int32_t ponto = -1;
        std::memcpy(&ponto, item, 4);
        EXPECT_EQ(ponto, i == 0 ? 12 : 0) << i;
        for (int eixo = 0; eixo < 3; ++eixo) {
            double v = 0;
            std::memcpy(&v, item + 8 + 8 * eixo, 8);
            const double esperado = EstudoPernas::kPernas[i][eixo] - (i == 0 ? marco[eixo] : 0);
            EXPECT_DOUBLE_EQ(v, esperado) << "leg " << i << " axis " << eixo;
        }
        for (int k : {4, 5, 6, 7}) EXPECT_EQ(item[k], 0);
        for (int k = 32; k < 240; ++k) EXPECT_EQ(item[k], 0) << "item " << i << " byte " << k;
    }
    // The template store reads the file back (here with no study to look
    // the landmarks up in, so the offsets stay as written).
    std::unique_ptr<Template> lido(carregarTemplate(arquivo, false));
    ASSERT_EQ(lido->itens.size(), 3);
    EXPECT_TRUE(lido->fechada);
    EXPECT_EQ(lido->itens.at(0).idPonto, 12);
    EXPECT_DOUBLE_EQ(lido->itens.at(0).x, EstudoPernas::kPernas[0][0] - marco[0]);
    EXPECT_DOUBLE_EQ(lido->itens.at(1).z, EstudoPernas::kPernas[1][2]);
}

// A cancelled file dialog writes nothing and says nothing; a file that
// cannot be written is named to the user and the file it would have
// replaced stays whole; a landmark the study has not marked counts as the
// origin.
TEST(DialogosPlanejamento, ACancelWritesNothingAndAFailedWriteIsToldAndKeepsTheOldFile) {
    EstudoPernas e;
    const QString arquivo = caminhoDados(QStringLiteral("templates/guia.tpt"));
    {
        auto w = e.assistente();
        e.r.roteiro.responderArquivo(QString());
        clicar(*w, "btnSalvar");
        EXPECT_FALSE(QFile::exists(arquivo));
        EXPECT_TRUE(e.r.roteiro.mostradas.isEmpty());
    }
    {
        auto w = e.assistente();
        escolherPonto(*w, "Zeta");  // defined, not marked
        e.r.roteiro.responderArquivo(arquivo);
        clicar(*w, "btnSalvar");
        ASSERT_TRUE(QFile::exists(arquivo));
    }
    const QByteArray antes = ozra::teste::lerArquivo(arquivo);
    std::unique_ptr<Template> lido(carregarTemplate(arquivo, false));
    ASSERT_EQ(lido->itens.size(), 3);
    EXPECT_EQ(lido->itens.at(0).idPonto, 7);
    EXPECT_DOUBLE_EQ(lido->itens.at(0).x, EstudoPernas::kPernas[0][0]);
    {
        auto w = e.assistente();
        escolherPonto(*w, "Alfa");
        e.r.roteiro.responderArquivo(arquivo);
        ozra::teste::LimiteGravacao limite(100);
        clicar(*w, "btnSalvar");
    }
    EXPECT_EQ(ozra::teste::lerArquivo(arquivo), antes);
    ASSERT_EQ(e.r.roteiro.mostradas.size(), 1);
    EXPECT_TRUE(e.r.roteiro.mostradas.first().texto.contains(QStringLiteral("guia.tpt")))
        << e.r.roteiro.mostradas.first().texto.toStdString();
    EXPECT_EQ(e.r.roteiro.mostradas.first().icone, CInteracaoUsuario::Icone::Critico);
}

TEST(DialogosPlanejamento, AnElementWithoutLegsIsNamedToTheUserAndTheWizardClosesAtOnce) {
    EstudoPernas e;
    e.elemento->curva->itens.clear();
    auto w = e.assistente();
    ASSERT_EQ(e.r.roteiro.mostradas.size(), 1);
    EXPECT_TRUE(w->pontosPerna().isEmpty());
    EXPECT_EQ(w->exec(), QDialog::Rejected) << "it does not wait for the user";
    EXPECT_FALSE(w->isVisible());
    // Its buttons do nothing, and no file is asked for.
    clicar(*w, "btnAvancar");
    clicar(*w, "btnVoltar");
    EXPECT_EQ(w->pernaAtual(), 1);
    EXPECT_EQ(e.r.roteiro.arquivosSalvarPedidos.size(), 0);
}

// --- the occlusogram form -----------------------------------------------------------------------

TEST(DialogosPlanejamento, TheOcclusogramFormHasItsButtonsStatesAndAFixedHeight) {
    for (const char* lingua : {"pt-BR", "en-US"}) {
        Idioma idioma(lingua);
        ozra::teste::AvisoEsperado aviso(QStringLiteral("propagateSizeHints"));
        CfrmOclusograma o;
        EXPECT_EQ(o.objectName(), QStringLiteral("frmOclusograma"));
        EXPECT_EQ(o.windowTitle(), QStringLiteral("frmOclusograma"));
        EXPECT_EQ(o.size(), QSize(449, 300));
        const bool ingles = lingua[0] == 'e';
        // Only the right-hand title follows the language.
        EXPECT_EQ(o.findChild<QGroupBox*>(QStringLiteral("groupBox_2"))->title(),
                  ingles ? QStringLiteral("4QJX Oclusogram Movement: ")
                         : QString::fromUtf8("Movimentação Oclusograma 4QJX : "));
        EXPECT_EQ(o.findChild<QGroupBox*>(QStringLiteral("groupBox"))->title(), QStringLiteral("Oclusograma : "));
        EXPECT_EQ(o.findChild<QLabel*>(QStringLiteral("label_13"))->text(), QStringLiteral("Giro :"));
        EXPECT_EQ(o.findChild<QComboBox*>(QStringLiteral("cmbReposicao"))->currentText(),
                  QStringLiteral("Reposicionamento Cirurgico"));
        // The visibility buttons start checked, the apply toggles not; each
        // shows its off picture unchecked and its on picture checked.
        const struct {
            const char* nome;
            int fase;
            bool marcado;
        } botoes[] = {{"btnAtualSup", 92, true}, {"btnAtualInf", 110, true},  {"btn4qjxSup", 128, true},
                      {"btn4qjxInf", 129, true}, {"btnReplicaSup", 0, false}, {"btnReplicaInf", 0, false}};
        for (const auto& b : botoes) {
            auto* t = o.findChild<QToolButton*>(QString::fromLatin1(b.nome));
            ASSERT_TRUE(t) << b.nome;
            EXPECT_TRUE(t->isCheckable()) << b.nome;
            EXPECT_EQ(t->isChecked(), b.marcado) << b.nome;
            EXPECT_EQ(t->iconSize(), QSize(48, 48)) << b.nome;
            EXPECT_EQ(t->cursor().shape(), Qt::PointingHandCursor) << b.nome;
            EXPECT_TRUE(t->toolTip().isEmpty()) << b.nome;
            const QImage off = t->icon().pixmap(48, QIcon::Normal, QIcon::Off).toImage();
            const QImage on = t->icon().pixmap(48, QIcon::Normal, QIcon::On).toImage();
            EXPECT_FALSE(off.isNull()) << b.nome;
            EXPECT_NE(off, on) << b.nome;
            if (b.fase) {
                EXPECT_EQ(o.botaoFase(b.fase), t) << b.nome;
            }
        }
        EXPECT_EQ(o.botaoFase(111), nullptr);
        for (const char* nome : {"dsbSupX", "dsbSupY", "dsbGiroSup", "dsbInfX", "dsbInfY", "dsbGiroInf"}) {
            auto* d = o.findChild<QDoubleSpinBox*>(QString::fromLatin1(nome));
            ASSERT_TRUE(d) << nome;
            EXPECT_EQ(d->minimum(), -100000) << nome;
            EXPECT_EQ(d->maximum(), 100000) << nome;
            EXPECT_EQ(d->value(), 0) << nome;
            EXPECT_EQ(d->decimals(), 2) << nome;
        }
        if (!ingles) {
            o.findChild<QToolButton*>(QStringLiteral("btnAtualInf"))->setChecked(false);
            capturar(o, "oclusograma.png");
            o.findChild<QToolButton*>(QStringLiteral("btnAtualInf"))->setChecked(true);
        }
        // The height cannot change; the width can.
        o.resize(620, 480);
        EXPECT_EQ(o.height(), 300);
        EXPECT_EQ(o.width(), 620);
    }
}

// --- the angulation window ----------------------------------------------------------------------

TEST(DialogosPlanejamento, TheAngulationButtonsStepTheirAngleAndTheBoxesClamp) {
    Idioma idioma("pt-BR");
    frmAngulacao a;
    EXPECT_EQ(a.windowTitle(), QString::fromUtf8("Angulações"));
    EXPECT_EQ(a.size(), QSize(416, 161));
    auto caixa = [&a](const char* nome) { return a.findChild<QDoubleSpinBox*>(QString::fromLatin1(nome)); };
    auto apertar = [&a](const char* nome) {
        QTest::mousePress(a.findChild<QPushButton*>(QString::fromLatin1(nome)), Qt::LeftButton);
        QTest::mouseRelease(a.findChild<QPushButton*>(QString::fromLatin1(nome)), Qt::LeftButton);
    };
    EXPECT_DOUBLE_EQ(caixa("txtValor")->value(), 0.5);
    EXPECT_DOUBLE_EQ(caixa("txtValor")->singleStep(), 0.5);
    for (const char* n : {"txtCoronal", "txtSagital", "txtAxial", "txtValor"}) {
        EXPECT_EQ(caixa(n)->minimum(), -360) << n;
        EXPECT_EQ(caixa(n)->maximum(), 360) << n;
    }
    // "+" twice by Coronal turns 10 into 11; the others stay.
    caixa("txtCoronal")->setValue(10);
    apertar("btnMaisCoro");
    apertar("btnMaisCoro");
    EXPECT_DOUBLE_EQ(caixa("txtCoronal")->value(), 11);
    EXPECT_DOUBLE_EQ(caixa("txtSagital")->value(), 0);
    // 359.9 goes to 360, not beyond.
    caixa("txtSagital")->setValue(359.9);
    apertar("btnMaisSagi");
    EXPECT_DOUBLE_EQ(caixa("txtSagital")->value(), 360);
    // A negative step turns the buttons round.
    caixa("txtValor")->setValue(-2);
    apertar("btnMenosAxi");
    EXPECT_DOUBLE_EQ(caixa("txtAxial")->value(), 2);
    apertar("btnMaisAxi");
    EXPECT_DOUBLE_EQ(caixa("txtAxial")->value(), 0);
    // Without a study nothing is read nor applied, and the window stays.
    a.show();
    a.atualizar();
    a.btnFinalizarClick();
    EXPECT_DOUBLE_EQ(caixa("txtCoronal")->value(), 11);
    EXPECT_TRUE(a.isVisible());
    // Its title bar's close only hides it.
    a.close();
    EXPECT_FALSE(a.isVisible());
    EXPECT_FALSE(a.testAttribute(Qt::WA_DeleteOnClose));
    Idioma ingles("en-US");
    frmAngulacao en;
    EXPECT_EQ(en.windowTitle(), QStringLiteral("Angulations"));
    EXPECT_EQ(en.findChild<QPushButton*>(QStringLiteral("btnFinalizar"))->text(),
              QStringLiteral("Set as natural position"));
    EXPECT_EQ(en.findChild<QLabel*>(QStringLiteral("label_2"))->text(), QStringLiteral("Sagital :"));
}
