// The findings view's "Gerar" dock below its output buttons, reached as a
// user reaches it (the report opened in the editor, "Open in Pivex"
// clicked): the report title, the order of the findings text, stored at
// once as the program's "OrdemDentes", and the options that shape the text
// in the Word preview; the settings dialog moving the order without storing
// it again. Photographed under screenshots/findings-view/.
#include "CatalogoTeste.h"
#include "VistaAchadosTeste.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuario.h"
#include "findings/ui/ReportPivexView.h"
#include "support/AmbienteTeste.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

#include <gtest/gtest.h>

using namespace ozra::teste;

namespace {

const QString kChave = QStringLiteral("OrdemDentes");

/// "OrdemDentes" as this run holds it and as the settings file holds it
/// (a file of the test's own while it lives), blank again when it ends.
struct OrdemGuardada {
    QTemporaryDir pasta;
    QString anterior = configuracaoGlobal()->caminhoIni;
    explicit OrdemGuardada(const QString& valor) {
        configuracaoGlobal()->caminhoIni = pasta.filePath(QStringLiteral("OzraDxViewer.ini"));
        configuracaoGlobal()->gravarValor(kChave, valor, true);
    }
    ~OrdemGuardada() {
        configuracaoGlobal()->gravarValor(kChave, QString(), false);
        configuracaoGlobal()->caminhoIni = anterior;
    }
    static QString noArquivo() {
        const CConfiguracaoGlobal* c = configuracaoGlobal();
        return QSettings(c->caminhoIni, QSettings::IniFormat).value(c->grupo + QLatin1Char('/') + kChave).toString();
    }
};

/// The view opened from the editor with the "Gerar" dock in front, a
/// catalogue of two findings without groups.
struct VistaGerar {
    AvisoEsperado aviso{QStringLiteral("propagateSizeHints")};
    EditorComVista comVista;
    ReportPivexView* vista = nullptr;

    VistaGerar() {
        gravarCatalogoTeste({{1, "Carie", "CX", 0xFFE03030}, {2, "Fratura de Raiz", "FR", 0xFF20A0A0}});
        vista = abrirVista(comVista.e, QSize(1400, 900));
        if (!vista) return;
        vista->findChild<QDockWidget*>(QStringLiteral("pivexDockGenerate"))->raise();
        QTest::qWait(50);
    }
    template <class W>
    W* controle(const char* nome) const {
        return vista->findChild<W*>(QLatin1String(nome));
    }
    QComboBox* ordem() const { return controle<QComboBox>("pivexOrderBox"); }
    QTextEdit* previa() const { return controle<QTextEdit>("pivexWordPreview"); }
    /// The preview's lines, the no-break space after each square a space.
    QStringList linhas() const {
        return previa()->toPlainText().replace(QChar(0xA0), QLatin1Char(' ')).split(QLatin1Char('\n'));
    }
    /// Fratura de Raiz on 21 marked before Carie on 11.
    void marcarDois() {
        vista->markFindingFromHost(QStringLiteral("FR"), QStringLiteral("D21"), QStringLiteral("21"));
        vista->markFindingFromHost(QStringLiteral("CX"), QStringLiteral("D11"), QStringLiteral("11"));
    }
    /// A check box clicked where the user clicks it.
    void clicar(const char* nome) const {
        QCheckBox* c = controle<QCheckBox>(nome);
        ASSERT_TRUE(c && c->isVisible()) << nome;
        QTest::mouseClick(c, Qt::LeftButton, Qt::NoModifier, QPoint(8, c->height() / 2));
    }
};

const QString kFratura = QStringLiteral("\u25A0 Fratura de Raiz: 21");
const QString kCarie = QStringLiteral("\u25A0 Carie: 11");

}  // namespace

TEST(GerarVista, TheDocksControlsStartWithTheirCaptionsStatesAndEnabledFlagsInBothLanguages) {
    const OrdemGuardada ordem{QString()};
    struct Caixa {
        const char* nome;
        const char* pt;
        const char* en;
        bool marcada;
        bool habilitada;
    };
    const Caixa caixas[] = {
        {"pivexToothNumberOnlyCheck", "Exibir apenas o nº do dente", "Show tooth number only", true, true},
        {"pivexColorsInWordCheck", "Exibir cores no Word", "Show colors in Word", true, true},
        {"pivexPatientPhotoCheck", "Exibir foto do Paciente", "Show patient photo", true, true},
        {"pivexClinicDataCheck", "Inserir dados da clínica", "Insert clinic data", true, true},
        {"pivexNumberedNoPaintCheck", "Numerado sem pintura", "Numbered without painting", false, false},
        {"pivexSyncedImageCheck", "Imagem Sincronizada:", "Synchronized Image:", false, true},
    };
    for (const bool pt : {true, false}) {
        SCOPED_TRACE(pt ? "pt" : "en");
        const Idioma lingua{QLatin1String(pt ? "pt" : "en")};
        VistaGerar v;
        ASSERT_TRUE(v.vista);
        const auto texto = [pt](const char* p, const char* e) { return QString::fromUtf8(pt ? p : e); };
        auto* nuvem = v.controle<QPushButton>("pivexSendCloudButton");
        ASSERT_TRUE(nuvem);
        EXPECT_FALSE(nuvem->isEnabled());
        QLineEdit* titulo = v.controle<QLineEdit>("pivexReportTitleEdit");
        ASSERT_TRUE(titulo && titulo->isVisible());
        EXPECT_EQ(titulo->text(), texto("Laudo Radiográfico", "Radiographic Report"));
        ASSERT_TRUE(v.ordem() && v.ordem()->isVisible());
        // The items are the text's orders in either language.
        QStringList itens;
        for (int i = 0; i < v.ordem()->count(); ++i) itens << v.ordem()->itemText(i);
        EXPECT_EQ(itens, (QStringList{QStringLiteral("Marcação"), QStringLiteral("Crescente"),
                                      QStringLiteral("Horário"), QStringLiteral("Cadastro")}));
        EXPECT_EQ(v.ordem()->currentIndex(), 0);
        // Each field's caption is the label on its row, left of it.
        const auto rotuloDe = [&](QWidget* campo) {
            QStringList rotulos;
            for (QLabel* l : v.controle<QWidget>("pivexGeneratePanel")->findChildren<QLabel*>())
                if (std::abs(l->geometry().center().y() - campo->geometry().center().y()) < 4 &&
                    l->geometry().right() < campo->geometry().left())
                    rotulos << l->text();
            return rotulos;
        };
        EXPECT_EQ(rotuloDe(titulo), QStringList{texto("Título do laudo:", "Report title:")});
        EXPECT_EQ(rotuloDe(v.ordem()), QStringList{texto("Organizar por:", "Sort by:")});
        EXPECT_GT(v.ordem()->geometry().top(), titulo->geometry().bottom());
        int acima = v.ordem()->geometry().bottom();
        for (const Caixa& c : caixas) {
            SCOPED_TRACE(c.nome);
            QCheckBox* caixa = v.controle<QCheckBox>(c.nome);
            ASSERT_TRUE(caixa && caixa->isVisible());
            EXPECT_EQ(caixa->text(), texto(c.pt, c.en));
            EXPECT_EQ(caixa->isChecked(), c.marcada);
            EXPECT_EQ(caixa->isEnabled(), c.habilitada);
            EXPECT_GT(caixa->geometry().top(), acima) << "in the dock's order, top to bottom";
            acima = caixa->geometry().bottom();
        }
        // Opening the view stored nothing.
        EXPECT_TRUE(OrdemGuardada::noArquivo().isEmpty());
        const QString pasta = QStringLiteral(OZRA_BINARY_DIR "/screenshots/findings-view");
        ASSERT_TRUE(QDir().mkpath(pasta));
        auto* doca = v.controle<QDockWidget>("pivexDockGenerate");
        ASSERT_TRUE(doca->grab().toImage().save(pasta + (pt ? "/generate-dock-pt.png" : "/generate-dock-en.png")));
    }
}

TEST(GerarVista, TheOrderBoxStartsOnTheStoredOrderIgnoringCaseWithoutStoringIt) {
    const struct {
        const char* guardada;
        int indice;
    } casos[] = {{"", 0}, {"crescente", 1}, {"HORÁRIO", 2}, {"Cadastro", 3}, {"por dente", 0}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.guardada);
        const OrdemGuardada ordem{QString::fromUtf8(caso.guardada)};
        VistaGerar v;
        ASSERT_TRUE(v.vista && v.ordem());
        EXPECT_EQ(v.ordem()->currentIndex(), caso.indice);
        EXPECT_EQ(OrdemGuardada::noArquivo(), QString::fromUtf8(caso.guardada)) << "kept as it was written";
    }
}

TEST(GerarVista, AnOrderChosenInTheBoxIsStoredAtOnceAndSortsTheWordPreview) {
    const OrdemGuardada ordem{QString()};
    VistaGerar v;
    ASSERT_TRUE(v.vista && v.ordem() && v.previa());
    v.marcarDois();
    // Marking order: 21 first, as it was marked.
    EXPECT_EQ(v.linhas(), (QStringList{kFratura, kCarie}));
    ASSERT_TRUE(escolherNaCaixa(v.ordem(), QStringLiteral("Crescente")));
    EXPECT_EQ(OrdemGuardada::noArquivo(), QStringLiteral("Crescente"));
    EXPECT_EQ(configuracaoGlobal()->valor(kChave), QStringLiteral("Crescente"));
    EXPECT_EQ(v.linhas(), (QStringList{kCarie, kFratura}));
    // "Cadastro": both descriptions have order 0, so the marking order.
    ASSERT_TRUE(escolherNaCaixa(v.ordem(), QStringLiteral("Cadastro")));
    EXPECT_EQ(OrdemGuardada::noArquivo(), QStringLiteral("Cadastro"));
    EXPECT_EQ(v.linhas(), (QStringList{kFratura, kCarie}));
    ASSERT_TRUE(escolherNaCaixa(v.ordem(), QStringLiteral("Crescente")));
    EXPECT_EQ(v.linhas(), (QStringList{kCarie, kFratura}));
    ASSERT_TRUE(escolherNaCaixa(v.ordem(), QStringLiteral("Marcação")));
    EXPECT_EQ(OrdemGuardada::noArquivo(), QStringLiteral("Marcação"));
    EXPECT_EQ(v.linhas(), (QStringList{kFratura, kCarie}));
    // A view opened later starts on the order chosen here.
    VistaGerar outra;
    ASSERT_TRUE(outra.vista && outra.ordem());
    EXPECT_EQ(outra.ordem()->currentText(), QStringLiteral("Marcação"));
}

TEST(GerarVista, TheToothNumberAndColourChecksShapeTheTextAndTheOthersLeaveIt) {
    const OrdemGuardada ordem{QString()};
    VistaGerar v;
    ASSERT_TRUE(v.vista && v.previa());
    v.marcarDois();
    const QString vermelho = QStringLiteral("color:#e03030");
    ASSERT_TRUE(v.vista->findingsHtml().contains(vermelho)) << v.vista->findingsHtml().toStdString();
    EXPECT_TRUE(v.previa()->toHtml().contains(QStringLiteral("#e03030")));

    // Tooth number only off: each tooth as "Dente %1".
    v.clicar("pivexToothNumberOnlyCheck");
    EXPECT_EQ(v.linhas(), (QStringList{QStringLiteral("\u25A0 Fratura de Raiz: Dente 21"),
                                       QStringLiteral("\u25A0 Carie: Dente 11")}));
    v.clicar("pivexToothNumberOnlyCheck");
    EXPECT_EQ(v.linhas(), (QStringList{kFratura, kCarie}));

    // Colours off: no squares, and no finding colour in the text.
    v.clicar("pivexColorsInWordCheck");
    EXPECT_EQ(v.linhas(), (QStringList{QStringLiteral("Fratura de Raiz: 21"), QStringLiteral("Carie: 11")}));
    EXPECT_FALSE(v.vista->findingsHtml().contains(vermelho));
    EXPECT_FALSE(v.vista->findingsHtml().contains(QLatin1String("&#9632;")));
    EXPECT_FALSE(v.previa()->toHtml().contains(QStringLiteral("#e03030")));
    v.clicar("pivexColorsInWordCheck");
    EXPECT_TRUE(v.vista->findingsHtml().contains(vermelho));

    // The title and the clinic data make the text again, unchanged by them.
    const QString antes = v.vista->findingsHtml();
    QLineEdit* titulo = v.controle<QLineEdit>("pivexReportTitleEdit");
    ASSERT_TRUE(titulo);
    v.previa()->setPlainText(QStringLiteral("old text"));
    QTest::mouseClick(titulo, Qt::LeftButton);
    QTest::keyClick(titulo, Qt::Key_End);
    QTest::keyClicks(titulo, QStringLiteral(" Final"));
    EXPECT_EQ(titulo->text(), QStringLiteral("Radiographic Report Final"));
    EXPECT_EQ(v.linhas(), (QStringList{kFratura, kCarie}));
    EXPECT_EQ(v.vista->findingsHtml(), antes);
    v.previa()->setPlainText(QStringLiteral("old text"));
    v.clicar("pivexClinicDataCheck");
    EXPECT_FALSE(v.controle<QCheckBox>("pivexClinicDataCheck")->isChecked());
    EXPECT_EQ(v.linhas(), (QStringList{kFratura, kCarie}));
    EXPECT_EQ(v.vista->findingsHtml(), antes);
    // The patient photo and the synchronized image feed nothing.
    v.previa()->setPlainText(QStringLiteral("old text"));
    for (const char* nome : {"pivexPatientPhotoCheck", "pivexSyncedImageCheck"}) {
        const bool era = v.controle<QCheckBox>(nome)->isChecked();
        v.clicar(nome);
        EXPECT_NE(v.controle<QCheckBox>(nome)->isChecked(), era) << nome;
    }
    EXPECT_EQ(v.previa()->toPlainText(), QStringLiteral("old text"));
    EXPECT_EQ(v.vista->findingsHtml(), antes);
}

TEST(GerarVista, AcceptedSettingsMoveTheOrderBoxWithoutStoringItAndARejectedDialogLeavesIt) {
    const OrdemGuardada ordem{QString()};
    VistaGerar v;
    ASSERT_TRUE(v.vista && v.ordem());
    v.marcarDois();
    ASSERT_EQ(v.ordem()->currentIndex(), 0);
    const auto configurar = [&](const char* valor, int resposta) {
        v.comVista.e.roteiro.roteiro.responderDialogo([valor, resposta](QDialog*) {
            configuracaoGlobal()->gravarValor(kChave, QString::fromUtf8(valor), true);
            return resposta;
        });
        return clicarNoMenu(v.vista->findChild<QMenuBar*>(), v.controle<QMenu>("pivexViewMenu"), "Settings");
    };
    // Written in another case by the dialog: the box shows it, the text
    // follows it, and the file keeps what the dialog wrote.
    ASSERT_TRUE(configurar("crescente", QDialog::Accepted));
    EXPECT_EQ(v.ordem()->currentText(), QStringLiteral("Crescente"));
    EXPECT_EQ(OrdemGuardada::noArquivo(), QStringLiteral("crescente"));
    EXPECT_EQ(v.linhas(), (QStringList{kCarie, kFratura}));
    // An order the box does not know: its first item, still not stored.
    ASSERT_TRUE(configurar("por dente", QDialog::Accepted));
    EXPECT_EQ(v.ordem()->currentText(), QStringLiteral("Marcação"));
    EXPECT_EQ(OrdemGuardada::noArquivo(), QStringLiteral("por dente"));
    EXPECT_EQ(v.linhas(), (QStringList{kFratura, kCarie}));
    // Rejected: the box and the text stay.
    ASSERT_TRUE(configurar("Cadastro", QDialog::Rejected));
    EXPECT_EQ(v.ordem()->currentText(), QStringLiteral("Marcação"));
    EXPECT_EQ(v.linhas(), (QStringList{kFratura, kCarie}));
}
