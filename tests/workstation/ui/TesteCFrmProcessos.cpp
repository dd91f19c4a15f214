// The work-order list window against the test server on 127.0.0.1, which
// speaks both back ends and keeps every request: what is sent (bodies in
// their order, credentials never in an address), what the grid shows, the
// bad replies that leave it unchanged, and the contract of object names
// and slots the cloud workstation relies on.
#include "app/CConfiguracaoGlobal.h"
#include "app/CLoginNuvem.h"
#include "app/CofreSenhas.h"
#include "app/Traducao.h"
#include "portas/IJanelaPrincipal.h"
#include "stores/CBuildPST.h"
#include "stores/ItemProcesso.h"
#include "stores/RegistroCaso.h"
#include "support/AmbienteTeste.h"
#include "support/RoteiroInstalado.h"
#include "support/ServidorHttpTeste.h"
#include "web/LimitesRede.h"
#include "workstation/ProtocoloProcessos.h"
#include "workstation/ui/CFrmProcessos.h"

#include "AmbienteProcessos.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMetaMethod>
#include <QPushButton>
#include <QTableWidget>
#include <QUrl>

#include <cstring>
#include <memory>

using namespace ozra::teste;

// The slot comparison covers both the full list and its order, so a new public slot, a renamed one
// or one moved in the class declaration fails here until the list of signatures is changed in the
// same place. moc also records a slot with a default argument a second time without it, directly
// after the full signature, which is the shape of the two realizarProcesso entries.
TEST(CFrmProcessos, EveryControlIsFoundByObjectNameAndTheSlotsKeepTheirOrder) {
    Ambiente a;
    const char* nomes[] = {"txtApp",
                           "txtUsuario",
                           "txtSenha",
                           "cmbAcessos",
                           "btnSalvarUser",
                           "groupBox",
                           "btnOpcoes",
                           "cmbClinica",
                           "cmbProcessos",
                           "cmbSituacao",
                           "txtNomePac",
                           "btnLogin",
                           "btnPageUp",
                           "btnPageDown",
                           "grdProcessos",
                           "grdDetalhes",
                           "cmbSerieDicom",
                           "btnBaixarProcesso",
                           "chkAtualizacaoProcessoAutomatica",
                           "btnEnviar",
                           "btnReceber",
                           "btnImportarDicom",
                           "btnExplorar",
                           "btnFechar",
                           "widget_2",
                           "label_2",
                           "lblApp",
                           "lblUsuario",
                           "lblSenha",
                           "lblClinica",
                           "lblPesquisa_3",
                           "lblPesquisa_4",
                           "lblPesquisa"};
    // findChild searches the whole tree below the window, so a control may move to another layout
    // or parent as long as it keeps its object name. EXPECT rather than ASSERT reports all the
    // missing names in one run.
    for (const char* n : nomes) EXPECT_NE(a.janela->findChild<QWidget*>(QLatin1String(n)), nullptr) << n;
    EXPECT_EQ(a.janela->objectName(), "frmProcessos");
    // isHidden reads the widget's own hidden state. isVisible would be false for any child of a
    // window that is not on screen and would prove nothing here.
    EXPECT_TRUE(a.w<QGroupBox>("groupBox")->isHidden());
    EXPECT_TRUE(a.w<QTableWidget>("grdDetalhes")->isHidden());
    EXPECT_FALSE(a.w<QPushButton>("btnPageUp")->isEnabled());
    EXPECT_TRUE(a.w<QCheckBox>("chkAtualizacaoProcessoAutomatica")->isChecked());
    EXPECT_EQ(a.w<QLineEdit>("txtSenha")->echoMode(), QLineEdit::Password);
    EXPECT_EQ(a.w<QComboBox>("cmbSerieDicom")->count(), 10);
    // The data is two-digit text, not a number: index 9 gives "09", where an int 9 turned into
    // text would give "9".
    EXPECT_EQ(a.w<QComboBox>("cmbSerieDicom")->itemData(9).toString(), "09");
    EXPECT_EQ(a.janela->size(), QSize(966, 768));
    EXPECT_EQ(a.janela->windowTitle(), "OzraCloud - Pacientes");

    const char* assinaturas[] = {"parseServidorSO()",
                                 "btnLoginClick()",
                                 "selecionaWeb(QModelIndex)",
                                 "contextMenuProcessos(QPoint)",
                                 "baixarProcesso()",
                                 "desfazerBaixa()",
                                 "iniciarProcesso()",
                                 "realizarProcesso(int,bool)",
                                 "realizarProcesso(int)",
                                 "importarDICOM()",
                                 "abrirImagensPaciente()",
                                 "opcoes()",
                                 "explorar()",
                                 "btnBaixaProcessoClick()",
                                 "abrirFSync()",
                                 "fazDownload(int,QString)",
                                 "fazUpload(int,QString)",
                                 "sendfile(QString,QString,QString,QList<QString*>)",
                                 "enviarVolume()",
                                 "modoEnviar()",
                                 "mudaPagina()",
                                 "btnSalvarUserClick()",
                                 "cmbProcessos_changed(int)",
                                 "cmbSituacao_changed(int)",
                                 "cmbAcessos_changed(int)",
                                 "cmbClinica_changed(int)",
                                 "getColunaGrid(int)",
                                 "getDataGrid(int,int)",
                                 "criarItem(QString,QVariant,int,int)",
                                 "listarGridDetalhes(QString)",
                                 "grdDetalhesCellClicked(int,int)",
                                 "baixarProcessoSO(int,int,int)",
                                 "baixarProcessoCloud(QString,int,int)"};
    const QMetaObject* m = a.janela->metaObject();
    QStringList achados;
    // Starting at methodOffset leaves out the slots inherited from the Qt base classes. Signals
    // and non-public slots are skipped, so those can change without touching the list.
    for (int i = m->methodOffset(); i < m->methodCount(); ++i)
        if (m->method(i).methodType() == QMetaMethod::Slot && m->method(i).access() == QMetaMethod::Public)
            achados << QString::fromLatin1(m->method(i).methodSignature());
    QStringList esperados;
    for (const char* s : assinaturas) esperados << QLatin1String(s);
    EXPECT_EQ(achados, esperados);
    // A method signature holds no return type, so the comparison above would not notice a changed
    // one; callers that invoke these two by name depend on it.
    EXPECT_STREQ(m->method(m->indexOfSlot("baixarProcessoCloud(QString,int,int)")).typeName(), "bool");
    EXPECT_STREQ(m->method(m->indexOfSlot("getColunaGrid(int)")).typeName(), "QTableWidgetItem*");
}

// Follows one window from construction to its first list. Building it must send nothing; the
// traffic starts with modoEnviar, which loads the clinics, then the process types, then the rows.
TEST(CFrmProcessos, ANewWindowSendsNothingAndTheCloudProfileListsTheRows) {
    Ambiente a;
    EXPECT_TRUE(a.servidor.pedidos().isEmpty());
    EXPECT_EQ(a.grade()->rowCount(), 0);
    EXPECT_EQ(a.w<QComboBox>("cmbAcessos")->currentText(), "Config");

    a.janela->modoEnviar();
    EXPECT_TRUE(a.janela->ultimoErro.isEmpty()) << a.janela->ultimoErro.toStdString();
    ASSERT_EQ(a.servidor.pedidos(kClinicas).size(), 1);
    const QJsonObject credenciais = corpo(a.servidor.pedidos(kClinicas).first());
    EXPECT_EQ(credenciais.value("email").toString(), "ana@clinica.br");
    // The password holds characters that have a meaning in a URL, so finding it unchanged shows
    // that it travelled as JSON text in the body.
    EXPECT_EQ(credenciais.value("senha").toString(), "s3nh@/?#x");
    EXPECT_EQ(a.w<QComboBox>("cmbClinica")->count(), 2);
    EXPECT_EQ(a.w<QComboBox>("cmbClinica")->itemText(0), "Todos");
    EXPECT_EQ(a.w<QComboBox>("cmbClinica")->itemData(1).toInt(), 12);
    EXPECT_EQ(a.w<QComboBox>("cmbProcessos")->itemText(1), "Laudo");
    EXPECT_EQ(a.w<QComboBox>("cmbSituacao")->currentIndex(), 1);
    ASSERT_EQ(a.grade()->rowCount(), 2);
    EXPECT_EQ(a.grade()->columnCount(), 11);
    EXPECT_EQ(a.grade()->item(0, 0)->text(), "1");
    // A cell's data is separate from its text: column 1 of row 0 shows the patient's name but
    // holds 1001, and column 6 shows "Clinica X" but holds "12". Code that needs a key must take
    // it through getDataGrid, with the row first and then the column.
    EXPECT_EQ(a.janela->getDataGrid(0, 1).toInt(), 1001);
    EXPECT_EQ(a.janela->getDataGrid(1, 3).toString(), "uid-2");
    EXPECT_EQ(a.grade()->item(0, 4)->text(), "02/01/1980");
    EXPECT_EQ(a.grade()->item(0, 6)->text(), "Clinica X");
    EXPECT_EQ(a.janela->getDataGrid(0, 6).toString(), "12");
    // Server text is plain: its markup reaches the tool tip escaped.
    EXPECT_TRUE(a.grade()->item(0, 8)->toolTip().contains("Rui"));
    EXPECT_FALSE(a.grade()->item(0, 8)->toolTip().contains("<b>"));
    EXPECT_EQ(a.grade()->item(0, 1)->text(), "Paciente <i>1</i>");
    // The volume state from the server's upload date.
    EXPECT_TRUE(a.grade()->item(0, 1)->toolTip().contains("Somente cadastrado"));
    EXPECT_EQ(a.grade()->item(1, 1)->foreground().color(), QColor("orange"));
    EXPECT_TRUE(a.janela->getColunaGrid(0) == nullptr);

    // The same e-mail and password do not load the clinics again; the
    // process types come from the store while the clinic is the same.
    const int processos = a.servidor.pedidos("/api/v1/Processo/Lista/-1/0").size();
    // Calling the slot with the index already selected applies the same profile once more, which
    // setCurrentIndex would not do because the index does not change.
    a.janela->cmbAcessos_changed(a.w<QComboBox>("cmbAcessos")->currentIndex());
    EXPECT_EQ(a.servidor.pedidos(kClinicas).size(), 1);
    EXPECT_EQ(a.servidor.pedidos("/api/v1/Processo/Lista/-1/0").size(), processos);
    // Listing twice must not add a second entry for the same clinic. The one entry has codigo -1,
    // the same number as in the request path "Lista/-1/0".
    ASSERT_EQ(a.principal.dados()->listaProcessos()->size(), 1);
    EXPECT_EQ(a.principal.dados()->listaProcessos()->first().codigo, -1);
    // Another clinic fetches its own process types.
    a.w<QComboBox>("cmbClinica")->setCurrentIndex(1);
    // The clinic goes into the path for the process types and into the body for the rows; choosing
    // it in the combo box is enough to send both requests.
    EXPECT_EQ(a.servidor.pedidos("/api/v1/Processo/Lista/12/0").size(), 1);
    EXPECT_EQ(a.w<QComboBox>("cmbProcessos")->count(), 3);
    EXPECT_EQ(corpo(a.servidor.pedidos(kLista).last()).value("clinica").toInt(), 12);
}

TEST(CFrmProcessos, TheFilterBodyHasItsFieldsInOrderAndAllIsMinusOne) {
    Ambiente a;
    a.janela->modoEnviar();
    a.w<QComboBox>("cmbSituacao")->setCurrentIndex(0);
    const PedidoHttp p = a.servidor.pedidos(kLista).last();
    EXPECT_EQ(p.metodo, "POST");
    EXPECT_TRUE(p.cabecalhos.value("content-type").startsWith("application/json"));
    // Starting at -1 lets the first field pass at any offset, while a field that is absent also
    // gives -1 from indexOf and therefore fails the comparison.
    int anterior = -1;
    for (const char* campo : {"email", "senha", "pagina", "clinica", "processo", "tipo", "nomePaciente"}) {
        // The order is read from the raw bytes because QJsonObject keeps its keys sorted; once
        // parsed, the order in which the fields were sent is lost.
        const int aqui = p.corpo.indexOf(QByteArray("\"") + campo + "\"");
        EXPECT_GT(aqui, anterior) << campo;
        anterior = aqui;
    }
    const QJsonObject f = corpo(p);
    // The default given to toInt differs from the expected value on purpose. A field that is
    // absent or sent as text gives 0 and fails against -1; for "pagina", where 0 is expected, the
    // default is -1 instead.
    EXPECT_EQ(f.value("clinica").toInt(0), -1);
    EXPECT_EQ(f.value("processo").toInt(0), -1);
    EXPECT_EQ(f.value("tipo").toInt(0), -1);
    EXPECT_EQ(f.value("pagina").toInt(-1), 0);
    // The body sent must be exactly what montarFiltroLista gives for page 0, so the request adds
    // nothing of its own to the filter.
    EXPECT_EQ(f, a.janela->montarFiltroLista(0));
    // At "Todos" the state button and its check box are off; at
    // "Concluídos" the button undoes.
    EXPECT_FALSE(a.w<QPushButton>("btnBaixarProcesso")->isEnabled());
    EXPECT_FALSE(a.w<QCheckBox>("chkAtualizacaoProcessoAutomatica")->isEnabled());
    a.w<QComboBox>("cmbProcessos")->setCurrentIndex(1);
    a.w<QComboBox>("cmbSituacao")->setCurrentIndex(2);
    EXPECT_EQ(a.w<QPushButton>("btnBaixarProcesso")->text(), "Reverter baixa");
    EXPECT_TRUE(a.w<QPushButton>("btnBaixarProcesso")->isEnabled());
    EXPECT_EQ(corpo(a.servidor.pedidos(kLista).last()).value("processo").toInt(), 5);
    EXPECT_EQ(corpo(a.servidor.pedidos(kLista).last()).value("tipo").toInt(), 1);
    // The two remembered filters are stored differently: the process by its code ("5"), the state
    // by its combo box index ("2") and not by the value sent to the server (1).
    EXPECT_EQ(configuracaoGlobal()->valor("ultimoProcesso"), "5");
    EXPECT_EQ(configuracaoGlobal()->valor("ultimaSituacao"), "2");
}

// A full page of 20 rows turns Page Down on, and a page of 19 turns it off. Page numbers start at
// 0, so Page Up stays off on the first page.
TEST(CFrmProcessos, PagesOfTwentyAndTheDetailsOfASingleFoundAppointment) {
    Ambiente a;
    a.servidor.roteiro(kLista, RespostaRoteiro::json(200, linhas(20)));
    a.janela->modoEnviar();
    EXPECT_TRUE(a.w<QPushButton>("btnPageDown")->isEnabled());
    EXPECT_FALSE(a.w<QPushButton>("btnPageUp")->isEnabled());
    a.servidor.roteiro(kLista, RespostaRoteiro::json(200, linhas(19, 21)));
    // The window reacts to pressed and not to clicked. The request and its reply are complete when
    // the emit returns, which is why the checks can follow directly.
    emit a.w<QPushButton>("btnPageDown")->pressed();
    EXPECT_EQ(corpo(a.servidor.pedidos(kLista).last()).value("pagina").toInt(), 1);
    EXPECT_EQ(a.grade()->rowCount(), 19);
    EXPECT_FALSE(a.w<QPushButton>("btnPageDown")->isEnabled());
    EXPECT_TRUE(a.w<QPushButton>("btnPageUp")->isEnabled());
    a.janela->irParaPagina(4);
    EXPECT_EQ(corpo(a.servidor.pedidos(kLista).last()).value("pagina").toInt(), 4);

    // One row found by name shows its processes; more rows hide them.
    a.servidor.roteiro(kLista, RespostaRoteiro::json(200, linhas(1, 7, true)));
    a.w<QLineEdit>("txtNomePac")->setText("Paciente 7");
    emit a.w<QPushButton>("btnLogin")->pressed();
    // The window was on page 4, and a new search must go back to page 0; otherwise a name with a
    // single match would be looked up on a page that has no rows.
    EXPECT_EQ(corpo(a.servidor.pedidos(kLista).last()).value("pagina").toInt(), 0);
    EXPECT_EQ(corpo(a.servidor.pedidos(kLista).last()).value("nomePaciente").toString(), "Paciente 7");
    // A shared case shows "Compartilhado" in place of the clinic's name, but the cell's data still
    // holds the clinic number, so the number must not be derived from the text.
    EXPECT_EQ(a.grade()->item(0, 6)->text(), "Compartilhado");
    EXPECT_EQ(a.janela->getDataGrid(0, 6).toString(), "12");
    QTableWidget* detalhes = a.w<QTableWidget>("grdDetalhes");
    EXPECT_FALSE(detalhes->isHidden());
    ASSERT_EQ(detalhes->rowCount(), 1);
    EXPECT_EQ(detalhes->item(0, 1)->text(), "Laudo");
    // The uid of a detail row is kept in the status tip role of column 4, apart from the text the
    // cell shows.
    EXPECT_EQ(detalhes->item(0, 4)->data(Qt::StatusTipRole).toString(), "uid-7");
    a.servidor.roteiro(kLista, RespostaRoteiro::json(200, linhas(2)));
    // The name filter is still set here. The details are hidden because the reply has two rows, so
    // the number of rows found decides and not the filter alone.
    emit a.w<QPushButton>("btnLogin")->pressed();
    EXPECT_TRUE(detalhes->isHidden());
}

// Every bad reply leaves the grid as it was, its text in ultimoErro, after
// exactly one request.
TEST(CFrmProcessos, BadRepliesLeaveTheGridUnchanged) {
    Ambiente a;
    a.janela->modoEnviar();
    // The grid needs rows before the bad replies start, since an empty grid that stays empty would
    // prove nothing.
    ASSERT_EQ(a.grade()->rowCount(), 2);
    const QStringList antes = a.textosGrade();
    // The limit outlives this window, so its value is kept to be put back after the silent case
    // and again at the end.
    const int tempo = temposRede().processosNuvemMs.load();
    const struct {
        const char* nome;
        RespostaRoteiro resposta;
        QString erro;  ///< a part of the expected text; empty: any text
        /// Only the silent server has the limit shortened: under it a loaded
        /// machine could give up on an answer that was coming.
        bool semResposta = false;
    } casos[] = {
        {"malformed", RespostaRoteiro::json(200, "[{\"SeqAtend\": 1,"), QString::fromUtf8("não pôde ser lida")},
        {"not an array", RespostaRoteiro::json(200, R"({"SeqAtend": 1})"), QString::fromUtf8("não pôde ser lida")},
        {"cut short", RespostaRoteiro::cortar(linhas(2).left(20), linhas(2).size()), QString()},
        {"past the time-out", RespostaRoteiro::mudo(), QString::fromUtf8("Tempo de conexão esgotado"), true},
        {"500", RespostaRoteiro::json(500, R"({"Message": "Falha interna do servidor"})"), "Falha interna do servidor"},
        {"302 to another host", RespostaRoteiro::redirecionar(302, "http://outro.exemplo/lista"),
         QString::fromUtf8("não pôde ser lida")},
    };
    // The same window goes through all the cases, and each is compared with the texts taken before
    // the first, so a reply that damages the grid also shows up in the cases after it.
    for (const auto& k : casos) {
        SCOPED_TRACE(k.nome);
        a.servidor.roteiro(kLista, k.resposta);
        // The limit is set in every round: 400 ms for the silent server, and the normal value
        // again for the "500" and "302" cases that come after it.
        temposRede().processosNuvemMs = k.semResposta ? 400 : tempo;
        // Counts requests to every path, so a repeated list request or an unexpected reload of the
        // clinics would show as well.
        const int pedidos = a.servidor.pedidos().size();
        emit a.w<QPushButton>("btnLogin")->pressed();
        // 400 ms may end the wait before the request is whole at the server.
        if (k.semResposta)
            EXPECT_LE(a.servidor.pedidos().size(), pedidos + 1);
        else if (std::string(k.nome) == "cut short")
            EXPECT_TRUE(pedidosDeEnviosCortados(a.servidor.pedidos().size() - pedidos, 1));
        else
            EXPECT_EQ(a.servidor.pedidos().size(), pedidos + 1);
        EXPECT_EQ(a.textosGrade(), antes);
        EXPECT_FALSE(a.janela->ultimoErro.isEmpty());
        // The redirect is expected to end with the same text as malformed JSON: its reply is
        // treated as a list that cannot be read.
        if (!k.erro.isEmpty()) {
            EXPECT_TRUE(a.janela->ultimoErro.contains(k.erro)) << a.janela->ultimoErro.toStdString();
        }
        // Checks for the first part of the password only, so a message that quotes a cut or partly
        // encoded copy of it is caught too.
        EXPECT_FALSE(a.janela->ultimoErro.contains("s3nh@"));
    }
    temposRede().processosNuvemMs = tempo;
}

TEST(CFrmProcessos, TheCountAndTheStateChangeOfTheCloud) {
    Ambiente a;
    a.janela->modoEnviar();
    const struct {
        const char* resposta;
        bool ok;
        int total;
    } casos[] = {{R"({"Total": 0})", true, 0}, {R"({"Total": 45})", true, 45}, {R"({"Total": "5"})", false, -1}};
    for (const auto& k : casos) {
        a.servidor.roteiro(kTotal, RespostaRoteiro::json(200, k.resposta));
        // Starting at -1 keeps a failure apart from a real total of 0. For "5" sent as text the
        // call returns false and the variable must still be -1, so a number is required and
        // nothing is written on failure.
        int total = -1;
        EXPECT_EQ(a.janela->consultarTotalProcessos(&total), k.ok) << k.resposta;
        EXPECT_EQ(total, k.total) << k.resposta;
        EXPECT_EQ(corpo(a.servidor.pedidos(kTotal).last()).value("pagina").toInt(-1), 0);
    }
    // The arguments are uid, process and state, in that order. As the last two are both ints, the
    // different values 5 and 2 would reveal a swap.
    EXPECT_TRUE(a.janela->baixarProcessoCloud("uid-1", 5, 2));
    const QJsonObject s = corpo(a.servidor.pedidos("/api/v1/Processo/PostAtualizaSituacao").last());
    EXPECT_EQ(s.value("uid").toString(), "uid-1");
    EXPECT_EQ(s.value("processo").toInt(), 5);
    EXPECT_EQ(s.value("situacao").toInt(), 2);
    EXPECT_EQ(s.value("senha").toString(), "s3nh@/?#x");
    a.servidor.roteiro("/api/v1/Processo/PostAtualizaSituacao",
                       RespostaRoteiro::json(404, R"({"Message": "Sem caso"})"));
    EXPECT_FALSE(a.janela->baixarProcessoCloud("uid-x", 5, 1));
    // On an HTTP error the call returns false and the "Message" of the JSON reply becomes
    // ultimoErro unchanged, ready to be shown to the user.
    EXPECT_EQ(a.janela->ultimoErro, "Sem caso");
}

TEST(CFrmProcessos, WithoutACloudConfiguredNothingIsSent) {
    Ambiente a;
    // The address is removed after the window was built, so the window has to look at the setting
    // when it is about to send. Both ways in, modoEnviar and carregarClinicasNuvem, must stop
    // before any request.
    configuracaoGlobal()->gravarValor("EnderecoNuvem", QString(), false);
    a.janela->modoEnviar();
    EXPECT_TRUE(a.servidor.pedidos().isEmpty());
    EXPECT_EQ(a.janela->ultimoErro, textoNuvemNaoConfigurada());
    EXPECT_EQ(a.grade()->rowCount(), 0);
    a.janela->carregarClinicasNuvem();
    EXPECT_EQ(a.janela->ultimoErro, textoNuvemNaoConfigurada());
    EXPECT_EQ(a.w<QComboBox>("cmbClinica")->count(), 0);
    EXPECT_TRUE(a.servidor.pedidos().isEmpty());
}

TEST(CFrmProcessos, TheOlderServerGetsItsCredentialsInThePostBodyOnly) {
    Ambiente a("@", "joao", "p/s?1#%");
    // The path ends in process, state and name: -1 stands for all processes, 0 is the state, and
    // the name after the last slash is empty until a filter is typed.
    a.servidor.roteiro(kAg + "ListaProcessosAtendimento/0/-1/0/", RespostaRoteiro::json(200, linhas(3)));
    a.janela->modoEnviar();
    EXPECT_EQ(a.janela->servidor, a.base);
    EXPECT_EQ(a.grade()->rowCount(), 3);
    EXPECT_EQ(a.servidor.pedidos("/api/mobile/Processos/listaprocessos/0").size(), 1);
    // A name with "/" stays one segment; the state date by the clock.
    a.w<QLineEdit>("txtNomePac")->setText("Jo/ão");
    emit a.w<QPushButton>("btnLogin")->pressed();
    // The fixed dates show the format of the last path segment, which is month-day-year without
    // leading zeros: 31 December 2024 gives "12-31-2024" and 1 February 2025 gives "2-1-2025". The
    // clock is not part of the window, so the empty function afterwards takes the fixed date out
    // for later tests.
    definirRelogioProcessos([] { return QDate(2024, 12, 31); });
    a.janela->baixarProcessoSO(42, 5, 1);
    definirRelogioProcessos([] { return QDate(2025, 2, 1); });
    a.janela->baixarProcessoSO(42, 5, 0);
    definirRelogioProcessos({});
    const QList<PedidoHttp> pedidos = a.servidor.pedidos();
    QStringList alvos;
    for (const PedidoHttp& p : pedidos) {
        // The target is decoded before the search so that a percent-encoded user name or password
        // is found too. The raw form goes into alvos, because the checks after the loop are about
        // the encoding itself.
        const QString alvo = QUrl::fromPercentEncoding(p.alvo);
        alvos << QString::fromLatin1(p.alvo);
        EXPECT_FALSE(alvo.contains("joao")) << alvo.toStdString();
        EXPECT_FALSE(alvo.contains("p/s?1")) << alvo.toStdString();
        // The comparison is case-sensitive: it matches the lower-case "listaprocessos" path of the
        // process types, a GET without credentials, and not "ListaProcessosAtendimento", which
        // must be a POST.
        if (p.alvo.contains("listaprocessos")) {
            EXPECT_EQ(p.metodo, "GET");
            continue;
        }
        EXPECT_EQ(p.metodo, "POST") << p.alvo.constData();
        EXPECT_EQ(corpo(p).value("usuario").toString(), "joao");
        EXPECT_EQ(corpo(p).value("senha").toString(), "p/s?1#%");
    }
    // The slash inside the name must arrive as %2F, or the server would see two segments, and "ã"
    // as its two UTF-8 bytes, %C3%A3.
    EXPECT_TRUE(alvos.contains(kAg + "ListaProcessosAtendimento/0/-1/0/Jo%2F%C3%A3o")) << alvos.join(' ').toStdString();
    EXPECT_TRUE(alvos.contains(kAg + "BaixaPorLogin/42/5/1/12-31-2024"));
    EXPECT_TRUE(alvos.contains(kAg + "BaixaPorLogin/42/5/0/2-1-2025"));
}

TEST(CFrmProcessos, TheSpecialAppNameListsByTheHashFromTheKeyring) {
    Ambiente a("ClinicaHash", "joao", "pw");
    // The application name and this setting differ in case ("ClinicaHash" and "clinicahash"), and
    // the listing by hash must still be chosen.
    configuracaoGlobal()->gravarValor("AppHash", "clinicahash", false);
    configuracaoGlobal()->gravarValor("hash", "---", false);
    const QString chave = cofre::chaveCofre(configuracaoGlobal()->caminhoIni, "Config", "hash");
    // An entry left in the keyring would let the list go out. The "hash" setting is present here,
    // so the missing request shows that the setting alone is not enough.
    cofre::apagar(chave);
    // Without a hash nothing is asked and the user is told why.
    a.janela->modoEnviar();
    EXPECT_TRUE(a.servidor.pedidos(kAg + "ListaProcessoPorHash/0/-1/0/").isEmpty());
    ASSERT_FALSE(a.roteiro.roteiro.mostradas.isEmpty());
    EXPECT_TRUE(a.roteiro.roteiro.mostradas.last().texto.contains("hash"));

    // The hash is stored while the window is already open; the next list, started by choosing a
    // process, must read the keyring again instead of keeping the earlier failure.
    cofre::gravar(chave, "H-7f3a");
    a.w<QComboBox>("cmbProcessos")->setCurrentIndex(1);  // process 5, state 0
    const QList<PedidoHttp> p = a.servidor.pedidos(kAg + "ListaProcessoPorHash/0/5/0/");
    ASSERT_EQ(p.size(), 1);
    EXPECT_EQ(p.first().metodo, "POST");
    EXPECT_EQ(corpo(p.first()).value("hash").toString(), "H-7f3a");
    EXPECT_EQ(a.janela->hashAcesso, "H-7f3a");
    // The keyring entry is not removed with the window, so each test that writes one deletes it at
    // the end.
    cofre::apagar(chave);
}

// The two names differ only in case, so the check for the menu is an exact comparison, unlike the
// one for the hash listing.
TEST(CFrmProcessos, TheContextMenuByAppName) {
    const struct {
        const char* app;
        bool menu;
        QStringList entradas;  ///< object names, or texts of the unnamed ones
    } casos[] = {
        {"ozracloud", false, {}},
        {"OzraCloud",
         true,
         {"pDownloadFsyncAction", "pUploadFsyncAction", "pImportarDicom", "Sincronizar com servidor",
          "Imagens do paciente"}},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.app);
        Ambiente a(k.app);
        a.janela->modoEnviar();
        a.w<QLineEdit>("txtApp")->setText(k.app);
        QStringList vistas;
        // Records the entries while the menu is open and returns no action, so nothing is chosen
        // and no entry's slot runs.
        a.roteiro.roteiro.responderMenu([&](QMenu* m) {
            for (QAction* acao : m->actions())
                vistas << (acao->objectName().isEmpty() ? acao->text() : acao->objectName());
            return nullptr;
        });
        a.janela->contextMenuProcessos(a.grade()->visualItemRect(a.grade()->item(0, 0)).center());
        EXPECT_EQ(a.roteiro.roteiro.menusPedidos.size(), k.menu ? 1 : 0);
        EXPECT_EQ(vistas, k.entradas);
        // The row under the pointer is selected even when no menu is opened, as in the first case.
        EXPECT_TRUE(a.grade()->selectionModel()->isRowSelected(0, QModelIndex()));
    }
}

TEST(CFrmProcessos, AHiddenInstanceHasBothFiltersOnAllAndSendModeTakesTheOpenCase) {
    {
        // The block destroys the hidden window and its surroundings before the second one is
        // built, since both work on the same global settings.
        Ambiente a;
        a.janela->modoOculto = true;
        a.janela->setProperty("hiddenCloudBackend", true);
        // The last process is set in the settings and in the window, so index 0 below shows that a
        // hidden instance ignores it rather than having nothing to restore.
        configuracaoGlobal()->gravarValor("ultimoProcesso", "5", false);
        a.janela->ultimoProcesso = 5;
        a.janela->selecionarClinica(0);
        EXPECT_EQ(a.w<QComboBox>("cmbProcessos")->currentIndex(), 0);
        EXPECT_EQ(a.w<QComboBox>("cmbSituacao")->currentIndex(), 0);
        EXPECT_EQ(corpo(a.servidor.pedidos(kLista).last()).value("tipo").toInt(0), -1);
        EXPECT_TRUE(a.janela->isHidden());
    }
    Ambiente a;
    a.principal.aberto = true;
    a.principal.caso.seqAtend = 77;
    std::strcpy(a.principal.caso.idclinica, "12");
    configuracaoGlobal()->gravarValor("ultimaSituacao", "3", false);
    a.janela->modoEnviar();
    EXPECT_EQ(a.w<QLineEdit>("txtNomePac")->text(), "77");
    EXPECT_EQ(a.w<QComboBox>("cmbClinica")->currentData().toInt(), 12);
    EXPECT_EQ(a.w<QComboBox>("cmbSituacao")->currentIndex(), 3);
    const QJsonObject f = corpo(a.servidor.pedidos(kLista).last());
    EXPECT_EQ(f.value("nomePaciente").toString(), "77");
    EXPECT_EQ(f.value("clinica").toInt(), 12);
    // The remembered index 3 is restored and sent as state 2, by the same rule of index minus one.
    EXPECT_EQ(f.value("tipo").toInt(), 2);
    EXPECT_EQ(a.grade()->currentRow(), 0);
    // The attendance number of the main window wins over the one in the open case: with 91 here
    // and 77 in the case, the filter becomes "91".
    a.principal.seq = 91;
    a.janela->modoEnviar();
    EXPECT_EQ(a.w<QLineEdit>("txtNomePac")->text(), "91");
    // No attendance at all: the name filter is left as it is, never "0".
    a.principal.seq = 0;
    a.principal.caso.seqAtend = 0;
    a.w<QLineEdit>("txtNomePac")->clear();
    a.janela->modoEnviar();
    EXPECT_TRUE(a.w<QLineEdit>("txtNomePac")->text().isEmpty());
}

// The cloud workstation's hidden back end, signed in as an account not
// remembered: re-applying the access profile keeps the account the
// workstation put in the fields, so the list goes with its password and
// not with the stored profile's; a visible list still takes the profile.
TEST(CFrmProcessos, AHiddenBackEndKeepsTheSignedInAccountWhenTheProfileIsApplied) {
    {
        Ambiente a;
        a.janela->modoOculto = true;
        a.janela->setProperty("hiddenCloudBackend", true);
        a.w<QLineEdit>("txtApp")->setText("ozracloud");
        a.w<QLineEdit>("txtUsuario")->setText("segundo@clinica.test");
        a.w<QLineEdit>("txtSenha")->setText("senha-segundo");
        a.janela->selecionarClinica(0);
        EXPECT_EQ(a.w<QLineEdit>("txtUsuario")->text(), "segundo@clinica.test");
        EXPECT_EQ(a.w<QLineEdit>("txtSenha")->text(), "senha-segundo");
        // ASSERT is needed because last() on an empty list is not allowed; a list that was not
        // sent must end the test here.
        ASSERT_FALSE(a.servidor.pedidos(kLista).isEmpty());
        const QJsonObject f = corpo(a.servidor.pedidos(kLista).last());
        EXPECT_EQ(f.value("email").toString(), "segundo@clinica.test");
        EXPECT_EQ(f.value("senha").toString(), "senha-segundo");
    }
    // The same steps without modoOculto and the property: here selecionarClinica must overwrite
    // both fields with the stored profile.
    Ambiente a;
    a.w<QLineEdit>("txtUsuario")->setText("segundo@clinica.test");
    a.w<QLineEdit>("txtSenha")->setText("senha-segundo");
    a.janela->selecionarClinica(0);
    EXPECT_NE(a.w<QLineEdit>("txtUsuario")->text(), "segundo@clinica.test");
    EXPECT_NE(a.w<QLineEdit>("txtSenha")->text(), "senha-segundo");
}

// The password of a saved profile and the access hash stay out of every
// settings file and of the log.
TEST(CFrmProcessos, NoSecretInTheSettingsFilesOrTheLog) {
    Ambiente a("ozracloud", "ana@clinica.br", "Segredo-91x");
    a.w<QLineEdit>("txtSenha")->setText("Segredo-91x");
    a.janela->btnSalvarUserClick();
    a.janela->modoEnviar();
    const QString chave = cofre::chaveCofre(configuracaoGlobal()->caminhoIni, "Config", "hash");
    cofre::gravar(chave, "HashSecreto77");
    configuracaoGlobal()->gravarValor("AppHash", "clinicahash", false);
    a.w<QLineEdit>("txtApp")->setText("clinicahash");
    a.janela->parseServidorSO();
    emit a.w<QPushButton>("btnLogin")->pressed();
    // Proves that the hash was really loaded and in use; otherwise its absence from the files
    // would say nothing.
    EXPECT_EQ(a.janela->hashAcesso, "HashSecreto77");
    // Writes the settings out first, so the search below reads what would stay on disk after this
    // session.
    configuracaoGlobal()->salvar();
    QDirIterator it(configuracaoGlobal()->pastaBase, QDir::Files, QDirIterator::Subdirectories);
    int arquivos = 0;
    while (it.hasNext()) {
        const QString f = it.next();
        const QByteArray dados = lerArquivo(f);
        ++arquivos;
        EXPECT_FALSE(dados.contains("Segredo-91x")) << f.toStdString();
        EXPECT_FALSE(dados.contains("HashSecreto77")) << f.toStdString();
    }
    // With no file found the loop would pass without checking anything.
    EXPECT_GT(arquivos, 0);
    EXPECT_FALSE(lerArquivo(configuracaoGlobal()->caminhoLog()).contains("Segredo"));
    cofre::apagar(chave);
}
