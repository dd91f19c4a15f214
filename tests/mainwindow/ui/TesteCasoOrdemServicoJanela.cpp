// A work order's case as the clinician reaches it from the main window:
// the work-order button opens the list, whose rows show where each case's
// volume is by colour; a double-click on a cloud row without a local case
// offers the DICOM import; on an older-server row the context menu's
// "Imagens do paciente" opens the patient images dialog, whose "Abrir"
// hands the checked photo to the window. Screenshots:
// build/screenshots/workstation/ordens-volumes-<lang>.png.
#include "JanelaFantasma.h"
#include "app/CConfiguracaoGlobal.h"
#include "app/CLoginNuvem.h"
#include "support/ServidorHttpTeste.h"
#include "ui_QUZ3dView.h"
#include "workstation/ui/CFrmProcessos.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace ozra::teste;

namespace {

/// Rows 4200 (uploaded, a local case), 4201 (a local case only) and 4202
/// (uploaded, nothing here).
QByteArray linhasVolumes() {
    QJsonArray a;
    const char* pacientes[] = {"Ana Souza", "Bruno Lima", "Carla Dias"};
    for (int i = 0; i < 3; ++i)
        a.append(QJsonObject{{"Id", 10 + i},
                             {"IdClinica", 12},
                             {"SeqAtend", 4200 + i},
                             {"Uid", QString("uid-%1").arg(i)},
                             {"Paciente", pacientes[i]},
                             {"Indicacao", "Implante 36"},
                             {"DataAtend", "2024-05-06T07:08:09"},
                             {"DataNasc", "1980-01-02T00:00:00"},
                             {"Sexo", "F"},
                             {"NomeClinica", "Clinica Centro"},
                             {"TodosExames", "Tomografia"},
                             {"DataUpload", i == 1 ? QJsonValue() : QJsonValue("2024-05-06")}});
    return QJsonDocument(a).toJson(QJsonDocument::Compact);
}

struct Servidor {
    ServidorHttpTeste http;
    QString base;
    Servidor() {
        http.roteiro("/api/v1/Clinica/PostListaAcesso",
                     RespostaRoteiro::json(200, R"([{"Id": 12, "Nome": "Clinica Centro"}])"));
        http.roteiro("/api/v1/Processo/Lista/-1/0", RespostaRoteiro::json(200, R"([{"Id": 5, "Nome": "Laudo"}])"));
        http.roteiro("/api/v1/Atendimento/PostListaProcesso", RespostaRoteiro::json(200, linhasVolumes()));
        http.roteiro("/api/mobile/AgendamentoAtendimento/ListaProcessosAtendimento/0/-1/0/",
                     RespostaRoteiro::json(200, linhasVolumes()));
        http.roteiro("/api/mobile/Processos/listaprocessos/0",
                     RespostaRoteiro::json(200, R"([{"Id": 5, "Nome": "Laudo"}])"));
        base = http.base();
        base.chop(1);
    }
};

void perfil(const QString& app) {
    CLoginNuvem p("Config");
    p.app = app;
    p.usuario = "ana@clinica.br";
    p.senha = "pw-teste";
    p.salvar();
}

QPoint centroLinha(QTableWidget* g, int r) {
    return g->visualItemRect(g->item(r, 1)).center();
}

}  // namespace

TEST(CasoOrdemServicoJanela, TheListShowsTheVolumesAndADoubleClickOffersTheImport) {
    for (const char* idioma : {"pt-BR", "en-US"}) {
        SCOPED_TRACE(idioma);
        JanelaFantasma w({}, idioma);
        Servidor s;
        QTemporaryDir dicom;
        CConfiguracaoGlobal* c = configuracaoGlobal();
        const QString dicomAntes = c->caminhoDicom;
        c->caminhoDicom = dicom.path();
        QDir().mkpath(dicom.path() + "/12/004200/00");
        QDir().mkpath(dicom.path() + "/12/004201/00");
        c->gravarValor("EnderecoNuvem", s.base, false);
        perfil("ozracloud");
        w.f->estudo->alterado = false;
        emit w.j.ui->btnProcessos->pressed();
        auto* lista = w.j.findChild<CFrmProcessos*>();
        ASSERT_NE(lista, nullptr);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(lista));
        auto* grade = lista->findChild<QTableWidget*>("grdProcessos");
        ASSERT_EQ(grade->rowCount(), 3);
        EXPECT_EQ(grade->item(1, 1)->foreground().color(), QColor("yellow"));
        EXPECT_EQ(grade->item(2, 1)->foreground().color(), QColor("orange"));
        EXPECT_TRUE(grade->item(0, 1)->toolTip().contains(idioma[0] == 'p' ? "local e no servidor"
                                                                           : "local and on the server"));
        lista->resize(1400, 600);
        QTest::qWait(50);
        const QString pasta = QStringLiteral(OZRA_BINARY_DIR "/screenshots/workstation");
        QDir().mkpath(pasta);
        EXPECT_TRUE(lista->grab().save(pasta + QStringLiteral("/ordens-volumes-%1.png").arg(QString(idioma).left(2))));

        // The row without a local case: the double-click asks what to do.
        QString texto;
        w.r.roteiro.responderDialogo([&](QDialog* d) {
            auto* caixa = qobject_cast<QMessageBox*>(d);
            if (caixa) texto = caixa->text();
            if (auto* b = d->findChild<QPushButton*>("btnCancelarCaso")) b->click();
            return d->result();
        });
        const int dialogos = w.r.roteiro.dialogosExecutados;
        QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, centroLinha(grade, 2));
        QTest::mouseDClick(grade->viewport(), Qt::LeftButton, {}, centroLinha(grade, 2));
        EXPECT_EQ(w.r.roteiro.dialogosExecutados, dialogos + 1);
        EXPECT_EQ(texto, QString::fromUtf8(idioma[0] == 'p' ? "DICOM não encontrado!" : "DICOM not found!"));
        EXPECT_EQ(w.j.seqAtendAtual(), 4202);
        EXPECT_EQ(w.j.pacienteAtual(), "Carla Dias");
        EXPECT_TRUE(lista->isVisible());
        delete lista;
        c->caminhoDicom = dicomAntes;
        c->gravarValor("EnderecoNuvem", QString(), false);
    }
}

TEST(CasoOrdemServicoJanela, TheOlderServersPatientImagesOpenTheCheckedPhoto) {
    JanelaFantasma w;
    Servidor s;
    QTemporaryDir imagens;
    CConfiguracaoGlobal* c = configuracaoGlobal();
    const QString imagensAntes = c->caminhoImagens;
    c->caminhoImagens = imagens.path();
    QImage foto(64, 48, QImage::Format_RGB32);
    foto.fill(Qt::darkCyan);
    QDir().mkpath(imagens.path() + "/004");
    ASSERT_TRUE(foto.save(imagens.path() + "/004/004200_frente.jpg"));
    ASSERT_TRUE(foto.save(imagens.path() + "/004/004200_lado.jpg"));
    c->gravarValor("ServidorImagens", s.base, false);
    perfil(s.base);
    // The open study's attendance becomes the name filter: any list path
    // answers with the rows.
    s.http.responderPadrao(RespostaRoteiro::json(200, linhasVolumes()));
    w.f->estudo->alterado = false;
    emit w.j.ui->btnProcessos->pressed();
    auto* lista = w.j.findChild<CFrmProcessos*>();
    ASSERT_NE(lista, nullptr);
    auto* grade = lista->findChild<QTableWidget*>("grdProcessos");
    ASSERT_EQ(grade->rowCount(), 3);
    w.r.roteiro.responderMenu([](QMenu* m) {
        for (QAction* a : m->actions())
            if (a->text() == "Imagens do paciente") return a;
        return static_cast<QAction*>(nullptr);
    });
    QStringList listados;
    w.r.roteiro.responderDialogo([&](QDialog* d) {
        auto* l = d->findChild<QListWidget*>("lstImagens");
        for (int i = 0; i < l->count(); ++i) listados << l->item(i)->text();
        l->item(1)->setCheckState(Qt::Checked);
        QTest::mouseClick(d->findChild<QPushButton*>("btnAbrir"), Qt::LeftButton);
        return d->result();
    });
    QPointer<CFrmProcessos> guarda(lista);
    lista->contextMenuProcessos(centroLinha(grade, 0));
    EXPECT_EQ(listados, QStringList({"004200_frente.jpg", "004200_lado.jpg"}));
    ASSERT_NE(w.j.estudo(), nullptr);
    EXPECT_TRUE(w.j.estudo()->pastaEstudo.startsWith(imagens.path())) << w.j.estudo()->pastaEstudo.toStdString();
    if (guarda) {
        EXPECT_FALSE(guarda->isVisible());
    }
    delete guarda.data();
    c->caminhoImagens = imagensAntes;
    c->gravarValor("ServidorImagens", QString(), false);
}
