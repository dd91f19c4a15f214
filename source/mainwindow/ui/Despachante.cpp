// The main window's action dispatcher: every menu action, tool button and
// routine-panel button that has no slot of its own arrives here by its
// object name, and the routine actions reach it through IJanelaRotinas.

#include "mainwindow/ui/Despachante.h"
#include "mainwindow/ui/PaginaInicioJanela.h"

#include "app/AreaTrabalho.h"
#include "app/ArquivoAparelho.h"
#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuario.h"
#include "app/Lados.h"
#include "app/Log.h"
#include "app/TiposEstudo.h"
#include "app/Traducao.h"
#include "app/ui/JanelasFerramenta.h"
#include "captures/CfrmImagens.h"
#include "captures/PublicacaoCaso.h"
#include "mainwindow/ui/CFormBuilder.h"
#include "mainwindow/ui/CfrmMedida.h"
#include "mainwindow/ui/PacoteCaso.h"
#include "mainwindow/ui/QUZ3dView.h"
#include "panels/CElementosWidget.h"
#include "panels/CFiltros3dWidget.h"
#include "platform/BuscaSemCaixa.h"
#include "platform/CompactacaoPacote.h"
#include "platform/NomesSeguros.h"
#include "portas/IJanelaRotinas.h"
#include "stores/CBuildPST.h"
#include "stores/CFases.h"
#include "stores/CPlanoTratamento.h"
#include "stores/PastaCaso.h"
#include "stores/RegistroCaso.h"
#include "stores/ResumoDicom.h"
#include "ui_QUZ3dView.h"
#include "views/slices/CCortesMPR.h"
#include "views/slices/PanControle.h"
#include "views/volume3d/CListaElementos.h"
#include "views/volume3d/CVolume3d.h"
#include "volume/CVolumeCTR.h"
#include "web/VerificacaoDados.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QStatusBar>
#include <QUrl>

#include <vtkImageChangeInformation.h>
#include <vtkImageData.h>
#include <vtkImageFlip.h>
#include <vtkNew.h>

namespace {

/// An address of the maker's web site: the setting, else the default.
QString endereco(const char* chave, const char* padrao) {
    // A setting that holds nothing but spaces counts as unset, because the text is trimmed before
    // the test.
    const QString v = configuracaoGlobal()->valor(QString::fromLatin1(chave)).trimmed();
    return v.isEmpty() ? QString::fromLatin1(padrao) : v;
}

QString textoMouse() {
    CConfiguracaoGlobal* cfg = configuracaoGlobal();
    // Each phrase is translated by itself and closed with a line feed, so the callers below add
    // another one where they want an empty line after a heading. The phrases are decoded as UTF-8
    // because they carry accents, which Latin-1 would turn into two wrong characters each.
    const auto linha = [cfg](const char* t) { return cfg->traduzirFrase(QString::fromUtf8(t)) + QLatin1Char('\n'); };
    QString s = linha("Botões do mouse") + QLatin1Char('\n');
    for (const char* t :
         {"Botão direito : Zoom", "Botão esquerdo : move 3d", "Botão do meio/Scrool : Arrasta imagem",
          "Shift + botão esquerdo : Arrasta imagem", "Control + botão esquerdo : Girar imagem", "Ferramenta de curva",
          "Shift + Clique sobre a linha: adicionar ponto", "Shift + Control sobre o ponto : excluir ponto",
          "Alt + botão esquerdo : Move MPR para o local clicado"})
        s += linha(t);
    s += QStringLiteral("\n\n") + linha("Teclas") + QLatin1Char('\n');
    for (const char* t :
         {"1 - zoom 100%\t\t\t\t\tCtrl+l - labels", "w - mais zoom\t\t\t\t\tCtrl+b - bordas",
          "s - menos zoom\t\t\t\t\tCtrl+r - régua", "e - espelhar\t\t\t\t\tCtrl+n - números",
          "k - centralizar\t\t\t\t\tCtrl+m - canal mand.", "a - mostrar densidade\t\t\t\tCtrl+g - guias",
          "r - restaurar tudo\t\t\t\t\tCtrl+h - guias do meio", "setas - mover suavemente\t\t\t\tCtrl+x - cortar",
          "espaço + mouse - window level\t\t\ttab - selecionar desenho", "clique no desenho para selecionar",
          "delete remove o desenho selecionado", "control + alt = ocultar guias",
          "Sft+Ctrl + I = Novo item do viewer\t\tSft+ctrl+N = Novo Detalhe\t\t\t",
          "Sft+Ctrl + B = Capturar Janelas 1 arq", "g - linhas +\t\t\t\t\tShift+G - Distancia centro +",
          "h - linhas -\t\t\t\t\tShift+H - Distancia centro -"})
        s += linha(t);
    return s + textoIdioma(QStringLiteral("ctrl+espaço - Alterna brilho e contraste"),
                           QStringLiteral("ctrl+space - toggle brightness"));
}

}  // namespace

void registrarIndisponivel(const QString& ch) {
    gravarLog(QStringLiteral("[OzraDxViewer] Comando ainda nao disponivel nesta versao: %1").arg(ch));
}

JanelaRotinasDespachante::JanelaRotinasDespachante(QUZ3dView* janela) : m_janela(janela) {}

// Calls the two-argument overload directly: the command name comes from the routine and not from
// sender(), and the parameters, such as the file path of btnGerarPLY, reach the handlers.
void JanelaRotinasDespachante::encaminharAcao(const QString& acao, const QString& parametros) {
    m_janela->menuController(acao, parametros);
}

void JanelaRotinasDespachante::objetoSelecionado(int tipo, int id) {
    m_janela->objetoSelecionado(tipo, id);
}

QList<int> JanelaRotinasDespachante::linhasElementosSelecionadas() const {
    return m_janela->ui->widElementos->linhasSelecionadas();
}

bool acrescentarLinhaArquivo(const QString& caminho, const QString& texto) {
    QFile f(caminho);
    // Append mode creates a missing file but not a missing folder, so a study whose folder is not
    // on disk yet gets false here. The Text flag is not given, so the line ends in a bare line
    // feed on every platform.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append)) return false;
    const QByteArray linha = (texto + QLatin1Char('\n')).toUtf8();
    // One write call: a line is appended whole or, on failure, not at all
    // as far as this program can tell.
    return f.write(linha) == linha.size();
}

// The first folder that is known wins: the case folder, then the one derived from the study's own
// folder, then a fixed relative name. The result is never empty, which the callers rely on when
// they append "/logpaciente.txt" or "/dicom.xml" to it.
QString pastaImagensEstudo(const CVolumeCTR& estudo) {
    if (!estudo.pastaCaso.isEmpty()) return estudo.pastaCaso;
    if (!estudo.pastaEstudo.isEmpty()) return ozra::caso::pastaCasoDaAbertura(estudo.pastaEstudo);
    // A study made in code without any folder (never one the window
    // opened) keeps the folder it always had, relative to the working
    // folder: never an empty one, which would put the files at the root.
    return QStringLiteral("_imagens");
}

// The scanner name comes from the case data and becomes part of a path, so a name that is not a
// plain file name is refused before any path is built. perguntarFlip reads the empty result as "do
// not store the preference" and still flips the image.
QString arquivoPreferenciaFlip(const QString& aparelho) {
    if (!ozra::plataforma::ehNomeArquivoSeguro(aparelho)) return QString();
    return ozra::aparelho::arquivoIniAparelho(aparelho);
}

// A name added to this list takes effect in two places: ligarDespachante connects the action that
// bears it, and comandoSemEstudo stops it with a log line ahead of its other branches. With the
// list empty, neither does anything for it.
QStringList comandosIndisponiveis() {
    return {};
}

// The object name of whatever emitted the signal is the command, so renaming an action or button
// in the form changes what is dispatched. sender() is null when this is called as a plain function
// instead of through a connection; the command is then an empty string.
void QUZ3dView::menuController() {
    menuController(sender() ? sender()->objectName() : QString(), QString());
}

// Offers the command to one handler after another: the 3D filter panel, the commands that can do
// without a study, the 3D crop, then the study commands. A handler that returns true has taken the
// command and ends the chain, so the order decides who gets a name that two of them know. A name
// nobody takes ends in the log as unknown.
void QUZ3dView::menuController(QString ch, QString parametros) {
    CVolumeCTR* estudo = this->estudo();
    // The command is noted before it is dispatched, so the patient log also holds commands that
    // later fail, are cancelled or turn out unknown. Studies of other types get no such log, and a
    // failed write is reported in the program's log without holding the command back.
    if (estudo && estudo->tipoEstudo == kEstudoVolume) {
        const QString log = pastaImagensEstudo(*estudo) + QStringLiteral("/logpaciente.txt");
        if (!acrescentarLinhaArquivo(log, ch))
            gravarLog(QStringLiteral("[OzraDxViewer] logpaciente nao gravado: %1").arg(log));
    }
    // Answered ahead of the filter panel and of the test for an open study, so the mode can be
    // switched with nothing loaded. Each call turns the flag over: two in a row leave it as it
    // was.
    if (ch == QLatin1String("mnuModoAnonimo")) {
        m_modoAnonimo = !m_modoAnonimo;
        return;
    }
    // The 3D filter panel sees every command first.
    if (ui->widFiltros3d && ui->widFiltros3d->executarAcaoFiltro(ch, parametros)) return;
    if (comandoSemEstudo(ch)) return;
    // Past this point the study is not null. comandoRecorte3d depends on that, as it reads a field
    // of the study without a test of its own.
    if (!estudo) {
        gravarLog(QStringLiteral("[OzraDxViewer] menuController sem estudo aberto: %1").arg(ch));
        return;
    }
    if (ch == QLatin1String("actionSalvar_filtro_2d_como")) {
        CInteracaoUsuario::PedidoArquivo pedido;
        pedido.pai = this;
        pedido.titulo = textoIdioma(QStringLiteral("Salvar Filtro"), QStringLiteral("Save Filter"));
        pedido.pasta = ozra::plataforma::caminhoExistenteOu(caminhoDados(QStringLiteral("filtros")));
        pedido.filtros =
            QStringList{textoIdioma(QStringLiteral("Filtros 2d(*.f2d)"), QStringLiteral("2D filters (*.f2d)"))};
        // An empty path means that no file was chosen; the command still counts as handled and
        // nothing is saved.
        const QString arquivo = escolherArquivoSalvarUsuario(pedido);
        if (!arquivo.isEmpty()) salvarFiltro2dComo(arquivo);
        return;
    }
    if (ch == QLatin1String("btnGerarPLY")) {
        // The "Exportar" routine's skull surface: the routine wrote it and
        // hands over the file (empty when it could not); the status line
        // says where it went.
        const QString texto =
            parametros.isEmpty()
                ? textoIdioma(QStringLiteral("A superficie do cranio nao foi gravada"),
                              QStringLiteral("The skull surface was not written"))
                : textoIdioma(QStringLiteral("Gravado em %1"), QStringLiteral("Written to %1")).arg(parametros);
        gravarLog(QStringLiteral("[OzraDxViewer] btnGerarPLY: %1").arg(texto));
        statusBar()->showMessage(texto, 10000);
        return;
    }
    if (comandoRecorte3d(estudo, ch)) return;
    if (comandoEstudo(estudo, ch, parametros)) return;
    gravarLog(QStringLiteral("[OzraDxViewer] menuController: comando desconhecido: %1").arg(ch));
}

// Returns true for its three names even when the study has no 3D view: the command is then known
// but has nothing to act on, and must not travel on to comandoEstudo or be logged as unknown. The
// comparison is case sensitive, so the capital A of the last name has to match the object name.
bool QUZ3dView::comandoRecorte3d(CVolumeCTR* estudo, const QString& ch) {
    CVolume3d* vista = estudo->volume3d;
    if (ch == QLatin1String("actionRecortar_3d")) {
        // The drawing layer of the pane first, then the crop style takes
        // the pane's mouse: the contour is drawn and cut by a double click.
        if (vista) {
            vista->criarCamadaDesenho();
            vista->ativarRecorteImagem();
        }
        return true;
    }
    if (ch == QLatin1String("actionDesfazer_recorte_3d_Todos")) {
        if (vista) vista->desfazerTodosRecortes(true);
        return true;
    }
    if (ch == QLatin1String("ActionDesfazer_recorte_3dUltimo")) {
        if (vista) vista->desfazerUltimoRecorte();
        return true;
    }
    return false;
}

// True means that the command was recognised, not that it did something. Several branches need a
// study after all and test for it themselves; without one, actionFlip for example does nothing and
// still returns true, so menuController does not write its "sem estudo aberto" line for it.
bool QUZ3dView::comandoSemEstudo(const QString& ch) {
    CConfiguracaoGlobal* cfg = configuracaoGlobal();
    CVolumeCTR* estudo = this->estudo();
    if (comandosIndisponiveis().contains(ch)) {
        registrarIndisponivel(ch);
        return true;
    }
    // Home: the start page over the window (PaginaInicioJanela.h picks it).
    if (ch == QLatin1String("actionJanela_Inicio_Rapido") || ch == QLatin1String("btnHome")) {
        mostrarPaginaInicial(this);
        return true;
    }
    // The patient's photos land in the case folder of the open study.
    if (ch == QLatin1String("actionCarregar_imagens_do_paciente")) {
        // This branch writes the "no study" line itself, since returning true keeps the caller
        // from reaching its own.
        if (estudo)
            executarImagensPaciente(this, estudo->pastaCaso);
        else
            gravarLog(QStringLiteral("[OzraDxViewer] menuController sem estudo aberto: %1").arg(ch));
        return true;
    }
    if (ch == QLatin1String("actionSalvar_como_eZip")) {
        if (estudo) salvarComoEzip(*estudo);
    } else if (ch == QLatin1String("actionAbrir_STL") || ch == QLatin1String("actionInserir_Modelo_Superior") ||
               ch == QLatin1String("actionInserir_Modelo_Inferior") || ch == QLatin1String("pAddSTL")) {
        CInteracaoUsuario::PedidoArquivo p;
        p.pai = this;
        p.titulo = cfg->traduzirFrase(QStringLiteral("Abrir arquivo..."));
        p.filtros = QStringList{QStringLiteral("Element 3d (*.stl *.obj *.ply *.wrl)"), QStringLiteral("All (*)")};
        // With a study open the dialog starts in the study's folder; without one the request's
        // folder is left at its default.
        if (estudo) p.pasta = pastaImagensEstudo(*estudo);
        const QString arquivo = escolherArquivoUsuario(p);
        if (arquivo.isEmpty()) return true;
        // 1 stands for the upper model, 2 for the lower one, and 0 for the two commands that do
        // not say which. The number is handed unchanged to importarMalhaTipo.
        const int supinf = ch == QLatin1String("actionInserir_Modelo_Superior")   ? 1
                           : ch == QLatin1String("actionInserir_Modelo_Inferior") ? 2
                                                                                  : 0;
        // The empty phase name makes adicionarModeloArquivo use "Arquivos". The call is also right
        // with no study open, as the file is then opened by itself.
        adicionarModeloArquivo(arquivo, supinf, QString());
    } else if (ch == QLatin1String("actionDensidade_Media")) {
        abrirDensidadeMedia();
    } else if (ch == QLatin1String("actionSolicitar_Suporte")) {
        solicitarSuporte(kTipoSuporteSolicitacao);
    } else if (ch == QLatin1String("actionRelatar_um_problema")) {
        solicitarSuporte(kTipoSuporteProblema);
    } else if (ch == QLatin1String("actionNovidades")) {
        abrirUrlDesktop(QUrl(endereco("EnderecoNovidades", "https://www.ozradx.com/novidades/3d")));
    } else if (ch == QLatin1String("actionSite_do_4qjx")) {
        abrirUrlDesktop(QUrl(endereco("EnderecoPlanejamento", "https://www.ozradx.com/planejamento")));
    } else if (ch == QLatin1String("actionDownload_Filtros")) {
        baixarDados(false);
    } else if (ch == QLatin1String("actionRedefinir_Originais")) {
        CInteracaoUsuario::Mensagem m;
        m.icone = CInteracaoUsuario::Icone::Pergunta;
        m.titulo = textoIdioma(QStringLiteral("Filtros"), QStringLiteral("Filters"));
        m.texto = textoIdioma(QStringLiteral("Esta ação limpa a pasta de filtros e baixa os originais, continuar?"),
                              QStringLiteral("This action cleans filters folders and download default version, are "
                                             "you sure?"));
        m.botoes = CInteracaoUsuario::Sim | CInteracaoUsuario::Nao;
        // No is the preselected answer, and any result other than Yes leaves before the folder is
        // touched.
        m.padrao = CInteracaoUsuario::Nao;
        if (mostrarMensagem(m) != CInteracaoUsuario::Sim) return true;
        // cleanPath drops the trailing slash, so the time stamp below extends the folder's own
        // name: "filtros" becomes "filtros 20250131093000" beside it. With the slash kept, the
        // target would lie inside the folder being renamed, and the rename would fail.
        const QString pasta = QDir::cleanPath(caminhoDados(QStringLiteral("/filtros/")));
        if (QFileInfo(pasta).isDir()) {
            const QString guardada =
                pasta + QLatin1Char(' ') + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss"));
            // The old filters are kept aside, never deleted: a failed
            // download leaves them to be put back.
            if (!QDir().rename(pasta, guardada))
                gravarLog(QStringLiteral("[OzraDxViewer] pasta de filtros nao renomeada: %1").arg(pasta));
        }
        // True asks for the program to end once the download is complete; the plain download
        // command above passes false and leaves it running.
        baixarDados(true);
    } else if (ch == QLatin1String("actionCadastro_Medida")) {
        auto* editor = new CfrmMedida(this);
        // The window is the editor's parent and would keep each closed editor alive until it is
        // destroyed itself. With this attribute closing the editor deletes it.
        editor->setAttribute(Qt::WA_DeleteOnClose);
        editor->show();
    } else if (ch == QLatin1String("actionMouse")) {
        mostrarAviso(CInteracaoUsuario::Icone::Informacao, textoMouse(), QStringLiteral("Mouse"));
    } else if (ch == QLatin1String("actionSobre")) {
        mostrarAviso(CInteracaoUsuario::Icone::Informacao,
                     QStringLiteral("%1 %2").arg(cfg->nomeProduto, QCoreApplication::applicationVersion()),
                     cfg->nomeProduto);
    } else if (ch == QLatin1String("actionFlip")) {
        // perguntarFlip uses the study without testing it, so the test has to stay here.
        if (estudo) perguntarFlip();
    } else if (ch == QLatin1String("tabFiltros3d")) {
        ui->tabWidget->setCurrentWidget(ui->tabFiltros3d);
        ui->widFiltros3d->abrirAcordeon(true, false, false);
    } else if (ch == QLatin1String("actionAtualizar_DICOM_Info")) {
        if (!estudo) return true;
        CInteracaoUsuario::PedidoArquivo p;
        p.pai = this;
        p.titulo = textoIdiomaChave(QStringLiteral("msg.abrirDicom"), QStringLiteral("Abrir arquivo Dicom..."),
                                    QStringLiteral("Abrir arquivo Dicom..."));
        p.filtros = QStringList{QStringLiteral("All files (*)"), QStringLiteral("DICOM (*.dcm *.dcm)")};
        const QString arquivo = escolherArquivoUsuario(p);
        if (arquivo.isEmpty()) return true;
        ResumoDicom resumo;
        const QFileInfo fi(arquivo);
        const QString destino = pastaImagensEstudo(*estudo) + QStringLiteral("/dicom.xml");
        // The order of the two calls matters: when the header cannot be read, the right-hand side
        // is not run, and the dicom.xml already in the folder is not replaced by an empty summary.
        // The study is saved further down after both have succeeded.
        if (!lerCabecalhoDicom(resumo, fi.absolutePath(), fi.fileName()) || !salvarResumoDicom(resumo, destino)) {
            showMessage(textoIdioma(QStringLiteral("Não foi possível atualizar as informações DICOM."),
                                    QStringLiteral("The DICOM information could not be updated.")),
                        QString(), QString());
            return true;
        }
        salvar();
    } else {
        // The one place that returns false: the name matched no branch, and menuController goes on
        // to the commands that need a study.
        return false;
    }
    return true;
}

void QUZ3dView::salvarComoEzip(const CVolumeCTR& estudo) {
    // A study read straight from DICOM has no case folder to pack yet: the
    // save makes it (and says so when it cannot).
    if (estudo.naoConvertido && !salvar()) return;
    // Read after the save, not before it: a study straight from DICOM gets its case folder there,
    // and an earlier reading could name a different folder from the one just written.
    const QString pasta = pastaImagensEstudo(estudo);
    const QString paciente = estudo.caso ? RegistroCaso::texto(estudo.caso->paciente) : QString();
    // Packed beside the window, which goes on; success is told only once
    // the archive is there, whole.
    gerarEzip(this, pasta, paciente, [this](bool ok, const QString& arquivo, const QString& erro) {
        // The callback holds the window but no reference to the study, since the window stays
        // usable during the packing and the study might be closed or replaced meanwhile. What it
        // reports comes from its own arguments.
        if (!ok) {
            gravarLog(QStringLiteral("[OzraDxViewer] eZip nao gerado: %1").arg(erro));
            showMessage(textoIdioma(QStringLiteral("Não foi possível gerar o arquivo eZip:\n%1"),
                                    QStringLiteral("The eZip file could not be generated:\n%1"))
                            .arg(erro),
                        QString(), QString());
            return;
        }
        gravarLog(QStringLiteral("[OzraDxViewer] eZip gerado: %1").arg(arquivo));
        showMessage(textoIdioma(QStringLiteral("Arquivo eZip gerado com sucesso!"),
                                QStringLiteral("EZip File sucessfully generated!")),
                    QStringLiteral("ltr.ezipgerado"), QString());
    });
}

// Takes one of three ways. With no study the file is opened by itself; a study without slice views
// hands it to its control panel; otherwise a phase is created, the mesh is imported, and the phase
// is kept if the import added an element.
void QUZ3dView::adicionarModeloArquivo(const QString& arquivo, int supinf, const QString& fase) {
    if (arquivo.isEmpty()) return;
    CVolumeCTR* estudo = this->estudo();
    if (!estudo) {
        abrirG(arquivo);
        return;
    }
    // This way creates no phase and does not mark the study as changed here. A missing control
    // panel is passed over in silence, while a file that it refuses is logged with its reason.
    if (!estudo->cortes) {
        QString erro;
        if (estudo->panControle && !estudo->panControle->adicionarModeloArquivo(arquivo, &erro))
            gravarLog(QStringLiteral("[OzraDxViewer] Modelo nao lido: %1 (%2)").arg(arquivo, erro));
        return;
    }
    // The phase is made without a view state of its own being applied.
    estudo->cortes->faseSemEstado = true;
    // Remembered before the new phase exists, so that a refused model can put the study back on
    // the phase it was showing.
    CFases* anterior = estudo->faseAtual;
    CFases* nova = estudo->adicionarFaseNome(fase.isEmpty() ? QStringLiteral("Arquivos") : fase);
    // The flag is lowered straight after the creation, before the import, so it cannot affect
    // phases made later.
    estudo->cortes->faseSemEstado = false;
    // The import's outcome is judged by this count: 4 elements before and 4 after mean that the
    // model was refused, 5 that it came in. A study without an element list counts as 0.
    const auto elementos = estudo->elementos ? estudo->elementos->elementos.size() : 0;
    estudo->importarMalhaTipo(arquivo, supinf);
    // Without a phase there is nothing to fill in or to take back; a mesh that was imported stays
    // in the study.
    if (!nova) return;
    // A refused model (the import has named it to the user) leaves no
    // phase naming it, which every open would try again.
    if (!estudo->elementos || estudo->elementos->elementos.size() == elementos) {
        // The new phase is removed and the current one set back together, so faseAtual is not left
        // on a phase that has been taken out.
        removerFaseCriada(nova);
        estudo->faseAtual = anterior;
        return;
    }
    // Reached when the element list has changed in size, so a phase that names a file goes with a
    // model that was accepted, and the study is marked as changed for that case alone.
    estudo->faseAtual = nova;
    nova->tipoElemento = 5;
    nova->elemento = 1;
    nova->setArquivo(arquivo);
    estudo->alterado = true;
}

// Updates the presets first, then downloads the data and reloads the filter list. An incomplete
// download returns before the exit at the end, so the program stays open even when the caller
// asked to close it.
void QUZ3dView::baixarDados(bool encerrarAoConcluir) {
    atualizarPresetsSolumbra();
    const bool completo = verificarDownloadDados(configuracaoGlobal()->nomeProduto.toLower(), true);
    // What arrived is listed, also when some file failed.
    ui->widFiltros3d->carregarFiltros3d();
    if (!completo) {
        showMessage(textoIdioma(QStringLiteral("Download de dados incompleto. Uma nova tentativa sera feita na "
                                               "proxima abertura."),
                                QStringLiteral("Data download incomplete. It will be retried at the next startup.")),
                    QString(), QString());
        return;
    }
    showMessage(textoIdioma(QStringLiteral("Filtros baixados com sucesso!"),
                            QStringLiteral("Filters Downloaded Successfully!")),
                QStringLiteral("ltr.filtrosbaixados"), QString());
    // exit() asks the event loop to stop and then returns, so the callers still run to their end
    // after this line.
    if (encerrarAoConcluir) QCoreApplication::exit(0);
}

// The choice is held as up to two codes: 1 mirrors along x, 2 along y, and 0 fills an unused
// place. Code minus one is therefore the axis number that VTK and the patient axes expect. The
// preference is stored first and the open image flipped afterwards.
void QUZ3dView::perguntarFlip() {
    CVolumeCTR* estudo = this->estudo();
    const QString aparelho = estudo->caso ? RegistroCaso::texto(estudo->caso->aparelho) : QString();
    QMessageBox caixa(this);
    caixa.setText(textoIdioma(QStringLiteral("Inverter a imagem?"), QStringLiteral("Flip image?")));
    QPushButton* ambos =
        caixa.addButton(textoIdioma(QStringLiteral("Inverter Horiz. e Vert."), QStringLiteral("Flip Horiz & Vert.")),
                        QMessageBox::ActionRole);
    QPushButton* horiz = caixa.addButton(textoIdioma(QStringLiteral("Inverter Horiz"), QStringLiteral("Flip Horiz.")),
                                         QMessageBox::ActionRole);
    QPushButton* vert = caixa.addButton(textoIdioma(QStringLiteral("Inverter vert"), QStringLiteral("Flip vert.")),
                                        QMessageBox::ActionRole);
    caixa.addButton(textoIdioma(QStringLiteral("Cancelar"), QStringLiteral("Cancel")), QMessageBox::RejectRole);
    auto* padrao = new QCheckBox(textoIdioma(QStringLiteral("Tornar padrão para o aparelho %0"),
                                             QStringLiteral("Always use it to open %0 volumes"))
                                     .replace(QStringLiteral("%0"), aparelho));
    // The message box takes ownership of the check box. The pointer remains good for the test
    // further down because the box lives until the end of the function.
    caixa.setCheckBox(padrao);
    executarDialogo(&caixa);
    int codigos[2] = {0, 0};
    // Closing the box or pressing Cancel lands in the last branch, which leaves before the
    // preference is written, even with the check box ticked.
    if (caixa.clickedButton() == ambos) {
        codigos[0] = 1;
        codigos[1] = 2;
    } else if (caixa.clickedButton() == horiz) {
        codigos[0] = 1;
    } else if (caixa.clickedButton() == vert) {
        codigos[0] = 2;
    } else {
        return;
    }
    if (padrao->isChecked()) {
        avisoTraduzido(textoIdioma(QStringLiteral("Lembre-se que o volume pode já ter sido flipado pelo sistema\nNeste "
                                                  "caso a visualização ficará errada mas ao reabrir é corrigido"),
                                   QStringLiteral("Remember that the volume could already be fliped by the "
                                                  "software\nIn this case, the view would look wrong but reopening, "
                                                  "it will be shown correctly")),
                       QStringLiteral("ltr.lembreteflip"), QString());
        // An unusable scanner name costs the stored preference alone; the flip asked for now still
        // goes ahead.
        const QString arquivo = arquivoPreferenciaFlip(aparelho);
        if (arquivo.isEmpty()) {
            gravarLog(QStringLiteral("[OzraDxViewer] nome de aparelho recusado para preferencia de flip: '%1'")
                          .arg(aparelho));
        } else {
            QDir().mkpath(QFileInfo(arquivo).absolutePath());
            QSettings ini(arquivo, QSettings::IniFormat);
            // Both codes are written with a slash between them, in the order they are applied:
            // "1/2" for both directions, "1/0" for horizontal, "2/0" for vertical. The vertical
            // code sits in the first place when it is alone.
            ini.setValue(QStringLiteral("Config/flip"), QStringLiteral("%1/%2").arg(codigos[0]).arg(codigos[1]));
        }
    }
    // The raw image is flipped; the stages after it follow on their next update.
    vtkImageData* imagem = estudo->imagemBruta;
    if (!imagem) return;
    for (int codigo : codigos) {
        if (codigo == 0) continue;
        // Each pass has its own filter and copies the result back into the same image object, so
        // whatever holds that object sees the new voxels, and the second pass works on the outcome
        // of the first.
        vtkNew<vtkImageFlip> flip;
        flip->SetInputData(imagem);
        flip->SetFilteredAxis(codigo - 1);
        flip->Update();
        imagem->DeepCopy(flip->GetOutput());
        // The patient's sides turn over with the voxels, about the plane the
        // flip mirrored them in (the extent's centre).
        double b[6];
        // The bounds come as a minimum and maximum per axis, so code 2 reads b[2] and b[3]; with 0
        // and 80 there, the mirror plane lies at 40. Leaving out this step would keep left and
        // right, or front and back, on the sides they had before the voxels moved.
        imagem->GetBounds(b);
        estudo->eixosPaciente.espelhar(codigo - 1, (b[2 * (codigo - 1)] + b[2 * (codigo - 1) + 1]) / 2);
    }
    // Marks the image as newer than what was computed from it, which is what makes the stage's
    // Update() run again instead of keeping its old output.
    imagem->Modified();
    if (estudo->estagioImagem) estudo->estagioImagem->Update();
}

void QUZ3dView::menuFatiar3d() {
    if (!this->estudo()) return;
    const QString nome = sender() ? sender()->objectName() : QString();
    // The 3D side is the starting value, so actionFatiarDesligar, which has no test of its own
    // below, turns the slicing off, as does a call without a sender.
    int lado = kLado3d;
    if (nome == QLatin1String("actionFatiarAxial")) lado = kLadoAxial;
    if (nome == QLatin1String("actionFatiarSagital")) lado = kLadoSagital;
    if (nome == QLatin1String("actionFatiarCoronal")) lado = kLadoCoronal;
    menuFatiar3d(lado);
}

// A main slice side clips the volume at that pane's slice and switches the layout; the 3D side
// undoes the clipping and goes back to layout 0. The controls are refreshed in any case, also when
// there is no study.
void QUZ3dView::menuFatiar3d(int lado) {
    CVolumeCTR* estudo = this->estudo();
    if (estudo && ladoCortePrincipal(lado)) {
        CFormBuilder* origem = builderDoLado(lado);
        CFormBuilder* tres = builderDoLado(kLado3d);
        if (origem && tres && origem->barraRolagem() && tres->barraRolagem()) {
            QScrollBar* destino = tres->barraRolagem();
            const bool bloqueado = destino->blockSignals(true);
            // The 3D pane's scroll bar takes over the slice pane's range and position. The range
            // has to come first because setValue clamps to it: moving a 0 to 99 bar to 250 before
            // widening it would stop at 99. Signals are held back so that no slot reacts to the
            // half-changed state, and the earlier blocking state is restored afterwards.
            destino->setRange(origem->barraRolagem()->minimum(), origem->barraRolagem()->maximum());
            destino->setValue(origem->barraRolagem()->value());
            destino->blockSignals(bloqueado);
        }
        estudo->vistaAtual = lado;
        estudo->recortarPelaFatia(lado, true);
        // The side itself is the index, so ladoCortePrincipal must not accept a side outside 0 to
        // 3. Side 2, for example, selects layout 6.
        static const int padroes[] = {0, 7, 6, 8};
        setDisposicao(padroes[lado]);
    } else if (estudo && lado == kLado3d) {
        estudo->vistaAtual = 0;
        estudo->recortarPelaFatia(0, true);
        estudo->setRecorte(false);
        setDisposicao(0);
    }
    atualizarControles();
}

// The adapter belongs to the window, while the registration holds a bare pointer to it.
// desligarDespachante has to run before the window lets the adapter go, or routines would call
// through a dangling pointer.
void QUZ3dView::ligarDespachante() {
    m_janelaRotinas = std::make_unique<JanelaRotinasDespachante>(this);
    definirJanelaRotinas(m_janelaRotinas.get());
    // The menu actions without a slot of their own.
    QStringList nomes = comandosIndisponiveis();
    // These strings are at once the object names looked up in the form and the commands that
    // comandoSemEstudo compares, so a change of spelling must be made in the form, here and there.
    nomes << QStringLiteral("actionSalvar_como_eZip") << QStringLiteral("actionDensidade_Media")
          << QStringLiteral("actionAbrir_STL") << QStringLiteral("actionInserir_Modelo_Superior")
          << QStringLiteral("actionInserir_Modelo_Inferior") << QStringLiteral("actionNovidades")
          << QStringLiteral("actionSite_do_4qjx") << QStringLiteral("actionDownload_Filtros")
          << QStringLiteral("actionRedefinir_Originais") << QStringLiteral("actionMouse")
          << QStringLiteral("actionSobre") << QStringLiteral("actionFlip")
          << QStringLiteral("actionAtualizar_DICOM_Info") << QStringLiteral("actionCadastro_Medida");
    // By signature and unique, as the window's table: a connection the
    // table made already is not made twice.
    for (const QString& n : nomes) ligarPorAssinatura(findChild<QAction*>(n), "triggered()", "menuController()");
    // (btnHome reaches the dispatcher on pressed, through the table: a
    // second connection on clicked would run the start page twice a click.)
    // The tool buttons and actions of the slice views.
    for (const char* n : {"btnTexto", "btnSeta", "btnLinha", "btnDesenhar", "btnMedida", "btnBrilhoContraste",
                          "btnNavegar", "btnPontos"})
        ligarPorAssinatura(findChild<QAbstractButton*>(QLatin1String(n)), "released()", "setFerramenta()");
    for (const char* n : {"actionTexto", "actionSetas", "actionLinhas", "actionFerramentaQuadro", "actionMedidas",
                          "actionCor", "actionNavegarMPR", "actionMarcar_Pontos"})
        ligarPorAssinatura(findChild<QAction*>(QLatin1String(n)), "triggered()", "setFerramenta()");
    ligarPorAssinatura(findChild<QAction*>(QStringLiteral("actionPino8x2")), "triggered()", "setPino()");
    ligarPorAssinatura(ui->btnLupa, "toggled(bool)", "toggleLupa(bool)");
    // All four actions share the slot without arguments, which tells them apart by object name.
    for (const char* n : {"actionFatiarAxial", "actionFatiarSagital", "actionFatiarCoronal", "actionFatiarDesligar"})
        ligarPorAssinatura(findChild<QAction*>(QLatin1String(n)), "triggered()", "menuFatiar3d()");
}

void QUZ3dView::desligarDespachante() {
    // The registration is cleared if it still points to this window's adapter. Should another
    // window have registered its own since, that one stays in force.
    if (janelaRotinas() == m_janelaRotinas.get()) definirJanelaRotinas(nullptr);
}
