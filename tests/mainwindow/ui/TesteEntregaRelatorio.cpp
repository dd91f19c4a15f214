// The report hand-off of the shown window: the report commands reach the
// report editor (a fake that records each request) with their action,
// report, folder and flags, and the external report program (a fake, then
// a small program of the test's own) with its arguments and command file;
// the hand-off files, the nine hooks of the request, deleting reports,
// the patient's pictures in the file manager and the screen recording.
#include "JanelaRelatorios.h"

#include "captures/CfrmEditor.h"
#include "drawings/CEditorDesenhos.h"
#include "platform/CaminhosPlataforma.h"
#include "reports/AcoesRelatorio.h"
#include "reports/LinhaComandoRelatorio.h"
#include "stores/CBuildPST.h"
#include "stores/CFases.h"
#include "stores/CPlanoTratamento.h"
#include "stores/ListaRegistros.h"
#include "support/ImpressoraPdf.h"
#include "support/JanelaX.h"
#include "views/slices/CCortesMPR.h"
#include "voice/CEditorDictationController.h"
#include "voice/CPivexPesquisaVozController.h"

#include <QAction>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QProcess>
#include <QThread>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <memory>

using namespace ozra::teste;

namespace {

/// Reports in the data folder and in the case, the trees loaded.
struct Entrega : JanelaRelatorios {
    explicit Entrega(const QString& nome = QStringLiteral("Paciente 1")) : JanelaRelatorios(nome) {
        gravarLayout(impressao("A/r1.rel"));
        gravarLayout(impressao("A/r2.rel"));
        gravarLayout(impressao("Ortho/Laudo.rel"), {"titulo"});
        gravarLayout(impressao("Ortho/Laudo.rel.xml"), {"titulo"});
        gravarArquivo(impressao("Ortho/Laudo.jpg"), "jpg");
        gravarLayout(pastaCaso + "/Caso.rel");
        j.carregarFases();
    }
    QTreeWidgetItem* item(const char* texto) { return itemTexto(templates(), QLatin1String(texto)); }
};

}  // namespace

TEST(EntregaRelatorio, TheReportStemOfAPath) {
    const struct {
        const char* caminho;
        QString base;
    } casos[] = {
        {"  /r/Laudo.rel.xml  ", "/r/Laudo"},
        {"/r/Laudo.REL", "/r/Laudo"},
        {"/r/dados.Xml", "/r/dados"},
        {"/r/pagina.v2.JPG", "/r/pagina.v2"},
        {"/r/x.jpeg", "/r/x"},
        {"/r/x.bmp", "/r/x"},
        {"/r/x.pdf", "/r/x.pdf"},
        {"", ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(QUZ3dView::caminhoBaseRelatorio(QLatin1String(c.caminho)), c.base) << c.caminho;
    // A picture of a relative path takes its absolute folder.
    EXPECT_EQ(QUZ3dView::caminhoBaseRelatorio(QStringLiteral("rel/a.jpg")),
              QFileInfo(QStringLiteral("rel/a.jpg")).absolutePath() + QStringLiteral("/a"));
}

TEST(EntregaRelatorio, TheCommandFileIsJsonWithItsMembersInOrder) {
    const QByteArray t = QUZ3dView::arquivoComandoRelatorio({QStringLiteral("editar"), QStringLiteral("/c/a \"b\"\\c"),
                                                             QStringLiteral("/r/L\u00e9\tx"), QStringLiteral("2")});
    EXPECT_EQ(t,
              QByteArray("{\"acao\":\"editar\",\"pasta\":\"/c/a \\\"b\\\"\\\\c\",\"relatorio\":\"/r/L\xc3\xa9\\tx\"}"));
    QJsonParseError erro;
    const QJsonObject o = QJsonDocument::fromJson(t, &erro).object();
    ASSERT_EQ(erro.error, QJsonParseError::NoError);
    EXPECT_EQ(o.value("pasta").toString(), QStringLiteral("/c/a \"b\"\\c"));
    EXPECT_EQ(o.value("relatorio").toString(), QStringLiteral("/r/L\u00e9\tx"));
    EXPECT_EQ(QUZ3dView::arquivoComandoRelatorio({QStringLiteral("exe"), QStringLiteral("/p")}),
              QByteArray("{\"acao\":\"exe\",\"pasta\":\"/p\"}"));
}

TEST(EntregaRelatorio, EachCommandReachesTheReportEditorWithItsRequest) {
    Entrega t;
    const QString laudo = t.impressao("Ortho/Laudo.rel");
    const QString r1 = t.impressao("A/r1.rel");
    const struct Caso {
        const char* nome;
        const char* item;  ///< the templates item made current first
        std::function<void(Entrega&)> comando;
        QString acao, relatorio;
        bool grupo;
        int copias;
        bool anonimo;
    } casos[] = {
        {"btnEditar", "Laudo", [](Entrega& e) { e.botaoPainel("btnEditar"); }, "editar", laudo, false, 1, false},
        {"btnVisualizar", "Laudo", [](Entrega& e) { e.botaoPainel("btnVisualizar"); }, "visualizar", laudo, false, 1,
         false},
        {"btnJPG", "Laudo", [](Entrega& e) { e.botaoPainel("btnJPG"); }, "jpg", laudo, false, 1, false},
        {"btnBMP", "Laudo", [](Entrega& e) { e.botaoPainel("btnBMP"); }, "bmp", laudo, false, 1, false},
        {"btnPDF", "Laudo", [](Entrega& e) { e.botaoPainel("btnPDF"); }, "pdf", laudo, false, 1, false},
        {"btnPivex", "Laudo", [](Entrega& e) { e.botaoPainel("btnPivex"); }, "pivex", laudo, false, 1, false},
        {"btnRelImprimir pressed", "Laudo", [](Entrega& e) { e.botaoPainel("btnRelImprimir"); }, "imprimir", laudo,
         false, 1, false},
        // Its object name as the command: the action word "Imprimir".
        {"btnRelImprimir named", "Laudo", [](Entrega& e) { e.j.chamaOzraReport(QStringLiteral("btnRelImprimir")); },
         "imprimir", laudo, false, 1, false},
        {"actionImprimir", "Laudo", [](Entrega& e) { e.j.ui->actionImprimir->trigger(); }, "imprimir", laudo, false, 1,
         false},
        {"btnImprimir", "Laudo", [](Entrega& e) { QTest::mouseClick(e.j.ui->btnImprimir, Qt::LeftButton); }, "imprimir",
         laudo, false, 1, false},
        {"grupoJpg", "Grupo: A", [](Entrega& e) { e.j.chamaOzraReport(QStringLiteral("grupoJpg")); }, "jpg", r1, true,
         1, false},
        {"grupoPptNew", "Grupo: A", [](Entrega& e) { e.j.chamaOzraReport(QStringLiteral("grupoPptNew")); }, "pptnew",
         r1, true, 1, false},
        // A group without children: an empty report path.
        {"grupoPdf empty", "Imagens Capturadas", [](Entrega& e) { e.j.chamaOzraReport(QStringLiteral("grupoPdf")); },
         "pdf", QString(), true, 1, false},
        {"compartilhar", "Laudo", [](Entrega& e) { e.j.chamaOzraReport(QStringLiteral("compartilhar")); },
         "compartilhar", laudo, false, 1, false},
        {"anonymous mode", "Laudo",
         [](Entrega& e) {
             e.j.menuController(QStringLiteral("mnuModoAnonimo"), QString());
             e.j.chamaOzraReport(QStringLiteral("editar"));
             e.j.menuController(QStringLiteral("mnuModoAnonimo"), QString());
         },
         "editar", laudo, false, 1, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        t.clicar(t.item(c.item));
        t.pedidos.clear();
        c.comando(t);
        ASSERT_EQ(t.pedidos.size(), 1);
        const ReportEditorRequest& p = t.pedidos[0];
        EXPECT_EQ(p.action, c.acao);
        EXPECT_EQ(p.reportPath, c.relatorio);
        EXPECT_EQ(p.patientPath, t.pastaCaso);
        EXPECT_EQ(p.groupAction, c.grupo);
        EXPECT_EQ(p.count, c.copias);
        EXPECT_EQ(p.hostFlag, c.anonimo);
        EXPECT_EQ(p.dataStore, t.j.dados());
        EXPECT_EQ(p.volume, &t.estudo());
        EXPECT_EQ(p.parentWidget, &t.j);
        EXPECT_FALSE(p.keepOtherEditors);
        EXPECT_TRUE(t.r.roteiro.mostradas.isEmpty());
    }
    // No program was started by any of them.
    EXPECT_TRUE(t.processos.isEmpty());
}

TEST(EntregaRelatorio, TheHandOffFilesByteForByte) {
    Entrega t;
    // The DICOM summary of the source folder, which the case lacks.
    gravarArquivo(t.pastaEstudo + "/dicom.xml",
                  "<?xml version=\"1.0\"?>\n<DicomInfo><Element><Tag>(0010,0010)</Tag><Name>Patient's Name</Name>"
                  "<Value>Maria</Value></Element></DicomInfo>\n");
    t.j.dados()->esquecerResumoDicom();
    t.clicar(t.item("Laudo"));
    t.j.chamaOzraReport(QStringLiteral("compartilhar"));
    const QByteArray chaveValor =
        "<?xml version='1.0' standalone='yes'?>\r\n<dicionario>\r\n"
        "<registro>\r\n<chave>\r\nCodigo\r\n</chave>\r\n<valor>\r\n123\r\n</valor>\r\n</registro>\r\n"
        "<registro>\r\n<chave>\r\nNome\r\n</chave>\r\n<valor>\r\nAnonimo\r\n</valor>\r\n</registro>\r\n"
        "<registro>\r\n<chave>\r\nIndicacao\r\n</chave>\r\n<valor>\r\nOzraDxViewer\r\n</valor>\r\n</registro>\r\n"
        "<registro>\r\n<chave>\r\nDataNasc\r\n</chave>\r\n<valor>\r\n\r\n</valor>\r\n</registro>\r\n"
        "<registro>\r\n<chave>\r\nSexo\r\n</chave>\r\n<valor>\r\nF\r\n</valor>\r\n</registro>\r\n"
        "<registro>\r\n<chave>\r\nDataAtendimento\r\n</chave>\r\n<valor>\r\n03/04/2024\r\n</valor>\r\n</registro>\r\n"
        "<registro>\r\n<chave>\r\nDateAtend\r\n</chave>\r\n<valor>\r\n04/03/2024\r\n</valor>\r\n</registro>\r\n"
        "</dicionario>\r\n";
    EXPECT_EQ(lerArquivo(t.pastaCaso + "/paci.xml"), chaveValor);
    const QByteArray array =
        "<?xml version='1.0' standalone='yes'?>\r\n"
        "<ArrayOfDicionario xmlns:xsi='?' xmlns:xsd='?'>\r\n"
        "   <dicionario>\r\n"
        "\t<Codigo>123</Codigo>\r\n"
        "\t<Nome>Anonimo</Nome>\r\n"
        "\t<Indicacao>OzraDxViewer</Indicacao>\r\n"
        "\t<DataNasc></DataNasc>\r\n"
        "\t<Sexo>F</Sexo>\r\n"
        "\t<DataAtendimento>03/04/2024</DataAtendimento>\r\n"
        "\t<DateAtend>04/03/2024</DateAtend>\r\n"
        "\t<uuid>u-1</uuid>\r\n"
        "\t<clinica></clinica>\r\n"
        "\t<idClinica></idClinica>\r\n"
        "\t<sistema>OzraDxViewer</sistema>\r\n"
        "\t<aparelho>Aparelho</aparelho>\r\n"
        "\t<numDicom>00</numDicom>\r\n"
        "\t<pastaImagem>" +
        t.pastaCaso.toUtf8() +
        "</pastaImagem>\r\n"
        "\t<idRaca>0</idRaca>\r\n"
        "   </dicionario>\r\n"
        "</ArrayOfDicionario>\r\n";
    EXPECT_EQ(lerArquivo(t.pastaCaso + "/paci.xml.new"), array);
    // The summary went into the case.
    EXPECT_TRUE(lerArquivo(t.pastaCaso + "/dicom.xml").contains("<Value>Maria</Value>"));

    // Not anonymous: the name as stored, escaped.
    t.j.chamaOzraReport(QStringLiteral("editar"));
    EXPECT_TRUE(lerArquivo(t.pastaCaso + "/paci.xml").contains("\r\nMaria &lt;Silva&gt; &amp; \"Souza\"\r\n"));
    // A summary already in the case is left as it is.
    gravarArquivo(t.pastaCaso + "/DICOM.xml", "o do caso");
    QFile::remove(t.pastaCaso + "/dicom.xml");
    t.j.chamaOzraReport(QStringLiteral("editar"));
    EXPECT_FALSE(QFileInfo::exists(t.pastaCaso + "/dicom.xml"));
    EXPECT_EQ(lerArquivo(t.pastaCaso + "/DICOM.xml"), QByteArray("o do caso"));
}

TEST(EntregaRelatorio, EachOfTheNineHooksReachesItsWindowOperation) {
    Entrega t;
    CVolumeCTR& e = t.estudo();
    ASSERT_TRUE(e.cortes && e.cortes->editorDesenhos);
    const auto desenho = [&](const char* tag) {
        auto* d = new CDesenho();
        d->tipo = 4;
        d->tag = QLatin1String(tag);
        d->lado = 3;
        e.cortes->editorDesenhos->desenhos << d;
    };
    desenho("Carie");
    desenho("");
    t.clicar(t.item("Laudo"));
    t.j.chamaOzraReport(QStringLiteral("pivex"));
    ASSERT_EQ(t.pedidos.size(), 1);
    const ReportEditorRequest p = t.pedidos[0];
    t.pedidos.clear();

    // 1. The dictation controller, a child of the editor widget.
    QWidget editor;
    QObject* ditado = p.createDictationController(&editor, nullptr);
    EXPECT_TRUE(qobject_cast<CEditorDictationController*>(ditado));
    EXPECT_EQ(ditado->parent(), &editor);
    // 2. The findings tool armed on the study.
    PivexToolState estado;
    estado.toolName = QStringLiteral("seta");
    estado.descriptionReference = QStringLiteral("CARIE");
    estado.regionReference = QStringLiteral("11");
    p.armFindingTool(estado);
    EXPECT_EQ(e.descricaoChave, QStringLiteral("CARIE"));
    EXPECT_EQ(e.descricaoGrupo, QStringLiteral("11"));
    EXPECT_EQ(e.cortes->editorDesenhos->tagPendente, QStringLiteral("CARIE"));
    // 5. Drawn: the reference trimmed, any case; never a blank one.
    EXPECT_TRUE(p.hasFindingDrawing(QStringLiteral("  carie ")));
    EXPECT_FALSE(p.hasFindingDrawing(QStringLiteral("outro")));
    EXPECT_FALSE(p.hasFindingDrawing(QStringLiteral("  ")));
    // 3. One finding removed: its drawing goes, the other stays.
    p.removeFinding(QStringLiteral("Carie"));
    EXPECT_EQ(e.cortes->editorDesenhos->desenhos.size(), 1);
    EXPECT_FALSE(p.hasFindingDrawing(QStringLiteral("Carie")));
    // 6. A drawn finding becomes a phase under 8999.
    CPlanoTratamento* plano = t.j.dados()->fases();
    p.registerDrawnFinding(QStringLiteral(" LESAO "), QStringLiteral("11"), QStringLiteral("Dente 11"));
    QList<CFases*> achados;
    for (CFases* f : plano->fases)
        if (f->pai && f->pai->pai && f->pai->pai->numero == 8999) achados << f;
    ASSERT_EQ(achados.size(), 1);
    EXPECT_EQ(achados[0]->achado, QStringLiteral("LESAO"));
    EXPECT_TRUE(e.alterado);
    // 4. Every finding cleared: its phases leave the plan.
    p.clearFindings();
    EXPECT_FALSE(plano->fases.contains(achados[0]));
    // 7. The voice-search controller, kept by the window.
    QObject pai;
    QObject* voz = p.createVoiceSearchController(&pai);
    EXPECT_TRUE(qobject_cast<CPivexPesquisaVozController*>(voz));
    EXPECT_EQ(voz->parent(), &pai);
    EXPECT_EQ(t.j.pesquisaVoz(), voz);
    // 8. The findings push-to-talk key read again.
    configuracaoGlobal()->gravarValor(QStringLiteral("AtalhoMicrofonePivex"), QStringLiteral("F7"), false);
    QKeyEvent f7(QEvent::KeyPress, Qt::Key_F7, Qt::NoModifier);
    EXPECT_FALSE(t.j.tratarEventoPushToTalk(&f7));
    p.updateMicrophoneShortcut();
    EXPECT_TRUE(t.j.tratarEventoPushToTalk(&f7));
    // 9. Back to the navigation tool.
    t.j.setFerramenta(QStringLiteral("btnMedida"));
    p.returnToNavigate();
    EXPECT_TRUE(t.j.ui->btnNavegar->isChecked());
    // The saves the hooks scheduled run once the events do.
    QCoreApplication::processEvents();
    EXPECT_GE(t.j.gravacoesAchados(), 1);
}

TEST(EntregaRelatorio, DeletingAsksAndRemovesTheEmptiedGroups) {
    Entrega t;
    // No: nothing changes.
    t.clicar(t.item("Laudo"));
    t.r.roteiro.responder(CInteracaoUsuario::Nao);
    t.j.chamaOzraReport(QStringLiteral("excluir"));
    ASSERT_EQ(t.r.roteiro.mostradas.size(), 1);
    EXPECT_EQ(t.r.roteiro.mostradas[0].texto, QStringLiteral("Excluir template?\n"));
    EXPECT_EQ(t.r.roteiro.mostradas[0].padrao, int(CInteracaoUsuario::Sim));
    EXPECT_TRUE(QFileInfo::exists(t.impressao("Ortho/Laudo.rel")));
    EXPECT_TRUE(t.item("Laudo"));
    // Yes: the three files go, and the group left empty goes with its item.
    t.r.roteiro.responder(CInteracaoUsuario::Sim);
    t.j.chamaOzraReport(QStringLiteral("excluir"));
    for (const char* f : {"Ortho/Laudo.rel", "Ortho/Laudo.rel.xml", "Ortho/Laudo.jpg"})
        EXPECT_FALSE(QFileInfo::exists(t.impressao(QLatin1String(f)))) << f;
    EXPECT_FALSE(t.item("Laudo"));
    EXPECT_FALSE(t.item("Grupo: Ortho"));
    EXPECT_EQ(filhos(t.templates()->topLevelItem(0)), QStringList{"Grupo: A"});
    EXPECT_TRUE(t.pedidos.isEmpty());
    // The case's only report: its group goes too, up to the top.
    t.clicar(t.item("Caso"));
    t.r.roteiro.responder(CInteracaoUsuario::Sim);
    t.j.chamaOzraReport(QStringLiteral("excluir"));
    EXPECT_FALSE(QFileInfo::exists(t.pastaCaso + "/Caso.rel"));
    EXPECT_EQ(topo(t.templates()), (QStringList{"Relatorio Template", "Imagens Capturadas"}));
    // A report with a sibling: the sibling becomes current.
    t.clicar(t.item("r1"));
    t.r.roteiro.responder(CInteracaoUsuario::Sim);
    t.j.chamaOzraReport(QStringLiteral("excluir"));
    EXPECT_FALSE(QFileInfo::exists(t.impressao("A/r1.rel")));
    ASSERT_TRUE(t.templates()->currentItem());
    EXPECT_EQ(t.templates()->currentItem()->text(0), QStringLiteral("r2"));
}

TEST(EntregaRelatorio, TheExternalProgramGetsItsArgumentsAndTheCommandFile) {
    // A source folder whose name needs escaping in the command file.
    Entrega t(QStringLiteral("Paciente \"A\"\\1"));
    t.externo();
    const QString laudo = t.impressao("Ortho/Laudo");
    const struct Caso {
        const char* nome;
        const char* item;
        QStringList argumentos;
    } casos[] = {
        {"editar", "Laudo", {"editar", t.pastaEstudo, laudo}},
        // The report button's object name: the action word, not print.
        {"btnRelImprimir", "Laudo", {"Imprimir", t.pastaEstudo, laudo}},
        // A print names the report chosen: the program refuses one without.
        {"actionImprimir", "Laudo", {"exe", t.pastaEstudo, t.impressao("Ortho/Laudo.rel")}},
        {"imprimir", "Laudo", {"exe", t.pastaEstudo, t.impressao("Ortho/Laudo.rel")}},
        {"grupoJpg", "Grupo: A", {"jpg", t.pastaEstudo, t.impressao("A/r1"), "1"}},
        {"compartilhar", "Laudo", {"compartilhar", t.pastaEstudo, laudo}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        t.clicar(t.item(c.item));
        t.processos.clear();
        QFile::remove(configuracaoGlobal()->pastaBase + "/ozrareport.json");
        t.j.chamaOzraReport(QLatin1String(c.nome));
        ASSERT_EQ(t.processos.size(), 1);
        const PedidoProcesso& p = t.processos[0];
        EXPECT_EQ(p.programa, QUZ3dView::caminhoOzraReport());
        EXPECT_EQ(p.argumentos, c.argumentos);
        EXPECT_FALSE(p.esperar);
        // The command file read back: the first three arguments.
        QJsonParseError erro;
        const QJsonObject o = QJsonDocument::fromJson(t.comando(), &erro).object();
        ASSERT_EQ(erro.error, QJsonParseError::NoError) << t.comando().toStdString();
        EXPECT_EQ(o.value("acao").toString(), c.argumentos.value(0));
        EXPECT_EQ(o.value("pasta").toString(), c.argumentos.value(1));
        EXPECT_EQ(o.contains("relatorio"), c.argumentos.size() > 2);
        EXPECT_EQ(o.value("relatorio").toString(), c.argumentos.value(2));
        EXPECT_EQ(o.size(), std::min(3, static_cast<int>(c.argumentos.size())));
        EXPECT_TRUE(t.pedidos.isEmpty());
    }
    // A group command on a group without children runs nothing.
    t.clicar(t.item("Imagens Capturadas"));
    t.processos.clear();
    t.j.chamaOzraReport(QStringLiteral("grupoJpg"));
    EXPECT_TRUE(t.processos.isEmpty());
}

TEST(EntregaRelatorio, AProgramOfTheTestsOwnReceivesTheArgumentsUnchanged) {
    Entrega t;
    t.externo();
    // The program: a script that writes its arguments, one a line.
    const QString saida = pastaPessoal() + "/argumentos.txt";
    const QString script = pastaPessoal() + "/OzraReport";
    gravarArquivo(script, QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '%1.tmp'\n"
                                         "mv '%1.tmp' '%1'\n")
                              .arg(saida)
                              .toUtf8());
    QFile::setPermissions(script, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    t.programa = [&](const PedidoProcesso& p) {
        PedidoProcesso local = p;
        local.programa = script;
        return executarProcessoPadrao(local);
    };
    t.clicar(t.item("Laudo"));
    t.j.chamaOzraReport(QStringLiteral("editar"));
    QElapsedTimer relogio;
    relogio.start();
    while (!QFileInfo::exists(saida) && relogio.elapsed() < 10000) QThread::msleep(20);
    EXPECT_EQ(QString::fromUtf8(lerArquivo(saida)),
              QStringList({"editar", t.pastaEstudo, t.impressao("Ortho/Laudo")}).join('\n') + '\n');
    EXPECT_TRUE(t.r.roteiro.mostradas.isEmpty());
}

TEST(EntregaRelatorio, AMissingProgramIsLoggedAndToldOnce) {
    Entrega t;
    t.externo();
    instalarExecutorProcesso({});
    ASSERT_FALSE(QFileInfo::exists(QUZ3dView::caminhoOzraReport()));
    t.clicar(t.item("Laudo"));
    t.j.chamaOzraReport(QStringLiteral("editar"));
    t.j.chamaOzraReport(QStringLiteral("visualizar"));
    ASSERT_EQ(t.r.roteiro.mostradas.size(), 1);
    EXPECT_TRUE(t.r.roteiro.mostradas[0].texto.contains(QStringLiteral("OzraReport")));
    const QByteArray log = lerArquivo(configuracaoGlobal()->caminhoLog());
    EXPECT_EQ(log.count("OzraReport nao iniciado"), 2);
    // The command file was still written.
    EXPECT_FALSE(t.comando().isEmpty());
}

TEST(EntregaRelatorio, WithTheExternalProgramTheEditButtonStartsOzraReportOnTheCase) {
    Entrega t;
    t.externo();
    t.clicar(t.item("Laudo"));
    t.botaoPainel("btnEditar");
    ASSERT_EQ(t.processos.size(), 1);
    const PedidoProcesso& p = t.processos[0];
    // The report program beside the executable, not waited for.
    EXPECT_EQ(p.programa, QCoreApplication::applicationDirPath() + QStringLiteral("/OzraReport"));
    EXPECT_EQ(p.argumentos, QStringList({"editar", t.pastaEstudo, t.impressao("Ortho/Laudo")}));
    EXPECT_FALSE(p.esperar);
    EXPECT_TRUE(t.pedidos.isEmpty());
    EXPECT_TRUE(t.r.roteiro.mostradas.isEmpty());
    // What the program makes of that line: the case folder as the patient
    // folder, the same report, no host.
    const LinhaComandoRelatorio linha = lerLinhaComandoRelatorio(p.argumentos);
    ASSERT_TRUE(linha.erro.isEmpty()) << linha.erro.toStdString();
    EXPECT_EQ(linha.pedido.patientPath, t.pastaCaso);
    EXPECT_EQ(resolverArquivoRelatorio(linha.pedido.reportPath), t.impressao("Ortho/Laudo.rel.xml"));
    EXPECT_TRUE(linha.janela);
    EXPECT_FALSE(linha.pedido.parentWidget);
}

TEST(EntregaRelatorio, TheEditButtonStartsTheBuiltReportProgramOnTheSelectedReport) {
    Entrega t;
    t.externo();
    gravarLayout(t.impressao("Ortho/LaudoProgramaExterno.rel"), {"titulo"});
    gravarLayout(t.impressao("Ortho/LaudoProgramaExterno.rel.xml"), {"titulo"});
    t.j.carregarFases();
    // Whatever the program would ask is answered and noted in a file.
    const QString respostas = pastaPessoal() + "/respostas-programa.jsonl";
    qputenv("OZRADX_RESPOSTAS", respostas.toLocal8Bit());
    // The real program of this build in place of the one beside the test,
    // ended with the test at the latest.
    auto dono = std::make_unique<QObject>();
    t.programa = [&](const PedidoProcesso& p) {
        PedidoProcesso local = p;
        local.programa = QStringLiteral(OZRA_REPORT_PROGRAMA);
        local.dono = dono.get();
        return executarProcessoPadrao(local);
    };
    t.clicar(t.item("LaudoProgramaExterno"));
    t.botaoPainel("btnEditar");
    qunsetenv("OZRADX_RESPOSTAS");
    ASSERT_EQ(t.processos.size(), 1);
    EXPECT_EQ(t.processos[0].argumentos,
              QStringList({"editar", t.pastaEstudo, t.impressao("Ortho/LaudoProgramaExterno")}));
    EXPECT_TRUE(t.r.roteiro.mostradas.isEmpty());

    // The editor window of the other process, on that report.
    QStringList janelas;
    QElapsedTimer relogio;
    relogio.start();
    while (janelas.isEmpty() && relogio.elapsed() < 60000) {
        janelas = janelasX(QStringLiteral("LaudoProgramaExterno.rel"));
        if (janelas.isEmpty()) QThread::msleep(100);
    }
    ASSERT_EQ(janelas.size(), 1) << "no editor window of the report program";
    EXPECT_TRUE(tituloX(janelas[0]).endsWith(QLatin1String(" - LaudoProgramaExterno.rel")));
    // The program keeps the log of this home's base folder (the window's
    // tests point their own base folder elsewhere).
    const QString arquivoLog =
        ozra::plataforma::pastaBasePadrao() + QLatin1Char('/') + configuracaoGlobal()->nomeProduto + ".log";
    const auto log = [&arquivoLog] { return QString::fromUtf8(lerArquivo(arquivoLog)); };
    EXPECT_TRUE(log().contains(QStringLiteral("pasta do paciente '%1'").arg(t.pastaCaso)));
    // Closed as a person closes it, the program ends.
    ASSERT_TRUE(fecharJanelaX(janelas[0]));
    relogio.restart();
    while (!log().contains(QLatin1String("[OzraReport] encerrado com codigo 0")) && relogio.elapsed() < 30000)
        QThread::msleep(100);
    EXPECT_TRUE(log().contains(QLatin1String("[OzraReport] encerrado com codigo 0")));
    EXPECT_TRUE(lerArquivo(respostas).isEmpty()) << lerArquivo(respostas).toStdString();
}

namespace {

/// A layout whose one text box shows `texto` in black at 14 pt.
void gravarLayoutTexto(const QString& caminho, const QString& texto) {
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    CPaginaImpressao p;
    p.Largura = 210;
    p.Altura = 297;
    auto* d = new CDesenho();
    d->tipo = 7;
    d->x = 40;
    d->y = 40;
    d->x2 = 760;
    d->y2 = 120;
    d->texto = texto;
    d->fonte = QStringLiteral("Arial");
    d->tamanhoFonte = 14;
    d->cor = static_cast<std::int32_t>(qRgb(0, 0, 0));
    p.desenhos << d;
    QString erro;
    ASSERT_TRUE(salvarLayoutImpressao(&p, caminho, false, &erro)) << erro.toStdString();
}

}  // namespace

// Print from the viewer, as the clinician reaches it: the report chosen in
// the templates panel, the window's print button, Qt's print-to-file
// printer as the print dialog's answer, and the PDF's text read back with
// pdftotext. Without a report chosen the window says so and nothing runs.
TEST(EntregaRelatorio, PrintFromTheViewerPrintsTheChosenReportOrSaysWhy) {
    Entrega t;
    gravarLayoutTexto(t.impressao("Ortho/Impresso.rel"), QStringLiteral("LAUDO IMPRESSO DENTE 46"));
    t.j.carregarFases();
    // The report editor's one-shot print, as it runs for the window.
    instalarEditorRelatorio({});
    const QString pdf = pastaPessoal() + QStringLiteral("/impresso.pdf");
    ImpressoraPdf impressora(pdf);
    impressora.imprimirResposta = true;
    CInteracaoUsuario* antes = CInteracaoUsuario::instalar(&impressora);
    t.clicar(t.item("Impresso"));
    QTest::mouseClick(t.j.ui->btnImprimir, Qt::LeftButton);
    EXPECT_EQ(impressora.impressoesPerguntadas, 1);
    ASSERT_TRUE(QFileInfo::exists(pdf));
    QProcess texto;
    texto.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    ASSERT_TRUE(texto.waitForFinished(30000));
    EXPECT_TRUE(texto.readAllStandardOutput().contains("LAUDO IMPRESSO DENTE 46"));
    EXPECT_TRUE(impressora.mostradas.isEmpty());

    // No report chosen (none, or a group): said in the window, no dialog.
    QFile::remove(pdf);
    for (const char* grupo : {"", "Grupo: Ortho"}) {
        SCOPED_TRACE(grupo);
        if (*grupo)
            t.clicar(t.item(grupo));
        else
            t.templates()->setCurrentItem(nullptr);
        impressora.mostradas.clear();
        t.j.ui->actionImprimir->trigger();
        ASSERT_EQ(impressora.mostradas.size(), 1);
        EXPECT_EQ(impressora.mostradas[0].texto, QStringLiteral("Escolha no painel de modelos o relatório ou layout a "
                                                                "imprimir."));
        EXPECT_EQ(impressora.impressoesPerguntadas, 1);
        EXPECT_FALSE(QFileInfo::exists(pdf));
    }
    t.externo();
    impressora.mostradas.clear();
    t.j.ui->actionImprimir->trigger();
    EXPECT_EQ(impressora.mostradas.size(), 1);
    EXPECT_TRUE(t.processos.isEmpty()) << "nothing for the program to refuse";
    CInteracaoUsuario::instalar(antes);
}

// The external report program's print: it now takes the line the viewer
// gives it (the built program reaches the print and its dialog, declined by
// its scripted user: exit 1, nothing more to say), and a print it refuses
// (exit 2) or does not live through is told in the window with its reason.
TEST(EntregaRelatorio, AnExternalPrintReachesTheProgramsPrintOrTheWindowSaysWhyNot) {
    Entrega t;
    t.externo();
    gravarLayoutTexto(t.impressao("Ortho/Impresso.rel"), QStringLiteral("LAUDO IMPRESSO DENTE 46"));
    t.j.carregarFases();
    t.clicar(t.item("Impresso"));
    const QString respostas = pastaPessoal() + "/respostas-impressao.jsonl";
    qputenv("OZRADX_RESPOSTAS", respostas.toLocal8Bit());
    t.programa = [](const PedidoProcesso& p) {
        PedidoProcesso local = p;
        local.programa = QStringLiteral(OZRA_REPORT_PROGRAMA);
        return executarProcessoPadrao(local);
    };
    QTest::mouseClick(t.j.ui->btnImprimir, Qt::LeftButton);
    qunsetenv("OZRADX_RESPOSTAS");
    ASSERT_EQ(t.processos.size(), 1);
    const LinhaComandoRelatorio linha = lerLinhaComandoRelatorio(t.processos[0].argumentos);
    EXPECT_TRUE(linha.erro.isEmpty()) << linha.erro.toStdString();
    EXPECT_EQ(resolverArquivoRelatorio(linha.pedido.reportPath), t.impressao("Ortho/Impresso.rel"));
    const QString arquivoLog =
        ozra::plataforma::pastaBasePadrao() + QLatin1Char('/') + configuracaoGlobal()->nomeProduto + ".log";
    const auto log = [&arquivoLog] { return QString::fromUtf8(lerArquivo(arquivoLog)); };
    QElapsedTimer relogio;
    relogio.start();
    while (!log().contains(QLatin1String("[OzraReport] encerrado com codigo")) && relogio.elapsed() < 60000)
        QTest::qWait(100);
    EXPECT_TRUE(log().contains(QLatin1String("[OzraReport] acao 'exe'"))) << log().toStdString();
    EXPECT_FALSE(log().contains(QLatin1String("linha de comando recusada"))) << log().toStdString();
    EXPECT_TRUE(log().contains(QLatin1String("[OzraReport] encerrado com codigo 1"))) << "the print was declined";
    EXPECT_TRUE(lerArquivo(respostas).isEmpty()) << "the report was found: " << lerArquivo(respostas).toStdString();
    QTest::qWait(200);
    EXPECT_TRUE(t.r.roteiro.mostradas.isEmpty()) << "a declined print says nothing";

    // Refused and crashed: the window tells why.
    const struct {
        int codigo;
        QString erro, aviso;
    } fins[] = {
        {2, QStringLiteral("OzraReport: Pasta do paciente nao encontrada: /x\n"),
         QStringLiteral("O programa de laudos recusou a impressão: Pasta do paciente nao encontrada: /x")},
        {-1, QString(), QStringLiteral("O programa de laudos terminou antes de imprimir (-1).")},
    };
    for (const auto& f : fins) {
        SCOPED_TRACE(f.codigo);
        t.r.roteiro.mostradas.clear();
        t.programa = [&f](const PedidoProcesso& p) {
            EXPECT_TRUE(p.aoTerminar && p.dono);
            if (p.aoTerminar && p.dono)
                QTimer::singleShot(0, p.dono, [fim = p.aoTerminar, &f] { fim(f.codigo, f.erro); });
            ResultadoProcesso r;
            r.iniciado = true;
            return r;
        };
        t.j.ui->actionImprimir->trigger();
        QTest::qWait(50);
        ASSERT_EQ(t.r.roteiro.mostradas.size(), 1);
        EXPECT_EQ(t.r.roteiro.mostradas[0].texto, f.aviso);
    }
}

TEST(EntregaRelatorio, AProgramThatDoesNotStartIsToldOnceWithTheReason) {
    Entrega t("Paciente 1");
    t.externo();
    t.programa = [](const PedidoProcesso&) {
        ResultadoProcesso r;
        r.erro = QStringLiteral("permission denied");
        return r;
    };
    t.clicar(t.item("Laudo"));
    t.botaoPainel("btnEditar");
    t.botaoPainel("btnVisualizar");
    EXPECT_EQ(t.processos.size(), 2);
    ASSERT_EQ(t.r.roteiro.mostradas.size(), 1);
    EXPECT_EQ(t.r.roteiro.mostradas[0].texto,
              QStringLiteral("O programa de laudos OzraReport não pôde ser iniciado (permission denied)."));
}

TEST(EntregaRelatorio, AnIncompletePatientStopsBeforeTheCommandFile) {
    Entrega t;
    t.externo();
    t.estudo().caso->setNome(QString());
    QFile::remove(configuracaoGlobal()->pastaBase + "/ozrareport.json");
    t.clicar(t.item("Laudo"));
    t.j.chamaOzraReport(QStringLiteral("editar"));
    EXPECT_TRUE(t.processos.isEmpty());
    EXPECT_TRUE(t.comando().isEmpty());
    // The hand-off files come first all the same.
    EXPECT_TRUE(QFileInfo::exists(t.pastaCaso + "/paci.xml"));
}

TEST(EntregaRelatorio, ThePatientsPicturesInTheFileManager) {
    Entrega t;
    t.externo();
    const QString imagens = pastaPessoal() + "/imagens";
    configuracaoGlobal()->caminhoImagens = imagens;
    t.j.chamaOzraReport(QStringLiteral("explorer"));
    ASSERT_EQ(t.r.roteiro.mostradas.size(), 1);
    EXPECT_EQ(t.r.roteiro.mostradas[0].texto, QStringLiteral("Nenhum arquivo encontrado!"));
    EXPECT_TRUE(t.mostrados.isEmpty());
    // The pictures of case 123 begin with its six-digit code.
    gravarArquivo(imagens + "/000/000123b.jpg", "b");
    gravarArquivo(imagens + "/000/000123a.jpg", "a");
    gravarArquivo(imagens + "/000/000124a.jpg", "x");
    t.j.chamaOzraReport(QStringLiteral("Explorer"));
    EXPECT_EQ(t.mostrados, QStringList{imagens + "/000/000123a.jpg"});
    EXPECT_TRUE(t.processos.isEmpty());
}

// The screen recording is the program's own whichever report editor is
// chosen: its words never reach the report editor.
TEST(EntregaRelatorio, ScreenRecordingStartsAndStopsWithTheActionStates) {
    // The integrated editor first: the setting the external one writes stays.
    for (const bool externo : {false, true}) {
        SCOPED_TRACE(externo ? "external report program" : "integrated report editor");
        Entrega t;
        if (externo) t.externo();
        QAction* iniciar = t.j.ui->actionIniciar;
        QAction* parar = t.j.ui->actionPararTela;
        QToolButton* botao = t.j.ui->btnScreenRecord;
        botao->setVisible(true);
        ASSERT_TRUE(iniciar->isEnabled() && !parar->isEnabled() && !botao->isChecked());
        iniciar->trigger();
        EXPECT_FALSE(iniciar->isEnabled());
        EXPECT_TRUE(parar->isEnabled());
        EXPECT_TRUE(botao->isChecked());
        parar->trigger();
        EXPECT_TRUE(iniciar->isEnabled());
        EXPECT_FALSE(parar->isEnabled());
        EXPECT_FALSE(botao->isChecked());
        // The button: a click starts, the next stops.
        QTest::mouseClick(botao, Qt::LeftButton);
        EXPECT_TRUE(botao->isChecked());
        EXPECT_FALSE(iniciar->isEnabled());
        QTest::mouseClick(botao, Qt::LeftButton);
        EXPECT_FALSE(botao->isChecked());
        EXPECT_TRUE(iniciar->isEnabled());
        EXPECT_TRUE(t.pedidos.isEmpty());
        EXPECT_TRUE(t.processos.isEmpty());
    }
}

TEST(EntregaRelatorio, WithoutAStudyTheItemOpensInThePrintEditor) {
    Entrega t;
    t.clicar(t.item("Laudo"));
    tirarEstudo(t.j);
    // The tree's path, lower-cased, found whatever the case on disk.
    t.j.chamaOzraReport(QStringLiteral("editar"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(t.pedidos.isEmpty());
    const QList<CfrmEditor*> editores = t.j.findChildren<CfrmEditor*>(QStringLiteral("frmEditor"));
    ASSERT_EQ(editores.size(), 1);
    EXPECT_TRUE(editores[0]->isVisible());
    EXPECT_EQ(editores[0]->windowTitle(), t.impressao("Ortho/Laudo.rel"));
    // With no study the editor's pictures come from the layout's own folder.
    EXPECT_EQ(editores[0]->pasta(), QFileInfo(t.impressao("Ortho/Laudo.rel")).absolutePath());
    devolverEstudo(t.j, &t.estudo());
}
