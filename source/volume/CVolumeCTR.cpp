#include "volume/CVolumeCTR.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/CamposFixos.h"
#include "app/ListasPontos.h"
#include "app/Log.h"
#include "app/PerfilDisplay.h"
#include "drawings/CEditorDesenhos.h"
#include "portas/CodigosEvento.h"
#include "portas/IEventListener.h"
#include "stores/CAtor.h"
#include "stores/CBuildPST.h"
#include "stores/CRelatorios.h"
#include "stores/ConfigImagem2d.h"
#include "stores/EstudoAbertoDicom.h"
#include "stores/MedidaProp.h"
#include "stores/RegistroCaso.h"
#include "views/slices/CCortesMPR.h"
#include "views/slices/PanControle.h"
#include "views/volume3d/CListaElementos.h"
#include "views/volume3d/CVolume3d.h"
#include "views/volume3d/quzVideo.h"
#include "views/volume3d/vtkMapperVolumeEstudo.h"
#include "volume/ConstrutorNiveis.h"
#include "volume/EdicaoHistograma.h"
#include "volume/GeometriaAnalise.h"
#include "volume/IProgressoEstudo.h"
#include "volume/ReferenciaEstudo.h"
#include "volume/RotinasEstudo.h"
#include "volume/ServicosMotorPincel.h"
#include "volume/caso/PlanoTratamentoArquivo.h"
#include "volume/vtkReamostragemDireta.h"

#include <vtkActor.h>
#include <vtkAlgorithm.h>
#include <vtkImageActor.h>
#include <vtkImageChangeInformation.h>
#include <vtkImageData.h>
#include <vtkLineSource.h>
#include <vtkSmartVolumeMapper.h>
#include <vtkSphereSource.h>
#include <vtkVolume.h>

#include <QObject>

#include <algorithm>

namespace {
std::atomic<int> g_estudosVivos{0};

// The DICOM summary learns about the open study (the one the settings
// object publishes) through this answer; installed once, by the first
// controller.
void ligarResumoDicom() {
    static const bool ligado = [] {
        definirFonteEstudoAbertoDicom([]() -> std::optional<EstudoAbertoDicom> {
            const CVolumeCTR* v = configuracaoGlobal()->volumeAtual;
            if (!v) return std::nullopt;
            EstudoAbertoDicom e;
            e.pastaOrigem = v->pastaEstudo;
            e.pastaEstudo = v->pastaCaso;
            if (v->caso) e.aparelho = ozra::binario::textoCampo(v->caso->aparelho, ozra::binario::Codificacao::Latin1);
            e.temVolume = v->limites[5] > 0 && v->imagemBruta && v->imagemBruta->GetNumberOfPoints() > 0;
            if (e.temVolume) std::copy(v->limites, v->limites + 6, e.limites);
            return e;
        });
        return true;
    }();
    (void)ligado;
}
}  // namespace

CVolumeCTR::CVolumeCTR(CBuildPST* dadosEstudo) : dados(dadosEstudo), m_contexto(std::make_unique<QObject>()) {
    ++g_estudosVivos;
    // The brush engine reads a study's raw image through the study.
    instalarServicosMotorPincel();
    m_contexto->setObjectName(QStringLiteral("contextoEstudo"));
    ligarResumoDicom();
    if (!dados) {
        m_dadosProprios = std::make_unique<CBuildPST>();
        dados = m_dadosProprios.get();
    }
    // The display profile; four of its switches are forced for a new study
    // (offsets 9 to 11 off: all marked points, image outline, factors in 3D;
    // offset 12 on: acronyms).
    m_perfilDisplay = std::make_unique<PerfilDisplay>();
    m_perfilDisplay->carregar(caminhoDados(QStringLiteral("exibir_padrao.shw")));
    m_perfilDisplay->mostrarTodosPontos = false;
    m_perfilDisplay->contornoImagem = false;
    m_perfilDisplay->fatoresNo3d = false;
    m_perfilDisplay->siglas = true;
    perfilDisplay = m_perfilDisplay.get();

    // The study's mapper prepares the gradients of a shaded frame off the UI
    // thread and says when they are ready: the 3D windows render again then.
    auto mapper = vtkSmartPointer<vtkMapperVolumeEstudo>::New();
    m_observadorGradientes =
        mapper->AddObserver(vtkMapperVolumeEstudo::GradientesProntosEvent, this, &CVolumeCTR::aoAvancarPreparo3d);
    mapperVolume = mapper;
    volume = vtkSmartPointer<vtkVolume>::New();
    estagioImagem = vtkSmartPointer<vtkImageChangeInformation>::New();
    estagioInformacao = vtkSmartPointer<vtkImageChangeInformation>::New();

    m_edicaoHistograma = std::make_unique<EdicaoHistograma>();
    edicaoHistograma = m_edicaoHistograma.get();
    m_video = std::make_unique<quzVideo>();
    video = m_video.get();
    video->carregarFiltro = [this](const QString& f) { carregarFiltro3d(f); };
    video->aplicarRelatorio = [this](CRelatorios* r) { aplicarRelatorio(r, true); };
    video->panoramica = [this] { return panControle; };

    m_caso = std::make_unique<RegistroCaso>();
    caso = m_caso.get();
    horaEstudo.clear();
    m_relatorio = std::make_unique<CRelatorios>();
    relatorioAtual = m_relatorio.get();

    m_configImagem2d = std::make_unique<ConfigImagem2d>();
    m_configImagem2d->colorWindow = 5000;
    m_configImagem2d->colorLevel = 1500;
    m_configImagem2d->ambiente = 0.5;
    m_configImagem2d->difuso = 1.0;
    m_configImagem2d->opacidade = 1.0;
    configImagem2d = m_configImagem2d.get();

    m_geometriaAnalise = std::make_unique<GeometriaAnalise>();
    geometriaAnalise = m_geometriaAnalise.get();
    m_nomePacienteDicom = std::make_unique<QString>();
    nomePacienteDicom = m_nomePacienteDicom.get();
    for (auto& l : m_listasIds) l = std::make_unique<QList<int>>();
    pontosNecessarios = m_listasIds[0].get();
    idsPontosFases = m_listasIds[1].get();
    idsPontosAnalises = m_listasIds[2].get();
    m_medidaProp = std::make_unique<MedidaProp>();
    medidaProp = m_medidaProp.get();
    m_atorCanal = std::make_unique<CAtor>();
    m_atorCanal->cor = 0xFF0000;
    atorCanal = m_atorCanal.get();
    m_atorPendente = std::make_unique<CAtor>();
    atorPendente = m_atorPendente.get();

    m_pontos = std::make_unique<ListasPontos>();
    iniciarRegistroListas(m_pontos.get());
    pontos = m_pontos.get();
    indiceImagem = 0;
    m_niveis = std::make_unique<ConstrutorNiveis>(this);
}

void CVolumeCTR::publicarRotinas() {
    if (!m_rotinas) m_rotinas = std::make_unique<RotinasEstudo>(this);
    definirEstudoRotinas(m_rotinas.get());
}

CVolumeCTR::~CVolumeCTR() {
    // A level being built is cancelled and its worker joined before any
    // part it reads or fills goes.
    if (m_niveis) m_niveis->parar();
    // Calls queued to the study, its timers and whoever watches it let go
    // first, while every part is still whole.
    m_contexto.reset();
    // Nothing may run on a study that is going away.
    pararCarregador();
    // Its mapper may outlive it in a renderer: it prepares nothing more for
    // it and tells it nothing.
    if (auto* m = vtkMapperVolumeEstudo::SafeDownCast(mapperVolume)) {
        m->RemoveObserver(m_observadorGradientes);
        m->CancelarPreparo();
    }
    // A closed study is never left published as the open one.
    if (configuracaoGlobal()->volumeAtual == this) configuracaoGlobal()->volumeAtual = nullptr;
    // Nor are its routine actions left installed.
    if (m_rotinas && estudoRotinas() == m_rotinas.get()) definirEstudoRotinas(nullptr);
    // The element list this study made owns the elements handed to it, the
    // removed ones too.
    if (m_elementos) m_elementos->liberarRegistros();
    if (m_pontos) {
        qDeleteAll(m_pontos->lista1);
        qDeleteAll(m_pontos->lista2);
    }
    liberarPosicoesObliquas(posicoes);
    // The panoramic controller leaves the panes' windows before the views
    // whose renderers it shares.
    if (panControle == m_panControle.get()) panControle = nullptr;
    m_panControle.reset();
    --g_estudosVivos;
}

int CVolumeCTR::estudosVivos() {
    return g_estudosVivos.load();
}

PanControle* CVolumeCTR::criarPanControle() {
    if (panControle == m_panControle.get()) panControle = nullptr;
    m_panControle = std::make_unique<PanControle>(this);
    panControle = m_panControle.get();
    return panControle;
}

void CVolumeCTR::setListener(IEventListener* ouvinte) {
    listener = ouvinte;
    if (m_elementos) m_elementos->liberarRegistros();
    m_elementos = std::make_unique<CListaElementos>(this);
    elementos = m_elementos.get();
}

void CVolumeCTR::setProgresso(double valor) {
    if (progresso) progresso->definirValor(valor);
}

vtkImageData* CVolumeCTR::imagemAtual() {
    if (reamostragem && reamostragem->GetNumberOfInputConnections(0) > 0) {
        reamostragem->Update();
        return reamostragem->GetOutput();
    }
    return imagemCrua();
}

vtkImageData* CVolumeCTR::imagemCrua() {
    if (!estagioImagem->GetInputDataObject(0, 0)) return nullptr;
    estagioImagem->Update();
    return estagioImagem->GetOutput();
}

void CVolumeCTR::liberarReamostragem() {
    if (!reamostragem) return;
    // Its reslice's voxels go with its own; a view still connected to it
    // would compute them again rather than fail.
    if (vtkAlgorithm* anterior =
            reamostragem->GetNumberOfInputConnections(0) > 0 ? reamostragem->GetInputAlgorithm(0, 0) : nullptr;
        anterior && anterior != estagioImagem.Get())
        if (vtkDataObject* o = anterior->GetOutputDataObject(0)) o->ReleaseData();
    if (vtkDataObject* o = reamostragem->GetOutputDataObject(0)) o->ReleaseData();
}

void CVolumeCTR::novaReamostragem(vtkAlgorithmOutput* fonte) {
    // The stage it replaces lets its voxels go first, so a new angulation
    // never holds the old and the new resliced volume at once.
    liberarReamostragem();
    reamostragem = vtkSmartPointer<vtkReamostragemDireta>::New();
    if (fonte)
        reamostragem->SetInputConnection(fonte);
    else if (imagemCrua())
        reamostragem->SetInputConnection(estagioImagem->GetOutputPort());
    else
        return;
    reamostragem->Update();
    if (mapperVolume) {
        mapperVolume->SetInputConnection(reamostragem->GetOutputPort());
        if (volume) volume->SetMapper(mapperVolume);
    }
}

void CVolumeCTR::registrar(const QString& mensagem) const {
    if (listener)
        listener->addLog(mensagem, 0);
    else
        gravarLog(mensagem);
}

const QList<CDesenho*>* CVolumeCTR::desenhosConsulta() const {
    return cortes && cortes->editorDesenhos ? &cortes->editorDesenhos->desenhos : nullptr;
}

void CVolumeCTR::notificarTagRemovida(const QString& tag) {
    const QString t = tag.trimmed();
    if (t.isEmpty() || !listener) return;
    tagRemovida = t;
    listener->objetoAdicionado(kEventoAchadoRemovido, 0);
    tagRemovida.clear();
}

ReferenciaEstudo::ReferenciaEstudo(CVolumeCTR* estudo)
    : m_estudo(estudo), m_contexto(estudo ? estudo->contexto() : nullptr) {}
