/*
 * Keeps the canal state behind the panel and moves it between the study folder, the scene and the
 * brush engine. New and saved canals both pass through gerarCanal, which calls
 * GerarCanalMandibular with either a volume or a loaded mask and then applies colour and
 * visibility. Saving goes the other way, preferring the brush engine's current mask to the one
 * held here. The study is asked for anew in each operation, and render requests are gathered into
 * one deferred pass. The file paths live in the state, so they must be recomputed when the study
 * changes.
 */
#include "mainwindow/ui/segmentacao/ControladorCanalMandibular.h"

#include "app/CInteracaoUsuario.h"
#include "app/Log.h"
#include "app/Traducao.h"
#include "platform/GravacaoSegura.h"
#include "platform/JsonExterno.h"
#include "portas/IEventListener.h"
#include "segmentation/CDynamicSegEngine.h"
#include "segmentation/GerarCanalMandibular.h"
#include "stores/CAtor.h"
#include "views/slices/CCorte2d.h"
#include "views/slices/CCortesMPR.h"
#include "views/volume3d/CListaElementos.h"
#include "volume/CVolumeCTR.h"
#include "volume/ReferencialPaciente.h"
#include "volume/nifti/NIfTIUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>
#include <QTreeWidget>

#include <vtkActor.h>
#include <vtkImageData.h>
#include <vtkImageProperty.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkProp.h>
#include <vtkProp3D.h>
#include <vtkProperty.h>

#include <algorithm>
#include <cmath>
#include <exception>

namespace {

const char* const kNomeCanal = "Canal Mandibular";

// Either sign is enough: the type finds canals whatever the language of their name, the name finds
// those carrying another type.
bool ehElementoCanal(const CAtor* a) {
    return a && (a->tipo == 14 || a->nome.contains(QLatin1String(kNomeCanal)));
}

/// The "color" entry k: an integer clamped to 0..255, or `padrao`.
int componenteCor(const QJsonArray& a, int k, int padrao) {
    // An index past the end gives an undefined value, which is no number and so yields `padrao`.
    const QJsonValue v = a.at(k);
    if (!v.isDouble()) return padrao;
    const double d = v.toDouble();
    // A fraction such as 12.5 is refused and gives `padrao`, while whole numbers out of range are
    // clamped: 300 becomes 255 and -4 becomes 0.
    if (!std::isfinite(d) || d != std::floor(d)) return padrao;
    return static_cast<int>(std::clamp(d, 0.0, 255.0));
}

/// A mask file from elsewhere may carry any spacing and origin: the surface
/// and the overlay need finite ones, with a spacing above 0.
bool geometriaValida(vtkImageData* m) {
    const double* e = m->GetSpacing();
    const double* o = m->GetOrigin();
    for (int a = 0; a < 3; ++a)
        if (!std::isfinite(e[a]) || !(e[a] > 0) || !std::isfinite(o[a])) return false;
    return true;
}

}  // namespace

ControladorCanalMandibular::ControladorCanalMandibular(QObject* painel, CallbacksCanalMandibular callbacks)
    : m_painel(painel), m_callbacks(std::move(callbacks)) {
    // Needs m_callbacks already set, because the paths come from the study that the callbacks
    // supply.
    atualizarCaminhos();
}

// Does not recompute the paths; when the new callbacks lead to another study, atualizarCaminhos or
// resetar has to follow.
void ControladorCanalMandibular::setCallbacks(CallbacksCanalMandibular callbacks) {
    m_callbacks = std::move(callbacks);
}

// Callers ask each time instead of keeping the pointer, since the open study can change between
// two calls, above all before a deferred render. An exception from the getter counts as no study.
CVolumeCTR* ControladorCanalMandibular::estudo() const {
    if (!m_callbacks.estudo) return m_callbacks.volume;
    try {
        return m_callbacks.estudo();
    } catch (...) {
        return nullptr;
    }
}

// Resets the state and its paths only. The held mask and cropped image stay until limparCanal, and
// the scene is not touched.
void ControladorCanalMandibular::resetar() {
    m_estado = EstadoCanalMandibular();
    atualizarCaminhos();
}

// For a case folder "/x/caso" this gives "/x/caso/canal_mandibular.nii" and
// "/x/caso/canal_mandibular.json". Without a study or folder both paths are empty, which the other
// methods test before touching a file.
void ControladorCanalMandibular::atualizarCaminhos() {
    m_estado.caminhoMascara.clear();
    if (CVolumeCTR* e = estudo()) {
        const QString pasta = !e->pastaCaso.isEmpty() ? e->pastaCaso : e->pastaEstudo;
        if (!pasta.isEmpty()) m_estado.caminhoMascara = QDir(pasta).filePath(QStringLiteral("canal_mandibular.nii"));
    }
    if (m_estado.caminhoMascara.isEmpty()) {
        m_estado.caminhoAparencia.clear();
        return;
    }
    const QFileInfo fi(m_estado.caminhoMascara);
    m_estado.caminhoAparencia = fi.absolutePath() + QDir::separator() + fi.completeBaseName() + QStringLiteral(".json");
}

// The empty path is tested first, and a folder of that name does not count as a mask.
bool ControladorCanalMandibular::existeMascara() const {
    return !m_estado.caminhoMascara.isEmpty() && QFileInfo(m_estado.caminhoMascara).isFile();
}

// Searches from the end, so of several canals the one added last is chosen. The index holds only
// until the element list changes.
int ControladorCanalMandibular::indiceElementoCanal() const {
    CVolumeCTR* e = estudo();
    if (!e || !e->elementos) return -1;
    for (int i = e->elementos->elementos.size() - 1; i >= 0; --i)
        if (ehElementoCanal(e->elementos->elementos.at(i))) return i;
    return -1;
}

void ControladorCanalMandibular::mostrarNenhumCanal() {
    CInteracaoUsuario::Mensagem m;
    m.icone = CInteracaoUsuario::Icone::Informacao;
    m.titulo = textoIdioma(QStringLiteral("Canal Mandibular"), QStringLiteral("Mandibular Canal"));
    m.texto = textoIdioma(
        QStringLiteral("Nenhum canal mandibular foi identificado neste volume. A segmentação não foi criada."),
        QStringLiteral("No mandibular canal was identified in this volume. The segmentation was not created."));
    m.botoes = CInteracaoUsuario::Ok;
    m.padrao = CInteracaoUsuario::Ok;
    mostrarMensagem(m);
}

// Rebuilds the canal from its saved mask, without running the model. It returns false when there
// is no study or file, when the mask cannot be read, or when it is empty; only the empty mask
// leads to the files being deleted.
bool ControladorCanalMandibular::abrirCanalSalvo() {
    if (!estudo() || !existeMascara()) return false;
    m_mascaraCanal = carregarMascaraSalva();
    if (!m_mascaraCanal) return false;
    double faixa[2] = {0, 0};
    const bool temEscalares = m_mascaraCanal->GetPointData() && m_mascaraCanal->GetPointData()->GetScalars();
    if (temEscalares) m_mascaraCanal->GetScalarRange(faixa);
    if (temEscalares && faixa[1] > 0) {
        // The default is set first because carregarAparencia leaves the state alone when its file
        // is missing. Both come before gerarCanal, which uses the colour and the visibility.
        m_estado.visible = true;
        carregarAparencia();
        // A second reference for the length of the call: gerarCanal clears m_mascaraCanal when
        // nothing is found, while its parameter is a plain pointer.
        vtkSmartPointer<vtkImageData> mascara = m_mascaraCanal;
        gerarCanal(nullptr, mascara, true);
        m_estado.canalSalvo = true;
        if (m_callbacks.atualizarPainel) m_callbacks.atualizarPainel();
        return m_estado.possuiCanal;
    }
    // The file was readable but holds no value above 0. It is removed with its appearance file, so
    // the next opening does not find an empty canal again.
    m_mascaraCanal = nullptr;
    QFile::remove(m_estado.caminhoMascara);
    if (!m_estado.caminhoAparencia.isEmpty()) QFile::remove(m_estado.caminhoAparencia);
    mostrarNenhumCanal();
    m_estado.canalSalvo = false;
    m_estado.possuiMascara = false;
    m_estado.possuiCanal = false;
    if (m_callbacks.atualizarPainel) m_callbacks.atualizarPainel();
    return false;
}

vtkSmartPointer<vtkImageData> ControladorCanalMandibular::carregarMascaraSalva() const {
    if (!existeMascara()) return nullptr;
    // The mask lies in the patient's frame (for other programs); it comes
    // back into the study's world. A mask of an older case has its own.
    CVolumeCTR* aberto = estudo();
    const EixosPaciente referencial = aberto ? ozra::volume::referencialAtual(*aberto) : EixosPaciente{};
    const std::string caminho = QFile::encodeName(m_estado.caminhoMascara).toStdString();
    vtkSmartPointer<vtkImageData> m = referencial.conhecido ? NIfTIUtils::LoadNIfTI(caminho, &referencial.paraLps[0][0])
                                                            : NIfTIUtils::LoadNIfTI(caminho);
    // An unreadable mask and one with unusable geometry end alike, with a log line and null. The
    // file itself stays on disk.
    if (!m || !geometriaValida(m)) {
        gravarLog(QStringLiteral("Canal Mandibular: a mascara %1 foi recusada ou nao pode ser lida")
                      .arg(m_estado.caminhoMascara));
        return nullptr;
    }
    return m;
}

// A missing, oversized or malformed file returns false and leaves the state as it was. Once the
// object is read, a missing opacity means 1.0 and a missing visibility means shown, whatever the
// state held before.
bool ControladorCanalMandibular::carregarAparencia() {
    if (m_estado.caminhoAparencia.isEmpty()) return false;
    QFile f(m_estado.caminhoAparencia);
    if (!QFileInfo(f).isFile() || !f.open(QIODevice::ReadOnly)) return false;
    // A file from another machine: never more than the limit in memory.
    const QByteArray dados = f.read(kLimiteAparenciaCanal + 1);
    // One byte more than the limit was requested, so a file exactly at the limit is accepted and a
    // longer one is noticed without reading it all.
    if (dados.size() > kLimiteAparenciaCanal) {
        gravarLog(QStringLiteral("Canal Mandibular: %1 passa de %2 bytes e foi ignorado")
                      .arg(m_estado.caminhoAparencia)
                      .arg(kLimiteAparenciaCanal));
        return false;
    }
    QJsonParseError erro{};
    const QJsonDocument doc = ozra::plataforma::lerJson(dados, &erro);
    if (erro.error != QJsonParseError::NoError || !doc.isObject()) {
        gravarLog(QStringLiteral("Canal Mandibular: %1 nao e um objeto JSON").arg(m_estado.caminhoAparencia));
        return false;
    }
    const QJsonObject o = doc.object();
    const QJsonArray cor = o.value(QStringLiteral("color")).toArray();
    // With fewer than three entries the current colour stays. Otherwise each bad entry takes its
    // own default: [10, "x", 300] gives 10, 77 and 255.
    if (cor.size() > 2)
        m_estado.color = QColor(componenteCor(cor, 0, 255), componenteCor(cor, 1, 77), componenteCor(cor, 2, 77));
    double opacidade = 1.0;
    const QJsonValue vo = o.value(QStringLiteral("opacity"));
    if (vo.isDouble() && std::isfinite(vo.toDouble())) opacidade = vo.toDouble();
    // The stored value is brought into 0..1, so 1.7 becomes 1.0.
    m_estado.opacity = std::clamp(opacidade, 0.0, 1.0);
    const QJsonValue vv = o.value(QStringLiteral("visible"));
    m_estado.visible = vv.isBool() ? vv.toBool() : true;
    return true;
}

bool ControladorCanalMandibular::salvarAparencia() {
    if (m_estado.caminhoAparencia.isEmpty()) return false;
    QJsonObject o;
    // Stored as three whole numbers from 0 to 255, the form componenteCor accepts when the file is
    // read back.
    o.insert(QStringLiteral("color"), QJsonArray{m_estado.color.red(), m_estado.color.green(), m_estado.color.blue()});
    o.insert(QStringLiteral("opacity"), m_estado.opacity);
    o.insert(QStringLiteral("visible"), m_estado.visible);
    QString erro;
    if (!ozra::plataforma::gravarArquivoSeguro(m_estado.caminhoAparencia,
                                               QJsonDocument(o).toJson(QJsonDocument::Indented), &erro)) {
        gravarLog(
            QStringLiteral("Canal Mandibular: nao foi possivel gravar %1: %2").arg(m_estado.caminhoAparencia, erro));
        return false;
    }
    return true;
}

// Saves the mask and then the appearance. The voxels come from the brush engine, or else from the
// mask held here; with neither, only the appearance is written.
bool ControladorCanalMandibular::salvarMascara() {
    CVolumeCTR* e = estudo();
    if (!e) return false;
    const int indice = indiceElementoCanal();
    // With no mask in memory, none on disk and no canal element there is nothing to save, not even
    // an appearance.
    if (!m_mascaraCanal && !existeMascara() && indice < 0) return false;
    if (m_estado.caminhoMascara.isEmpty()) return false;
    if (indice >= 0) {
        const CAtor* a = e->elementos->elemento(indice);
        // Visibility is read from the scene, because the element can be shown or hidden without
        // passing through this controller. Without an actor, status 0 counts as visible.
        m_estado.visible = a->ator ? a->ator->GetVisibility() != 0 : a->status == 0;
    }
    // The snapshot carries the brush corrections, so it goes before m_mascaraCanal, which may
    // still be the mask as loaded.
    vtkSmartPointer<vtkImageData> mascara = CDynamicSegEngine::Instance().GetMaskSnapshot();
    if (!mascara && m_mascaraCanal) {
        mascara = vtkSmartPointer<vtkImageData>::New();
        mascara->DeepCopy(m_mascaraCanal);
    }
    if (!mascara) return salvarAparencia();
    QDir().mkpath(QFileInfo(m_estado.caminhoMascara).absolutePath());
    const EixosPaciente referencial = ozra::volume::referencialAtual(*e);
    const std::string caminho = QFile::encodeName(m_estado.caminhoMascara).toStdString();
    // Uses the matrix under the same condition as carregarMascaraSalva. If the two differed, the
    // canal would come back displaced.
    if (!(referencial.conhecido ? NIfTIUtils::SaveNIfTI(caminho, mascara, -1, &referencial.paraLps[0][0])
                                : NIfTIUtils::SaveNIfTI(caminho, mascara, -1))) {
        gravarLog(QStringLiteral("Canal Mandibular: nao foi possivel gravar %1").arg(m_estado.caminhoMascara));
        // Leaves before the flags and the held mask change, so the state does not claim a save
        // that failed.
        return false;
    }
    // The saved mask becomes the held one, so a later save without a snapshot still includes the
    // corrections.
    m_mascaraCanal = mascara;
    m_estado.possuiMascara = true;
    m_estado.canalSalvo = true;
    return salvarAparencia();
}

// Takes either a volume to segment or a ready mask. `manterVisibilidade` is for a saved canal,
// whose hidden state must survive the rebuild. No question is asked from here.
void ControladorCanalMandibular::gerarCanal(vtkImageData* recorte, vtkImageData* mascara, bool manterVisibilidade) {
    CVolumeCTR* e = estudo();
    if (!e) return;
    bool nada = false;
    // Take adopts the reference that the function already added for its caller. A plain assignment
    // would add another one and the mesh would not be freed.
    const vtkSmartPointer<vtkPolyData> malha = vtkSmartPointer<vtkPolyData>::Take(GerarCanalMandibular(
        recorte, e, static_cast<float>(m_estado.color.redF()), static_cast<float>(m_estado.color.greenF()),
        static_cast<float>(m_estado.color.blueF()), static_cast<float>(m_estado.opacity), mascara, true, &nada));
    // Nothing found: the held images, the overlay and the brush mask are dropped before the
    // message, so that no earlier mask can still be edited or saved as this result.
    if (nada) {
        m_imagemRecorte = nullptr;
        m_mascaraCanal = nullptr;
        encerrarEdicaoMascara();
        m_estado.possuiMascara = false;
        m_estado.possuiCanal = false;
        m_estado.visible = false;
        m_estado.canalSalvo = false;
        mostrarNenhumCanal();
        return;
    }
    const int total = e->elementos ? e->elementos->elementos.size() : 0;
    m_estado.possuiCanal = malha && total > 0;
    m_estado.possuiMascara = mascara || m_mascaraCanal;
    // With `manterVisibilidade` true a stored false stays false; with it false, a new canal is
    // shown whatever the state said before.
    m_estado.visible = m_estado.possuiCanal && (!manterVisibilidade || m_estado.visible);
    if (m_estado.possuiCanal) {
        // The canal was appended by the generation, so it is the last element, total - 1.
        if (m_estado.visible)
            e->mostrarElemento(total - 1);
        else
            e->ocultarElemento(total - 1);
    }
    aplicarAparencia();
}

// Imitates transparency by mixing the colour with a grey of 30. At opacity 0.5, (255, 77, 77)
// becomes (143, 54, 54): 127.5 + 15 rounds to 143 and 38.5 + 15 to 54. From 0.99 up the colour is
// returned unchanged, and a non-finite opacity counts as 1.
QColor ControladorCanalMandibular::corExibida(const QColor& cor, double opacidade) {
    const double o = std::clamp(std::isfinite(opacidade) ? opacidade : 1.0, 0.0, 1.0);
    if (o >= 0.99) return cor;
    const auto canal = [o](int c) {
        const double v = std::floor(c * o + 30.0 * (1.0 - o) + 0.5);
        return static_cast<int>(std::clamp(v, 0.0, 255.0));
    };
    return QColor(canal(cor.red()), canal(cor.green()), canal(cor.blue()));
}

// Can be called at any time; it does nothing without a study or a canal element.
void ControladorCanalMandibular::aplicarAparencia() {
    CVolumeCTR* e = estudo();
    const int indice = indiceElementoCanal();
    if (!e || indice < 0) return;
    CAtor* a = e->elementos->elemento(indice);
    if (!a) return;
    const QColor cor = m_estado.color.isValid() ? m_estado.color : QColor(255, 77, 77);
    const double o = std::clamp(std::isfinite(m_estado.opacity) ? m_estado.opacity : 1.0, 0.0, 1.0);
    const QColor exibida = corExibida(cor, o);
    for (vtkActor* ator : {a->ator, a->ator2})
        if (ator) {
            // The actors stay opaque, since the requested opacity is already mixed into the
            // colour. Lowering it here as well would apply it twice.
            ator->GetProperty()->SetOpacity(1.0);
            ator->GetProperty()->SetColor(exibida.redF(), exibida.greenF(), exibida.blueF());
        }
    // The element keeps the opacity asked for, not the 1.0 given to its actors.
    a->opacidade = o;
    if (a->prop)
        if (auto* p = vtkActor::SafeDownCast(a->prop)) p->GetProperty()->SetOpacity(1.0);
    if (e->cortes && e->cortes->propriedade2) {
        // The slice overlay is either fully shown or hidden; it follows the visibility, not the
        // opacity.
        e->cortes->propriedade2->SetOpacity(m_estado.visible ? 1.0 : 0.0);
        e->cortes->propriedade2->Modified();
    }
}

// Takes the canal out of the scene and the tree. The mask, the state flags and the files are left
// to limparCanal.
void ControladorCanalMandibular::removerElementosCanal() {
    CVolumeCTR* e = estudo();
    if (!e || !e->elementos) return;
    // Runs backwards, so that a removal does not shift the entries still to be visited.
    for (int i = e->elementos->elementos.size() - 1; i >= 0; --i)
        if (ehElementoCanal(e->elementos->elementos.at(i))) e->elementos->removerAtores(i);
    // Also backwards. takeTopLevelItem hands the item to the caller, hence the delete.
    if (QTreeWidget* lista = m_callbacks.listaElementos)
        for (int r = lista->topLevelItemCount() - 1; r >= 0; --r)
            if (lista->topLevelItem(r)->text(0).contains(QLatin1String(kNomeCanal))) delete lista->takeTopLevelItem(r);
    if (m_callbacks.elementosAlterados) m_callbacks.elementosAlterados();
    agendarRenderizacao(true, true);
}

// Ends mask editing on the slices: the overlay images go, the base image returns to full opacity,
// and the shared brush engine is left without mask or target. The 3D element is not removed.
void ControladorCanalMandibular::encerrarEdicaoMascara() {
    CVolumeCTR* e = estudo();
    if (!e || !e->cortes) return;
    for (CCorte2d* c : {e->cortes->axial, e->cortes->sagital, e->cortes->coronal})
        if (c) c->setImagem(nullptr);
    if (e->cortes->propriedade) e->cortes->propriedade->SetOpacity(1.0);
    if (e->cortes->propriedade2) e->cortes->propriedade2->SetOpacity(0.0);
    CDynamicSegEngine& motor = CDynamicSegEngine::Instance();
    motor.Initialize(e, nullptr);
    motor.SetTargetActor(nullptr);
    agendarRenderizacao(false, true);
}

// Forgets the canal without touching the scene; removerElementosCanal and encerrarEdicaoMascara do
// that part. With `apagarArquivos` false the files stay, and abrirCanalSalvo can bring the canal
// back.
void ControladorCanalMandibular::limparCanal(bool apagarArquivos) {
    if (apagarArquivos) {
        if (!m_estado.caminhoMascara.isEmpty()) QFile::remove(m_estado.caminhoMascara);
        if (!m_estado.caminhoAparencia.isEmpty()) QFile::remove(m_estado.caminhoAparencia);
    }
    m_imagemRecorte = nullptr;
    m_mascaraCanal = nullptr;
    m_estado.possuiMascara = m_estado.possuiCanal = m_estado.visible = m_estado.canalSalvo = false;
    m_estado.recortando = m_estado.ocupado = m_estado.alterado = false;
}

void ControladorCanalMandibular::agendarRenderizacao(bool tresD, bool cortes) {
    CVolumeCTR* e = estudo();
    if (!e) return;
    // While the study holds its renders (the open filling its panes), the
    // views asked for are noted as due: the change renders each once at its
    // end, pane by pane. Queued, they would be made while the change lets
    // the event loop run, the 3D frame and every pane at once, holding the
    // window, and then made again.
    if (e->rendersSegurados()) {
        if (tresD) e->renderizar3d();
        if (cortes && e->cortes) e->cortes->renderizarCortes();
        // These views are already noted as due, so they must not be queued as well. The deferred
        // pass is still scheduled, for the panoramic.
        tresD = cortes = false;
    }
    // Requests add up until the pass runs: a call for 3D followed by one for the slices gives a
    // single pass that renders both once.
    m_pedido3d = m_pedido3d || tresD;
    m_pedidoCortes = m_pedidoCortes || cortes;
    if (m_renderizacaoPendente || !m_painel) return;
    m_renderizacaoPendente = true;
    QPointer<QObject> painel = m_painel;
    // The panel is the timer's context, so the call is dropped if the panel is destroyed first.
    // The lambda also uses `this`, so the controller must live as long as the panel.
    QTimer::singleShot(0, m_painel.data(), [this, painel]() {
        if (!painel) return;
        // Cleared before rendering, so a request made during the renders schedules a new pass
        // instead of being lost.
        m_renderizacaoPendente = false;
        CVolumeCTR* e = estudo();
        if (!e) return;
        const bool r3d = m_pedido3d, rCortes = m_pedidoCortes;
        // Copied and cleared first for the same reason: clearing after the renders would wipe out
        // requests made meanwhile.
        m_pedido3d = m_pedidoCortes = false;
        if (r3d) e->renderizar3d();
        if (rCortes && e->cortes) e->cortes->renderizarCortes();
        if (m_callbacks.atualizarPanoramica) m_callbacks.atualizarPanoramica();
    });
}

// Refreshes the canals only while the panoramic is visible.
void ControladorCanalMandibular::atualizarPanoramica() {
    CVolumeCTR* e = estudo();
    if (e && e->listener && e->listener->isPanVisible()) e->listener->atualizarCanaisFastPan();
}
