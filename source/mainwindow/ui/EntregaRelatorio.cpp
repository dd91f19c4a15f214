// The report hand-off: every report command of the window (the report
// buttons, print, screen recording, the planning context menu's report
// entries, the dynamic report form's requests) ends in chamaOzraReport. It
// writes the patient's hand-off files into the case folder and then hands a
// request to the integrated report editor, or (setting "Recursos novos" =
// "N") starts the external report program "OzraReport" beside the
// executable with a command file in the base folder and its arguments. It
// also deletes report files, shows the patient's pictures in the file
// manager, and starts and stops the screen recording.
//
// Files written:
//   <case folder>/paci.xml, paci.xml.new  the patient dictionary (stores)
//   <case folder>/dicom.xml               the DICOM summary, when missing
//   <base folder>/ozrareport.json         {"acao":...,"pasta":...,"relatorio":...}
// each through a temporary file and a rename.
//
// The external program is the report program built beside the executable
// (reports/ui/ProgramaRelatorio.h), started through the process seam (never
// a shell); when it is missing or does not start, the log says why and the
// user is told once per window.
#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuario.h"
#include "app/GerenciadorArquivos.h"
#include "app/Log.h"
#include "app/ProcessoExterno.h"
#include "app/Traducao.h"
#include "app/ui/FuncoesBotoes.h"
#include "mainwindow/ui/QUZ3dView.h"
#include "panels/CPanWidget.h"
#include "platform/BuscaSemCaixa.h"
#include "platform/GravacaoSegura.h"
#include "reports/ReportEditorRequest.h"
#include "stores/CBuildPST.h"
#include "stores/CDescricao.h"
#include "stores/DicionarioPaciente.h"
#include "stores/ListagemPastas.h"
#include "stores/RegistroCaso.h"
#include "stores/ResumoDicom.h"
#include "ui_QUZ3dView.h"
#include "voice/CEditorDictationController.h"
#include "voice/CPivexPesquisaVozController.h"
#include "volume/CVolumeCTR.h"
#include "volume/EditorImpressao.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTreeWidget>

#include <memory>

namespace {

constexpr int kPapelCaminho = Qt::StatusTipRole;

bool ehComandoGrupo(const QString& u) {
    return u == QLatin1String("grupoJpg") || u == QLatin1String("grupoPdf") || u == QLatin1String("grupoPpt") ||
           u == QLatin1String("grupoPptNew");
}

/// `texto` as a JSON string: quotes, backslashes and control characters
/// escaped.
QString textoJson(const QString& texto) {
    QString r = QStringLiteral("\"");
    for (const QChar c : texto) {
        if (c == QLatin1Char('"'))
            r += QStringLiteral("\\\"");
        else if (c == QLatin1Char('\\'))
            r += QStringLiteral("\\\\");
        else if (c == QLatin1Char('\n'))
            r += QStringLiteral("\\n");
        else if (c == QLatin1Char('\r'))
            r += QStringLiteral("\\r");
        else if (c == QLatin1Char('\t'))
            r += QStringLiteral("\\t");
        else if (c.unicode() < 0x20)
            r += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else
            r += c;
    }
    return r + QLatin1Char('"');
}

/// The cross-section layout's page count: the cross-section renderer that
/// would page the cuts is not part of this system, so there is one page.
int paginasCortes(const CVolumeCTR&) {
    return 1;
}

}  // namespace

QByteArray QUZ3dView::arquivoComandoRelatorio(const QStringList& argumentos) {
    static const char* const membros[] = {"acao", "pasta", "relatorio"};
    QStringList partes;
    for (int i = 0; i < 3 && i < argumentos.size(); ++i)
        partes << QStringLiteral("\"%1\":%2").arg(QLatin1String(membros[i]), textoJson(argumentos.at(i)));
    return (QLatin1Char('{') + partes.join(QLatin1Char(',')) + QLatin1Char('}')).toUtf8();
}

QString QUZ3dView::caminhoOzraReport() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/OzraReport");
}

bool QUZ3dView::executarProgramaRelatorio(const QString& programa, const QStringList& argumentos, bool esperar,
                                          std::function<void(int, const QString&)> aoTerminar) {
    PedidoProcesso pedido;
    pedido.programa = programa;
    pedido.argumentos = argumentos;
    pedido.pasta = QCoreApplication::applicationDirPath();
    pedido.esperar = esperar;
    pedido.limiteMs = m_limiteProgramaRelatorioMs;
    if (!esperar && aoTerminar) {
        pedido.dono = this;
        pedido.aoTerminar = std::move(aoTerminar);
    }
    const ResultadoProcesso r = executarProcesso(pedido);
    if (r.iniciado) {
        if (esperar && !r.terminou)
            gravarLog(QStringLiteral("[OzraDxViewer] OzraReport %1: %2").arg(argumentos.value(0), r.erro));
        return true;
    }
    gravarLog(QStringLiteral("[OzraDxViewer] OzraReport nao iniciado (%1): %2")
                  .arg(argumentos.join(QLatin1Char(' ')), r.erro));
    // Once per window: a loop of crops or pages would otherwise ask the
    // user to dismiss the same box again and again.
    if (!m_avisoOzraReport) {
        m_avisoOzraReport = true;
        mostrarAviso(CInteracaoUsuario::Icone::Aviso,
                     textoIdioma(QStringLiteral("O programa de laudos OzraReport não pôde ser iniciado (%1)."),
                                 QStringLiteral("The OzraReport report program could not be started (%1)."))
                         .arg(r.erro.isEmpty() ? programa : r.erro));
    }
    return false;
}

void QUZ3dView::gravarArquivosEntrega(CVolumeCTR* estudo, bool anonimo) {
    const QString pasta = estudo->pastaCaso;
    if (pasta.isEmpty()) return;
    CConfiguracaoGlobal::criarPasta(pasta);
    QString erro;
    if (!gravarDicionarioPaciente(pasta + QStringLiteral("/paci.xml"), anonimo, &erro))
        gravarLog(QStringLiteral("[OzraDxViewer] paci.xml nao gravado: %1").arg(erro));
    // A summary that exists in any letter case is the case's own.
    const QString dicom = pasta + QStringLiteral("/dicom.xml");
    if (!ozra::plataforma::encontrarSemCaixa(dicom).isEmpty()) return;
    const ResumoDicom* resumo = m_dados->resumoDicom();
    const bool gravado = resumo && !resumo->isEmpty() ? salvarResumoDicom(*resumo, dicom) : exportarDicomInfo(dicom);
    if (!gravado) gravarLog(QStringLiteral("[OzraDxViewer] dicom.xml nao gravado: %1").arg(dicom));
}

ReportEditorRequest QUZ3dView::pedidoEditorRelatorio(const QString& acao, const QString& relatorio, bool grupo,
                                                     int copias) {
    CVolumeCTR* estudo = this->estudo();
    ReportEditorRequest p;
    p.action = acao;
    p.reportPath = relatorio;
    p.patientPath = estudo ? estudo->pastaCaso : QString();
    p.dataStore = m_dados.get();
    p.volume = estudo;
    p.parentWidget = this;
    p.groupAction = grupo;
    p.count = copias;
    p.hostFlag = m_modoAnonimo;
    // An editor window can outlive this window's part: the window asks every
    // editor to close before it closes, but an editor's deletion may wait
    // for the event loop or come with QWidget's destructor, and its last
    // steps (leaving the findings view, its controllers' teardown) still
    // call these hooks. Each hook that reaches the window does nothing once
    // the window's destructor has begun.
    const std::weak_ptr<QUZ3dView*> vida = m_vidaParaEditores;
    const auto janelaViva = [vida]() -> QUZ3dView* {
        const std::shared_ptr<QUZ3dView*> j = vida.lock();
        return j ? *j : nullptr;
    };
    p.createDictationController = [janelaViva](QWidget* editor, QObject*) -> QObject* {
        // The catalogue of the window's study when dictation starts, read
        // anew at each start.
        return new CEditorDictationController(editor, [janelaViva] {
            CatalogoDitado c;
            QUZ3dView* janela = janelaViva();
            CVolumeCTR* e = janela ? janela->estudo() : nullptr;
            if (e && e->dados) {
                const QList<CDescricao>* descricoes = e->dados->descricoes();
                if (descricoes) {
                    c.termos = listarTermosDescricoes(*descricoes);
                    c.referencias = mapearReferenciasDescricoes(*descricoes);
                }
            }
            return c;
        });
    };
    p.armFindingTool = [janelaViva](const PivexToolState& estado) {
        if (QUZ3dView* janela = janelaViva()) janela->armarFerramentaPivex(estado);
    };
    p.removeFinding = [janelaViva](const QString& referencia) {
        if (QUZ3dView* janela = janelaViva()) janela->removerAchadoPivexNoOzra(referencia);
    };
    p.clearFindings = [janelaViva] {
        if (QUZ3dView* janela = janelaViva()) janela->limparAchadosPivexNoOzra();
    };
    p.hasFindingDrawing = [janelaViva](const QString& referencia) {
        const QString ref = referencia.trimmed();
        QUZ3dView* janela = janelaViva();
        CVolumeCTR* e = janela ? janela->estudo() : nullptr;
        return e && !ref.isEmpty() && e->temDesenhoComAchado(ref);
    };
    p.registerDrawnFinding = [janelaViva](const QString& descricao, const QString& regiao, const QString& rotulo) {
        if (QUZ3dView* janela = janelaViva()) janela->registrarAchadoDesenhadoNoPivex(descricao, regiao, rotulo);
    };
    p.createVoiceSearchController = [janelaViva](QObject* pai) -> QObject* {
        QUZ3dView* janela = janelaViva();
        if (!janela) return nullptr;
        // The catalogue of the window's data store, while a study is open.
        auto* c = new CPivexPesquisaVozController(pai, [janelaViva] {
            CatalogoPesquisaVoz catalogo;
            QUZ3dView* janela = janelaViva();
            if (!janela || !janela->estudo() || !janela->m_dados) return catalogo;
            catalogo.descricoes = janela->m_dados->descricoes();
            catalogo.regioes = janela->m_dados->regioes();
            catalogo.caminhoDescricoes = janela->m_dados->caminhoDescricoes();
            return catalogo;
        });
        janela->m_pesquisaVoz = c;
        return c;
    };
    p.updateMicrophoneShortcut = [janelaViva] {
        if (QUZ3dView* janela = janelaViva()) janela->atualizarAtalhoMicrofonePivex();
    };
    p.returnToNavigate = [janelaViva] {
        if (QUZ3dView* janela = janelaViva()) janela->voltarParaNavegar();
    };
    return p;
}

void QUZ3dView::excluirRelatorioAtual() {
    QTreeWidgetItem* atual = ui->widPanWidget->arvoreTemplates()->currentItem();
    if (!atual) return;
    if (!perguntarSimNao(textoIdioma(QStringLiteral("Excluir template?\n"), QStringLiteral("Delete template?\n")),
                         true))
        return;
    QString base = atual->data(1, kPapelCaminho).toString().trimmed();
    if (base.endsWith(QLatin1String(".rel.xml"), Qt::CaseInsensitive))
        base.chop(8);
    else if (base.endsWith(QLatin1String(".rel"), Qt::CaseInsensitive))
        base.chop(4);
    // A group item names no file: nothing of it is removed from disk.
    if (!base.isEmpty())
        for (const char* fim : {".rel", ".rel.xml", ".jpg"}) {
            const QString arquivo = base + QLatin1String(fim);
            if (QFileInfo::exists(arquivo) && !QFile::remove(arquivo))
                gravarLog(QStringLiteral("[OzraDxViewer] relatorio nao excluido: %1").arg(arquivo));
        }
    removerItemRelatorioAtual();
}

void QUZ3dView::mostrarImagensPaciente(const CVolumeCTR& estudo) {
    const qint64 codigo = estudo.caso ? estudo.caso->seqAtend : 0;
    const QString caminho = configuracaoGlobal()->pastaImagensCodigo(codigo);
    // The image folder's last six characters are the case code its pictures
    // begin with.
    const QString pasta = caminho.left(caminho.size() - 6);
    const QString prefixo = caminho.right(6);
    const QStringList arquivos = listarArquivos(pasta, prefixo + QStringLiteral("*.*"));
    if (arquivos.isEmpty()) {
        showMessage(textoIdioma(QStringLiteral("Nenhum arquivo encontrado!"), QStringLiteral("No files found!")),
                    QStringLiteral("msg.no-file"), QString());
        return;
    }
    mostrarNoGerenciadorArquivos(QDir::toNativeSeparators(pasta + arquivos.first()));
}

void QUZ3dView::chamaOzraReport(QString objName) {
    const QString u = !objName.isEmpty() ? objName : (sender() ? sender()->objectName() : QString());
    // The screen recording is this program's own, with or without a study
    // and whichever report editor is chosen: its start and stop words never
    // reach an editor (the integrated one would take "actionIniciar" for a
    // report, and the recording could not be started from the menu or the
    // button).
    const bool gravando = ui->btnScreenRecord->isChecked();
    if (u == QLatin1String("actionIniciar") || (u == QLatin1String("btnScreenRecord") && !gravando)) {
        iniciarGravacaoTelaRelatorio(u);
        return;
    }
    if (u == QLatin1String("actionPararTela") || (u == QLatin1String("btnScreenRecord") && gravando)) {
        pararGravacaoTelaRelatorio();
        return;
    }
    QString r = u;
    r.remove(QStringLiteral("btnRel"));
    r.remove(QStringLiteral("btn"));
    const QString w = u.toLower();
    QTreeWidgetItem* atual = ui->widPanWidget->arvoreTemplates()->currentItem();
    const auto caminhoItem = [](const QTreeWidgetItem* i) {
        return i ? i->data(1, kPapelCaminho).toString().trimmed() : QString();
    };

    CVolumeCTR* estudo = this->estudo();
    if (!estudo) {
        if (atual) abrirEditorImpressao(nullptr, caminhoItem(atual).toLower());
        return;
    }
    // A print needs the report or layout to print: without one chosen the
    // report program (or editor) could only refuse, out of sight.
    const bool imprimir =
        w == QLatin1String("actionimprimir") || w == QLatin1String("btnimprimir") || w == QLatin1String("imprimir");
    if ((imprimir || r.toLower() == QLatin1String("imprimir")) && caminhoItem(atual).isEmpty()) {
        mostrarAviso(CInteracaoUsuario::Icone::Aviso,
                     textoIdioma(QStringLiteral("Escolha no painel de modelos o relatório ou layout a imprimir."),
                                 QStringLiteral("Choose the report or layout to print in the templates panel.")));
        return;
    }
    gravarArquivosEntrega(estudo, r == QLatin1String("compartilhar") || m_modoAnonimo);
    CConfiguracaoGlobal* cfg = configuracaoGlobal();

    if (cfg->valor(QStringLiteral("Recursos novos")) != QLatin1String("N")) {
        // The integrated report editor.
        QString f = r.toLower();
        QString g = caminhoItem(atual);
        const bool grupo = ehComandoGrupo(u);
        if (grupo) {
            f = w;
            f.remove(QStringLiteral("grupo"));
            g = atual && atual->childCount() > 0 ? caminhoItem(atual->child(0)) : QString();
        } else if (f == QLatin1String("actionimprimir") || f == QLatin1String("btnimprimir")) {
            f = QStringLiteral("imprimir");
        }
        if (f == QLatin1String("excluir")) {
            excluirRelatorioAtual();
            return;
        }
        estudo->salvarProjeto();
        QStringList argumentos{f, estudo->pastaEstudo, g};
        if (grupo)
            argumentos << QStringLiteral("1");
        else if (paginasCortes(*estudo) > 1)
            argumentos << QString::number(paginasCortes(*estudo));
        const int copias = argumentos.size() > 3 ? argumentos.at(3).toInt() : 1;
        pedidoEditorRelatorio(f, g, grupo, copias).execute();
        return;
    }

    // The external report program.
    const QString programa = caminhoOzraReport();
    if (u == QLatin1String("avaliacao")) {
        gerarImagensAvaliacao(programa);
        return;
    }
    QStringList argumentos;
    if (imprimir) {
        // The report chosen goes with the print, named as the tree names
        // it (a ".rel" alone has no stem the program could find): the
        // program refuses a print of no report.
        argumentos = QStringList{QStringLiteral("exe"), estudo->pastaEstudo, caminhoItem(atual)};
    } else {
        QString acao = r;
        QString g = caminhoItem(atual);
        g.remove(QStringLiteral(".rel.xml"));
        const bool grupo = ehComandoGrupo(u);
        if (grupo) {
            if (!atual || atual->childCount() == 0) return;
            acao = w;
            acao.remove(QStringLiteral("grupo"));
            g = caminhoItem(atual->child(0));
            g.remove(QStringLiteral(".rel.xml"));
            if (u == QLatin1String("grupoPdf")) gerarPdfGrupo(programa);
        }
        argumentos = QStringList{acao, estudo->pastaEstudo, caminhoBaseRelatorio(g)};
        if (grupo)
            argumentos << QStringLiteral("1");
        else if (paginasCortes(*estudo) > 1)
            argumentos << QString::number(paginasCortes(*estudo));
    }
    if (w == QLatin1String("excluir") && atual) {
        excluirRelatorioAtual();
        return;
    }
    if (w == QLatin1String("explorer")) {
        mostrarImagensPaciente(*estudo);
        return;
    }
    // An incomplete patient record is completed first (the user is asked);
    // nothing is handed over until it is.
    if (!verificarDadosPaciente()) return;
    QString erro;
    const QString comando = QDir(cfg->pastaBase).filePath(QStringLiteral("ozrareport.json"));
    if (!ozra::plataforma::gravarArquivoSeguro(comando, arquivoComandoRelatorio(argumentos), &erro))
        gravarLog(QStringLiteral("[OzraDxViewer] ozrareport.json nao gravado: %1").arg(erro));
    if (!imprimir) {
        executarProgramaRelatorio(programa, argumentos, false);
        return;
    }
    // A print the program refuses (exit 2: its reason on standard error)
    // or one it does not live through is told here; a failed print it told
    // the user itself, and a cancelled one says nothing (exit 1).
    executarProgramaRelatorio(programa, argumentos, false, [this](int codigo, const QString& erroPadrao) {
        if (codigo == 0 || codigo == 1) return;
        QString motivo = erroPadrao.trimmed();
        if (motivo.startsWith(QLatin1String("OzraReport: "))) motivo = motivo.mid(12);
        gravarLog(QStringLiteral("[OzraDxViewer] OzraReport exe terminou com %1: %2").arg(codigo).arg(motivo));
        mostrarAviso(CInteracaoUsuario::Icone::Aviso,
                     codigo == 2 ? textoIdioma(QStringLiteral("O programa de laudos recusou a impressão: %1"),
                                               QStringLiteral("The report program refused the print: %1"))
                                       .arg(motivo)
                                 : textoIdioma(QStringLiteral("O programa de laudos terminou antes de imprimir (%1)."),
                                               QStringLiteral("The report program ended before printing (%1)."))
                                       .arg(codigo));
    });
}

void QUZ3dView::marcarSemSinais(QAbstractButton* botao, bool marcado) {
    marcarBotaoExclusivoSemSinal(botao, marcado);
}
