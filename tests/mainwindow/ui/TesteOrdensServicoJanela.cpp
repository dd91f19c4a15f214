// The work-order list as the clinician reaches it: the work-order button of
// the main window opens the list in send mode, and with the cloud's address
// on the test server (127.0.0.1) and a saved profile, Search lists the
// appointments. Screenshots: build/screenshots/workstation/ordens-<lang>.png.
#include "JanelaFantasma.h"
#include "app/CConfiguracaoGlobal.h"
#include "app/CLoginNuvem.h"
#include "support/ServidorHttpTeste.h"
#include "ui_QUZ3dView.h"
#include "workstation/ui/CFrmProcessos.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace ozra::teste;

namespace {
// A body that is not a JSON object parses to an empty one, so a field looked up in it is undefined
// and fails the comparison with "" instead of passing as an empty string.
QJsonObject corpo(const PedidoHttp& p) {
    return QJsonDocument::fromJson(p.corpo).object();
}

// Builds the list answer as compact JSON: ids 10 to 12, attendances 4200 to 4202. The rows differ
// on purpose: only row 0 has an upload date (the others send null), only row 1 is male with a
// closed process, and only row 2 is shared.
QByteArray linhasTeste() {
    QJsonArray a;
    const char* pacientes[] = {"Ana Souza", "Bruno Lima", "Carla Dias"};
    for (int i = 0; i < 3; ++i)
        a.append(
            QJsonObject{{"Id", 10 + i},
                        {"IdClinica", 12},
                        {"SeqAtend", 4200 + i},
                        {"Uid", QString("uid-%1").arg(i)},
                        {"Paciente", pacientes[i]},
                        {"Indicacao", "Implante 36"},
                        {"DataAtend", "2024-05-06T07:08:09"},
                        {"DataNasc", "1980-01-02T00:00:00"},
                        {"Sexo", i == 1 ? "M" : "F"},
                        {"NomeClinica", "Clinica Centro"},
                        {"Compartilhado", i == 2},
                        {"TodosExames", "Tomografia"},
                        {"DataUpload", i == 0 ? QJsonValue("2024-05-06") : QJsonValue()},
                        {"ControleProcessos", QJsonArray{QJsonObject{{"Processo", "Laudo"},
                                                                     {"IdProcesso", 5},
                                                                     {"Funcionario", "Rui Lima"},
                                                                     {"Situacao", i == 1 ? "Fechado" : "Aberto"}}}}});
    return QJsonDocument(a).toJson(QJsonDocument::Compact);
}
}  // namespace

TEST(OrdensServicoJanela, TheWorkOrderButtonOpensTheListAndSearchListsTheRows) {
    for (const char* idioma : {"pt-BR", "en-US"}) {
        SCOPED_TRACE(idioma);
        JanelaFantasma w({}, idioma);
        ServidorHttpTeste servidor;
        // The ids agree with the rows of linhasTeste(): clinic 12 is their IdClinica and process 5
        // their IdProcesso.
        servidor.roteiro("/api/v1/Clinica/PostListaAcesso",
                         RespostaRoteiro::json(200, R"([{"Id": 12, "Nome": "Clinica Centro"}])"));
        servidor.roteiro("/api/v1/Processo/Lista/-1/0", RespostaRoteiro::json(200, R"([{"Id": 5, "Nome": "Laudo"}])"));
        servidor.roteiro("/api/v1/Atendimento/PostListaProcesso", RespostaRoteiro::json(200, "[]"));
        QString base = servidor.base();
        // The last character of the base address goes; the paths registered above bring their own
        // leading slash.
        base.chop(1);
        CConfiguracaoGlobal* c = configuracaoGlobal();
        c->gravarValor("EnderecoNuvem", base, false);
        {
            // Saved before the button is pressed, as is the address, because opening the list
            // already sends its first query.
            CLoginNuvem perfil("Config");
            perfil.app = "ozracloud";
            perfil.usuario = "ana@clinica.br";
            perfil.senha = "pw-teste";
            perfil.salvar();
        }
        w.f->estudo->alterado = false;
        // The signal is emitted directly, without a mouse event. The list is looked up on the next
        // line with no wait between, so the window has to create it while handling the signal.
        emit w.j.ui->btnProcessos->pressed();
        auto* lista = w.j.findChild<CFrmProcessos*>();
        ASSERT_NE(lista, nullptr);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(lista));
        // Send mode listed once, the page empty; Search asks again.
        EXPECT_EQ(servidor.pedidos("/api/v1/Atendimento/PostListaProcesso").size(), 1);
        // The same path gets a new answer, now with rows, before the click. The request log
        // carries on, so the count goes from 1 to 2.
        servidor.roteiro("/api/v1/Atendimento/PostListaProcesso", RespostaRoteiro::json(200, linhasTeste()));
        auto* pesquisar = lista->findChild<QPushButton*>("btnLogin");
        ASSERT_NE(pesquisar, nullptr);
        // Nothing waits after the click: the request, its answer and the filled grid must all be
        // there when the click returns.
        QTest::mouseClick(pesquisar, Qt::LeftButton);
        EXPECT_EQ(servidor.pedidos("/api/v1/Atendimento/PostListaProcesso").size(), 2);
        EXPECT_TRUE(lista->ultimoErro.isEmpty()) << lista->ultimoErro.toStdString();
        // The open study has no attendance: no patient filter.
        EXPECT_EQ(corpo(servidor.pedidos("/api/v1/Atendimento/PostListaProcesso").last()).value("nomePaciente"), "");
        auto* grade = lista->findChild<QTableWidget*>("grdProcessos");
        // Fatal on a wrong count, since the cells of rows 0 and 2 are dereferenced below.
        ASSERT_EQ(grade->rowCount(), 3);
        EXPECT_EQ(grade->item(0, 1)->text(), "Ana Souza");
        // Row 2 is the one sent with Compartilhado true; column 6 shows that as a word in the
        // window's language.
        EXPECT_EQ(grade->item(2, 6)->text(), QString(idioma[0] == 'p' ? "Compartilhado" : "Shared"));
        EXPECT_EQ(pesquisar->text(), QString(idioma[0] == 'p' ? "Pesquisar" : "Search"));
        lista->resize(1400, 600);
        // Lets the event loop handle the resize before the picture is taken.
        QTest::qWait(50);
        const QString pasta = QStringLiteral(OZRA_BINARY_DIR "/screenshots/workstation");
        QDir().mkpath(pasta);
        // Two letters of the language name the file: "pt-BR" gives ordens-pt.png and "en-US" gives
        // ordens-en.png.
        const QString foto = pasta + QStringLiteral("/ordens-%1.png").arg(QString::fromLatin1(idioma).left(2));
        EXPECT_TRUE(lista->grab().save(foto));
        delete lista;
        // The server ends with this round, so its address must not stay in the global
        // configuration.
        c->gravarValor("EnderecoNuvem", QString(), false);
    }
}
