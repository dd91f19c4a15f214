/*
 * Drives frmDisplay through its named controls and checks three results: the requests it makes of
 * the study, the profile files in pastaDados and the values kept in the configuration.
 * EstudoGravado stands in for the study and turns each request into a line of text, so a case can
 * compare what was asked and in which order. The fixture empties the data folder before each case,
 * and a case that needs profiles or settings writes them before it makes the window, which reads
 * them as it is built.
 */
#include "RoteiroDialogos.h"
#include "app/PerfilDisplay.h"
#include "app/ui/IExibicaoEstudo.h"
#include "app/ui/frmDisplay.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTest>

namespace {
// A study that records what the window asks of it.
struct EstudoGravado : IExibicaoEstudo {
    // The window gets the address of this object from perfilAtual and works on it directly, so the
    // cases read here what it changed.
    PerfilDisplay perfil;
    // Requests in the order they came. The two questions, perfilAtual and possuiEsfera, add
    // nothing, so a whole-list comparison is not upset by how often the window asks them.
    QStringList pedidos;
    bool esfera = false;

    PerfilDisplay* perfilAtual() override { return &perfil; }
    void renderizar3d() override { pedidos << "render3d"; }
    void renderizarCortes() override { pedidos << "renderCortes"; }
    void cursorNoCruzamento() override { pedidos << "cruzamento"; }
    void esconderEsfera() override { pedidos << "esconderEsfera"; }
    void visibilidadeCursor(bool e, bool l) override { pedidos << QStringLiteral("cursor %1 %2").arg(e).arg(l); }
    void mostrarCurvaFase(bool m) override { pedidos << QStringLiteral("curva %1").arg(m); }
    void degrade3d(bool l) override { pedidos << QStringLiteral("degrade %1").arg(l); }
    void corFundoCortes(const QColor& c) override { pedidos << "fundo2d " + c.name(); }
    void corFundo3d(const QColor& c) override { pedidos << "fundo3d " + c.name(); }
    void corFerramenta(unsigned c) override {
        // Six hexadecimal digits filled with zeros on the left: 0xff is recorded as "ferramenta
        // 0000ff".
        pedidos << QStringLiteral("ferramenta %1").arg(c, 6, 16, QLatin1Char('0'));
    }
    bool possuiEsfera() override { return esfera; }
    void corEsfera(const QColor& c) override { pedidos << "corEsfera " + c.name(); }
    void tamanhoEsfera(double r) override { pedidos << QStringLiteral("raio %1").arg(r); }
    void marcadorOrientacao() override { pedidos << "orientacao"; }
    void logomarca() override { pedidos << "logo"; }
    void alternarStereo() override { pedidos << "stereo"; }
    void resolucao3d(int p, double d) override { pedidos << QStringLiteral("resolucao %1 %2").arg(p).arg(d); }
    void girarCamera(double a, double e, double r) override {
        pedidos << QStringLiteral("girar %1 %2 %3").arg(a).arg(e).arg(r);
    }
    void fatorFatiar(double f) override { pedidos << QStringLiteral("fatiar %1").arg(f); }
    void atualizarControles() override { pedidos << "controles"; }
};

// Members are built in the order declared, so r is in place with its language before the
// configuration is fetched. The study belongs to the fixture and so outlives the window each case
// makes on its stack.
struct Display : ::testing::Test {
    RoteiroDialogos r{"pt-BR"};
    CConfiguracaoGlobal* cfg = configuracaoGlobal();
    EstudoGravado estudo;

    void SetUp() override {
        // Values cached by an earlier case would otherwise still be answered. The folder is made
        // again after its removal because cases save profiles straight into it.
        cfg->cacheValores.clear();
        QDir(cfg->pastaDados).removeRecursively();
        QDir().mkpath(cfg->pastaDados);
    }
    template <class T>
    static T* achar(QWidget* w, const char* nome) {
        // Searches all descendants, so a control is found inside any tab. A name or type that does
        // not match is reported and null is returned; EXPECT is used because ASSERT cannot leave a
        // function that returns a value.
        T* c = w->findChild<T*>(QLatin1String(nome));
        EXPECT_NE(c, nullptr) << nome;
        return c;
    }
    // The profile names in the order shown; cmbJanela is the list of profiles.
    QStringList itens(frmDisplay& d) {
        QStringList r;
        auto* c = achar<QComboBox>(&d, "cmbJanela");
        for (int i = 0; i < c->count(); ++i) r << c->itemText(i);
        return r;
    }
};
}  // namespace

// The constructor itself writes the missing Design.shw, a full profile of TAMANHO bytes, before
// any button is pressed.
TEST_F(Display, EmptyDataFolderGetsTheDesignProfile) {
    frmDisplay d(nullptr, &estudo);
    EXPECT_EQ(itens(d), QStringList({"Design"}));
    EXPECT_TRUE(QFile::exists(cfg->pastaDados + "Design.shw"));
    EXPECT_EQ(ozra::teste::lerArquivo(cfg->pastaDados + "Design.shw").size(), int(PerfilDisplay::TAMANHO));
    EXPECT_EQ(d.windowTitle(), "Exibir");
    // The window is not shown here, so isVisible would be false for every control. isVisibleTo
    // tells whether this one would appear once the window does.
    EXPECT_FALSE(achar<QCheckBox>(&d, "chkLinhaH")->isVisibleTo(&d));
}

TEST_F(Display, ProfilesListedLowerCaseWithDesignFirstChosen) {
    PerfilDisplay design, exame;
    design.degrade = true;
    exame.regua = false;
    ASSERT_TRUE(exame.salvar(cfg->pastaDados + "exame.shw"));
    ASSERT_TRUE(design.salvar(cfg->pastaDados + "Design.shw"));
    frmDisplay d(nullptr, &estudo);
    EXPECT_EQ(itens(d), QStringList({"design", "exame"}));
    EXPECT_EQ(achar<QComboBox>(&d, "cmbJanela")->currentText(), "design");
    EXPECT_TRUE(estudo.perfil.degrade) << "the chosen profile was read (any case)";
    EXPECT_EQ(estudo.perfil.indicePerfil, 0);
    EXPECT_EQ(cfg->valor("DisplayPerfilAtual"), "design");

    // Unchecking the gradient acts at once and is stored by "Salvar".
    estudo.pedidos.clear();
    achar<QCheckBox>(&d, "chkDegrade")->click();
    EXPECT_FALSE(estudo.perfil.degrade);
    EXPECT_TRUE(estudo.pedidos.contains("degrade 0"));
    EXPECT_TRUE(estudo.pedidos.endsWith("renderCortes"));
    achar<QPushButton>(&d, "btnSalvarPerfil")->click();
    // The list shows "design", but the save went back to Design.shw, the name on disk. Byte 15
    // holds the gradient switch, now 0.
    EXPECT_EQ(ozra::teste::lerArquivo(cfg->pastaDados + "Design.shw").at(15), 0);

    // Choosing the other profile reads it.
    achar<QComboBox>(&d, "cmbJanela")->setCurrentIndex(1);
    EXPECT_FALSE(estudo.perfil.regua);
    EXPECT_FALSE(achar<QCheckBox>(&d, "chkRegua")->isChecked());
}

TEST_F(Display, ThreeDActions) {
    frmDisplay d(nullptr, &estudo);
    auto* fatiar = achar<QComboBox>(&d, "cmbTipoFatiar");
    EXPECT_EQ(fatiar->itemText(1), "No meio");
    fatiar->setCurrentIndex(1);
    EXPECT_TRUE(estudo.pedidos.contains("fatiar 2"));

    // Resampling is expected only in the row where both sliders are above zero; either one at zero
    // leaves it out. The text in resolucao is used only when reamostra is true.
    const struct {
        int ruido, suavizacao;
        bool reamostra;
        const char* resolucao;
    } casos[] = {{0, 15, false, ""}, {3, 15, true, "resolucao 50 1.5"}, {2, 0, false, ""}};
    for (const auto& c : casos) {
        // Cleared before the controls are set, so the whole-list comparison below also proves that
        // moving them asks nothing of the study until Aplicar is clicked.
        estudo.pedidos.clear();
        achar<QSlider>(&d, "sldReducaoRuido")->setValue(c.ruido);
        achar<QSlider>(&d, "sldGaussian")->setValue(c.suavizacao);
        // Set again in each round, so the result does not depend on what Aplicar leaves in the
        // boxes.
        achar<QSpinBox>(&d, "spbHoriz")->setValue(10);
        achar<QSpinBox>(&d, "spbEixo")->setValue(5);
        achar<QPushButton>(&d, "btnAplicar")->click();
        // The horizontal angle passes as it is and the axis angle with its sign turned: 10 and 5
        // give "girar 10 0 -5". One render comes last, after the new resolution and camera are in
        // place.
        const QStringList esperado = c.reamostra ? QStringList({c.resolucao, "girar 10 0 -5", "render3d"})
                                                 : QStringList({"girar 10 0 -5", "render3d"});
        EXPECT_EQ(estudo.pedidos, esperado) << c.ruido << " " << c.suavizacao;
    }
    EXPECT_EQ(achar<QLabel>(&d, "lblRuido")->text(), "2");

    // Sphere actions do nothing of the sphere without one.
    estudo.pedidos.clear();
    d.setTamanhoEsfera(250);
    EXPECT_EQ(estudo.pedidos, QStringList({"render3d"}));
    estudo.esfera = true;
    estudo.pedidos.clear();
    d.setTamanhoEsfera(250);
    // The size is divided by 100 to get the radius: 250 gives 2.5. The radius must be set before
    // the render for it to show.
    EXPECT_EQ(estudo.pedidos, QStringList({"raio 2.5", "render3d"}));
}

TEST_F(Display, ToolbarSchemeParsingAndTheAnnotationGroup) {
    cfg->gravarValor("Schema", "Geral", false);
    // The key is VW plus the scheme's name, here Geral. Entries are id,state pairs split by
    // semicolons: 1 and 23 are on and 2 is off, while the unknown id 99, the empty entry and 12
    // without a state are passed over.
    cfg->gravarValor("VWGeral", "1,1;2,0;99,1;;23,1;12", false);
    cfg->gravarValor("FonteEndo", "0", false);
    frmDisplay d(nullptr, &estudo);
    auto* lista = achar<QListWidget>(&d, "lstControles");
    ASSERT_EQ(lista->count(), 38);
    // Finds a row by the tool's id, kept in its StatusTipRole data. The position will not do,
    // since the rows are not in id order.
    const auto linha = [&](int id) -> QListWidgetItem* {
        for (int i = 0; i < lista->count(); ++i)
            if (lista->item(i)->data(Qt::StatusTipRole).toInt() == id) return lista->item(i);
        return nullptr;
    };
    EXPECT_EQ(linha(1)->checkState(), Qt::Checked);
    EXPECT_EQ(linha(2)->checkState(), Qt::Unchecked);
    EXPECT_EQ(linha(23)->checkState(), Qt::Checked);
    // Ids 1 to 10 fill rows 0 to 9. The annotation entry, 23, comes next at row 10, ahead of its
    // tools 11 to 16 at rows 11 to 16.
    EXPECT_EQ(lista->row(linha(23)), 10);
    EXPECT_EQ(lista->row(linha(11)), 11);
    EXPECT_EQ(lista->row(linha(16)), 16);
    // A stored 0 is shown as 6, and the distance, which this case does not write, as 35.
    EXPECT_EQ(achar<QSpinBox>(&d, "spnFonteEndo")->value(), 6);
    EXPECT_EQ(achar<QSpinBox>(&d, "spnDistanciaEndo")->value(), 35);

    // Checking "Anotacoes" again checks the six tools and saves the list.
    linha(23)->setCheckState(Qt::Unchecked);
    estudo.pedidos.clear();
    linha(23)->setCheckState(Qt::Checked);
    for (int id = 11; id <= 16; ++id) EXPECT_EQ(linha(id)->checkState(), Qt::Checked) << id;
    // The list is saved in row order, with every tool written out: 23,1 stands between 10,0 and
    // 11,1, and the unknown 99 is gone.
    EXPECT_TRUE(cfg->valor("VWGeral").startsWith("1,1;2,0;3,0;4,0;5,0;6,0;7,0;8,0;9,0;10,0;23,1;11,1;12,1;13,1;"))
        << cfg->valor("VWGeral").toStdString();
    EXPECT_TRUE(cfg->valor("VWGeral").endsWith("37,0;38,0;"));
    EXPECT_TRUE(estudo.pedidos.contains("controles"));
}

TEST_F(Display, DeletingTheOnlyProfileAndRefusingUnsafeNames) {
    frmDisplay d(nullptr, &estudo);
    // The answer must be queued before novoPerfil runs, since that call asks for the name. A name
    // that holds a path leaves the list as it was and makes no file above the data folder.
    r.roteiro.responderTexto(true, QStringLiteral("../fora"));
    d.novoPerfil();
    EXPECT_EQ(itens(d), QStringList({"Design"}));
    ASSERT_EQ(r.roteiro.mostradas.size(), 1);
    EXPECT_FALSE(QFile::exists(cfg->pastaDados + "../fora.shw"));

    r.roteiro.responderTexto(true, QStringLiteral("Clínica"));
    d.novoPerfil();
    EXPECT_EQ(itens(d), QStringList({"Design", "Clínica"}));
    achar<QPushButton>(&d, "btnSalvarPerfil")->click();
    EXPECT_TRUE(QFile::exists(cfg->pastaDados + "Clínica.shw"));
    // Deletes the chosen profile: first the new one, then Design, which is chosen once the other
    // is gone. Deleting the last one leaves the list empty and clears the stored choice, with no
    // new Design made in its place.
    d.excluirPerfil();
    EXPECT_FALSE(QFile::exists(cfg->pastaDados + "Clínica.shw"));
    d.excluirPerfil();
    EXPECT_TRUE(itens(d).isEmpty());
    EXPECT_FALSE(QFile::exists(cfg->pastaDados + "Design.shw"));
    EXPECT_EQ(cfg->valor("DisplayPerfilAtual"), QString());
}

// The display window's own captions read in the interface's language.
TEST_F(Display, SwitchesTitleAndCloseButtonSpeakTheInterfacesLanguage) {
    const QString antes = cfg->idioma;
    const struct {
        const char* nome;
        const char* pt;
        const char* en;
    } caixas[] = {{"chkRegua", "Régua", "Ruler"},
                  {"chkMedidas", "Anotações", "Annotations"},
                  {"chkGuiasAngulo", "Angulo MPR", "MPR angle"},
                  {"chkSelecao", "Seleção", "Selection"},
                  {"chkOcultarMPRSalvar", "Ocultar Guias MPR ao salvar", "Hide MPR guides when saving"}};
    for (const char* idioma : {"pt-BR", "en-US"}) {
        SCOPED_TRACE(idioma);
        const bool pt = QLatin1String(idioma) == QLatin1String("pt-BR");
        // Set before the window is made, since the captions are checked without any later call to
        // translate them.
        cfg->idioma = QLatin1String(idioma);
        frmDisplay d(nullptr, &estudo);
        for (const auto& c : caixas)
            EXPECT_EQ(achar<QCheckBox>(&d, c.nome)->text(), QString::fromUtf8(pt ? c.pt : c.en)) << c.nome;
        EXPECT_EQ(d.windowTitle(), pt ? "Exibir" : "Display");
        EXPECT_EQ(achar<QPushButton>(&d, "btnCancelar")->text(), pt ? "Fechar" : "Close");
        // Shown, each switch of the first tab has the width its caption needs.
        d.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
        for (QCheckBox* c : d.findChildren<QCheckBox*>())
            if (c->isVisible()) {
                EXPECT_GE(c->width(), c->sizeHint().width()) << c->objectName().toStdString();
            }
    }
    cfg->idioma = antes;
}
