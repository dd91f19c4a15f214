// The window's open road: the open command (file chooser, path checks, case
// archives, dispatch by type), the open itself (a new study read with the
// progress dialog, then every pane, panel and control filled for it), the
// per-study defaults, the recent-case menu and drag and drop.
//
// The window owns the open study. The previous one is kept only while the
// new one reads: once the read succeeds it is closed and destroyed, so a day
// of opens holds one study, not all of them. A read that fails leaves the
// window as it was: the new study is dropped, the previous one (if any) goes
// back into the panes, and the user is told why through the question seam.

#include "mainwindow/ui/AberturaJanela.h"
#include "cloud/ui/CChatWidget.h"
#include "mainwindow/ui/AberturaJanelaEmCurso.h"

#include "app/ArquivoAparelho.h"
#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuario.h"
#include "app/GravacaoImagem.h"
#include "app/Lados.h"
#include "app/Log.h"
#include "app/ModoTeste.h"
#include "app/NomePessoa.h"
#include "app/PastaInicialAbrir.h"
#include "app/PerfilDisplay.h"
#include "app/TiposEstudo.h"
#include "app/Traducao.h"
#include "app/ui/AbridoresJanelas.h"
#include "app/ui/CDicaFerramentaCursor.h"
#include "app/ui/CSelecionarDialog2.h"
#include "app/ui/Dialogos.h"
#include "app/ui/Janelas.h"
#include "captures/CfrmImagens.h"
#include "drawings/CEditorDesenhos.h"
#include "drawings/MedidaHoverEditor.h"
#include "filters/Cwid2dFilter.h"
#include "filters/HistogramaImagem.h"
#include "mainwindow/ui/CFormBuilder.h"
#include "mainwindow/ui/PacoteCaso.h"
#include "mainwindow/ui/PaginaInicioJanela.h"
#include "mainwindow/ui/QUZ3dView.h"
#include "mainwindow/ui/segmentacao/MandibularCanalWidget.h"
#include "panels/CAvaliacaoWidget.h"
#include "panels/CElementosWidget.h"
#include "panels/CFiltros3dWidget.h"
#include "panels/CGaleriaWidget.h"
#include "panels/CVectorWidget.h"
#include "planning/GuideCropWidget.h"
#include "platform/BuscaSemCaixa.h"
#include "platform/DescompactacaoPacote.h"
#include "platform/MemoriaProcesso.h"
#include "platform/NomesSeguros.h"
#include "reports/ui/ReportEditorWindow.h"
#include "segmentation/CDynamicSegEngine.h"
#include "stores/BibliotecaFiltros.h"
#include "stores/CBuildPST.h"
#include "stores/CFases.h"
#include "stores/CFiltroPreset.h"
#include "stores/CPlanoTratamento.h"
#include "stores/CPontosPST.h"
#include "stores/ConsultaResumoDicom.h"
#include "stores/EstudoAbertoDicom.h"
#include "stores/Filtro.h"
#include "stores/PastaCaso.h"
#include "stores/RegistroCaso.h"
#include "stores/ResumoDicom.h"
#include "ui_QUZ3dView.h"
#include "views/slices/CCorte2d.h"
#include "views/slices/CCortesMPR.h"
#include "views/slices/PanControle.h"
#include "views/volume3d/CListaElementos.h"
#include "views/volume3d/CVolume3d.h"
#include "views/volume3d/vtkMapperVolumeEstudo.h"
#include "voice/CLaudoPorVozSession.h"
#include "voice/ui/CFrmLaudoPorVoz.h"
#include "voice/ui/CfrmLaudoDinamico.h"
#include "voice/ui/CfrmPesquisaDescricao.h"
#include "volume/AberturaDicom.h"
#include "volume/BuscaEstudo.h"
#include "volume/CVolumeCTR.h"
#include "volume/ConstrutorNiveis.h"
#include "volume/EtapasAbertura.h"
#include "volume/LinhaCentralCanal.h"
#include "web/EnvioArquivo.h"
#include "web/RequisicaoHttp.h"

#include <QVTKOpenGLNativeWidget.h>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QDoubleSpinBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPixmap>
#include <QPointer>
#include <QProcess>
#include <QScrollBar>
#include <QStatusBar>
#include <QTextDocument>
#include <QThread>
#include <QToolButton>
#include <QUrl>
#include <QUrlQuery>

#include <vtkGenericOpenGLRenderWindow.h>
#include "volume/vtkReamostragemDireta.h"

#include <vtkDataArray.h>
#include <vtkImageActor.h>
#include <vtkImageChangeInformation.h>
#include <vtkImageData.h>
#include <vtkOrientationMarkerWidget.h>
#include <vtkPointData.h>
#include <vtkRenderWindow.h>
#include <vtkSmartVolumeMapper.h>
#include <vtkVolume.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <vector>

namespace {

const char* const kFiltroAbrir =
    "All Files (*.*)|*.*|Dicom|*.dcm|STL (*.stl)|*.stl|OBJ (*.obj)|*.obj|PLY (*.ply)|*.ply|VMRL (*.wrl)|*.wrl|Imagem "
    "(*.jpg *.png)|*.jpg;*.png|";

QString tituloAbrir() {
    return configuracaoGlobal()->traduzir(QStringLiteral("Abrir arquivo Dicom..."), QStringLiteral("dlg.openDicom"),
                                          QString());
}

QString escolherArquivoAbrir(QWidget* pai, const QString& pasta) {
    return QFile::decodeName(escolherArquivoNativo(pai, tituloAbrir(), pasta, QString::fromLatin1(kFiltroAbrir)));
}

QUZ3dView::Reinicio& reinicio() {
    static QUZ3dView::Reinicio r;
    return r;
}

// The program's own executable in a new process, then this one ends; the
// hand-over file carries the path across.
void reiniciarPrograma() {
    QProcess::startDetached(QCoreApplication::applicationFilePath(), QStringList());
    QThread::sleep(3);
    QCoreApplication::exit(0);
}

bool terminaCom(const QString& s, std::initializer_list<const char*> fins) {
    for (const char* f : fins)
        if (s.endsWith(QLatin1String(f), Qt::CaseInsensitive)) return true;
    return false;
}

// A question titled with the application's name: Yes (the default), the
// `outro` button, Cancel.
int perguntar(const QString& texto, int outro) {
    CInteracaoUsuario::Mensagem m;
    m.icone = CInteracaoUsuario::Icone::Pergunta;
    m.titulo = QGuiApplication::applicationDisplayName();
    m.texto = texto;
    m.botoes = CInteracaoUsuario::Sim | outro | CInteracaoUsuario::Cancelar;
    m.padrao = CInteracaoUsuario::Sim;
    return mostrarMensagem(m);
}

/// The study shown before the open, once the window let it go: destroyed
/// once the open's slices are drawn, or when the open ends before. Its
/// destruction (its views' pipelines and GL resources, some 10 ms at any
/// size) would otherwise put the first slice that much later.
struct EstudoFechado {
    std::unique_ptr<CVolumeCTR> estudo;
    void fechar() {
        if (!estudo) return;
        const QString pasta = estudo->pastaEstudo;
        // Its destructor joins its loader, drops what was queued to it and
        // releases its images and views.
        estudo.reset();
        gravarLog(QStringLiteral("[OzraDxViewer] Estudo anterior fechado: '%1'").arg(pasta));
    }
    ~EstudoFechado() { fechar(); }
};

/// What a study that goes leaves to free (its voxels, its 3D view's
/// gradients: hundreds of megabytes for a large study, which the system
/// takes its time to unmap), for the open to free off the UI thread; freed
/// where it goes out of scope when that did not happen.
struct Descarte {
    std::function<void()> f;
    void executar() {
        const std::function<void()> g = std::move(f);
        f = nullptr;
        if (g) g();
    }
    ~Descarte() { executar(); }
};

/// The element tree held from the panes' binding until the slices show: each
/// slice view lists its image as a row, and the tree would be rebuilt for
/// every one of them before the first slice is drawn. Released on every way
/// out of the open.
class ArvoreSegura {
public:
    explicit ArvoreSegura(CElementosWidget* painel) : m_painel(painel) {
        if (m_painel) m_painel->segurarArvoreElementos();
    }
    ArvoreSegura(const ArvoreSegura&) = delete;
    ArvoreSegura& operator=(const ArvoreSegura&) = delete;
    ~ArvoreSegura() { soltar(); }
    void soltar() {
        if (m_painel) m_painel->soltarArvoreElementos();
        m_painel = nullptr;
    }

private:
    QPointer<CElementosWidget> m_painel;
};

// The study the window showed before stays allocated (other parts may still
// hold it), but its volumes go: each open would otherwise keep two copies
// of a volume for the rest of the session. The arrays themselves go with
// `descarte` when nothing else holds them.
void liberarVolumes(CVolumeCTR* e, std::function<void()>* descarte) {
    std::vector<vtkSmartPointer<vtkDataArray>> voxels;
    const auto guardar = [&voxels](vtkDataObject* o) {
        auto* img = vtkImageData::SafeDownCast(o);
        vtkDataArray* a = img && img->GetPointData() ? img->GetPointData()->GetScalars() : nullptr;
        if (a && std::find(voxels.begin(), voxels.end(), a) == voxels.end()) voxels.emplace_back(a);
    };
    guardar(e->imagemBruta);
    guardar(e->imagem2);
    for (const auto& i : e->imagens) guardar(i);
    if (e->reamostragem) guardar(e->reamostragem->GetOutputDataObject(0));
    guardar(e->estagioImagem->GetOutputDataObject(0));
    e->imagemBruta = nullptr;
    e->imagem2 = nullptr;
    if (e->reamostragem) {
        e->reamostragem->RemoveAllInputConnections(0);
        if (vtkDataObject* o = e->reamostragem->GetOutputDataObject(0)) o->ReleaseData();
    }
    e->reamostragem = nullptr;
    e->angulado = false;
    for (auto& i : e->imagens) i = nullptr;
    e->estagioImagem->RemoveAllInputs();
    if (vtkDataObject* o = e->estagioImagem->GetOutputDataObject(0)) o->ReleaseData();
    // The mapper's internal copies of the input and its gradients go too;
    // gradients still being prepared for it stop.
    if (auto* m = vtkMapperVolumeEstudo::SafeDownCast(e->mapperVolume))
        m->LiberarVolume(descarte);
    else
        e->mapperVolume->RemoveAllInputs();
    if (!voxels.empty())
        *descarte = [antes = std::move(*descarte), voxels = std::move(voxels)]() mutable {
            if (antes) antes();
            voxels.clear();
        };
}

// Why an open failed: in the log and through the question seam.
void avisarFalhaAbertura(const QString& motivo) {
    gravarLog(QStringLiteral("[OzraDxViewer] Abertura falhou: %1").arg(motivo));
    mostrarAviso(CInteracaoUsuario::Icone::Aviso, textoIdioma(QStringLiteral("Nao foi possivel abrir o estudo:\n%1"),
                                                              QStringLiteral("The study could not be opened:\n%1"))
                                                      .arg(motivo));
}

void habilitar(QWidget* w, bool sim) {
    if (w) w->setEnabled(sim);
}

}  // namespace

void ProgressoAbertura::definirValor(double valor) {
    if (m_dialogo) m_dialogo->setValue(static_cast<int>(valor));
}

void ProgressoAbertura::mostrar() {
    if (!m_dialogo) return;
    m_dialogo->show();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void ProgressoAbertura::iniciarConstrucao(const QString& texto) {
    if (!m_dialogo) return;
    if (!m_construindo) {
        m_textoAbertura = m_dialogo->labelText();
        m_modalidade = m_dialogo->windowModality();
    }
    m_construindo = true;
    m_dialogo->hide();
    m_dialogo->setWindowModality(Qt::NonModal);
    m_dialogo->setLabelText(texto);
    m_dialogo->setCancelButtonText(textoIdioma(QStringLiteral("Cancelar"), QStringLiteral("Cancel")));
    m_dialogo->reset();
    m_dialogo->setValue(0);
    m_dialogo->show();
}

void ProgressoAbertura::terminarConstrucao() {
    if (!m_dialogo || !m_construindo) return;
    m_construindo = false;
    m_dialogo->hide();
    m_dialogo->setCancelButton(nullptr);
    m_dialogo->setWindowModality(m_modalidade);
    m_dialogo->setLabelText(m_textoAbertura);
    m_dialogo->reset();
    m_dialogo->hide();
}

bool ProgressoAbertura::construcaoCancelada() {
    return m_dialogo && m_construindo && m_dialogo->wasCanceled();
}

bool ProgressoAbertura::foraDaInterface(const Trabalho& trabalho) {
    if (m_abertura) return m_abertura->foraDaInterface(trabalho);
    return IProgressoEstudo::foraDaInterface(trabalho);
}

QProgressDialog* criarDialogoProgresso(QWidget* pai) {
    auto* d = new QProgressDialog(pai);
    d->setObjectName(QStringLiteral("dlgProgressoEstudo"));
    d->setLabelText(configuracaoGlobal()->traduzir(QStringLiteral("Carregando Volume..."),
                                                   QStringLiteral("ltrCarregandoVolume"), {}));
    d->setCancelButtonText(QStringLiteral("Cancelar"));
    d->setCancelButton(nullptr);
    d->setRange(0, 100);
    d->setFixedSize(250, 100);
    d->setWindowModality(Qt::WindowModal);
    // The dialog shows when the study asks, not on a timer of its own.
    d->setMinimumDuration(1 << 30);
    d->setValue(0);
    d->hide();
    return d;
}

namespace {

void mostrarProgressoLeitura(QProgressDialog* d, unsigned long evento, const double* fracao) {
    CConfiguracaoGlobal* cfg = configuracaoGlobal();
    switch (evento) {
        case 6:
        case 58:
        case 65:
            if (fracao) d->setValue(static_cast<int>(*fracao * 99));
            break;
        case 88:
            d->setLabelText(
                cfg->traduzir(QStringLiteral("Aplicando propriedades..."), QStringLiteral("msg.aplicandoProps"), {}));
            break;
        case 99:
            d->setLabelText(
                cfg->traduzir(QStringLiteral("Abrindo imagens..."), QStringLiteral("msg.abrindoImagens"), {}));
            break;
        default: break;
    }
}

}  // namespace

void AbreVolumeCallback::Execute(vtkObject*, unsigned long evento, void* dados) {
    const bool comFracao = dados && (evento == 6 || evento == 58 || evento == 65);
    if (QThread::currentThread() == qApp->thread()) {
        if (QProgressDialog* d = dialogo)
            mostrarProgressoLeitura(d, evento, comFracao ? static_cast<double*>(dados) : nullptr);
        return;
    }
    // From a reader's worker: the same change, on the UI thread. The call
    // carries a guarded copy of the dialog and never this command: a
    // command's count of references is not safe across threads (its release
    // reads and writes the count apart), so a reference taken here and
    // dropped on the UI thread while the worker takes the next one frees the
    // command under the reader.
    const double fracao = comFracao ? *static_cast<double*>(dados) : 0;
    QPointer<QProgressDialog> alvo = dialogo;
    QMetaObject::invokeMethod(
        qApp,
        [alvo, evento, fracao, comFracao] {
            if (alvo) mostrarProgressoLeitura(alvo, evento, comFracao ? &fracao : nullptr);
        },
        Qt::QueuedConnection);
}

QStringList QUZ3dView::extensoesAbertura() {
    return {QStringLiteral("jpg"),  QStringLiteral("png"), QStringLiteral("obj"),  QStringLiteral("ply"),
            QStringLiteral("stl"),  QStringLiteral("wrl"), QStringLiteral("dquz"), QStringLiteral("cef"),
            QStringLiteral("plan"), QStringLiteral("dfx"), QStringLiteral("raw")};
}

void QUZ3dView::definirReinicio(Reinicio r) {
    reinicio() = std::move(r);
}

// --- the open command ---------------------------------------------------------

void QUZ3dView::abrirPasta(QString ch) {
    abrirPastaBln(ch, nullptr);
}

void QUZ3dView::abrirArquivo() {
    abrirPasta(sender() ? sender()->objectName() : QString());
}

bool QUZ3dView::abrirPastaBln(QString ch, QWidget* oquefechar) {
    CConfiguracaoGlobal* cfg = configuracaoGlobal();
    const int aberturasAntes = m_aberturasConcluidas;
    // The file to open, from the last DICOM folder (or the one a work order
    // prepared).
    QString arquivo = escolherArquivoAbrir(this, pastaInicialAbrir().replace('\\', '/'));
    if (arquivo.isEmpty()) return false;
    aguardarCasoExemplo(this, arquivo);
    // A name past 198 characters is refused: the old file tools could not open it.
    if (std::max(arquivo.lastIndexOf(QLatin1Char('/')), arquivo.lastIndexOf(QLatin1Char('\\'))) >= 198) {
        showMessage(textoIdioma(QStringLiteral("Nome da pasta muito longo!"), QStringLiteral("Folder name too long!")),
                    QStringLiteral("msg.longName"), QString());
        return false;
    }
    // Accents in the path are only warned about: the same case may be read on another system.
    static const QString acentos = QString::fromUtf8("áàâãäéèêëíìîïóòôõöúùûüçÁÀÂÃÄÉÈÊËÍÌÎÏÓÒÔÕÖÚÙÛÜÇ");
    for (const QChar c : acentos)
        if (arquivo.contains(c)) {
            avisoTraduzido(
                textoIdioma(QStringLiteral("O caminho contem characteres que podem interferir na abertura do arquivo,\n"
                                           "a troca entre Windows e Mac pode estar incompativel, nao use acentos e "
                                           "simbolos!"),
                            QStringLiteral("The path contains characters that can interfere with the opening of the "
                                           "file,\nwhen switching between Windows and Mac it may be incompatible, do "
                                           "not use accents and symbols!")),
                QStringLiteral("ltr.comacentos"), QString());
            break;
        }
    // The window that asked for the open (a start page) closes.
    if (oquefechar) oquefechar->close();
    QString ext = QFileInfo(arquivo).suffix().toLower();
    if (!arquivo.contains(QLatin1Char('.'))) ext.clear();
    // The archive is unpacked from its real name: this file system tells
    // cases apart.
    if (ext == QLatin1String("ezip") || ext == QLatin1String("zip")) {
        arquivo = descompactaEzip(arquivo);
        if (arquivo.isEmpty()) return false;
        ext = QFileInfo(arquivo).suffix().toLower();
    }
    const QString minusculo = arquivo.toLower();
    const bool direto = extensoesAbertura().contains(ext);
    // A single DICOM file may open its whole series instead.
    if (ch == QLatin1String("actionAbrir_DICOM_single_file") && !direto) {
        // Yes: the DICOM folder; Open: the single slice; Cancel.
        const int r = perguntar(
            textoIdioma(QStringLiteral("Deseja abrir uma serie de DICOM?"), QStringLiteral("Open DICOM Series?")),
            CInteracaoUsuario::Abrir);
        if (r == CInteracaoUsuario::Cancelar) return false;
        if (r == CInteracaoUsuario::Sim) ch = QStringLiteral("actionAbrir_DICOM");
    }
    // Any other command opens the chosen file itself.
    if (ch != QLatin1String("actionAbrir_DICOM") && ch != QLatin1String("btnAbrir")) {
        abrirG(arquivo, 0);
        return m_aberturasConcluidas != aberturasAntes;
    }
    // A DICOM file whose transfer syntax the reader cannot read opens its folder converted.
    const QString pasta = QFileInfo(arquivo).absolutePath();
    const bool temCaso = !ozra::plataforma::encontrarSemCaixa(pasta + QStringLiteral("/paciente.cef")).isEmpty();
    bool feito = false;
    // Another study is chosen: an open still reading stops now, freeing the
    // DICOM guard the check below asks (the new open runs once it is gone).
    if (m_abertura && !temCaso) m_abertura->cancelar();
    if (!temCaso) {
        const bool pilhaOuBruto = terminaCom(arquivo, {".bmp", ".tif", ".raw", ".vol", ".nrrd"});
        const bool proprio = terminaCom(arquivo, {".dquz", ".dfx"});
        const bool converter = !pilhaOuBruto && !proprio && !direto && !lerTransferSyntax(arquivo);
        // Before a folder without a case opens, its patient photos are
        // asked for; they land beside it, in "<folder>_imagens".
        executarImagensPaciente(this, ozra::caso::pastaCasoDaAbertura(pasta));
        if (converter) {
            abrirG(pasta, 3);
            feito = true;
        }
    }
    // Stacks and raw volumes open by their type code; anything else opens the file itself or its folder.
    if (!feito) {
        if (minusculo.endsWith(QLatin1String(".tif")))
            abrirG(pasta, 1);
        else if (minusculo.endsWith(QLatin1String(".bmp")))
            abrirG(pasta, 2);
        else if (terminaCom(arquivo, {".raw"}))
            abrirG(arquivo, 4);
        else if (terminaCom(arquivo, {".vol"}))
            abrirG(arquivo, 5);
        else if (terminaCom(arquivo, {".nrrd"}))
            abrirG(arquivo, 6);
        else
            abrirG(direto ? arquivo : pasta);
    }
    // The folder is remembered for the next open.
    definirPastaInicialAbrir(pasta);
    cfg->salvar();
    return m_aberturasConcluidas != aberturasAntes;
}

void QUZ3dView::abrirG(QString arq) {
    aguardarCasoExemplo(this, arq);
    QString caminho = buscarImagens(QString(arq).replace(QLatin1Char('\\'), QLatin1Char('/')));
    if (caminho.endsWith(QLatin1String(".cef")) || caminho.endsWith(QLatin1String(".plan"))) {
        abrirG(buscarVolume(QFileInfo(caminho).absolutePath()), 0);
        return;
    }
    abrirG(arq, 0);
}

void QUZ3dView::PreparaAmbiente() {
    delete m_progresso;
    m_progresso = criarDialogoProgresso(this);
    m_progressoEstudo = std::make_unique<ProgressoAbertura>(m_progresso);
    auto observador = vtkSmartPointer<AbreVolumeCallback>::New();
    observador->dialogo = m_progresso;
    if (CVolumeCTR* e = m_estudo.get()) {
        e->progresso = m_progressoEstudo.get();
        e->callbackProgresso = observador;
    }
}

void QUZ3dView::aplicarEstiloTextoDesenhos() {
    CVolumeCTR* e = m_estudo.get();
    if (!e || !e->cortes || !e->cortes->editorDesenhos) return;
    const OpcoesTexto& t = m_opcoesTexto;
    e->cortes->editorDesenhos->setEstiloTexto(t.tamanhoFonte, t.negrito, t.italico, t.sombra, t.cor, t.fonte);
}

void QUZ3dView::aplicarEstiloSetaDesenhos() {
    CVolumeCTR* e = m_estudo.get();
    if (!e || !e->cortes || !e->cortes->editorDesenhos) return;
    const EstiloSeta& s = m_opcoesSeta;
    e->cortes->editorDesenhos->setEstiloSeta(s.espessura, s.cor, s.tamanhoFonte, s.negrito, s.italico, s.sombra,
                                             s.fonte);
}

// --- the open itself ------------------------------------------------------------

namespace {

/// The renders a held change noted, made one view at a time with the event
/// loop run between them (a frame of every pane at once holds the window
/// for the sum of them); false when the open was cancelled meanwhile.
bool renderizarEmPassos(CVolumeCTR* estudo, AberturaEmCurso& abertura, bool panVisivel,
                        const char* etapaPrimeiro = nullptr) {
    bool cortesDevidos = false, render3dDevido = false;
    estudo->soltarRendersSemRenderizar(cortesDevidos, render3dDevido);
    if (cortesDevidos && estudo->cortes) {
        CCortesMPR* cortes = estudo->cortes;
        // The panoramic renders with the set: only as a whole.
        if (panVisivel && estudo->panControle) {
            cortes->renderizarCortes();
        } else {
            // The elements' sections follow the planes; the axial view goes
            // first (the one the user scrolls first), then the others in the
            // set's order.
            estudo->atualizarContornos();
            QList<CCorte2d*> ordem = cortes->cortesLista;
            if (ordem.removeOne(cortes->axial)) ordem.prepend(cortes->axial);
            for (CCorte2d* c : ordem) {
                if (!c) continue;
                c->renderizar();
                if (etapaPrimeiro) ozra::volume::marcarEtapaAbertura(etapaPrimeiro);
                etapaPrimeiro = nullptr;
                if (!abertura.ceder()) return false;
            }
        }
    }
    if (render3dDevido) {
        estudo->renderizar3d();
        if (!abertura.ceder()) return false;
    }
    return !abertura.cancelada();
}

}  // namespace

void QUZ3dView::abrirG(QString arq, int tpExtensao) {
    // An open asked for while one runs replaces it: that one stops at its
    // next step, lets its study go, and this one runs after it.
    if (m_abertura) {
        gravarLog(QStringLiteral("[OzraDxViewer] Abertura em curso cancelada por outra: '%1'").arg(arq));
        m_abertura->adiar(arq, tpExtensao);
        m_abertura->cancelar();
        return;
    }
    // The first open of a chain (one another open replaced, then that one)
    // notes whether the window showed a study when the user asked.
    const bool primeiraDaCadeia = m_aberturasEmCadeia++ == 0;
    const bool sobreEstudo = m_estudo != nullptr;
    if (primeiraDaCadeia) m_falhaAberturaDita = false;
    QString adiado;
    int tipoAdiado = 0;
    bool haAdiado = false;
    {
        AberturaEmCurso abertura(this);
        m_abertura = &abertura;
        struct Fim {
            QUZ3dView* j;
            ~Fim() {
                j->m_abertura = nullptr;
                if (j->m_progressoEstudo) j->m_progressoEstudo->definirAbertura(nullptr);
            }
        } fim{this};
        abrirEmEtapas(arq, tpExtensao, abertura);
        haAdiado = abertura.temAdiada();
        adiado = abertura.arquivoAdiado();
        tipoAdiado = abertura.tipoAdiado();
    }
    // The program quits, or the window closed: nothing more opens.
    if (haAdiado && isVisible()) abrirG(adiado, tipoAdiado);
    --m_aberturasEmCadeia;
    // The study shown when the user asked was let go and no open of the
    // chain showed another: the start page comes up over the empty panes
    // and says so, unless a failed read said why already.
    if (primeiraDaCadeia && sobreEstudo && !m_estudo && isVisible()) {
        mostrarPaginaInicial(this);
        if (!m_falhaAberturaDita)
            mostrarAviso(CInteracaoUsuario::Icone::Aviso,
                         textoIdioma(QStringLiteral("A abertura nao foi concluida e o estudo anterior ja havia sido "
                                                    "fechado. Nenhum estudo esta aberto."),
                                     QStringLiteral("The opening did not finish and the previous study had already "
                                                    "been closed. No study is open.")));
    }
}

void QUZ3dView::abrirEmEtapas(const QString& arq, int tpExtensao, AberturaEmCurso& abertura) {
    CConfiguracaoGlobal* cfg = configuracaoGlobal();
    CVolumeCTR* anterior = m_estudo.get();
    gravarLog(QStringLiteral("[OzraDxViewer] Abrindo estudo: '%1' (tipo %2)").arg(arq).arg(tpExtensao));
    ozra::volume::iniciarEtapasAbertura();
    // A path that is not there is refused before anything is asked or reset.
    if (arq.isEmpty() || !QFileInfo::exists(arq)) {
        const QString motivo =
            textoIdioma(QStringLiteral("%1 nao existe"), QStringLiteral("%1 does not exist")).arg(arq);
        ozra::volume::terminarEtapasAbertura();
        avisarFalhaAbertura(motivo);
        m_falhaAberturaDita = true;
        return;
    }
    // The report editor works on the open study's patient (its hooks ask the
    // window for the study): it closes before another study opens, asking
    // about its own unsaved changes; one that stays keeps the study too.
    if (anterior && !ReportEditorWindow::closeAllEditors()) {
        gravarLog(QStringLiteral("[OzraDxViewer] Abertura cancelada: o editor de relatorio ficou aberto"));
        return;
    }
    // A changed study is saved first, or kept when the user cancels.
    if (anterior && anterior->alterado) {
        bool salvar = cfg->valor(QStringLiteral("AutoSave")) == QLatin1String("S");
        if (!salvar) {
            const int r = perguntar(textoIdioma(QStringLiteral("Salvar dados?\n"), QStringLiteral("Save project?\n")),
                                    CInteracaoUsuario::Nao);
            if (r == CInteracaoUsuario::Cancelar) return;
            salvar = r == CInteracaoUsuario::Sim;
        }
        // A save that did not write the whole case (the user was told which
        // files) keeps the study, and its changes, in the window.
        if (salvar && !this->salvar()) return;
    }
    // The user asked for another open meanwhile, or closed the window.
    if (abertura.cancelada()) return;
    // The AI dictation's findings rows and free text belong to the study
    // that was open. (The planning panel's spoken history, the
    // spoken-report window and the elements list forget the study with
    // their own subsystems.)
    CfrmPesquisaDescricao::limparAchadosSessao();
    CfrmPesquisaDescricao::limparTextoLivre();
    ui->actionAtualizar_Dados_do_Paciente->setEnabled(true);
    ui->btnEnviarCloud->setEnabled(true);
    ui->btnLaudoPorVoz->setEnabled(true);
    esconderDicaFerramentaCursor();
    // The player lets the previous case's recording go, and the session
    // saves that case's dictation before it forgets it.
    if (CFrmLaudoPorVoz* laudo = laudoPorVozAtual()) laudo->pararReproducao();
    if (m_sessaoVoz) m_sessaoVoz->resetar();
    criaMenuRecentes();
    // With "NaoFechar" set to "F" the program starts again to open the file in a fresh process.
    if (anterior && cfg->valor(QStringLiteral("NaoFechar")) == QLatin1String("F")) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        cfg->gravarArquivoAbrir(arq);
        gravarLog(QStringLiteral("[OzraDxViewer] Reiniciando para abrir '%1'").arg(arq));
        if (reinicio())
            reinicio()();
        else
            reiniciarPrograma();
        QApplication::restoreOverrideCursor();
        return;
    }
    // The previous study's panes, display dialog and gallery let it go.
    const QString tituloAntes = windowTitle();
    // The 3D view of the study before stops preparing its frame: its
    // workers would only slow the read down.
    if (anterior)
        if (auto* m = vtkMapperVolumeEstudo::SafeDownCast(anterior->mapperVolume)) m->CancelarPreparo();
    // A folder read as DICOM is classified and read from now on, beside the
    // reading-quality question (the user takes seconds over it) and the
    // letting go of the study before; the study's open takes the read over,
    // and a way out before it cancels it.
    std::optional<AntecipacaoDicom> antecipacao;
    if (tpExtensao != 1 && tpExtensao != 2 && QFileInfo(arq).isDir()) antecipacao.emplace(arq);
    if (anterior) {
        desligarPaineis();
        if (QWidget* d = findChild<QWidget*>(QStringLiteral("frmDisplay"))) d->close();
        ui->widGaleria->limparGaleria();
        ui->widGaleria->setGaleriaHabilitada(false);
    }
    cfg->gravarArquivoAbrir(QString());
    // (The panoramic layout switch back to coronal comes with the layout
    // commands.)
    // The new study becomes the window's before it reads; the previous one
    // waits, unpublished, until the new one has read.
    m_estudoAnterior = std::move(m_estudo);
    m_estudo = std::make_unique<CVolumeCTR>(m_dados.get());
    CVolumeCTR* estudo = m_estudo.get();
    if (anterior) {
        // Its level build is of no use any more, and the dialog of the
        // previous open is about to go.
        if (anterior->niveis()) anterior->niveis()->cancelar();
        anterior->progresso = nullptr;
        anterior->callbackProgresso = nullptr;
    }
    cfg->volumeAtual = estudo;
    estudo->publicarRotinas();
    estudo->setListener(this);
    if (estudo->atorCanal) estudo->atorCanal->nome = QStringLiteral("Canal Manibular");
    // The 2D filter dialog follows the new study.
    if (m_filtro2d) m_filtro2d->resetar(estudo);
    // The text and arrow styles of the drawings come from the settings.
    aplicarEstiloTextoDesenhos();
    aplicarEstiloSetaDesenhos();
    // A model or a picture opens as a study of its own kind; a folder is
    // a volume's, whatever its name ends with.
    const QString minusculo = arq.toLower();
    const bool pasta = QFileInfo(arq).isDir();
    estudo->tipoEstudo = pasta                                                     ? 0
                         : terminaCom(minusculo, {".stl", ".obj", ".ply", ".wrl"}) ? 1
                         : terminaCom(minusculo, {".jpg", ".png"})                 ? 2
                                                                                   : 0;
    // A volume asks for the reading quality first.
    int qualidade = 0;
    if (estudo->tipoEstudo == kEstudoVolume) {
        CSelecionarDialog2 dlg(this);
        dlg.setFaixa(0, 7);
        dlg.montarTela();
        qualidade = dlg.valor();
    }
    PreparaAmbiente();
    // The read's work runs off the UI thread through the open, and the
    // dialog shows without modality: the open keeps the other commands
    // waiting, and the panes answer once they show the study.
    m_progressoEstudo->definirAbertura(&abertura);
    if (m_progresso) m_progresso->setWindowModality(Qt::NonModal);
    abertura.definirEstudo(estudo);
    estudo->tipoExtensao = tpExtensao;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool cursorEspera = true;
    const auto restaurarCursor = [&cursorEspera] {
        if (cursorEspera) QApplication::restoreOverrideCursor();
        cursorEspera = false;
    };
    // The store holds nothing of the study before when the new one reads
    // its case: a case without a plan of its own starts from the reference
    // phases, not from the last patient's. What it held is kept aside, to
    // come back with the study before when this open is cancelled or fails.
    const CBuildPST::EstadoEstudo estadoAntes = m_dados->estadoEstudo();
    m_dados->esquecerEstudo();
    esquecerEstudoJanela();
    // The title names the study as its path is spelt, unless the window is
    // anonymous.
    if (!m_modoAnonimo && !cfg->modoAnonimo)
        setWindowTitle(QStringLiteral("%1 - %2").arg(QGuiApplication::applicationDisplayName(), arq));
    // A cancel from here on lets the new study go; while the study before
    // is kept, it comes back.
    const auto abandonar = [&] {
        ozra::volume::terminarEtapasAbertura();
        abertura.definirEstudo(nullptr);
        restaurarCursor();
        abandonarAbertura(tituloAntes, estadoAntes);
    };
    ozra::volume::marcarEtapaAbertura("preparo");
    if (!estudo->abrir(arq, qualidade) || abertura.cancelada()) {
        if (abertura.cancelada()) return abandonar();
        ozra::volume::terminarEtapasAbertura();
        abertura.definirEstudo(nullptr);
        // The reason outlives the study that is dropped.
        const QString motivo = estudo->ultimoErro.isEmpty() ? arq : estudo->ultimoErro;
        restaurarCursor();
        desfazerAbertura(tituloAntes, motivo, estadoAntes);
        return;
    }
    const bool carregado = estudo->tipoEstudo == kEstudoVolume && !estudo->arquivoUnico;
    // Its volumes and the mapper's gradient work go first (that work stops),
    // then the previous study itself; its large arrays are freed below.
    Descarte descarte;
    if (anterior) liberarVolumes(anterior, &descarte.f);
    // The DICOM summary the 2D default reads (the folder's listing and a
    // header through the guard) is made on a thread of its own while the
    // panes are set, from what the study says now; the store takes it just
    // before the 2D default. The thread holds only its own copy of the
    // result: a cancelled open leaves it to end on its own.
    struct ResumoEmCurso {
        ResumoDicom resumo;
        std::atomic<bool> pronto{false};
    };
    std::shared_ptr<ResumoEmCurso> resumo;
    if (carregado) {
        resumo = std::make_shared<ResumoEmCurso>();
        const QString origem = estudo->pastaEstudo;
        const std::optional<EstudoAbertoDicom> aberto = estudoAbertoDicom();
        abertura.emSegundoPlano([resumo, origem, aberto] {
            carregarResumoDicom(resumo->resumo, origem, aberto);
            resumo->pronto = true;
        });
    }
    ozra::volume::marcarEtapaAbertura("estudo");
    // The new study is the open one: the previous one goes now.
    const bool haviaAnterior = anterior != nullptr;
    EstudoFechado fechado;
    fechado.estudo = soltarEstudoAnterior();
    anterior = nullptr;
    if (haviaAnterior) {
        // The brush engine held the study that went (its voxels among what
        // it held): it lets it go with it; the canal panel binds it to the
        // new study below.
        CDynamicSegEngine& motor = CDynamicSegEngine::Instance();
        motor.Initialize(nullptr, nullptr);
        motor.SetTargetActor(nullptr);
    }
    // Freed beside the steps below: the slices need none of it.
    if (descarte.f) abertura.emSegundoPlano(std::move(descarte.f));
    descarte.f = nullptr;
    ozra::volume::marcarEtapaAbertura("anteriorFechado");
    if (!abertura.ceder()) return abandonar();
    // The panes follow the new study and its drawing styles; the side
    // panel's tree comes after the slices.
    ArvoreSegura arvore(ui->widElementos);
    ligarPaineis();
    aplicarEstiloTextoDesenhos();
    aplicarEstiloSetaDesenhos();
    // A loaded volume shows the five slice panes and the 3D pane; other studies show no guides.
    if (carregado)
        for (QWidget* w : {ui->wid3d, ui->widCoro, ui->widCoro2, ui->widSagi, ui->widAxi, ui->widAxi2}) w->show();
    if (estudo->tipoEstudo != kEstudoVolume && estudo->perfilDisplay) estudo->perfilDisplay->guias = false;
    ozra::volume::marcarEtapaAbertura("paineis");
    // No turn of the event loop here: it would draw the panes without the
    // study (a whole frame of the window) just before the slices draw them.
    if (abertura.cancelada()) return abandonar();
    // The slices first: they show as soon as the volume is read, before
    // anything only the 3D view or the side panels need (the study's
    // controls, its background, filter and first frame). A volume starts
    // with its default 2D filter and its planes through the centre; each
    // pane is drawn on its own.
    CCortesMPR* cortes = estudo->cortes;
    if (resumo) {
        if (!abertura.aguardar([&resumo] { return resumo->pronto.load(); })) return abandonar();
        m_dados->adotarResumoDicom(std::move(resumo->resumo));
        resumo.reset();
    }
    if (estudo->tipoEstudo == kEstudoVolume) {
        estudo->segurarRenders();
        if (cortes) {
            // The planes cross at the study's centre when it first shows.
            const double* l = estudo->limites;
            cortes->moverCortes((l[0] + l[1]) / 2, (l[2] + l[3]) / 2, (l[4] + l[5]) / 2);
            cortes->resetarCameras();
        }
        aplicarPadrao2d(estudo);
        ozra::volume::marcarEtapaAbertura("preset2d");
        // From here the panes hold the new study: the user may scroll them.
        for (CFormBuilder* b : m_builders) {
            abertura.permitirEntrada(b->janelaVTK());
            abertura.permitirEntrada(b->barraRolagem());
        }
        if (!renderizarEmPassos(estudo, abertura, isPanVisible(), "primeiroCorte")) return abandonar();
        ozra::volume::marcarEtapaAbertura("padrao2d");
    }
    arvore.soltar();
    // In a step of its own: the window answers before and after it.
    if (fechado.estudo) {
        fechado.fechar();
        if (!abertura.ceder()) return abandonar();
    }
    // The 3D view's space-leaping ranges are computed beside the steps below
    // (the range of the voxels they need was counted with the read): its
    // first frame would otherwise compute them, holding the window. Not
    // before the slices are up: computed beside them, its threads took the
    // cores the slices' reslicing and rasterizing run on (at 800 x 800 x 600
    // each pane's first render took three times as long, the first slice
    // came some 150 ms later and a key waited over 100 ms between them).
    if (carregado)
        if (auto* m = vtkMapperVolumeEstudo::SafeDownCast(estudo->mapperVolume)) m->PrepararEspacoVazio(estudo->volume);
    // The study's buttons, tabs, menus and commands.
    controlesDoEstudo(estudo, carregado);
    // An open spoken-report window shows the new case's own text, so what
    // the user edits and saves starts from what is on disk.
    if (m_sessaoVoz && laudoPorVozAtual()) m_sessaoVoz->carregarTextoSalvo();
    ozra::volume::marcarEtapaAbertura("controlesEstudo");
    if (!abertura.ceder()) return abandonar();
    if (estudo->tipoEstudo == kEstudoVolume) {
        // The 2D filter panel in sight counts the volume's histogram: it is
        // counted here off the UI thread, and the panel finds it made.
        if (m_filtro2d && m_filtro2d->isVisible())
            if (vtkImageData* img = estudo->imagemAtual())
                if (!abertura.foraDaInterface([img](const std::atomic<bool>&) { calcularHistogramaImagem(img); }))
                    return abandonar();
        tabFiltroMudou(1);
        ozra::volume::marcarEtapaAbertura("filtro2d");
        if (!abertura.ceder()) return abandonar();
    }
    // Then the 3D view: its background, its filter and its first frame.
    if (!modoTeste() && estudo->volume3d) estudo->volume3d->configurarFundo();
    if (estudo->tipoEstudo == kEstudoVolume && estudo->volume3d) {
        estudo->volume3d->iniciarVolume3d(100, 0);
        estudo->volume3d->aplicarPreset(false, 0);
        ozra::volume::marcarEtapaAbertura("filtro3d");
        // The first frame takes the space-leaping ranges: it is drawn once
        // they are there, not waiting for them.
        auto* mapper = vtkMapperVolumeEstudo::SafeDownCast(estudo->mapperVolume);
        if (mapper && !abertura.aguardar([mapper] { return !mapper->GetEspacoVazioEmCalculo(); })) return abandonar();
        ozra::volume::marcarEtapaAbertura("espacoVazio");
        estudo->renderizar3d();
        ozra::volume::marcarEtapaAbertura("render3d");
        if (!abertura.ceder()) return abandonar();
    }
    // The slices and the first 3D frame are up. What follows fills panes,
    // panels and controls, and many steps render the views again: they are
    // rendered once, when it is done, pane by pane. Between the steps the
    // window answers the user (the renders a scroll asks for are made).
    estudo->segurarRenders();
    // The dictated findings of the previous case were not saved with it.
    ui->widPlanejamento->limparHistoricoLaudoFalado();
    carregarFases();
    // The planning panel's report form lists the new case's findings, not
    // the rows it kept of the one before.
    if (m_laudoDinamico) m_laudoDinamico->recarregarAchados(true);
    if (!abertura.ceder()) return abandonar();
    // The marked-point definitions of the case and the next pending point.
    if (cortes) {
        if (CPontosPST* p = m_dados->pontosCaso()) cortes->totalPontosDefinicao = static_cast<int>(p->lista.size());
        cortes->proximoPontoPendente();
    }
    // The landmark grid of the 3D filters panel walks the case's landmarks.
    if (CPontosPST* p = m_dados->pontosCaso()) {
        ui->widFiltros3d->setModeloPontos(p);
        ui->widFiltros3d->mostrarControlesPontos(true);
        ui->widFiltros3d->ajustarColunasPontos();
    }
    if (!abertura.ceder()) return abandonar();
    // The models stored in the phases.
    abrirModelosFases(estudo);
    if (!abertura.ceder()) return abandonar();
    // The curves stored in the phases.
    carregarTemplatesFases();
    if (!abertura.ceder()) return abandonar();
    // The canal panel forgets the previous canal; a canal saved with this
    // study comes back with it, without the panel being shown.
    if (m_canal) {
        m_canal->reiniciarParaEstudo();
        if (m_canal->existeCanalSalvo() && m_canal->indiceElementoCanal() == -1) m_canal->possuiCanal();
    }
    if (!abertura.ceder()) return abandonar();
    // The canal presets of both canal panels.
    ui->widElementos->preencherComboCanais(m_dados.get(), 1);
    ui->widVector->carregarPresetsVetores(estudo);
    ozra::volume::marcarEtapaAbertura("fases");
    if (!abertura.ceder()) return abandonar();
    // The implants saved in the plan, where they were left.
    estudo->abrirImplantes();
    if (m_progressoEstudo) m_progressoEstudo->definirValor(0);
    if (estudo->elementos) estudo->elementos->limparSelecao();
    // A model study shows only the 3D pane, a picture study only the axial pane.
    if (estudo->tipoEstudo == kEstudoMalha) {
        ui->wid3d->show();
        for (QWidget* w : {ui->widAxi, ui->widAxi2, ui->widSagi, ui->widCoro, ui->widCoro2}) w->hide();
        // The model under its own name: file names differ by case here.
        estudo->importarMalhaTipo(arq, 0);
    } else if (estudo->tipoEstudo == kEstudoImagem) {
        ui->widAxi->show();
        for (QWidget* w : {ui->wid3d, ui->widAxi2, ui->widCoro2, ui->widSagi, ui->widCoro}) w->hide();
        // The picture under its own name (the read above checked it).
        estudo->AbrirImagem(QFile::encodeName(arq).constData(), 1, false, false);
        if (cortes) cortes->renderizarCortes();
    } else if (estudo->arquivoUnico) {
        ui->widAxi->show();
        for (QWidget* w : {ui->wid3d, ui->widCoro, ui->widSagi, ui->widAxi2, ui->widCoro2}) w->hide();
    }
    // Replacing a study frames the new one in every pane.
    if (haviaAnterior && estudo->tipoEstudo == kEstudoVolume) {
        if (cortes) {
            cortes->resetarCameras();
            cortes->renderizarCortes();
        }
        if (estudo->volume3d && estudo->volume3d->janela) {
            estudo->volume3d->ajustarZoom();
            estudo->renderizar3d();
        }
    }
    atualizarControles();
    restaurarCursor();
    ozra::volume::marcarEtapaAbertura("controles");
    if (!abertura.ceder()) return abandonar();
    aplicarPerfilDisplay(estudo);
    ozra::volume::marcarEtapaAbertura("perfil");
    if (!abertura.ceder()) return abandonar();
    // The panes are Qt widgets of this window: their render windows draw
    // in it without a native handle.
    ui->widPan->hide();
    ui->widCortes->hide();
    // The study owns its panoramic controller (the previous study's went
    // with it, out of the panes' windows).
    PanControle* pan = estudo->criarPanControle();
    pan->setImagem(estudo->imagemAtual());
    if (CFormBuilder* b = builderDoLado(kLadoPan)) pan->setJanelaRenderPan(b->renderWindow());
    if (CFormBuilder* b = builderDoLado(kLadoCortes)) pan->setJanelaRenderCortes(b->renderWindow());
    // The test setting: three auxiliary slice windows on the coronal,
    // sagittal and axial panes, each showing the others' planes.
    if (modoTeste()) {
        const int lados[3] = {kLadoCoronal, kLadoSagital, kLadoAxial};
        for (int tipo = 1; tipo <= 3; ++tipo)
            if (CFormBuilder* b = builderDoLado(lados[tipo - 1])) pan->criarJanelaAuxiliar(b->renderWindow(), tipo);
        pan->ligarJanelasAuxiliares();
    }
    CFormBuilder* cortesBuilder = builderDoLado(kLadoCortes);
    if (cortes && cortesBuilder && cortesBuilder->cmbCortesRelacao) {
        const bool bloqueado = cortesBuilder->cmbCortesRelacao->blockSignals(true);
        cortesBuilder->cmbCortesRelacao->setCurrentIndex(2);
        cortesBuilder->cmbCortesRelacao->blockSignals(bloqueado);
    }
    ozra::volume::marcarEtapaAbertura("panoramica");
    if (!abertura.ceder()) return abandonar();
    // The patient data are checked, and a compressed volume is announced.
    if (estudo->tipoEstudo == kEstudoVolume && !estudo->arquivoUnico) verificarDadosPaciente();
    if (estudo->tipoEstudo == kEstudoVolume && estudo->volumeProprio == 2)
        mensagemTrayIcon(textoIdioma(QStringLiteral("Aviso"), QStringLiteral("Warning")),
                         textoIdioma(QStringLiteral("O volume compactado foi aberto!"),
                                     QStringLiteral("The compressed volume has been opened!")),
                         QStringLiteral("msg.volumeCompactado"));
    if (!abertura.ceder()) return abandonar();
    aplicarFiltro3dPadrao(estudo);
    ozra::volume::marcarEtapaAbertura("filtroPadrao");
    if (!abertura.ceder()) return abandonar();
    // The tab that fits the study: planning for a volume, elements otherwise.
    ui->tabWidget->setCurrentWidget(estudo->tipoEstudo == kEstudoVolume ? ui->tabPlanejamento : ui->tabAtores);
    setDadosPacTB();
    pedirLogoClinica(estudo);
    // Created when the display profile did not: the call switches an
    // existing cube off, and the profile read has just switched it on.
    if (estudo->tipoEstudo == kEstudoVolume && estudo->volume3d && !estudo->volume3d->marcadorOrientacao)
        estudo->volume3d->criarMarcadorOrientacao();
    if (carregado) atualizarControles();
    if (cortes) cortes->renderizarCortes();
    if (!renderizarEmPassos(estudo, abertura, isPanVisible())) return abandonar();
    ozra::volume::marcarEtapaAbertura("final");
    abertura.definirEstudo(nullptr);
    // The study is open: nothing is left to resume at the next start. The
    // file is written beside what follows (it waits for the disk); the open
    // waits for it at its end.
    abertura.emSegundoPlano(cfg->gravacaoValor(QStringLiteral("UltimoAberto"), QString()));
    if (m_progresso) {
        m_progresso->hide();
        m_progresso->setWindowModality(Qt::WindowModal);
    }
    ozra::volume::marcarEtapaAbertura("fim");
    const double msAbertura = ozra::volume::terminarEtapasAbertura();
    double msCortes = 0;
    for (const ozra::volume::EtapaAbertura& e : ozra::volume::etapasAbertura())
        if (e.nome == QLatin1String("padrao2d")) msCortes = e.ms;
    // The start pages show the case by this picture; written on the first
    // open only.
    gerarImagemInicio();
    // What the previous study and the open's transient buffers left free in
    // the allocator goes back to the system (once it is all freed).
    abertura.aguardarSegundoPlano();
    ozra::plataforma::devolverMemoriaLivre();
    ++m_aberturasConcluidas;
    // The chat panel follows the study at once rather than at its next tick,
    // once it has a background window to show the conversation in.
    if (m_chat && m_chat->temWorkstation()) m_chat->atualizarEstado();
    gravarLog(QStringLiteral("[OzraDxViewer] Estudo aberto: '%1' (%2 ms; fatias na tela em %3 ms)")
                  .arg(estudo->pastaEstudo)
                  .arg(qRound(msAbertura))
                  .arg(qRound(msCortes)));
}

void QUZ3dView::desfazerAbertura(const QString& titulo, const QString& motivo,
                                 const CBuildPST::EstadoEstudo& estadoAnterior) {
    abandonarAbertura(titulo, estadoAnterior);
    avisarFalhaAbertura(motivo);
    m_falhaAberturaDita = true;
}

void QUZ3dView::abandonarAbertura(const QString& titulo, const CBuildPST::EstadoEstudo& estadoAnterior) {
    CConfiguracaoGlobal* cfg = configuracaoGlobal();
    if (m_progresso) {
        m_progresso->setValue(0);
        m_progresso->hide();
        m_progresso->setWindowModality(Qt::WindowModal);
    }
    desligarPaineis();
    // The summary the store took belongs to the study that did not open: the
    // one that comes back makes its own when it is asked for.
    if (m_dados) m_dados->esquecerResumoDicom();
    // The study that did not open goes; the one before comes back.
    if (cfg->volumeAtual == m_estudo.get()) cfg->volumeAtual = nullptr;
    const QString pasta = m_estudo ? m_estudo->pastaEstudo : QString();
    m_estudo.reset();
    m_estudo = std::move(m_estudoAnterior);
    CVolumeCTR* anterior = m_estudo.get();
    cfg->volumeAtual = anterior;
    if (anterior) anterior->publicarRotinas();
    // With the study before gone as well, the window is as before any open.
    if (anterior)
        setWindowTitle(titulo);
    else if (!m_modoAnonimo && !cfg->modoAnonimo)
        setWindowTitle(QGuiApplication::applicationDisplayName());
    if (anterior) {
        PreparaAmbiente();
        if (anterior->tipoEstudo == kEstudoVolume && m_dados) m_dados->caminhosArquivos(anterior->pastaCaso);
        // After the copies, which read the case's saved view states again:
        // those made since are the study's too.
        if (m_dados) m_dados->restaurarEstadoEstudo(estadoAnterior);
        setDadosPacTB();
        ligarPaineis();
        if (anterior->cortes) anterior->cortes->renderizarCortes();
        anterior->renderizar3d();
    } else if (m_dados) {
        m_dados->esquecerEstudo();
    }
    atualizarControles();
    gravarLog(QStringLiteral("[OzraDxViewer] Abertura desfeita: '%1'").arg(pasta));
}

void QUZ3dView::esquecerEstudoJanela() {
    // The banner names the new patient once the case is read (setDadosPacTB);
    // until then, and for a study without a case record, it names nobody.
    ui->lblClinica->clear();
    ui->lblClinica->setToolTip(QString());
    // The status line may still name a file of the last case ("saved in ...").
    statusBar()->clearMessage();
    // A work order's attendance goes with the open it was set for.
    if (!m_atendimentoDaAbertura) {
        m_seqAtendAtual = 0;
        m_pacienteAtual.clear();
        m_indicacaoAtual.clear();
    }
    m_atendimentoDaAbertura = false;
    // The panoramic's registration points were the last study's curve.
    m_pontosPan.clear();
    m_registrosPan.clear();
    // The canal line cache compares masks by address: a new study's mask may
    // take the address of the last one's.
    m_linhaCanal.reset();
    m_ultimoCursorCorte = -1;
    // The measurement editor that follows the pointer edits one drawing of
    // the study: it closes, and one waiting to open forgets its drawing.
    agendarEditorMedida(nullptr, nullptr, nullptr, true);
    // A guided flow left running ends with its study, and its panel forgets
    // the guide file chosen for that patient.
    m_fluxoGuia = FluxoGuia{};
    if (m_guia) {
        m_guia->reiniciar();
        m_guia->ocultarEtapaGuia();
    }
    ui->widElementos->ocultarSecoesParaGuia(false);
    if (QToolButton* b = ui->widElementos->botaoAdicionarImplante()) b->setChecked(false);
    // A camera video under way turns the last study's view: it stops. The
    // assessments' log holds the last study's values.
    if (m_videos.rodando) encerrarVideos();
    ui->widAvaliacao->limparLog();
    // The findings forwarded to the report, and the tool armed for them:
    // the same tool chosen again arms the new study's views.
    m_achadosRemovidos.clear();
    m_chaveFerramentaPivex.clear();
}

std::unique_ptr<CVolumeCTR> QUZ3dView::soltarEstudoAnterior() {
    if (!m_estudoAnterior) return nullptr;
    std::unique_ptr<CVolumeCTR> anterior = std::move(m_estudoAnterior);
    // Nothing of the window reaches it any more: the panes and panels let it
    // go when the new open began, and it is no longer published.
    CConfiguracaoGlobal* cfg = configuracaoGlobal();
    if (cfg->volumeAtual == anterior.get()) cfg->volumeAtual = m_estudo.get();
    anterior->progresso = nullptr;
    anterior->callbackProgresso = nullptr;
    anterior->listener = nullptr;
    return anterior;
}

void QUZ3dView::controlesDoEstudo(CVolumeCTR* estudo, bool carregado) {
    // Only a loaded volume enables the study's buttons and tabs; the crop buttons are released otherwise.
    for (QWidget* w :
         {static_cast<QWidget*>(ui->btnAngular), static_cast<QWidget*>(ui->tabPan), static_cast<QWidget*>(ui->btnMpr),
          static_cast<QWidget*>(ui->btnPan), static_cast<QWidget*>(ui->btnPadrao), static_cast<QWidget*>(ui->btnSalvar),
          static_cast<QWidget*>(ui->btnCapturar), static_cast<QWidget*>(ui->btnPastaImagens),
          static_cast<QWidget*>(ui->btnCortar), static_cast<QWidget*>(ui->btnCortarAngulado),
          static_cast<QWidget*>(ui->tabFiltros3d)})
        habilitar(w, carregado);
    if (!carregado)
        for (QAbstractButton* b :
             {static_cast<QAbstractButton*>(ui->btnCortar), static_cast<QAbstractButton*>(ui->btnCortarAngulado)}) {
            const bool exclusivo = b->autoExclusive();
            const bool bloqueado = b->blockSignals(true);
            b->setAutoExclusive(false);
            b->setChecked(false);
            b->setAutoExclusive(exclusivo);
            b->blockSignals(bloqueado);
        }
    // Only a loaded volume shows the study's menus and commands.
    ui->menuAdicionar->menuAction()->setVisible(carregado);
    if (estudo->tipoEstudo == kEstudoMalha) ui->actionAbrir_Imagem->setVisible(false);
    for (QAction* a :
         {ui->actionDicom_Info, ui->menuExibir->menuAction(), ui->menuFiltro->menuAction(), ui->menu4QJX->menuAction(),
          ui->menuMovimentar->menuAction(), ui->menuAngular_manualmente->menuAction(), ui->actionModo_de_Pesquisa,
          ui->actionMarcar_Pontos, ui->actionCortar, ui->actionReiniciar_Panoramica})
        a->setVisible(carregado);
    if (auto* a = findChild<QAction*>(QStringLiteral("actionImportar_Pontos_JSON"))) a->setVisible(carregado);
    if (auto* b = findChild<QWidget*>(QStringLiteral("btnImportarPontosJson"))) b->setVisible(carregado);
    ui->actionNavegarMPR->setVisible(false);
}

// --- per-study defaults -----------------------------------------------------------

void QUZ3dView::aplicarPadrao2d(CVolumeCTR* estudo) {
    CCortesMPR* cortes = estudo->cortes;
    const ResumoDicom* resumo = m_dados->resumoDicom();
    if (!cortes || !resumo) return;
    const QString nome = nomePresetAparelho(*resumo);
    // The data folder's filters folder as it is spelt there ("Filtros/"),
    // so no second folder of another case appears beside it.
    const QString pastaFiltros =
        ozra::plataforma::caminhoExistenteOu(caminhoDados(QStringLiteral("filtros"))) + QLatin1Char('/');
    const QString arquivoA = pastaFiltros + nome;
    CFiltroPreset preset;
    // A scanner without a name gives no file of its own.
    const bool comNome = !fabricanteModelo(*resumo).isEmpty() && !nomeFovVoxel(*resumo).isEmpty();
    if (comNome && QFileInfo::exists(arquivoA)) {
        // A file without its MPR block whole and sound is left as it is on
        // disk and changes no view (zeros would blank them).
        if (preset.carregar(arquivoA).lido[0]) {
            if (preset.mpr2d.difuso == 1.0) preset.mpr2d.difuso = 0.5;
            cortes->aplicarJanela(preset.mpr2d, true);
            gravarLog(QStringLiteral("[OzraDxViewer] Filtro 2D do aparelho lido: %1").arg(arquivoA));
        } else {
            gravarLog(QStringLiteral("[OzraDxViewer] Filtro 2D do aparelho nao aplicado: %1").arg(arquivoA));
        }
    } else {
        preset.mpr2d = cortes->janelaAtual();
        preset.pan2d = cortes->janelaAtual();
        preset.cortes2d = cortes->janelaAtual();
        preset.mpr2d.thickness = 1.0;
        const QString espacamento = ozra::plataforma::nomeArquivoSeguro(espacamentoPixel(*resumo));
        QString arquivoB =
            pastaFiltros + QStringLiteral("%1/Padrao_%2.f2d").arg(fabricanteModelo(*resumo), espacamento);
        if (!QFileInfo::exists(arquivoB) && estudo->caso)
            arquivoB =
                pastaFiltros +
                QStringLiteral("Padrao-%1.f2d")
                    .arg(ozra::plataforma::nomeArquivoSeguro(QString::fromLatin1(estudo->caso->aparelho).trimmed()));
        if (QFileInfo::exists(arquivoB)) preset.carregar(arquivoB);
        preset.pan2d.thickness = 12.0;
        if (comNome) {
            CConfiguracaoGlobal::criarPasta(QFileInfo(arquivoA).path());
            if (preset.salvar(arquivoA))
                gravarLog(QStringLiteral("[OzraDxViewer] Filtro 2D do aparelho gravado: %1").arg(arquivoA));
        }
        cortes->aplicarJanela(preset.mpr2d, true);
    }
    // The slice thickness of the three main panes: the preset's, else the voxel spacing.
    cortes->renderizarCortes();
    vtkImageData* img = estudo->imagemAtual();
    const double* e = img ? img->GetSpacing() : nullptr;
    for (int lado : {kLadoCoronal, kLadoSagital, kLadoAxial}) {
        CFormBuilder* b = builderDoLado(lado);
        if (!b || !b->spnThickness) continue;
        const double v = preset.mpr2d.thickness == 0 ? (e ? e[lado - 1] : 1.0) : preset.mpr2d.thickness;
        const bool bloqueado = b->spnThickness->blockSignals(true);
        b->spnThickness->setValue(v);
        b->spnThickness->blockSignals(bloqueado);
    }
}

namespace {
/// The models a phase may name, re-opened as scene elements.
constexpr const char* kExtensoesMalha[] = {".ply", ".obj", ".stl", ".wrl"};
}  // namespace

void QUZ3dView::abrirModelosFases(CVolumeCTR* estudo) {
    CPlanoTratamento* plano = m_dados->fases();
    if (!plano || plano->fases.isEmpty()) return;
    if (m_progresso) {
        m_progresso->setLabelText(QStringLiteral("Posicionando imagens..."));
        m_progresso->setValue(0);
    }
    if (!estudo->faseAtual) estudo->faseAtual = plano->fases.first();
    const int n = plano->fases.size();
    for (int i = 0; i < n; ++i) {
        CFases* f = plano->fases.at(i);
        if (m_progresso) m_progresso->setValue(i * 100 / n);
        estudo->faseAtual = f;
        const QString nome = f ? f->textoArquivo() : QString();
        if (nome.isEmpty() || f->tipoElemento != 5) continue;
        // A model named without its folder, or moved, is found by its name in
        // the case folder, else in the folder the study was read from.
        QString caminho = nome.contains(QLatin1Char('/')) ? nome : QString();
        for (const QString& pasta : {estudo->pastaCaso, estudo->pastaEstudo}) {
            if (caminho.isEmpty() || !QFileInfo::exists(caminho))
                if (!pasta.isEmpty()) caminho = pasta + QLatin1Char('/') + QFileInfo(nome).fileName();
        }
        if (!QFileInfo::exists(caminho)) {
            if (nome.contains(QLatin1Char('.')) && estudo->elementos)
                estudo->elementos->adicionarProp(
                    vtkSmartPointer<vtkImageActor>::New(),
                    caminho + textoIdioma(QStringLiteral(" Nao encontrado!"), QStringLiteral(" Not found!")), 0,
                    f->numero);
            continue;
        }
        if (f->elemento < 1 || f->elemento > 6) continue;
        if (m_progresso)
            m_progresso->setLabelText(textoIdioma(QStringLiteral("Abrindo "), QStringLiteral("Opening ")) + nome);
        const bool malha = std::any_of(std::begin(kExtensoesMalha), std::end(kExtensoesMalha), [&](const char* e) {
            return nome.endsWith(QLatin1String(e), Qt::CaseInsensitive);
        });
        if (malha)
            estudo->importarMalha(caminho);
        else  // A shown phase shows its picture.
            estudo->AbrirImagem(QFile::encodeName(caminho).constData(), f->elemento, false, !f->mostrar);
    }
}

void QUZ3dView::aplicarPerfilDisplay(CVolumeCTR* estudo) {
    QString nome = configuracaoGlobal()->valor(QStringLiteral("DisplayPerfilAtual")).trimmed();
    if (nome.isEmpty()) nome = QStringLiteral("design");
    QString arquivo = caminhoDados(ozra::plataforma::nomeArquivoSeguro(nome) + QStringLiteral(".shw"));
    if (!QFileInfo::exists(arquivo)) arquivo = caminhoDados(QStringLiteral("design.shw"));
    if (!estudo->cortes || !estudo->perfilDisplay) return;
    if (!QFileInfo::exists(arquivo)) {
        if (estudo->perfilDisplay->salvar(caminhoDados(QStringLiteral("design.shw"))))
            gravarLog(QStringLiteral("[OzraDxViewer] Perfil de exibicao padrao gravado: %1").arg(arquivo));
        return;
    }
    estudo->perfilDisplay->carregar(arquivo);
    if (estudo->perfilDisplay->curvaObq)
        estudo->cortes->mostrarElementoPosicao();
    else
        estudo->cortes->ocultarElementoPosicao();
    if (estudo->volume3d && !estudo->volume3d->marcadorOrientacao) estudo->volume3d->criarMarcadorOrientacao();
    estudo->renderizar3d();
    estudo->cortes->renderizarCortes();
}

void QUZ3dView::aplicarFiltro3dPadrao(CVolumeCTR* estudo) {
    CVolume3d* v = estudo->volume3d;
    ListaFiltros* lista = m_dados->filtros();
    if (!v || !lista || v->caminhoFiltro.isEmpty()) return;
    const QString atual = v->caminhoFiltro;
    for (const auto& f : *lista) {
        if (!f || !CVolume3d::mesmoCaminhoFiltro(f->nome, atual)) continue;
        v->registrarFiltroEstudo(std::make_unique<Filtro>(*f), f->nome, false);
        v->carregarFiltro(f->nome);
        return;
    }
}

void QUZ3dView::pedirLogoClinica(CVolumeCTR* estudo) {
    const QString base = baseServicoSuporte();
    if (base.isEmpty()) return;
    QUrl url = enderecoPaginaServico(base, QStringLiteral("cli/p/getImagem.aspx"));
    if (!url.isValid()) {
        gravarLog(QStringLiteral("[OzraDxViewer] Endereco do servico de dados invalido: %1").arg(base));
        return;
    }
    QString codigo = estudo->caso ? QString::fromLatin1(estudo->caso->idclinica).trimmed() : QString();
    if (codigo.isEmpty()) codigo = QStringLiteral("3889");
    QUrlQuery q;
    q.addQueryItem(QStringLiteral("cmp"), codigo);
    for (const auto& [k, val] : {std::pair{"nm", "2"}, {"w", "109"}, {"h", "38"}, {"nologo", "S"}})
        q.addQueryItem(QLatin1String(k), QLatin1String(val));
    url.setQuery(q);
    if (!m_rede) {
        m_rede = novoGerenciadorRede(this);
        connect(m_rede, &QNetworkAccessManager::finished, this, &QUZ3dView::slot_netwManagerFinished);
    }
    m_ultimoPedidoLogo = url.toString();
    m_rede->get(QNetworkRequest(url));
}

void QUZ3dView::slot_netwManagerFinished(QNetworkReply* resposta) {
    if (!resposta) return;
    resposta->deleteLater();
    if (resposta->error() != QNetworkReply::NoError) {
        gravarLog(
            QStringLiteral("[OzraDxViewer] Error in %1: %2").arg(resposta->url().toString(), resposta->errorString()));
        return;
    }
    QPixmap logo;
    if (!logo.loadFromData(resposta->read(4 << 20))) return;
    ui->lblFrag->setPixmap(logo);
    // The 3D view's logo element reads it from the base folder. A logo
    // already there is the clinic's and stays; a new one is written whole
    // or not at all.
    const QString arquivo = configuracaoGlobal()->pastaBase + QStringLiteral("/logo3d.png");
    if (QFileInfo::exists(arquivo)) return;
    QString erro;
    if (!gravarImagemSegura(logo.toImage(), arquivo, "PNG", -1, &erro))
        gravarLog(QStringLiteral("[OzraDxViewer] logo3d.png nao gravado: %1").arg(erro));
}

namespace {

/// A Latin-1 field of the case record up to its NUL or its width.
template <std::size_t N>
QString textoLatin1(const char (&campo)[N]) {
    return QString::fromLatin1(campo, static_cast<int>(qstrnlen(campo, N)));
}

}  // namespace

void QUZ3dView::setDadosPacTB() {
    const CVolumeCTR* e = m_estudo.get();
    if (!e || !e->caso) return;
    const RegistroCaso& c = *e->caso;
    const QString nascimento = textoLatin1(c.dataNasc);
    const QString atendimento = textoLatin1(c.dataAtend);
    QString idade;
    if (nascimento.size() == 10 && atendimento.size() == 10) {
        const QDate n = QDate::fromString(nascimento, QStringLiteral("dd/MM/yyyy"));
        const QDate a = QDate::fromString(atendimento, QStringLiteral("dd/MM/yyyy"));
        // A date that does not read gives no age rather than a made-up one.
        if (n.isValid() && a.isValid()) {
            const int meses = (a.year() - n.year()) * 12 + a.month() - n.month();
            const int anos = meses / 12;
            if (anos > 0 && anos <= 100)
                idade = QStringLiteral("%1%2 %3m")
                            .arg(anos)
                            .arg(textoIdioma(QStringLiteral("a"), QStringLiteral("y")))
                            .arg(meses - anos * 12);
        }
    }
    // A name from DICOM shows as a name, not in its "Family^Given" form.
    const QString nome = nomePessoaDicom(textoLatin1(c.paciente));
    const QString clinica = textoLatin1(c.clinica);
    // Patient text (the name may come from DICOM) shows as typed, never as
    // markup.
    ui->lblClinica->setTextFormat(Qt::PlainText);
    ui->lblClinica->setText(clinica.isEmpty() ? QStringLiteral("%1 %2\n%3").arg(nome, idade, textoLatin1(c.indicacao))
                                              : QStringLiteral("%1 \n%2 %3").arg(clinica, nome, idade));
    // A narrow screen cuts the line: its tool tip keeps all of it.
    ui->lblClinica->setToolTip(Qt::convertFromPlainText(ui->lblClinica->text()));
}

bool QUZ3dView::verificarDadosPaciente() {
    auto* e = this->estudo();
    if (!e || !e->caso) return true;
    RegistroCaso& c = *e->caso;
    if (textoLatin1(c.paciente).isEmpty() || textoLatin1(c.dataAtend).isEmpty()) {
        if (e->nomePacienteDicom && !e->nomePacienteDicom->isEmpty()) c.setNome(*e->nomePacienteDicom);
        abrirCadastroPaciente(true);
        return false;
    }
    const QString aparelho = ozra::aparelho::arquivoIniAparelho(
        QString::fromLatin1(c.aparelho, static_cast<int>(qstrnlen(c.aparelho, sizeof(c.aparelho)))));
    if (!QFileInfo::exists(aparelho)) abrirFrmAparelho();
    return true;
}

void QUZ3dView::atualizarDadosPaci() {
    abrirCadastroPaciente(m_estudo && m_estudo->tipoEstudo == kEstudoVolume);
}

void QUZ3dView::tabFiltroMudou(int /*aba*/) {
    if (m_filtro2d) m_filtro2d->abaMostrada();
}

void QUZ3dView::LigarSolumbra() {
    ui->btnSolumbra->show();
    ui->widFiltros3d->mostrarFerramentaSolumbra(true);
}

// --- case archives, recent cases, drag and drop ---------------------------------------

QString QUZ3dView::descompactaEzip(QString arquivo) {
    const QString pasta = pastaAlvoPacote(arquivo);
    if (pasta == arquivo) return QString();
    CConfiguracaoGlobal::criarPasta(pasta);
    QString erro;
    if (!ozra::plataforma::descompactarPacote(arquivo, pasta, kLimiteMembroPacote, kLimiteTotalPacote, &erro)) {
        gravarLog(QStringLiteral("[OzraDxViewer] Pacote recusado: %1").arg(erro));
        mostrarAviso(CInteracaoUsuario::Icone::Aviso,
                     textoIdioma(QStringLiteral("O pacote do caso nao pode ser aberto:\n%1"),
                                 QStringLiteral("The case archive cannot be opened:\n%1"))
                         .arg(erro));
        return QString();
    }
    for (const char* nome : {"volume.dquz", "volumecomp.dquz"}) {
        // Whatever its case: a case archive holds "Volume.dquz".
        const QString v = ozra::plataforma::caminhoExistenteOu(pasta + QLatin1Char('/') + QLatin1String(nome));
        if (QFileInfo::exists(v)) return v;
    }
    return escolherArquivoAbrir(this, pasta);
}

void QUZ3dView::criaMenuRecentes() {
    ui->menuRecentes->clear();
    qDeleteAll(m_acoesRecentes);
    m_acoesRecentes.clear();
    const QStringList* recentes = m_dados->recentes();
    for (int i = 0; recentes && i < recentes->size() && i < 20; ++i) {
        auto* a = new QAction(recentes->at(i), this);
        m_acoesRecentes << a;
        connect(a, &QAction::triggered, this, &QUZ3dView::abreRecentes);
        ui->menuRecentes->addAction(a);
    }
}

void QUZ3dView::abreRecentes() {
    logRecebido("abreRecentes");
    auto* a = qobject_cast<QAction*>(sender());
    if (!a || a->text().isEmpty()) return;
    // The action goes with the menu that the open rebuilds.
    const QString caminho = a->text();
    abrirG(caminho);
}

void QUZ3dView::dragEnterEvent(QDragEnterEvent* e) {
    if (e->mimeData()->hasUrls() ||
        e->mimeData()->hasFormat(QStringLiteral("application/x-qabstractitemmodeldatalist")))
        e->acceptProposedAction();
}

void QUZ3dView::dropEvent(QDropEvent* e) {
    const QList<QUrl> urls = e->mimeData()->urls();
    if (!m_estudo) {
        if (QWidget* inicio = encontrarJanelaPorNome(QStringLiteral("frmInicio"))) inicio->close();
        for (int i = 0; i < urls.size(); ++i) {
            const QString arquivo = urls.at(i).toLocalFile();
            if (arquivo.isEmpty()) continue;
            if (i == 0) {
                if (arquivo.endsWith(QLatin1String(".dcm"), Qt::CaseInsensitive)) {
                    abrirG(QFileInfo(arquivo).absolutePath());
                    break;
                }
                abrirG(arquivo);
                // A first file that opened nothing takes no others with it.
                if (!m_estudo) break;
                continue;
            }
            if (m_estudo) m_estudo->adicionarImagem(arquivo, 0);
        }
        e->acceptProposedAction();
        return;
    }
    // The pane under the drop point: a pane's VTK widget is named
    // "janelaVTK_<pane>"; anywhere else is pane 0.
    int lado = kLado3d;
    for (QWidget* w = childAt(e->pos()); w && w != this; w = w->parentWidget()) {
        const QString nome = w->objectName();
        if (!nome.contains(QLatin1String("janelaVTK"), Qt::CaseInsensitive)) continue;
        const int traco = nome.indexOf(QLatin1Char('_'));
        bool ok = false;
        const int n = traco < 0 ? kLado3d : nome.mid(traco + 1).toInt(&ok);
        lado = ok ? n : kLado3d;
        break;
    }
    // A thumbnail or a stamp dragged from the gallery panel.
    if (urls.isEmpty() && e->source() && soltarDaGaleria(e->source()->objectName(), lado)) {
        e->acceptProposedAction();
        return;
    }
    for (const QUrl& url : urls) {
        const QString arquivo = url.toLocalFile();
        if (!arquivo.isEmpty()) m_estudo->adicionarImagem(arquivo, lado);
    }
    e->acceptProposedAction();
}

bool QUZ3dView::soltarDaGaleria(const QString& origem, int lado) {
    auto* estudo = this->estudo();
    if (!estudo) return false;
    QString arquivo;
    if (origem == QLatin1String("lstGaleria")) {
        const QStringList selecionadas = ui->widGaleria->imagensSelecionadas();
        if (!selecionadas.isEmpty()) arquivo = selecionadas.first();
    } else if (origem == QLatin1String("lstCarimbos")) {
        arquivo = ui->widGaleria->carimboSelecionado();
    } else {
        return false;
    }
    if (!arquivo.isEmpty()) estudo->adicionarImagem(arquivo, lado);
    return true;
}

namespace {

/// The fixed photo sets of a case, by the command that loads them: the file
/// (in the study folder, ".jpg"), the pane type and the flip.
struct FotoCaso {
    const char* comando;
    const char* nome;
    int tipo;
    bool flip;
};
const FotoCaso kFotosCaso[] = {
    {"actionInserir_Fotos_do_Modelo", "superior", 1, false}, {"actionInserir_Fotos_do_Modelo", "inferior", 2, true},
    {"actionInserir_Fotos_An_Facial", "ffr", 3, false},      {"actionInserir_Fotos_An_Facial", "fs", 4, false},
    {"actionInserir_Fotos_An_Facial", "fpd", 5, false},
};

}  // namespace

void QUZ3dView::AbrirImagem() {
    const QString comando = sender() ? sender()->objectName() : QString();
    CInteracaoUsuario::PedidoArquivo pedido;
    pedido.pai = this;
    pedido.titulo = tr("Abrir arquivo...");
    pedido.filtros =
        textoIdioma(QStringLiteral("Filtro (*.jpg *.jpg);;Todos (*)"), QStringLiteral("Filter (*.jpg *.jpg);;All (*)"))
            .split(QStringLiteral(";;"));
    const QString arquivo = escolherArquivoUsuario(pedido);
    CVolumeCTR* estudo = this->estudo();
    if (!estudo) {
        // The chosen picture becomes the study (unless one opened meanwhile).
        if (!arquivo.isEmpty() && !this->estudo()) abrirG(arquivo);
        return;
    }
    if (!arquivo.isEmpty()) {
        const CCorte2d* primeiro =
            estudo->cortes && !estudo->cortes->cortesLista.isEmpty() ? estudo->cortes->cortesLista.first() : nullptr;
        estudo->adicionarImagem(arquivo, primeiro ? primeiro->lado() : 0);
    }
    // The command's photo set comes whatever the dialog answered.
    for (const FotoCaso& f : kFotosCaso) {
        if (comando != QLatin1String(f.comando)) continue;
        // The photos are copied into the case folder; older cases kept them
        // beside the study.
        QString caminho = QStringLiteral("%0/%1.jpg").arg(estudo->pastaCaso, QLatin1String(f.nome));
        if (!QFileInfo::exists(caminho))
            caminho = QStringLiteral("%0/%1.jpg").arg(estudo->pastaEstudo, QLatin1String(f.nome));
        estudo->AbrirImagem(QFile::encodeName(caminho).constData(), f.tipo, f.flip, false);
    }
}
