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
#include "platform/CGuardaDicom.h"
#include "stores/CBuildPST.h"
#include "support/ServidorHttpTeste.h"
#include "support/dicom/FabricaDicom.h"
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

#include <array>

#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkXMLImageDataWriter.h>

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

/// A bare main window (no study yet) whose work-order list, opened from its
/// button, lists the three rows of the test server; the DICOM folder is the
/// test's own, and the guard's child reads what the window opens.
struct ListaNaJanelaVazia {
    RoteiroInstalado r;
    CConfiguracaoGlobal* c = prepararPaineis();
    QUZ3dView j;
    Servidor s;
    QTemporaryDir dicom;
    const QString dicomAntes = c->caminhoDicom;
    QPointer<CFrmProcessos> lista;
    QTableWidget* grade = nullptr;

    ListaNaJanelaVazia() {
        c->caminhoDicom = dicom.path();
        ozra::plataforma::CGuardaDicom::definirCaminhoSonda(caminhoSondaDicom());
        c->gravarValor("EnderecoNuvem", s.base, false);
        perfil("ozracloud");
        j.resize(1400, 900);
        j.show();
    }
    ~ListaNaJanelaVazia() {
        delete lista.data();
        ozra::plataforma::CGuardaDicom::definirCaminhoSonda(QString());
        c->caminhoDicom = dicomAntes;
        c->gravarValor("EnderecoNuvem", QString(), false);
    }
    /// The list from the window's work-order button, with its three rows.
    bool abrirLista() {
        if (!QTest::qWaitForWindowExposed(&j)) return false;
        emit j.ui->btnProcessos->pressed();
        lista = j.findChild<CFrmProcessos*>();
        if (!lista || !QTest::qWaitForWindowExposed(lista)) return false;
        grade = lista->findChild<QTableWidget*>("grdProcessos");
        return grade && grade->rowCount() == 3;
    }
    void duploClique(int linha) {
        QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, centroLinha(grade, linha));
        QTest::mouseDClick(grade->viewport(), Qt::LeftButton, {}, centroLinha(grade, linha));
    }
    QString caso(int seq) const { return dicom.path() + QStringLiteral("/12/%1/00").arg(seq, 6, 10, QLatin1Char('0')); }
    std::array<int, 3> dimensoes() {
        std::array<int, 3> d{};
        j.estudo()->imagemAtual()->GetDimensions(d.data());
        return d;
    }
};

// The row whose case is on this computer: its volume file (VTK's XML image
// form, as the program keeps a processed volume) opens in the views of the
// real window, the list goes, and the case takes the appointment's record.
TEST(CasoOrdemServicoJanela, ADoubleClickOnARowWithALocalCaseOpensItsVolumeInTheViews) {
    ListaNaJanelaVazia t;
    const QString caso = t.caso(4201);
    ASSERT_TRUE(QDir().mkpath(caso));
    {
        vtkNew<vtkImageData> v;
        v->SetDimensions(40, 30, 20);
        v->SetSpacing(0.5, 0.5, 0.5);
        v->AllocateScalars(VTK_SHORT, 1);
        auto* p = static_cast<short*>(v->GetScalarPointer());
        for (vtkIdType i = 0; i < v->GetNumberOfPoints(); ++i) p[i] = static_cast<short>(i % 40 < 20 ? 0 : 1500);
        vtkNew<vtkXMLImageDataWriter> w;
        w->SetFileName(QFile::encodeName(caso + "/volume_a.dfx").constData());
        w->SetInputData(v);
        ASSERT_EQ(w->Write(), 1);
    }
    ASSERT_TRUE(t.abrirLista());
    ASSERT_EQ(t.grade->item(1, 1)->text(), QStringLiteral("Bruno Lima"));
    // The one question is the volume's reading quality, as any volume opened
    // in the window asks.
    QStringList dialogosVistos;
    t.r.roteiro.responderDialogo([&](QDialog* d) {
        dialogosVistos << d->objectName();
        return 0;
    });
    t.duploClique(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return t.j.estudo() != nullptr; }, 20000));
    EXPECT_EQ(dialogosVistos, QStringList{QStringLiteral("CSelecionarDialog2")});
    EXPECT_EQ(t.dimensoes(), (std::array<int, 3>{40, 30, 20}));
    EXPECT_EQ(t.j.seqAtendAtual(), 4201);
    EXPECT_EQ(t.j.pacienteAtual(), "Bruno Lima");
    EXPECT_TRUE(!t.lista || !t.lista->isVisible());
}

// The row without a local case: "Importar DICOM", a file of a small series
// chosen, and the window opens the series as the appointment's case: the
// case folder heads the recents, the record is filled and the case saved
// there.
TEST(CasoOrdemServicoJanela, TheImportOpensTheChosenSeriesAsTheAppointmentsCase) {
    ListaNaJanelaVazia t;
    QTemporaryDir origem;
    QStringList cortes;
    for (int z = 0; z < 6; ++z) {
        const QString nome = origem.filePath(QStringLiteral("corte%1.dcm").arg(z));
        ASSERT_TRUE(FabricaDicom::tomografia("1.2.826.0.1.3680043.2.1125.121", z + 1, 16)
                        .campo(0x7FE0, 0x0010, "OW", voxelsTeste(16, z))
                        .gravar(nome));
        cortes << nome;
    }
    ASSERT_TRUE(t.abrirLista());
    ASSERT_EQ(t.grade->item(2, 1)->text(), QStringLiteral("Carla Dias"));
    t.r.roteiro.responderDialogo([](QDialog* d) {
        if (auto* b = d->findChild<QPushButton*>("btnImportarDicomCaso")) b->click();
        return d->result();
    });
    t.r.roteiro.responderArquivo(cortes.first());
    t.duploClique(2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return t.j.estudo() != nullptr; }, 20000));
    EXPECT_EQ(t.dimensoes(), (std::array<int, 3>{16, 16, 6}));
    const QString caso = t.caso(4202);
    EXPECT_EQ(t.j.estudo()->pastaEstudo, caso);
    EXPECT_EQ(t.j.seqAtendAtual(), 4202);
    EXPECT_EQ(t.j.pacienteAtual(), "Carla Dias");
    ASSERT_TRUE(t.j.dados() && t.j.dados()->recentes() && !t.j.dados()->recentes()->isEmpty());
    EXPECT_EQ(t.j.dados()->recentes()->first(), caso);
    // Saved into the work order's case folder, not beside the series read.
    EXPECT_EQ(t.j.estudo()->pastaCaso, caso);
    EXPECT_TRUE(QFileInfo::exists(caso + "/paciente.cef"));
    EXPECT_FALSE(QFileInfo::exists(origem.filePath("paciente.cef")));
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
