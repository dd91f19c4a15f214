// The window's element rows (the elements panel and the canal lists), the
// commands that start curves, canals and oblique paths, the MPR angulation
// switch and the pane layouts the oblique panel asks for.

#include "analysis/CFrmRelatorioFatores.h"
#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuario.h"
#include "app/Lados.h"
#include "app/ListasPontos.h"
#include "app/Log.h"
#include "app/PerfilDisplay.h"
#include "app/RegistroPonto.h"
#include "app/Traducao.h"
#include "app/ui/Dialogos.h"
#include "app/ui/JanelasFerramenta.h"
#include "drawings/CEditorDesenhos.h"
#include "drawings/EventosBezier.h"
#include "mainwindow/ui/QUZ3dView.h"
#include "mainwindow/ui/Rotinas.h"
#include "panels/CElementosWidget.h"
#include "panels/CObliquoWidget.h"
#include "panels/CPanWidget.h"
#include "panels/CVectorWidget.h"
#include "panels/CfrmOclusograma.h"
#include "panels/frmAngulacao.h"
#include "stores/CAtor.h"
#include "stores/CBuildPST.h"
#include "stores/CFases.h"
#include "stores/CPlanoTratamento.h"
#include "stores/CRelatorios.h"
#include "stores/CRelatoriosPST.h"
#include "stores/CVetor.h"
#include "stores/ListaRegistros.h"
#include "stores/Reposicao.h"
#include "stores/SeriesDicom.h"
#include "stores/TiposAtor.h"
#include "ui_QUZ3dView.h"
#include "views/slices/CCorte2d.h"
#include "views/slices/CCortesMPR.h"
#include "views/slices/CodigosFerramenta.h"
#include "views/slices/PanControle.h"
#include "views/volume3d/CListaElementos.h"
#include "views/volume3d/CVolume3d.h"
#include "volume/AberturaDicom.h"
#include "volume/CVolumeCTR.h"
#include "volume/CurvaObq.h"
#include "volume/frmConverterLote.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QDialog>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QHash>
#include <QIcon>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QToolButton>

#include <vtkProp3D.h>

namespace {

/// The name of an element as listed: after the last "/", or, when there is
/// none past the first character, after the last "\".
QString nomeListado(const QString& nome) {
    const int barra = nome.lastIndexOf(QLatin1Char('/'));
    if (barra > 0) return nome.mid(barra + 1);
    return nome.mid(nome.lastIndexOf(QLatin1Char('\\')) + 1);
}

bool ehCanal(const CAtor* a) {
    return tipoAtorTubular(a->tipo);
}

/// The row icon of the resource picture `nome`, read once: a QIcon made
/// from a file decodes the picture again, and each slice pane's elements
/// get their rows while a study opens, before its first slice.
QIcon iconeLinha(const char* nome) {
    static QHash<QString, QIcon> lidos;
    const QString caminho = QStringLiteral(":/img/img/%0").arg(QString::fromLatin1(nome ? nome : "ligado.png"));
    auto it = lidos.find(caminho);
    if (it == lidos.end()) it = lidos.insert(caminho, QIcon(caminho));
    return *it;
}

}  // namespace

// --- element rows ------------------------------------------------------------------------

void QUZ3dView::adicionaListaAtores(CAtor* ator) {
    char icone[] = "ligado.png";
    adicionaListaAtores(ator, icone);
}

void QUZ3dView::adicionaListaAtores(CAtor* ator, char* imagem) {
    if (!ator) return;
    CElementosWidget* painel = ui->widElementos;
    // Row i is element i: a row is added only for the element that follows
    // the listed ones; elements appended while no study was current (and so
    // not announced) get their rows first.
    CVolumeCTR* aberto = this->estudo();
    const int indiceAtor = aberto && aberto->elementos ? aberto->elementos->elementos.indexOf(ator) : -1;
    if (indiceAtor < painel->quantidadeAtores()) return;
    while (painel->quantidadeAtores() < indiceAtor)
        adicionaListaAtores(aberto->elementos->elementos.at(painel->quantidadeAtores()));
    const QString nome = nomeListado(ator->nome);
    const CFases* fase = ator->fase ? buscarPorIdLista(m_dados->fases()->fases, ator->fase) : nullptr;
    QString textoFase = fase ? textoPtEnIdioma(fase->textoDescricao())
                             : traduzirChave(configuracaoGlobal()->tabelaTraducao, QStringLiteral("ltr.semfase"),
                                             QStringLiteral("Sem fase"), QString());
    QString tipo;
    if (ator->curva) tipo = textoIdioma(QStringLiteral("Curva"), QStringLiteral("Curve"));
    if (ator->tipo == kTipoAtorCanal) tipo = textoIdioma(QStringLiteral("Vetor"), QStringLiteral("Vector"));
    if (ator->tipo == kTipoAtorCaixa) tipo = textoIdioma(QStringLiteral("Implante"), QStringLiteral("Implant"));
    if (ator->volume) tipo = QStringLiteral("Volume");

    auto* linha = new QListWidgetItem(iconeLinha(imagem), QStringLiteral("%0 - %2 (%1)").arg(nome, textoFase, tipo));
    atualizaToolTip(linha, ator);
    // A placed object is shown on the slice views only: its row is kept
    // (the numbering) but hidden.
    const bool objeto = ator->tipo == kTipoAtorObjeto;
    painel->adicionarItemAtor(linha, !objeto);
    linha->setHidden(objeto);
    if (objeto) return;

    if (ehCanal(ator)) {
        // Listed from code (a study reading its elements, a drawing ending),
        // a canal without a label takes the region chosen in the vectors panel.
        if (!sender() && ator->rotuloCanal.isEmpty()) ator->rotuloCanal = ui->widVector->nomeCanalComRegiao();
        if (!ator->rotuloCanal.isEmpty()) textoFase = ator->rotuloCanal;
        CVolumeCTR* estudo = this->estudo();
        const int indice = estudo && estudo->elementos ? estudo->elementos->elementos.indexOf(ator) : -1;
        auto* canal = new QListWidgetItem(QStringLiteral("%2 %0 - (%1)").arg(nome, textoFase, ator->rotuloCanal));
        canal->setData(4, indice);
        painel->adicionarItemCanal(canal, true);
        canal->setSelected(false);
        ui->widVector->adicionarItemCanal(canal);
    }
    painel->atualizarArvoreElementos();
}

void QUZ3dView::selecionaRotina(QListWidgetItem* item) {
    if (item) selecionaRotina(item->data(Qt::StatusTipRole).toString());
}

void QUZ3dView::selecionaRotina(QString nome) {
    // A routine works on the open study: without one nothing opens.
    if (!nome.isEmpty() && this->estudo()) ::selecionaRotina(nome);
}

void QUZ3dView::atualizaToolTip(QListWidgetItem* vv, CAtor* ator) {
    if (!vv || !ator) return;
    const CFases* fase = ator->fase ? buscarPorIdLista(m_dados->fases()->fases, ator->fase) : nullptr;
    QString local;
    switch (ator->lado) {
        case kLado3d: local = QStringLiteral("3d"); break;
        case kLadoCoronal: local = QStringLiteral("Coronal"); break;
        case kLadoSagital: local = QStringLiteral("Sagital"); break;
        case kLadoAxial: local = QStringLiteral("Axial"); break;
        case kLadoAxial2: local = QStringLiteral("Axial 2"); break;
        case kLadoAxial3: local = QString::fromUtf8("Oclusao"); break;
        default: local = QStringLiteral("-"); break;
    }
    // A tool tip renders HTML: the phase name is escaped and the lines kept,
    // so a name such as "<b>x" shows as typed.
    vv->setToolTip(QStringLiteral("<p style='white-space:pre'>%2 : %0<br>%3 : %1</p>")
                       .arg((fase ? textoPtEnIdioma(fase->textoDescricao()) : QString()).toHtmlEscaped(), local,
                            textoIdioma(QStringLiteral("Fase"), QStringLiteral("Phase")),
                            textoIdioma(QStringLiteral("Local"), QStringLiteral("Location"))));
}

// --- curves ------------------------------------------------------------------------------

void QUZ3dView::adicionarCurva() {
    CVolumeCTR* estudo = this->estudo();
    if (!estudo) return;
    CAtor* p = estudo->atorPendente;
    p->nome = textoIdioma(QStringLiteral("Curva"), QStringLiteral("Curve"));
    p->medida = false;
    const QColor cor = configuracaoGlobal()->corCurva.isValid() ? configuracaoGlobal()->corCurva : QColor(Qt::yellow);
    p->cor = static_cast<std::int32_t>(cor.rgb() & 0xFFFFFF);
    p->tipo = kTipoAtorGenerico;
    // A curve after a canal is a plain curve again: the curve style gives
    // new curves the canal template's kind.
    if (estudo->atorCanal) estudo->atorCanal->tipo = kTipoAtorGenerico;
    adicionarCurva(sender() ? sender()->objectName() : QString());
}

void QUZ3dView::adicionarCurva(QString objName) {
    CVolumeCTR* estudo = this->estudo();
    if (!estudo || !estudo->cortes) return;
    if (objName == QLatin1String("btnAddImplante")) {
        QToolButton* botao = ui->widElementos->botaoAdicionarImplante();
        if (botao) botao->setChecked(false);
        QMenu menu(this);
        menu.setObjectName(QStringLiteral("mnuAdicionarImplante"));
        QAction* implante = menu.addAction(textoIdioma(QStringLiteral("Implante"), QStringLiteral("Implant")));
        const QPoint ponto = botao ? botao->mapToGlobal(QPoint(0, botao->height())) : QCursor::pos();
        if (escolherMenuUsuario(&menu, ponto) == implante) iniciarFluxoImplanteGuiado();
        return;
    }
    const bool deSinal = sender() != nullptr;
    CCortesMPR* cortes = estudo->cortes;
    CAtor* p = estudo->atorPendente;
    PerfilDisplay* perfil = estudo->perfilDisplay;
    ui->widElementos->limparSelecaoAtores();
    if (estudo->elementos) estudo->elementos->limparSelecao();
    cortes->setFerramenta(kFerramentaCurva);
    if (objName == QLatin1String("btnCanal") || objName == QLatin1String("btnCanalEndo")) {
        p->tipo = objName == QLatin1String("btnCanal") ? 4 : 13;
        if (perfil) {
            perfil->guias = false;
            perfil->canalMandibular = true;
        }
        if (PanControle* pan = estudo->panControle) {
            pan->setTipoDesenho(0);
            pan->novaMarcacao();  // a new canal: the cuts' marks go to a new element
        }
        // The canal is drawn from the canal template (template mode: a tube
        // curve named after it), and no curve is in progress, so a click on
        // a cross-section marks the canal's next point there.
        for (CCorte2d* c : cortes->cortesLista)
            if (c && c->estiloCurva) c->estiloCurva->modoCurva = false;
        cortes->iniciarCurvas();
        if (!cortes->corteClicado) cortes->corteClicado = cortes->axial;
        if (deSinal) {
            const int k = ui->widElementos->indiceCanalAtual();
            const std::vector<CVetor>* biblioteca = m_dados->vetores();
            if (biblioteca && k >= 0 && k < static_cast<int>(biblioteca->size())) {
                p->cor = biblioteca->at(static_cast<std::size_t>(k)).cor & 0xFFFFFF;
                p->espessura = biblioteca->at(static_cast<std::size_t>(k)).espessura;
            } else {
                p->cor = 0xff0000;
                p->espessura = 1;
            }
        }
        p->medida = false;
        p->comprimento = 0;
        p->espessura = deSinal ? ui->widElementos->espessuraCanal() : ui->widVector->espessuraCanal();
        // Points marked on the cuts and curves of the curve style make their
        // canal from the study's canal template: it takes the look chosen here.
        // Its kind too: points marked with the mouse make a canal that both
        // canal lists show, not a plain curve.
        if (CAtor* modelo = estudo->atorCanal) {
            if (deSinal) modelo->cor = p->cor;
            modelo->espessura = p->espessura;
            modelo->comprimento = 0;
            modelo->tipo = p->tipo;
        }
        estudo->renderizar3d();
    } else if (objName == QLatin1String("btnPanDesenhaObliquo")) {
        p->tipo = kTipoAtorCaminho;
        CListaCortes* posicao = cortes->posicaoAngulacaoAtual();
        if (posicao) p->nome = nomeCurva(posicao);
        // Drawings on the current cut of the panoramic (4) or the
        // cross-sections (8) would lose their place if the height changed.
        CEditorDesenhos* d = cortes->editorDesenhos;
        const int fase = d ? d->idFaseAtual() : 0;
        if (d && (d->haDesenhoNoCorte(4, fase) || d->haDesenhoNoCorte(8, fase))) {
            avisoTraduzido(QString::fromUtf8("Existem desenhos, não é possível alterar a altura"), QString(),
                           QString());
            return;
        }
        if (perfil) perfil->guias = false;
        if (estudo->panControle) estudo->panControle->setFerramenta(kFerramentaCurva);
    }
    atualizarControles();
}

bool QUZ3dView::isCentralizarPontoAtualMarcado() {
    return ui->actionCentralizar_Ponto_Atual && ui->actionCentralizar_Ponto_Atual->isChecked();
}

// --- orientation and clearing ------------------------------------------------------------

void QUZ3dView::angularElemento() {
    if (CVolumeCTR* estudo = this->estudo(); estudo && estudo->cortes)
        estudo->cortes->setFerramenta(kFerramentaAngular);
}

void QUZ3dView::calibrarElemento() {
    if (CVolumeCTR* estudo = this->estudo(); estudo && estudo->cortes)
        estudo->cortes->setFerramenta(kFerramentaCalibrar);
}

void QUZ3dView::desfazerAngulacaoGUI() {
    CVolumeCTR* estudo = this->estudo();
    if (!estudo) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (estudo->volume3d) estudo->volume3d->resetarAngulacao();
    if (estudo->cortes) estudo->cortes->resetarCortes(true, true, true);
    QApplication::restoreOverrideCursor();
}

namespace {

/// The Yes/No question of the clearing and positioning commands, titled with
/// the application's name, Yes by default; true for Yes.
bool perguntarSim(const QString& portugues, const QString& ingles) {
    CInteracaoUsuario::Mensagem m;
    m.icone = CInteracaoUsuario::Icone::Pergunta;
    m.titulo = QCoreApplication::applicationName();
    m.texto = textoIdioma(portugues, ingles);
    m.botoes = CInteracaoUsuario::Sim | CInteracaoUsuario::Nao;
    m.padrao = CInteracaoUsuario::Sim;
    return mostrarMensagem(m) == CInteracaoUsuario::Sim;
}

}  // namespace

void QUZ3dView::limparPontos() {
    CVolumeCTR* estudo = this->estudo();
    if (!estudo) return;
    if (!perguntarSim(QStringLiteral("Limpar todos os pontos?\n"), QStringLiteral("Clean all the points?\n"))) return;
    if (estudo->pontos) {
        qDeleteAll(estudo->pontos->lista1);
        estudo->pontos->lista1.clear();
        estudo->alterado = true;
    }
    if (estudo->cortes) {
        estudo->cortes->pontoAtual = 0;
        estudo->cortes->renderizarCortes();
    }
}

void QUZ3dView::limparMedidas() {
    CVolumeCTR* estudo = this->estudo();
    if (!estudo) return;
    if (!perguntarSim(QStringLiteral("Limpar todas as medidas e linhas desta fase?\n"),
                      QStringLiteral("Clean all measurements and lines - current step only?\n")))
        return;
    CEditorDesenhos* editor = estudo->cortes ? estudo->cortes->editorDesenhos : nullptr;
    const int fase = editor ? editor->idFaseAtual() : (estudo->faseAtual ? estudo->faseAtual->numero : -1);
    if (estudo->pontos) {
        // A classic measurement, arrow or line carries its phase's id; pane 9
        // marks a record removed (no view shows it).
        for (RegistroPonto* r : estudo->pontos->lista1)
            if (r && (r->tipo == 1 || r->tipo == 5 || r->tipo == 8) && r->id == fase) r->lado = kLadoNenhum;
    }
    if (editor) editor->limparMedidas();
    estudo->alterado = true;
    if (estudo->cortes) estudo->cortes->renderizarCortes();
}

void QUZ3dView::selecionaAvaliacao(int id) {
    CVolumeCTR* estudo = this->estudo();
    if (!estudo) return;
    // The study owns a copy: the rows the two toggles add never reach the
    // catalogue's record.
    CRelatoriosPST* modelo = m_dados->relatorios();
    const CRelatorios* doModelo = modelo ? modelo->buscarPorId(id) : nullptr;
    auto* r = doModelo ? new CRelatorios(*doModelo) : new CRelatorios();
    if (!doModelo) r->id = id;
    estudo->adotarRelatorio(r);
    const struct {
        QAction* acao;
        int id;
    } extras[] = {{ui->actionT_Paciente, 1067}, {ui->actionT_4QJX, 1068}};
    // Clearing (-1) stays empty whatever the toggles say.
    for (const auto& e : extras)
        if (id != -1 && e.acao->isChecked())
            if (const CRelatorios* extra = modelo ? modelo->buscarPorId(e.id) : nullptr) r->detalhes << extra->detalhes;
    if (r->tipo == 1 || id == -1) {
        estudo->aplicarRelatorio(r, true);
    } else {
        // A factor table is read as values against the patient's normal
        // ranges, in a window of its own (one per choice).
        auto* janela = new CFrmRelatorioFatores(this);
        janela->ativarModoDetalhe();
        janela->mostrarAvaliacao(r);
        janela->show();
    }
    estudo->renderizar3d();
    if (estudo->cortes) estudo->cortes->renderizarCortes();
}

void QUZ3dView::removerAvaliacao() {
    selecionaAvaliacao(-1);
}

void QUZ3dView::angularPeloPSM() {
    CVolumeCTR* estudo = this->estudo();
    if (!estudo || !estudo->relatorioAtual) return;
    const CRelatorios* r = estudo->relatorioAtual;
    const QString nome = QString::fromLatin1(r->nome, static_cast<int>(qstrnlen(r->nome, sizeof r->nome)));
    if (!perguntarSim(QStringLiteral("Posicionar por : %0 ?\n").arg(nome),
                      QStringLiteral("Positionate by : %0 ?\n").arg(nome)))
        return;
    const int id = r->id;
    if (estudo->volume3d) estudo->volume3d->resetarAngulacao();
    if (estudo->cortes) estudo->cortes->resetarCortes(true, true, true);
    selecionaAvaliacao(id);
    // The positioning by the report's reference plane belongs to the 3D
    // view's services and is not built yet; the report is selected again
    // as it would be after it.
    selecionaAvaliacao(id);
}

void QUZ3dView::converterAtor_MF() {
    CVolumeCTR* estudo = this->estudo();
    if (!estudo) return;
    const int antes = estudo->seletorExportacao;
    estudo->seletorExportacao = 0;
    // The folder, then the options window "Salvar como DICOM Multi-Files",
    // then the series of the current element.
    abrirExportacaoDicom();
    estudo->seletorExportacao = antes;
}

void QUZ3dView::converter_Separar() {
    if (sender() && sender()->objectName() == QLatin1String("actionConverter_Lote")) {
        // The batch converter: a window of its own, not modal; each command
        // opens another.
        auto* lote = new frmConverterLote(QString(), this);
        lote->setWindowFlag(Qt::Window);
        lote->setAttribute(Qt::WA_DeleteOnClose);
        lote->show();
        return;
    }
    CInteracaoUsuario::PedidoArquivo pedido;
    pedido.pai = this;
    pedido.titulo = traduzirChave(configuracaoGlobal()->tabelaTraducao, QStringLiteral("msg.abrirDicom"),
                                  QStringLiteral("Abrir arquivo Dicom..."), QString());
    pedido.filtros = QStringList{QStringLiteral("All files (*)"), QStringLiteral("DICOM (*.dcm *.dcm)")};
    const QString arquivo = escolherArquivoUsuario(pedido);
    if (arquivo.isEmpty()) return;
    const QString pasta = QFileInfo(arquivo).absolutePath();
    const QString backup = QDir(pasta).filePath(QStringLiteral("backup"));
    const QString titulo = textoIdioma(QStringLiteral("Converter DICOM"), QStringLiteral("Convert DICOM"));
    // The conversion rewrites the user's files in place: it runs only when
    // the user agreed, knowing which folder changes and where the originals
    // go, and the user is told what came of it.
    CInteracaoUsuario::Mensagem pergunta;
    pergunta.icone = CInteracaoUsuario::Icone::Pergunta;
    pergunta.titulo = titulo;
    pergunta.texto = textoIdioma(QStringLiteral("Os arquivos DICOM da pasta\n%1\nserão separados por série e "
                                                "reescritos nessa mesma pasta. Os originais serão movidos para\n%2\n"
                                                "Converter?"),
                                 QStringLiteral("The DICOM files of the folder\n%1\nwill be split by series and "
                                                "rewritten in that same folder. The originals will be moved to\n%2\n"
                                                "Convert?"))
                         .arg(QDir::toNativeSeparators(pasta), QDir::toNativeSeparators(backup));
    pergunta.botoes = CInteracaoUsuario::Sim | CInteracaoUsuario::Nao;
    pergunta.padrao = CInteracaoUsuario::Nao;
    if (mostrarMensagem(pergunta) != CInteracaoUsuario::Sim) return;
    separarSeries(pasta);
    ResultadoConversaoDicom r;
    if (lerTransferSyntax(arquivo)) r = mostrarProgressoConversao(pasta, false);
    if (!r.executada) {
        mostrarAviso(CInteracaoUsuario::Icone::Aviso,
                     textoIdioma(QStringLiteral("Nada foi convertido: o arquivo escolhido não é um DICOM legível "
                                                "ou está comprimido.\n%1"),
                                 QStringLiteral("Nothing was converted: the chosen file is not a readable DICOM file "
                                                "or it is compressed.\n%1"))
                         .arg(QDir::toNativeSeparators(arquivo)),
                     titulo);
        return;
    }
    QString texto = textoIdioma(QStringLiteral("%1 arquivo(s) convertido(s) em\n%2\nOs originais estão em\n%3"),
                                QStringLiteral("%1 file(s) converted in\n%2\nThe originals are in\n%3"))
                        .arg(r.reescritos)
                        .arg(QDir::toNativeSeparators(pasta), QDir::toNativeSeparators(backup));
    if (r.falhas > 0)
        texto += QStringLiteral("\n\n") +
                 textoIdioma(QStringLiteral("%1 arquivo(s) não puderam ser convertidos (o registro do programa diz "
                                            "quais); seus originais foram preservados."),
                             QStringLiteral("%1 file(s) could not be converted (the program log names them); their "
                                            "originals were kept."))
                     .arg(r.falhas);
    mostrarAviso(r.falhas > 0 ? CInteracaoUsuario::Icone::Aviso : CInteracaoUsuario::Icone::Informacao, texto, titulo);
}

namespace {
/// The phases of the upper and lower arch curves that the occlusogram moves.
constexpr int kFaseArcadaSuperior = 128;
constexpr int kFaseArcadaInferior = 129;
/// The phases of the occlusogram's visibility buttons, in the order of the
/// study's occlusogram switches: current upper, current lower, 4QJX upper
/// and 4QJX lower arch.
constexpr int kFasesOclusograma[4] = {92, 110, kFaseArcadaSuperior, kFaseArcadaInferior};
}  // namespace

void QUZ3dView::spinBoxOclusograma(QString send) {
    CVolumeCTR* estudo = this->estudo();
    if (!m_entradaOclusograma || !m_oclusograma || !estudo || !estudo->elementos) return;
    auto valor = [this](const char* nome) {
        const auto* d = m_oclusograma->findChild<QDoubleSpinBox*>(QString::fromLatin1(nome));
        return d ? d->value() : 0.0;
    };
    const auto* escolha = m_oclusograma->findChild<QComboBox*>(QStringLiteral("cmbReposicao"));
    const QString tipo = escolha ? escolha->currentText() : QString();
    Reposicao& r = estudo->elementos->reposicao;
    // The values of the mode: upper X, Y, turn, lower X, Y, turn. A mode of
    // its own stores the spin boxes; "Ambos" shows the sum of both plans
    // and stores nothing; any other text moves nothing away from 0.
    double sup[3] = {0, 0, 0}, inf[3] = {0, 0, 0};
    const bool cirurgico = tipo == QLatin1String("Reposicionamento Cirurgico");
    const bool terapeutico = tipo == QLatin1String("Reposicionamento Terapeutico");
    if (cirurgico || terapeutico) {
        sup[0] = valor("dsbSupX");
        sup[1] = valor("dsbSupY");
        sup[2] = valor("dsbGiroSup");
        inf[0] = valor("dsbInfX");
        inf[1] = valor("dsbInfY");
        inf[2] = valor("dsbGiroInf");
        (cirurgico ? r.cirurgicoSupX : r.terapeuticoSupX) = sup[0];
        (cirurgico ? r.cirurgicoSupY : r.terapeuticoSupY) = sup[1];
        (cirurgico ? r.giroCirurgicoSup : r.giroTerapeuticoSup) = sup[2];
        (cirurgico ? r.cirurgicoInfX : r.terapeuticoInfX) = inf[0];
        (cirurgico ? r.cirurgicoInfY : r.terapeuticoInfY) = inf[1];
        (cirurgico ? r.giroCirurgicoInf : r.giroTerapeuticoInf) = inf[2];
        estudo->alterado = true;
    } else if (tipo == QLatin1String("Ambos")) {
        sup[0] = r.cirurgicoSupX + r.terapeuticoSupX;
        sup[1] = r.cirurgicoSupY + r.terapeuticoSupY;
        sup[2] = r.giroCirurgicoSup + r.giroTerapeuticoSup;
        inf[0] = r.cirurgicoInfX + r.terapeuticoInfX;
        inf[1] = r.cirurgicoInfY + r.terapeuticoInfY;
        inf[2] = r.giroCirurgicoInf + r.giroTerapeuticoInf;
    }
    const auto pressionado = [this](const char* nome) {
        const auto* b = m_oclusograma->findChild<QToolButton*>(QLatin1String(nome));
        return b && b->isChecked();
    };
    const bool aplicaSup = pressionado("btnReplicaSup");
    const bool aplicaInf = pressionado("btnReplicaInf");
    // The calculated points marked with the occlusion movements follow the
    // shifts applied to the jaws (none for a jaw whose toggle is off).
    estudo->movimentosOclusao[0] = aplicaSup ? sup[0] : 0;
    estudo->movimentosOclusao[1] = aplicaSup ? sup[1] : 0;
    estudo->movimentosOclusao[2] = aplicaInf ? inf[0] : 0;
    estudo->movimentosOclusao[3] = aplicaInf ? inf[1] : 0;
    // A jaw moves when the request names it ("SuperiorInferior" names both),
    // or while its toggle is pressed and one of its own spin boxes changed.
    const QString origem = sender() ? sender()->objectName() : QString();
    const auto daCaixa = [&origem](std::initializer_list<const char*> nomes) {
        for (const char* n : nomes)
            if (origem == QLatin1String(n)) return true;
        return false;
    };
    const bool superior =
        send.contains(QLatin1String("Superior")) || (aplicaSup && daCaixa({"dsbSupX", "dsbSupY", "dsbGiroSup"}));
    const bool inferior =
        send.contains(QLatin1String("Inferior")) || (aplicaInf && daCaixa({"dsbInfX", "dsbInfY", "dsbGiroInf"}));
    // The arch curves of the jaw's phase and the phases below it follow; a
    // jaw whose toggle is off goes back to no offset.
    if (superior)
        estudo->moverOclusograma(kFaseArcadaSuperior, aplicaSup ? sup[0] : 0, aplicaSup ? sup[1] : 0,
                                 aplicaSup ? sup[2] : 0);
    if (inferior)
        estudo->moverOclusograma(kFaseArcadaInferior, aplicaInf ? inf[0] : 0, aplicaInf ? inf[1] : 0,
                                 aplicaInf ? inf[2] : 0);
    if (superior || inferior) estudo->alterado = true;
}

void QUZ3dView::selecionaReposicao(QString send) {
    // The mode is always the choice's current text (the occlusion command
    // calls this with an empty one).
    Q_UNUSED(send)
    if (!m_oclusograma) return;
    const auto* escolha = m_oclusograma->findChild<QComboBox*>(QStringLiteral("cmbReposicao"));
    const QString tipo = escolha ? escolha->currentText() : QString();
    static const char* const kCaixas[] = {"dsbSupX", "dsbSupY", "dsbInfX", "dsbInfY", "dsbGiroSup", "dsbGiroInf"};
    QDoubleSpinBox* caixas[6] = {};
    for (int i = 0; i < 6; ++i) caixas[i] = m_oclusograma->findChild<QDoubleSpinBox*>(QLatin1String(kCaixas[i]));
    // Loading the boxes must not store them back nor move the jaws.
    m_entradaOclusograma = false;
    for (QDoubleSpinBox* c : caixas)
        if (c) c->setEnabled(true);
    CVolumeCTR* estudo = this->estudo();
    const Reposicao* r = estudo && estudo->elementos ? &estudo->elementos->reposicao : nullptr;
    if (tipo == QLatin1String("Ambos")) {
        // The sum of both is shown by the jaws, not edited.
        for (QDoubleSpinBox* c : caixas)
            if (c) c->setEnabled(false);
    } else if (r && (tipo == QLatin1String("Reposicionamento Cirurgico") ||
                     tipo == QLatin1String("Reposicionamento Terapeutico"))) {
        const bool cirurgico = tipo == QLatin1String("Reposicionamento Cirurgico");
        const double valores[6] = {cirurgico ? r->cirurgicoSupX : r->terapeuticoSupX,
                                   cirurgico ? r->cirurgicoSupY : r->terapeuticoSupY,
                                   cirurgico ? r->cirurgicoInfX : r->terapeuticoInfX,
                                   cirurgico ? r->cirurgicoInfY : r->terapeuticoInfY,
                                   cirurgico ? r->giroCirurgicoSup : r->giroTerapeuticoSup,
                                   cirurgico ? r->giroCirurgicoInf : r->giroTerapeuticoInf};
        for (int i = 0; i < 6; ++i)
            if (caixas[i]) caixas[i]->setValue(valores[i]);
    }
    m_entradaOclusograma = true;
    const auto marcado = [this](const char* nome) {
        const auto* b = m_oclusograma->findChild<QToolButton*>(QLatin1String(nome));
        return b && b->isChecked();
    };
    if (marcado("btnReplicaSup") || marcado("btnReplicaInf")) spinBoxOclusograma(QStringLiteral("SuperiorInferior"));
}

void QUZ3dView::botoesOclusograma() {
    auto* botao = qobject_cast<QToolButton*>(sender());
    CVolumeCTR* estudo = this->estudo();
    if (!botao || !estudo || !m_oclusograma) return;
    const QString nome = botao->objectName();
    if (nome == QLatin1String("btnReplicaSup") || nome == QLatin1String("btnReplicaInf")) {
        spinBoxOclusograma(nome == QLatin1String("btnReplicaSup") ? QStringLiteral("Superior")
                                                                  : QStringLiteral("Inferior"));
        return;
    }
    // A visibility button shows or hides its arch's phase (and the phases
    // below it); the study keeps the four switches as the buttons stand.
    int fase = 0;
    for (int i = 0; i < 4; ++i) {
        const QToolButton* b = m_oclusograma->botaoFase(kFasesOclusograma[i]);
        if (!b) continue;
        estudo->chavesOclusograma[i] = b->isChecked();
        if (b == botao) fase = kFasesOclusograma[i];
    }
    if (fase == 0) return;
    estudo->aplicarVisibilidadeFases(fase, botao->isChecked() ? 1 : 0, true);
    atualizarFases();
}

namespace {

/// The 3D filter file the user picks; empty when cancelled.
QString escolherFiltro3d(QWidget* pai) {
    CInteracaoUsuario::PedidoArquivo pedido;
    pedido.pai = pai;
    pedido.titulo = QStringLiteral("Abrir arquivo...");
    pedido.pasta = configuracaoGlobal()->pastaDados + QStringLiteral("filtros");
    pedido.filtros =
        QStringList{textoIdioma(QStringLiteral("Filtro (*.flt *.flt)"), QStringLiteral("Filter (*.flt *.flt)")),
                    textoIdioma(QStringLiteral("Todos (*)"), QStringLiteral("All (*)"))};
    return escolherArquivoUsuario(pedido);
}

/// The chosen filter file given to `estudo`'s 3D view's operation `usar`.
template <class Usar>
void usarFiltro3dEscolhido(CVolumeCTR* estudo, QWidget* pai, Usar usar) {
    if (!estudo || !estudo->volume3d) return;
    const QString arquivo = escolherFiltro3d(pai);
    if (arquivo.isEmpty()) return;
    usar(*estudo->volume3d, arquivo);
    estudo->renderizar3d();
}

}  // namespace

void QUZ3dView::adicionarFiltro() {
    usarFiltro3dEscolhido(estudo(), this, [](CVolume3d& v, const QString& a) { v.adicionarArquivoFiltro(a); });
}

void QUZ3dView::carregarFiltro() {
    usarFiltro3dEscolhido(estudo(), this, [](CVolume3d& v, const QString& a) { v.carregarFiltro(a); });
}

void QUZ3dView::empilharModelos(vtkProp3D* a, vtkProp3D* b) {
    if (!a || !b) return;
    double la[6], lb[6];
    a->GetBounds(la);
    b->GetBounds(lb);
    b->SetPosition(-(lb[0] + lb[1]) / 2, -(lb[2] + lb[3]) / 2 + 15, 0);
    a->SetPosition(-(la[0] + la[1]) / 2, -(la[2] + la[3]) / 2, lb[4] - la[5]);
}

// --- MPR angulation ----------------------------------------------------------------------

void QUZ3dView::angularPelaMPR() {
    angularPelaMPR(sender() ? sender()->objectName() : QString());
}

void QUZ3dView::angularPelaMPR(QString objName) {
    CVolumeCTR* estudo = this->estudo();
    if (!estudo || !estudo->cortes) return;
    CCortesMPR* cortes = estudo->cortes;
    PerfilDisplay* perfil = estudo->perfilDisplay;
    const auto eh = [&](std::initializer_list<const char*> nomes) {
        for (const char* n : nomes)
            if (objName == QLatin1String(n)) return true;
        return false;
    };
    if (objName == QLatin1String("btnPanPosicaoCabeca") && perfil) perfil->guias = true;
    const int modo = estudo->modoAngulacao;
    bool sair = false, pesquisar = false;
    if (estudo->angulacaoMPR) {
        sair = (eh({"actionAngulo_MPR"}) && modo == 0) || (eh({"actionAngular_Plano", "btnAngular"}) && modo == 1) ||
               (eh({"btnAngular_Canal"}) && modo == 2);
        pesquisar = eh({"btnMpr", "actionModo_de_Pesquisa"}) && modo == 2;
    }
    if (pesquisar) {
        estudo->angulacaoMPR = true;
        estudo->modoAngulacao = 2;
        if (perfil) perfil->grades = perfil->guias = true;
        cortes->setFerramenta(kFerramentaNavegar);
        cortes->atualizarLayout();
    } else if (sair || eh({"btnFinalizarCanal"})) {
        estudo->angulacaoMPR = false;
        if (perfil) {
            perfil->grades = true;
            if (modo == 2) perfil->guias = true;
        }
        cortes->setFerramenta(kFerramentaNavegar);
    } else {
        estudo->angulacaoMPR = true;
        if (perfil) perfil->grades = true;
        const bool canalOuPesquisa = eh({"btnAngular_Canal", "actionModo_de_Pesquisa", "btnMpr"});
        if (!canalOuPesquisa && !eh({"actionAngular_Plano", "btnAngular"})) {
            ui->actionAngulo_MPR->setCheckable(true);
            ui->actionAngulo_MPR->setChecked(true);
            ui->actionAngular_Plano->setChecked(false);
            cortes->setFerramenta(kFerramentaNavegar);
            estudo->modoAngulacao = 0;
            if (cortes->axial && cortes->axial->anguloRotacao() == 0) cortes->resetarCortes(false, true, true);
        } else {
            // Angling the planes starts: the angulation window shows beside
            // the views and follows each turn of the guides.
            if (m_angulacao) m_angulacao->show();
            if (perfil) perfil->guias = true;
            ui->actionAngular_Plano->setCheckable(true);
            ui->actionAngular_Plano->setChecked(true);
            ui->actionAngulo_MPR->setChecked(false);
            estudo->modoAngulacao = canalOuPesquisa ? 2 : 1;
            cortes->resetarCortes(false, false, true);
            cortes->atualizarLinhasReferencia();
            cortes->setFerramenta(kFerramentaNavegar);
            atualizaFrmAngulacao();
        }
        cortes->renderizarCortes();
    }
    atualizarControles();
}

// --- the right panel ---------------------------------------------------------------------

void QUZ3dView::selecionaAba(int aba) {
    if (aba == 33) ui->tabWidget->setCurrentWidget(ui->tabPan);
}
