// The window's signal connections by signature: one table of (signal,
// slot, senders by object name), made once at construction. A row whose
// work belongs to a part of the program not built yet reaches a slot that
// only logs its command not available (kSlotsMinimos, with the reason), so
// every row is joined; a row that still fails to join (its sender or its
// signal missing) stands in the pending list, never dropped without trace.

#include "analysis/CfrmProporcao.h"
#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuario.h"
#include "app/TiposEstudo.h"
#include "app/Traducao.h"
#include "captures/CfrmGravador.h"
#include "cloud/ui/CChatWidget.h"
#include "mainwindow/ui/Despachante.h"
#include "mainwindow/ui/QUZ3dView.h"
#include "mainwindow/ui/segmentacao/MandibularCanalWidget.h"
#include "mainwindow/ui/segmentacao/SegmentacaoDental.h"
#include "panels/CElementosWidget.h"
#include "panels/CGaleriaWidget.h"
#include "panels/CPlanejamentoWidget.h"
#include "ui_QUZ3dView.h"
#include "views/volume3d/CListaElementos.h"
#include "volume/CVolumeCTR.h"

#include <QMetaMethod>

#include <vtkImageData.h>

#include <exception>

#include <initializer_list>

namespace {

// A row of the connection table: one signal, one slot and the senders that share them. The
// signatures are plain text, without the SIGNAL and SLOT macros, because ligarPorAssinatura looks
// them up in the meta-objects itself.
struct Ligacao {
    const char* sinal;
    const char* slot;
    // An initializer_list does not own its elements. The names last here because the rows are part
    // of a static table; a row built inside a function and kept longer would point to an array
    // that is gone.
    std::initializer_list<const char*> emissores;
};

// The names are matched when the program runs, so a misspelled sender or signature still compiles
// and shows up only in m_ligacoesPendentes. The argument list is part of the match:
// menuController() and menuController(QString,QString) are two different slots. Where a slot
// without arguments serves many senders, it has to tell them apart through sender(), as
// mostrarJanela and posicionar do by object name.
const Ligacao kLigacoes[] = {
    {"signalCarimboDoubleClicked(QListWidgetItem*)", "selecionaCarimbosDuploClique(QListWidgetItem*)", {"widGaleria"}},
    {"signalSelecionaAvaliacaoId(int)", "selecionaAvaliacao(int)", {"widAvaliacao"}},
    {"signalEditarRelatorio()", "editaRelatorio()", {"widAvaliacao"}},
    {"signalRemoverAvaliacao()", "removerAvaliacao()", {"widAvaliacao"}},
    {"signalMenuController(QString,QString)", "menuController(QString,QString)", {"widAvaliacao", "widElementos"}},
    {"signalGerarVideos(bool)", "gerarVideos(bool)", {"widAvaliacao"}},
    {"signalReportAction(QString)", "chamaOzraReport(QString)", {"widPanWidget", "widPlanejamento"}},
    {"signalSelecionaFase(QTreeWidgetItem*,int)", "selecionaFase(QTreeWidgetItem*,int)", {"widPlanejamento"}},
    // A report item of the templates tree is chosen like a phase.
    {"itemClicked(QTreeWidgetItem*,int)", "selecionaFase(QTreeWidgetItem*,int)", {"tvwTemplates"}},
    {"signalConfirmarFase()", "confirmarFase()", {"widPlanejamento"}},
    {"signalSalvarComentario()", "salvaComentario()", {"widPlanejamento"}},
    {"signalAdicionarAnalise()", "selecionarAnalisesPontos()", {"widFiltros3d"}},
    {"clicked()", "importarPontosJson()", {"btnImportarPontosJson"}},
    {"triggered()", "importarPontosJson()", {"actionImportar_Pontos_JSON"}},
    {"triggered()", "slotExit()", {"actionExit", "actionSair", "actionSair_sem_salvar"}},
    {"triggered()", "gpuTeste()", {"actionGPU_Test"}},
    {"triggered()", "novoPonto()", {"actionNovo_Ponto"}},
    {"triggered()", "novaRaca()", {"actionNova_Raca"}},
    {"triggered()", "novaVariavel()", {"actionNova_Variavel"}},
    {"triggered()", "abrirArquivo()", {"actionAbrir_DICOM", "actionAbrir_DICOM_single_file"}},
    {"pressed()", "abrirArquivo()", {"btnAbrir"}},
    {"triggered()", "novoPaciente()", {"actionNovo_Paciente"}},
    {"triggered()", "novoSlide()", {"actionSlides"}},
    {"triggered()", "novoFator()", {"actionNovo_Fator"}},
    {"triggered()", "fatorNormalidade()", {"actionFatores_Normalidade"}},
    {"triggered()", "novoRelatorio()", {"actionNovo_Relatorio"}},
    {"triggered()", "pontosCalculados()", {"actionPontos_Calculados"}},
    {"triggered()", "carregarFiltro()", {"actionCarregar_Filtro"}},
    {"triggered()", "gerarSlides()", {"actionGerarSlides"}},
    {"triggered()", "adicionarFiltro()", {"actionAdicionar_Filtro"}},
    {"triggered()", "exibirPanRx()", {"actionPanoramica"}},
    {"triggered()",
     "menuController()",
     {"actionFlip",
      "actionDensidade_Media",
      "actionAtualizar_DICOM_Info",
      "actionSalvar_como_eZip",
      "actionDesfazer_recorte_3d_Todos",
      "ActionDesfazer_recorte_3dUltimo",
      "actionRedimensionar_Volume",
      "actionVias_Aereas",
      "actionAbrir_STL",
      "actionInserir_Modelo_Superior",
      "actionInserir_Modelo_Inferior",
      "actionDicom_Info",
      "actionAtualizar_Fases",
      "actionNovidades",
      "actionDownload_Filtros",
      "actionRedefinir_Originais",
      "actionPainel_Direito",
      "actionImprimir",
      "actionEspelhar",
      "actionCadastro_Medida",
      "actionAddCorte",
      "actionAddVolume",
      "actionMoveAtor",
      "actionMoveCamera",
      "actionCortar",
      "actionSiglas",
      "actionPlanos_na_MPR",
      "actionExcluir",
      "actionSalvar_como_imagem",
      "actionHistograma",
      "actionJanela_Inicio_Rapido",
      "actionCadastro3D",
      "actionCadastro2D",
      "actionFatores_no_3d",
      "actionMedian",
      "actionSelecionar_Fatores",
      "actionAVI",
      "actionMP4",
      "actionSequencia_PNG",
      "actionAngular_Pela_Fotografia",
      "actionNovo_Item_New_Item",
      "actionNovo_Detalhe_New_Detail",
      "actionNormal",
      "actionIntermediaria",
      "actionAlta",
      "actionMouse",
      "actionSobre",
      "actionRelatar_um_problema",
      "actionSolicitar_Suporte",
      "actionSite_do_4qjx",
      "actionCarregar_imagens_do_paciente",
      "actionRecortar_3d",
      "actionSalvar_Filtro_como",
      "actionSalvar_filtro_2d_como",
      "actionBicubica",
      "actionLinear",
      "actionNearest",
      "actionVideo1",
      "actionVideo2",
      "actionVideo3"}},
    {"pressed()",
     "menuController()",
     {"btnPan", "btnPastaImagens", "btnPainelDireito", "btnImprimir", "btnAddCorte", "btnFiltros", "btnHome",
      "btnMpr"}},
    {"clicked()", "menuController()", {"btnArrastar", "btnCortar", "btnCortarAngulado"}},
    {"triggered()", "reiniciarPanClick()", {"actionReiniciar_Panoramica"}},
    {"triggered()", "exibirCoronal()", {"actionCoronal_e_Sagital"}},
    {"pressed()", "exibirCoronal()", {"btnPadrao"}},
    {"triggered()", "salvar()", {"actionSalvar"}},
    {"pressed()", "salvar()", {"btnSalvar"}},
    {"pressed()", "exportaMHD()", {"btnExportar"}},
    {"triggered()", "exportaMHD()", {"actionSalvar_como_MHD", "actionSalvar_como_DICOM_Anonimo"}},
    {"pressed()", "abreProcessos()", {"btnProcessos"}},
    {"pressed()", "capturarJanelas()", {"btnCapturar", "btnCapturarTodas"}},
    {"pressed()", "abrirDisplay()", {"btnDisplay"}},
    {"pressed()", "abrirOzraCloud()", {"btnAbrirOzraCloud"}},
    {"pressed()", "enviarParaCloud()", {"btnEnviarCloud"}},
    {"pressed()", "abrirLaudoPorVoz()", {"btnLaudoPorVoz"}},
    {"triggered()", "exportaSLT()", {"actionSalvar_como_STL"}},
    {"triggered()", "converterAtor_MF()", {"actionSalvar_como_DICOM_Multi_Files"}},
    {"triggered()", "converter_Separar()", {"actionConverter_DICOM", "actionConverter_Lote"}},
    {"triggered()", "abrirConfig()", {"actionConfig"}},
    {"triggered()", "cadastroProp()", {"actionCadastro_Prop"}},
    {"triggered()",
     "setFerramenta()",
     {"actionSetas", "actionLinhas", "actionMedidas", "actionFerramentaQuadro", "actionCor", "actionNavegarMPR",
      "actionMarcar_Pontos"}},
    {"released()", "setFerramenta()", {"btnSeta", "btnTexto", "btnLinha", "btnMedida", "btnBrilhoContraste"}},
    {"clicked()", "setFerramenta()", {"btnNavegar"}},
    {"pressed()", "setFerramenta()", {"btnPontos"}},
    {"pressed()", "adicionarCurva()", {"btnDesenhar"}},
    {"triggered()", "adicionarCurva()", {"actionAdicionar_Curva"}},
    {"toggled(bool)", "toggleLupa(bool)", {"btnLupa"}},
    {"triggered()", "setPino()", {"actionPino8x2"}},
    {"triggered()", "mostrarPontos()", {"actionTodos_os_Pontos", "actionPonto_Atual"}},
    {"triggered()",
     "mostrarJanela()",
     {"action3d", "actionAxial_2", "actionSagital", "actionCoronal", "actionAxi2", "actionPanor_mica",
      "actionAxial_e_Oclusao", "actionIntraorais", "actionTodas", "actionDisposicaoPadrao", "actionAlternativo_1",
      "actionAlternativo_2", "actionPriorizar_Sag_e_3d", "actionPriorizar_Sag_e_Axi", "actionPriorizar_Sag_e_Coro",
      "actionFatiar_Axial", "actionFatiar_Sagital", "actionFatiar_Coronal"}},
    {"pressed()", "mostrarJanela()", {"btnOclusao"}},
    {"triggered()", "limparPontos()", {"actionLimpar_Pontos"}},
    {"triggered()", "limparMedidas()", {"actionLimpar_medidas_e_linhas"}},
    {"triggered()",
     "AbrirImagem()",
     {"actionAbrir_Imagem", "actionInserir_Fotos_do_Modelo", "actionInserir_Fotos_An_Facial"}},
    {"triggered()", "chamaOzraReport()", {"actionIniciar", "actionPararTela"}},
    {"pressed()", "chamaOzraReport()", {"btnScreenRecord"}},
    {"triggered()", "ativarLog_do_sistema()", {"actionLog_do_sistema"}},
    {"triggered()", "abrirLogsLaudoPorVoz()", {"actionLogsSistemaLaudoPorVoz"}},
    {"triggered()", "salvarComoTemplate()", {"actionSalvar_como_template"}},
    {"triggered()", "inserirTemplate()", {"actionInserir_Template"}},
    {"triggered()",
     "posicionar()",
     {"actionFrente", "actionAtras", "actionDireita", "actionEsquerda", "actionInferior", "actionSuperior"}},
    {"triggered()",
     "angularPelaMPR()",
     {"actionAngulo_MPR", "actionAngular_Plano", "actionModo_de_Pesquisa", "actionAngular_Eixo", "actionAngular_3",
      "actionAngular_4"}},
    {"pressed()", "angularPelaMPR()", {"btnAngular"}},
    {"signalAbrirCanalMandibular()", "slotGerarCanalMandibular()", {"widElementos"}},
    {"triggered()", "desfazerAngulacaoGUI()", {"actionDesfazer_angulacao"}},
    {"triggered()", "angularPeloPSM()", {"actionAngular_pelo_PSM"}},
    {"triggered()", "exibirGuiasMPR()", {"actionGuias_MPR"}},
    {"triggered()", "atualizarDadosPaci()", {"actionAtualizar_Dados_do_Paciente"}},
    {"triggered()", "verificarAtualizacao_UI()", {"actionVerificar_Atualiza_o"}},
    {"currentChanged(int)", "tabPrincipalMudou(int)", {"tabWidget"}},
    {"triggered()", "addPosicaoGUI()", {"actionAddPosicao"}},
    {"released()", "addPosicaoGUI()", {"btnAddPosicao"}},
    {"triggered()", "removeMarcaDagua()", {"actionMarca_D_agua"}},
    {"triggered()",
     "menuFatiar3d()",
     {"actionFatiarAxial", "actionFatiarSagital", "actionFatiarCoronal", "actionFatiarDesligar"}},
    {"currentIndexChanged(QString)", "cmbObliquoClick(QString)", {"cmbObliquos"}},
    {"currentIndexChanged(QString)", "selecionaReposicao(QString)", {"cmbReposicao"}},
    {"clicked()",
     "botoesOclusograma()",
     {"btn4qjxInf", "btn4qjxSup", "btnAtualInf", "btnAtualSup", "btnReplicaSup", "btnReplicaInf"}},
    {"valueChanged(QString)",
     "spinBoxOclusograma(QString)",
     {"dsbSupX", "dsbSupY", "dsbInfX", "dsbInfY", "dsbGiroSup", "dsbGiroInf"}},
};

/// The slots of the table whose work belongs to a part of the program not
/// built yet, with the part each waits for. Each is declared on the window
/// and only logs that its command is not available, so that every row is
/// joined and none is missing without trace; a slot leaves this list when
/// its work is built.
struct SlotMinimo {
    // Has to name the slot just as the connection table does, apart from spacing, since
    // motivoLigacaoMinima finds the reason by this signature.
    const char* slot;
    const char* motivo;
};

// Listing a slot here does not keep it from being joined: its row in kLigacoes is connected like
// the others. The list only supplies the reason, so an entry has to be removed by hand once its
// slot does real work.
const SlotMinimo kSlotsMinimos[] = {
    {"reiniciarPanClick()", "the panoramic template's curve rebuild is not built"},
};

}  // namespace

// Gives the reason a slot only logs, or an empty string when the slot is not in the list. Both
// sides are normalized before they are compared, so "reiniciarPanClick( )" finds the same entry as
// "reiniciarPanClick()".
QString QUZ3dView::motivoLigacaoMinima(const QString& slot) {
    const QByteArray s = QMetaObject::normalizedSignature(slot.toLatin1().constData());
    for (const SlotMinimo& p : kSlotsMinimos)
        if (QMetaObject::normalizedSignature(p.slot) == s) return QString::fromLatin1(p.motivo);
    return QString();
}

// Copies the list into Qt strings, in table order, so that code outside can read it without
// knowing SlotMinimo, which is private to the source.
QList<QPair<QString, QString>> QUZ3dView::slotsMinimos() {
    QList<QPair<QString, QString>> r;
    for (const SlotMinimo& p : kSlotsMinimos) r.append({QString::fromLatin1(p.slot), QString::fromLatin1(p.motivo)});
    return r;
}

// Spreads the table into one entry for each sender: the row with btnCapturar and btnCapturarTodas
// becomes two entries with the same signal and slot. ligarSinais works on this flat form, so one
// missing sender puts only its own entry in the pending list and the rest of its row is still
// joined.
QList<LigacaoJanela> QUZ3dView::tabelaLigacoes() {
    QList<LigacaoJanela> r;
    for (const Ligacao& l : kLigacoes)
        for (const char* e : l.emissores)
            r.append({QString::fromLatin1(e), QString::fromLatin1(l.sinal), QString::fromLatin1(l.slot)});
    return r;
}

// Joins one sender to a slot of this window by signature. It returns false when the sender is null
// or when either method is not found, and the caller keeps such a row as pending.
bool QUZ3dView::ligarPorAssinatura(QObject* emissor, const QString& sinal, const QString& slot) {
    if (!emissor) return false;
    // The meta-object compares signatures as exact text, so they are first put in Qt's normal
    // form: "f(const QString &)" becomes "f(QString)". Without this, a stray space in the table
    // would look like a missing method.
    const QByteArray s = QMetaObject::normalizedSignature(sinal.toLatin1().constData());
    const QByteArray m = QMetaObject::normalizedSignature(slot.toLatin1().constData());
    // The signal is looked up in the sender's own class and its bases, the slot in the window's.
    // indexOfSlot sees only methods declared as slots, so an ordinary method named in the table is
    // not found.
    const int is = emissor->metaObject()->indexOfSignal(s.constData());
    const int im = metaObject()->indexOfSlot(m.constData());
    // Both lookups give -1 for an unknown signature, and method(-1) is not a valid method, so the
    // connection must not be tried.
    if (is < 0 || im < 0) return false;
    // Unique: a sender named twice, or a row met again, is not joined twice.
    connect(emissor, emissor->metaObject()->method(is), this, metaObject()->method(im), Qt::UniqueConnection);
    // Also reached when the pair was joined before: Qt then refuses the second connection, but the
    // row counts as joined and does not become pending.
    return true;
}

void QUZ3dView::ligarSinais() {
    // Emptied first, so that the list describes this run alone. A second run can then clear a row
    // whose sender has appeared since, while the rows already joined are not joined twice.
    m_ligacoesPendentes.clear();
    for (const LigacaoJanela& l : tabelaLigacoes()) {
        // Searches the whole tree of the window's children by object name, so the widgets and
        // actions must exist before this runs. A name not found gives null, which
        // ligarPorAssinatura turns into a pending row.
        QObject* emissor = findChild<QObject*>(l.emissor);
        if (!ligarPorAssinatura(emissor, l.sinal, l.slot)) m_ligacoesPendentes << l;
    }
}

// --- the AI entry points -------------------------------------------------------------------

namespace {

// Shows a message with a single Ok button. Both AI entry points report through it, so their
// refusals look alike.
void avisoIA(CInteracaoUsuario::Icone icone, const QString& titulo, const QString& texto) {
    CInteracaoUsuario::Mensagem m;
    m.icone = icone;
    m.titulo = titulo;
    m.texto = texto;
    m.botoes = CInteracaoUsuario::Ok;
    mostrarMensagem(m);
}

/// A study whose volume image is loaded (a study opened from a picture or a
/// mesh has none).
bool temVolume(const CVolumeCTR* e) {
    // The null test comes first because the callers pass the window's study as it is, which may be
    // none. The result only says that an image exists; its size is checked separately where it
    // matters.
    return e && e->tipoEstudo == kEstudoVolume && e->imagemBruta;
}

}  // namespace

// Opens the mandibular canal's tools without starting any computation. A loaded volume and the
// canal interface are both needed, and each one missing has its own message, so the user can tell
// the two cases apart.
void QUZ3dView::slotGerarCanalMandibular() {
    const QString titulo = QStringLiteral("Canal");
    if (!temVolume(this->estudo())) {
        avisoIA(CInteracaoUsuario::Icone::Aviso, titulo,
                textoIdioma(QStringLiteral("Volume DICOM nao carregado."), QStringLiteral("DICOM volume not loaded.")));
        return;
    }
    // The volume is checked first, so with both missing the user is told about the volume, which
    // is the one they can do something about.
    if (!m_canal) {
        avisoIA(CInteracaoUsuario::Icone::Aviso, titulo,
                textoIdioma(QStringLiteral("Interface do canal mandibular nao inicializada."),
                            QStringLiteral("Mandibular canal interface not initialized.")));
        return;
    }
    // The tab is opened before the section inside the elements panel is unfolded.
    m_canal->abrirAbaCanal();
    ui->widElementos->abrirSecaoCanal(false);
}

// Runs the dental segmentation on the open study's raw image and shows its result. The checks go
// from the cheapest up: a loaded volume, then an image that has voxels, then the run itself.
void QUZ3dView::slotGerarSegmentacaoDental() {
    const QString titulo = QStringLiteral("Segmentacao");
    CVolumeCTR* estudo = this->estudo();
    if (!temVolume(estudo)) {
        avisoIA(CInteracaoUsuario::Icone::Aviso, titulo,
                textoIdioma(QStringLiteral("Volume DICOM nao carregado."), QStringLiteral("DICOM volume not loaded.")));
        return;
    }
    // Qt does not support exceptions that leave a slot and pass through its event loop, so a
    // failure of the run is caught here and shown to the user.
    try {
        // Canal editing is switched off before the run, so the two tools are not working on the
        // same views at once.
        if (m_canal) m_canal->desligarEdicao();
        // GetDimensions fills in the number of voxels along each axis. A single zero means the
        // image holds no voxels, even though the image object itself exists.
        int dim[3] = {0, 0, 0};
        estudo->imagemBruta->GetDimensions(dim);
        if (dim[0] == 0 || dim[1] == 0 || dim[2] == 0) {
            avisoIA(CInteracaoUsuario::Icone::Aviso, titulo,
                    textoIdioma(QStringLiteral("Volume com dimensoes invalidas (0)."),
                                QStringLiteral("Volume with invalid dimensions (0).")));
            return;
        }
        // The count before the run is what tells an added element from an old one. With 4 elements
        // before and 6 after, the last of the 6 is made visible and the other new one is left as
        // the run set it; with 4 and 4 nothing is touched.
        const int antes = estudo->elementos ? static_cast<int>(estudo->elementos->elementos.size()) : 0;
        gerarSegmentacaoDental(estudo->imagemBruta, estudo);
        // Only an element the run added is shown: a run that added none
        // leaves the scene as it was.
        if (estudo->elementos && estudo->elementos->elementos.size() > antes)
            estudo->elementos->setVisibilidade(estudo->elementos->elementos.last(), true);
    } catch (const std::exception& erro) {
        // Only exceptions derived from std::exception arrive here, and the text they carry is put
        // into the message.
        avisoIA(CInteracaoUsuario::Icone::Critico, textoIdioma(QStringLiteral("Erro"), QStringLiteral("Error")),
                textoIdioma(QStringLiteral("Erro no slot: %1"), QStringLiteral("Error in slot: %1"))
                    .arg(QString::fromStdString(erro.what())));
    }
}

// The slots of kSlotsMinimos: each reports, by name, that its command is
// not available yet, and does nothing else.
void QUZ3dView::tabPrincipalMudou(int indice) {
    // Brings a tab's content up to date when it is chosen. QTabWidget sends -1 when no tab is
    // left, and widget(-1) is null, which ends the call. The pages are compared by pointer and not
    // by number, so moving a tab does not break this.
    QWidget* pagina = ui->tabWidget->widget(indice);
    if (!pagina) return;
    if (pagina == ui->tabFiltro2d) {
        // The filter tab has an inner change handler of its own. Calling it here refreshes the
        // content as though its inner tab 1 had just been chosen.
        tabFiltroMudou(1);
    } else if (pagina->isAncestorOf(ui->widGaleria)) {
        // The gallery lies somewhere inside its page, so the page is recognised by containing it.
        // The list is read again at each visit and picks up pictures added meanwhile.
        ui->widGaleria->recarregar();
    } else if (pagina == ui->tabChat) {
        // The chat may not have been created; its tab can be chosen all the same and then nothing
        // is refreshed.
        if (m_chat) m_chat->atualizarEstado();
    } else if (pagina == ui->tabPlanejamento) {
        CVolumeCTR* estudo = this->estudo();
        // The report form is not prepared without a study, or for one marked naoConvertido.
        if (!estudo || estudo->naoConvertido) return;
        garantirLaudoDinamicoPlanejamento();
        // Comes after the form has been ensured, since the section opened here is the one that
        // holds it. A report already open is left as it is, so returning to the tab does not
        // disturb it.
        if (!ui->widPlanejamento->laudoAberto()) ui->widPlanejamento->abrirAcordeon(QStringLiteral("btnACCLaudo"));
    }
}
void QUZ3dView::reiniciarPanClick() {
    // Passes its own name, so that the log shows which command was asked for.
    registrarIndisponivel(QStringLiteral("reiniciarPanClick"));
}
void QUZ3dView::exportaMHD() {
    // Serves a button and two actions. The anonymous DICOM action exports at once; the others open
    // the recorder window. That window gets a function that asks for the study, not the pointer
    // read here, so it follows the study the main window has open.
    CVolumeCTR* estudo = this->estudo();
    if (!estudo) return;
    // Without a sender, as in a direct call, the test fails and the recorder window is opened.
    if (sender() && sender()->objectName() == QLatin1String("actionSalvar_como_DICOM_Anonimo")) {
        // Into the case folder: the program never writes into the DICOM
        // source folder. The message names the folder as it was written.
        const QString pasta = estudo->pastaCaso.isEmpty() ? estudo->pastaEstudo : estudo->pastaCaso;
        // The message appears only for a result of 1. The folder is given separately from the
        // text, which has a place for it: a case folder "casos/a" reads as "casos/a/anonimo".
        if (estudo->exportarDicomAnonimo(pasta) == 1)
            showMessage(textoIdioma(QStringLiteral("Pasta %0/anonimo"), QStringLiteral("Folder %0/anonimo")),
                        QStringLiteral("msg.pastaAnonimo"), pasta);
        // Leaves here whatever the export's result, so the recorder window does not open on top of
        // it.
        return;
    }
    // A new window each time, over the main window; closing only hides it.
    (new CfrmGravador(this, [this] { return this->estudo(); }))->show();
}
// Unlike exportaMHD, this does not ask for an open study, so the form can be used with the window
// empty.
void QUZ3dView::cadastroProp() {
    // A new window per request, over the main window; closing only hides it.
    (new CfrmProporcao(this))->show();
}
