// End to end against the test's Orthanc: the PACS tab of the window's welcome
// page opens the PACS page over the window, "Ok" queries the PACS, and the patient chosen
// and retrieved with "Baixar" opens in the viewer.
#include "app/CConfiguracaoGlobal.h"
#include "mainwindow/ui/PaginaInicioJanela.h"
#include "mainwindow/ui/QUZ3dView.h"
#include "support/AbaBoasVindas.h"
#include "support/OrthancTeste.h"
#include "support/RoteiroInstalado.h"
#include "volume/CVolumeCTR.h"
#include "workstation/ui/CfrmWelcomeWorkstation.h"
#include "workstation/ui/CfrmWorkstationBase.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <vtkImageData.h>

#include <array>

using namespace ozra::teste;

namespace {

struct PacsJanela : Orthanc {
    RoteiroInstalado r;
    QString baseAnterior;
    void SetUp() override {
        aplicacao();
        Orthanc::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        baseAnterior = configuracaoGlobal()->pastaBase;
        configuracaoGlobal()->pastaBase = dir.filePath(QStringLiteral("base"));
    }
    void TearDown() override {
        if (!baseAnterior.isNull()) configuracaoGlobal()->pastaBase = baseAnterior;
        ozra::plataforma::CGuardaDicom::definirCaminhoSonda(QString());
        Orthanc::TearDown();
    }
};

TEST_F(PacsJanela, TheWelcomePagesPacsPageQueriesThePacsAndTheRetrievedPatientOpensInTheViewer) {
    CConfiguracaoGlobal* c = configuracaoGlobal();
    c->carregarIni();
    c->idioma = QStringLiteral("pt-BR");
    c->pastaBase = dir.filePath(QStringLiteral("base"));
    QUZ3dView j;
    ASSERT_EQ(j.podeExecutar(QString()), 0);
    QPointer<CfrmWelcomeWorkstation> boasVindas = paginaBoasVindasAberta();
    ASSERT_TRUE(boasVindas);
    // The PACS tab, then its "Abrir em janela".
    ASSERT_TRUE(clicarNaAbaBoasVindas(boasVindas, 5, "btnJanelaPacs"));
    EXPECT_FALSE(boasVindas->isVisible());
    QPointer<CfrmPacsWorkstation> p = j.findChild<CfrmPacsWorkstation*>();
    ASSERT_FALSE(p.isNull());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(p));
    const std::pair<const char*, QString> campos[] = {{"txtServidorPacs", QStringLiteral("127.0.0.1")},
                                                      {"txtPortaPacs", QString::number(porta)},
                                                      {"txtAETitle", kAeNosso},
                                                      {"txtCallAPP", kAePacs},
                                                      {"txtPortaSCP", QString::number(portaScp)},
                                                      {"txtNomePacPacs", QStringLiteral("SMITH*")}};
    for (const auto& [nome, texto] : campos) {
        auto* e = p->findChild<QLineEdit*>(QLatin1String(nome));
        ASSERT_NE(e, nullptr) << nome;
        e->setText(texto);
    }
    QTest::mouseClick(p->findChild<QPushButton*>(QStringLiteral("btnOkPacs")), Qt::LeftButton);
    auto* lista = p->findChild<QListWidget*>(QStringLiteral("lvwPacientesPacs"));
    ASSERT_EQ(lista->count(), 2);
    const auto john = lista->findItems(QStringLiteral("SMITH^JOHN"), Qt::MatchExactly);
    ASSERT_EQ(john.size(), 1);
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, lista->visualItemRect(john.first()).center());
    QTest::mouseClick(p->findChild<QPushButton*>(QStringLiteral("btnBaixarPacsPagina")), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return j.estudo() != nullptr; }, 20000));
    std::array<int, 3> d{};
    j.estudo()->imagemAtual()->GetDimensions(d.data());
    EXPECT_EQ(d[2], 3);
    EXPECT_EQ(j.estudo()->pastaEstudo, dir.filePath(QStringLiteral("base/DICOM/SMITH^JOHNDICOM")));
    QTest::qWait(20);
    EXPECT_TRUE(p.isNull());
}

}  // namespace
