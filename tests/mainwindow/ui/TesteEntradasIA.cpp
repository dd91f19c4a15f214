// The AI canal and dental segmentation commands of the main window, with
// every box answered by the question seam: each refusal is one box in the
// user's language (none when no dental model is installed) and leaves the
// study, the panels and the canal panel as they were; and the canal display follows a canal element's visibility.

#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuarioRoteiro.h"
#include "mainwindow/ui/ApoioPaineis.h"
#include "mainwindow/ui/FantasmaJanela.h"
#include "mainwindow/ui/QUZ3dView.h"
#include "mainwindow/ui/segmentacao/ControladorCanalMandibular.h"
#include "mainwindow/ui/segmentacao/MandibularCanalWidget.h"
#include "panels/CElementosWidget.h"
#include "stores/CAtor.h"
#include "support/AmbienteTeste.h"
#include "ui_QUZ3dView.h"
#include "views/volume3d/CListaElementos.h"
#include "volume/CVolumeCTR.h"

#include <gtest/gtest.h>

#include <QFrame>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <vtkActor.h>
#include <vtkImageData.h>
#include <vtkSmartPointer.h>

#include <functional>
#include <memory>

using ozra::teste::Fantasma;

namespace {

// What is wrong with the window or the study when the command is called. The test turns each value
// into a real state before calling the slot, and each row of its table pairs one with a command
// and a language.
enum class Situacao { SemEstudo, EstudoImagem, EstudoMalha, SemPainelCanal, DimensaoZero, ModeloAusente };

// One row of the refusal table. A null texto means that no box may appear, and then titulo and
// icone are not compared.
struct CasoIA {
    const char* nome;
    Situacao situacao;
    bool segmentacao;  // the dental segmentation, else the canal command
    const char* idioma;
    const char* titulo;
    const char* texto;
    CInteracaoUsuario::Icone icone;
};

}  // namespace

// Each row builds a new window, puts it in the wanted situation, marks everything a refusal could
// disturb (classic section, hidden element, changed flag, brush) and calls one of the two slots
// directly. The box is compared first, then each mark.
TEST(EntradasIA, EachRefusalIsOneBoxAndChangesNothing) {
    using I = CInteracaoUsuario::Icone;
    const CasoIA casos[] = {
        {"canal, no study", Situacao::SemEstudo, false, "en-US", "Canal", "DICOM volume not loaded.", I::Aviso},
        {"canal, no study (pt)", Situacao::SemEstudo, false, "pt-BR", "Canal", "Volume DICOM nao carregado.", I::Aviso},
        {"canal, image study", Situacao::EstudoImagem, false, "en-US", "Canal", "DICOM volume not loaded.", I::Aviso},
        {"canal, mesh study", Situacao::EstudoMalha, false, "en-US", "Canal", "DICOM volume not loaded.", I::Aviso},
        {"canal, no canal panel", Situacao::SemPainelCanal, false, "en-US", "Canal",
         "Mandibular canal interface not initialized.", I::Aviso},
        {"segmentation, no study", Situacao::SemEstudo, true, "en-US", "Segmentacao", "DICOM volume not loaded.",
         I::Aviso},
        {"segmentation, image study", Situacao::EstudoImagem, true, "en-US", "Segmentacao", "DICOM volume not loaded.",
         I::Aviso},
        {"segmentation, zero dimension", Situacao::DimensaoZero, true, "en-US", "Segmentacao",
         "Volume with invalid dimensions (0).", I::Aviso},
        {"segmentation, zero dimension (pt)", Situacao::DimensaoZero, true, "pt-BR", "Segmentacao",
         "Volume com dimensoes invalidas (0).", I::Aviso},
        // Without a dental model the segmentation ends silently.
        {"segmentation, no model", Situacao::ModeloAusente, true, "en-US", nullptr, nullptr, I::Critico},
        {"segmentation, no model (pt)", Situacao::ModeloAusente, true, "pt-BR", nullptr, nullptr, I::Critico},
        {"segmentation, no canal panel", Situacao::SemPainelCanal, true, "en-US", nullptr, nullptr, I::Critico},
    };
    for (const CasoIA& c : casos) {
        SCOPED_TRACE(c.nome);
        // The language is set before the window is built, and the expected texts are compared word
        // for word in it.
        ozra::teste::prepararPaineis()->idioma = QString::fromLatin1(c.idioma);
        ozra::teste::RoteiroInstalado r;
        QUZ3dView j;
        // The phantom's type is 2 for an image study, 1 for a mesh and 0 for the rest, so "canal,
        // no canal panel" still runs over a volume and is refused for the panel alone.
        const int tipo = c.situacao == Situacao::EstudoImagem ? 2 : c.situacao == Situacao::EstudoMalha ? 1 : 0;
        Fantasma f(&j, tipo);
        // The study leaves the window, but the phantom still holds it, which is why f.estudo can
        // be filled and checked below in this case too.
        if (c.situacao == Situacao::SemEstudo) ozra::teste::tirarEstudo(j);
        // A newly made vtkImageData has dimensions 0 x 0 x 0, so the volume is present but empty,
        // unlike the case without a study.
        if (c.situacao == Situacao::DimensaoZero) f.estudo->imagemBruta = vtkSmartPointer<vtkImageData>::New();
        auto* canal = j.findChild<MandibularCanalWidget*>(QStringLiteral("MandibularCanalWidget"));
        ASSERT_TRUE(canal);
        if (c.situacao == Situacao::SemPainelCanal) {
            // Deleting the widget also takes it out of the window's children. The pointer is
            // cleared because the brush and panel checks below run only when it is set.
            delete canal;
            canal = nullptr;
        }
        // Opened beforehand, since a section that was already closed could not show that the
        // refusal left it alone.
        j.ui->widElementos->abrirSecaoCanal(true);
        // A hidden element placed last in the list: a command that went on to add an element or
        // show the last one would change the count or this visibility.
        CAtor oculto;
        oculto.nome = QStringLiteral("Dente");
        auto ator = vtkSmartPointer<vtkActor>::New();
        ator->VisibilityOff();
        oculto.ator = ator;
        f.estudo->elementos->elementos << &oculto;
        const int elementos = f.estudo->elementos->elementos.size();
        // Cleared after the set-up, so that a true value afterwards can come only from the
        // command.
        f.estudo->alterado = false;
        // The canal's brush is on before the entry.
        QToolButton* pincel = canal ? canal->findChild<QToolButton*>(QStringLiteral("btnCanalPincel")) : nullptr;
        if (canal) {
            ASSERT_TRUE(pincel);
            pincel->setChecked(true);
        }

        if (c.segmentacao)
            j.slotGerarSegmentacaoDental();
        else
            j.slotGerarCanalMandibular();

        if (!c.texto) {
            EXPECT_TRUE(r.roteiro.mostradas.isEmpty());
        } else {
            ASSERT_EQ(r.roteiro.mostradas.size(), 1);
            const CInteracaoUsuario::Mensagem& m = r.roteiro.mostradas.first();
            EXPECT_EQ(m.titulo, QString::fromLatin1(c.titulo));
            EXPECT_EQ(m.texto, QString::fromLatin1(c.texto));
            EXPECT_EQ(m.icone, c.icone);
            EXPECT_EQ(m.botoes, int(CInteracaoUsuario::Ok));
        }
        EXPECT_EQ(f.estudo->elementos->elementos.size(), elementos);
        EXPECT_FALSE(ator->GetVisibility()) << "the last element stays hidden";
        EXPECT_FALSE(f.estudo->alterado);
        EXPECT_FALSE(j.ui->widElementos->findChild<QFrame*>(QStringLiteral("fmeCanalMand"))->isHidden())
            << "the classic canal section stays open";
        if (canal) {
            EXPECT_TRUE(canal->isHidden());
            // The brush editing is left only once the study has a volume to label.
            const bool chegouAoVolume =
                c.segmentacao && (c.situacao == Situacao::DimensaoZero || c.situacao == Situacao::ModeloAusente);
            EXPECT_EQ(pincel->isChecked(), !chegouAoVolume);
        }
        // The list holds a plain pointer to this local, which is destroyed before the phantom and
        // the window, so it has to leave the list first.
        f.estudo->elementos->elementos.removeAll(&oculto);
    }
}

// The same button is clicked twice, with a study and then without one. The roteiro records the
// boxes of both clicks: none after the first, so the single box found at the end belongs to the
// second.
TEST(EntradasIA, TheGenerateCanalButtonOfTheElementsPanelOpensTheCanalPanelAndClosesTheClassicSection) {
    ozra::teste::prepararPaineis()->idioma = QStringLiteral("en-US");
    // The offscreen platform cannot size a shown top-level window by its hints.
    ozra::teste::AvisoEsperado aviso{QStringLiteral("propagateSizeHints")};
    ozra::teste::RoteiroInstalado r;
    QUZ3dView j;
    Fantasma f(&j);
    auto* canal = j.findChild<MandibularCanalWidget*>(QStringLiteral("MandibularCanalWidget"));
    ASSERT_TRUE(canal);
    CElementosWidget* painel = j.ui->widElementos;
    painel->abrirSecaoCanal(true);
    auto* gerar = painel->findChild<QPushButton*>(QStringLiteral("btnGerarCanalVetores"));
    ASSERT_TRUE(gerar);
    j.show();
    // The click is a real mouse event on the button, so the window has to be on screen first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&j));
    QTest::mouseClick(gerar, Qt::LeftButton);
    EXPECT_TRUE(r.roteiro.mostradas.isEmpty());
    EXPECT_FALSE(canal->isHidden());
    // The panel opens at its first step.
    auto* gerarCanal = canal->findChild<QPushButton*>(QStringLiteral("btnGerarCanal"));
    ASSERT_TRUE(gerarCanal);
    EXPECT_EQ(gerarCanal->text(), QStringLiteral("  Start Crop  "));
    EXPECT_FALSE(canal->findChild<QWidget*>(QStringLiteral("secGeracaoCanal"))->isHidden());
    EXPECT_TRUE(painel->findChild<QFrame*>(QStringLiteral("fmeCanalMand"))->isHidden());
    // Without a study the same button only warns.
    painel->abrirSecaoCanal(true);
    canal->hide();
    ozra::teste::tirarEstudo(j);
    QTest::mouseClick(gerar, Qt::LeftButton);
    ASSERT_EQ(r.roteiro.mostradas.size(), 1);
    EXPECT_EQ(r.roteiro.mostradas[0].texto, QStringLiteral("DICOM volume not loaded."));
    EXPECT_TRUE(canal->isHidden());
    EXPECT_FALSE(painel->findChild<QFrame*>(QStringLiteral("fmeCanalMand"))->isHidden());
}

// The name under test is in capitals and has a word after it, so the match cannot depend on exact
// text. The second element has the same tipo and is hidden: were it followed too, the display
// would go off.
TEST(EntradasIA, TheCanalDisplayFollowsTheVisibilityOfAnElementNamedAsTheMandibularCanal) {
    ozra::teste::prepararPaineis();
    QUZ3dView j;
    Fantasma f(&j);
    auto* canal = j.findChild<MandibularCanalWidget*>(QStringLiteral("MandibularCanalWidget"));
    ASSERT_TRUE(canal);
    CAtor implante, outro;
    implante.nome = QStringLiteral("CANAL MANDIBULAR implant");
    implante.tipo = 10;
    auto ator = vtkSmartPointer<vtkActor>::New();
    implante.ator = ator;
    outro.nome = QStringLiteral("Implante 36");
    outro.tipo = 10;
    auto atorOutro = vtkSmartPointer<vtkActor>::New();
    atorOutro->VisibilityOff();
    outro.ator = atorOutro;
    f.estudo->elementos->elementos << &implante << &outro;
    // Looked up instead of assumed to be 0, as the phantom's list may already hold elements.
    const int i = f.estudo->elementos->elementos.indexOf(&implante);
    // The drawn visibility counts, not the stored status.
    const struct {
        bool visivel;
        int status;
    } casos[] = {{false, 0}, {true, 1}, {false, 1}, {true, 0}};
    // In the last two rows the actor and the status disagree, and the actor has to win: {false, 1}
    // hides the display and {true, 0} shows it. The order matters, because the final row leaves
    // the display visible for the checks that follow.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.visivel);
        ator->SetVisibility(c.visivel);
        implante.status = c.status;
        j.syncMandibularCanalDisplayFromActor(i);
        EXPECT_EQ(canal->controlador().estado().visible, c.visivel);
    }
    // Another element, an index outside the list or none: nothing.
    for (int k : {i + 1, -1, 99}) {
        j.syncMandibularCanalDisplayFromActor(k);
        EXPECT_TRUE(canal->controlador().estado().visible) << k;
    }
    ozra::teste::tirarEstudo(j);
    // The canal's own actor is hidden now, so with a study this call would turn the display off;
    // it stays on only because the window has none.
    ator->VisibilityOff();
    j.syncMandibularCanalDisplayFromActor(i);
    EXPECT_TRUE(canal->controlador().estado().visible) << "no study";
    // The list points at the two local elements, which go out of scope before the phantom does.
    f.estudo->elementos->elementos.clear();
}
