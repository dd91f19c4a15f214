/*
 * Turns routine requests into calls on the study behind m_estudo, which is used without a null
 * check and so must outlive this object. The slice views, 3D view and element list are optional: a
 * request that needs an absent one is dropped or answered with an empty, zero, -1 or null value.
 * Element indices pass through atorElemento, whose range check serves the queries, the mesh export
 * and the type change. The step setters store values in the slice views that moverElemento later
 * reads, so they come before a move. Writing a median level finishes in a callback, while the
 * other file writes report their result or log a failure before returning.
 */
#include "volume/RotinasEstudo.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/Log.h"
#include "stores/CAtor.h"
#include "stores/ItemTemplate.h"
#include "stores/RegistroCaso.h"
#include "stores/Template.h"
#include "views/slices/CCorte2d.h"
#include "views/slices/CCortesMPR.h"
#include "views/volume3d/CListaElementos.h"
#include "views/volume3d/CVolume3d.h"
#include "volume/ArquivosVolume.h"
#include "volume/CVolumeCTR.h"
#include "volume/ExportacaoMalha.h"
#include "volume/IProgressoEstudo.h"
#include "volume/ReferencialPaciente.h"

#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

#include <algorithm>
#include <cmath>

#include <vtkActor.h>
#include <vtkCamera.h>
#include <vtkImageData.h>
#include <vtkImageProperty.h>
#include <vtkImageResliceMapper.h>
#include <vtkImageSlice.h>
#include <vtkImageThreshold.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkProp3D.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkVolume.h>

namespace {

// Picks the one prop that stands for an element, in the order ator, prop, volume. The last goes
// through SafeDownCast, so a volume field that is empty or not a vtkProp3D gives null, which
// elementoTemAtor reports as no actor and moverElemento refuses.
vtkProp3D* propDe(const CAtor* a) {
    if (!a) return nullptr;
    if (a->ator) return a->ator;
    if (a->prop) return a->prop;
    return vtkProp3D::SafeDownCast(a->volume);
}

}  // namespace

QString RotinasEstudo::medirDensidade(int tamanho) {
    // The 3D view's density readout: a cube of `tamanho` mm at the slice
    // crossing, shown as the crop box with the crop switched on.
    QString texto;
    // Without a 3D view the text stays empty, which is what the caller receives.
    if (m_estudo->volume3d) m_estudo->volume3d->calcularDensidades(tamanho, &texto);
    return texto;
}

void RotinasEstudo::definirFerramentaCortes(int ferramenta) {
    if (m_estudo->cortes) m_estudo->cortes->setFerramenta(ferramenta);
}

void RotinasEstudo::prepararPosicionamento() {
    // The first volume steps back in the slice views, so that the second
    // one can be placed over it.
    if (m_estudo->cortes && m_estudo->cortes->propriedade) m_estudo->cortes->propriedade->SetOpacity(0);
    const int n = numeroElementos();
    // Only the last element of the list is tested: with three elements that is index 2. If it is
    // not a volume, the 3D view is left as it was.
    if (n > 0 && elementoEhVolume(n - 1) && m_estudo->volume3d) m_estudo->volume3d->alternarVolumes(1);
}

void RotinasEstudo::refinarRegistro() {
    // The current image is fitted onto the second volume's image as the
    // axial view shows it (the view's own image when it has no second one):
    // the refinement composes that image's placement, so the fit is made
    // against its voxels as they lie in their own frame.
    CCortesMPR* cortes = m_estudo->cortes;
    CCorte2d* axial = cortes ? cortes->axial : nullptr;
    vtkDataSet* alvo = nullptr;
    // mapper2 alone is not enough: the second image counts only while its slice has a mapper
    // attached. Otherwise alvo stays null and the next line falls back to the view's own image.
    if (axial && axial->mapper2 && axial->imagem2 && axial->imagem2->GetMapper()) alvo = axial->mapper2->GetInput();
    if (!alvo && axial && axial->mapper) alvo = axial->mapper->GetInput();
    vtkImageData* fonte = m_estudo->imagemAtual();
    if (!fonte || !alvo) {
        gravarLog(QStringLiteral("[rotinas] refinement without a volume and an axial view"));
        return;
    }
    // Qt stacks override cursors, so this call must be matched by exactly one restore. The early
    // return above comes before it for that reason.
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    m_estudo->refinarRegistro(fonte, alvo);
    QGuiApplication::restoreOverrideCursor();
}

void RotinasEstudo::salvarVolumeStitch() {
    if (!m_estudo->salvarVolumeStitch(2)) gravarLog(QStringLiteral("[rotinas] VolumeStitch.dquz nao gravado"));
}

int RotinasEstudo::numeroElementos() const {
    // This count is also the upper bound atorElemento checks against, so a study without a list
    // has no valid index.
    return m_estudo->elementos ? m_estudo->elementos->elementos.size() : 0;
}

int RotinasEstudo::tipoElemento(int indice) const {
    const CAtor* a = atorElemento(indice);
    // -1 means that no element exists at this index, as opposed to a stored type.
    return a ? a->tipo : -1;
}

void RotinasEstudo::definirTipoElemento(int indice, int tipo) {
    if (CAtor* a = atorElemento(indice)) a->tipo = tipo;
}

QString RotinasEstudo::arquivoElemento(int indice) const {
    // Imported elements carry their file in their name.
    const CAtor* a = atorElemento(indice);
    return a ? a->nome : QString();
}

bool RotinasEstudo::elementoTemAtor(int indice) const {
    return propDe(atorElemento(indice)) != nullptr;
}

bool RotinasEstudo::exportarMalha(int indice, const ExportacaoMalha& o) {
    exportacaoMalha::Opcoes opcoes;
    opcoes.formato = o.formato;
    opcoes.girarX = o.girarX;
    opcoes.girarY = o.girarY;
    opcoes.girarZ = o.girarZ;
    opcoes.articulador = o.articulador;
    opcoes.posicionado = o.posicionado;
    QString erro;
    // The leading :: is required: inside this method the plain name finds the member exportarMalha
    // and hides the free function that does the writing.
    if (::exportarMalha(*m_estudo, atorElemento(indice), opcoes, nullptr, 0, nullptr, &erro)) return true;
    gravarLog(QStringLiteral("[rotinas] malha do elemento %1 nao gravada: %2").arg(indice).arg(erro));
    return false;
}

unsigned RotinasEstudo::numeroCaso() const {
    return m_estudo->caso ? static_cast<unsigned>(m_estudo->caso->seqAtend) : 0u;
}

QString RotinasEstudo::pastaCaso() const {
    return m_estudo->pastaCaso;
}

namespace {
// One request key per level.
const char kDonosNivel[CVolumeCTR::kSlotsImagem] = {};
}  // namespace

void RotinasEstudo::gravarNivelMediana(int nivel, const QString& caminho, std::function<void(bool)> feito) {
    // Level 0 is refused along with anything past the last slot, and feito is told at once. The
    // check also keeps the index into kDonosNivel in range.
    if (nivel < 1 || nivel >= CVolumeCTR::kSlotsImagem) {
        if (feito) feito(false);
        return;
    }
    // The level's median-filtered copy of the volume (kept in its slot),
    // shown in the 3D view and written uncompressed once the study's level
    // builder has it. Each level asks on its own behalf, so that the two
    // levels of the routine do not replace each other's request.
    CVolumeCTR* estudo = m_estudo;
    // The address of the level's array entry is the key, not its content. The callback may run
    // after this method has returned, so path and feito are captured by value, and the study
    // pointer is captured instead of this object.
    estudo->pedirNivel(nivel, &kDonosNivel[nivel], [estudo, nivel, caminho, feito](bool pronto, vtkImageData* imagem) {
        bool gravado = false;
        // A level image that is the study's current image is not written and is reported as not
        // saved, just like a build that failed.
        if (pronto && imagem && imagem != estudo->imagemAtual()) {
            if (estudo->volume3d) {
                // The level is shown before it is saved, so a failed write still leaves it in the
                // 3D view.
                estudo->volume3d->definirEntrada3d(imagem, true);
                estudo->renderizar3d();
            }
            QString erro;
            gravado = ozra::volume::salvarVolumeArquivo(caminho, imagem, 0, &erro);
            if (!gravado) gravarLog(QStringLiteral("[rotinas] nivel %1 nao gravado: %2").arg(nivel).arg(erro));
        }
        // Reached on success and on failure alike, so a caller waiting for the level is released
        // either way.
        if (feito) feito(gravado);
    });
}

void RotinasEstudo::gravarVolumeCarregado(const QString& caminho, int nivel) {
    if (!m_estudo->exportarVolume(caminho, nivel, true, false, 0))
        gravarLog(QStringLiteral("[rotinas] volume nao gravado: %1").arg(caminho));
}

void RotinasEstudo::mostrarProgresso(bool mostrar) {
    if (!m_estudo->progresso) return;
    if (mostrar) {
        m_estudo->progresso->mostrar();
        return;
    }
    // Ending the display goes through the study as progress 100, not through a call on the
    // progress object.
    m_estudo->setProgresso(100);
}

void RotinasEstudo::limiarImagem(int modo, int inferior, int superior, bool imagemOriginal) {
    if (CVolume3d* v = m_estudo->volume3d) v->aplicarFaixaLimiar(modo, inferior, superior, imagemOriginal);
}

void RotinasEstudo::calcularViasAereas(int modo, int nivel) {
    if (m_estudo->volume3d) m_estudo->volume3d->executarFerramentaVolume(modo, nivel);
}

void RotinasEstudo::ajustarZoom3d() {
    CVolume3d* v = m_estudo->volume3d;
    vtkCamera* camera = v && v->renderizador ? v->renderizador->GetActiveCamera() : nullptr;
    if (!camera) return;
    const double* l = m_estudo->limites;
    // In VTK the parallel scale is half the visible height in world units. The longest edge of the
    // bounds sets it: edges of 150, 150 and 90 give 150 / 30 = 5, so 10 units are visible from top
    // to bottom.
    camera->SetParallelScale(std::max({l[1] - l[0], l[3] - l[2], l[5] - l[4]}) / 30.0);
    double posicao[3], direcao[3];
    // The present viewing direction is the default; it is kept when there is no usable curve or
    // its first two points coincide.
    camera->GetDirectionOfProjection(direcao);
    const CAtor* selecionado = m_estudo->elementos ? m_estudo->elementos->primeiroSelecionado() : nullptr;
    const Template* curva = selecionado ? selecionado->curva.get() : nullptr;
    // Two points are the minimum that gives a direction; a shorter curve is treated as no curve.
    if (curva && curva->itens.size() >= 2) {
        // One unit into the curve, looking along it.
        const ItemTemplate& a = curva->itens.at(0);
        const ItemTemplate& b = curva->itens.at(1);
        double d[3] = {b.x - a.x, b.y - a.y, b.z - a.z};
        // Normalize returns the length before scaling, so 0 means coincident points and no
        // direction to copy. With a = (10, 0, 0) and b = (10, 0, 4), direcao becomes (0, 0, 1),
        // the camera stands at (10, 0, 1) and looks at (10, 0, 2).
        if (vtkMath::Normalize(d) > 0) std::copy(d, d + 3, direcao);
        const double inicio[3] = {a.x, a.y, a.z};
        for (int e = 0; e < 3; ++e) posicao[e] = inicio[e] + direcao[e];
    } else {
        // Without a curve: where the slice planes cross.
        const CCortesMPR* c = m_estudo->cortes;
        if (!c || !c->sagital || !c->coronal || !c->axial) return;
        // Each view's slice position supplies the coordinate along its own normal: sagittal x,
        // coronal y, axial z.
        posicao[0] = c->sagital->posicaoCorte();
        posicao[1] = c->coronal->posicaoCorte();
        posicao[2] = c->axial->posicaoCorte();
    }
    camera->SetPosition(posicao);
    camera->SetFocalPoint(posicao[0] + direcao[0], posicao[1] + direcao[1], posicao[2] + direcao[2]);
    // The clipping range belongs to the old camera position; unless it is recomputed after the
    // move, geometry near the new one could be cut away.
    v->renderizador->ResetCameraClippingRange();
    m_estudo->renderizar3d();
}

void RotinasEstudo::posicionarCamera3d(char vista) {
    m_estudo->posicionarCamera3d(vista, true);
}

bool RotinasEstudo::gravarSuperficieCranio(const QString& formato, QString* arquivo) {
    const QString f = formato.toLower();
    // Preset for the case where no folder is known or it cannot be created; the other failures
    // replace it before the log line.
    QString erro = QStringLiteral("the study has no folder");
    if (f != QLatin1String("ply") && f != QLatin1String("obj")) {
        erro = QStringLiteral("no skull surface as %1").arg(formato);
    } else {
        // Into the case folder (never the DICOM source folder), where the
        // study lies in the patient.
        const QString pasta = !m_estudo->pastaCaso.isEmpty() ? m_estudo->pastaCaso : m_estudo->pastaEstudo;
        if (!pasta.isEmpty() && QDir().mkpath(pasta)) {
            // The lower-cased format doubles as the file extension, so "PLY" writes Cranio.ply.
            const QString caminho = QDir(pasta).filePath(QStringLiteral("Cranio.") + f);
            const EixosPaciente referencial = ozra::volume::referencialAtual(*m_estudo);
            if (exportacaoMalha::gerarSuperficieArquivo(m_estudo->imagemAtual(), caminho, 400, &erro, &referencial)) {
                // The path is handed out only on success; on failure the caller's string is left
                // untouched.
                if (arquivo) *arquivo = caminho;
                return true;
            }
        }
    }
    gravarLog(QStringLiteral("[rotinas] superficie nao gravada: %1").arg(erro));
    return false;
}

int RotinasEstudo::elementoSelecionado() const {
    const int i = m_estudo->elementoSelecionado;
    // An index left over from a longer list is reported as -1, so callers can use the result
    // directly with atorElemento.
    return i >= 0 && i < numeroElementos() ? i : -1;
}

bool RotinasEstudo::elementoEhVolume(int indice) const {
    const CAtor* a = atorElemento(indice);
    // Looks at the volume field alone, whereas propDe would prefer ator or prop if either is set.
    return a && vtkVolume::SafeDownCast(a->volume) != nullptr;
}

CAtor* RotinasEstudo::atorElemento(int indice) const {
    // Covers negative indices and a missing list too, since the count is then 0; the list can
    // therefore be dereferenced below.
    if (indice < 0 || indice >= numeroElementos()) return nullptr;
    return m_estudo->elementos->elementos.at(indice);
}

void RotinasEstudo::definirPassoGraus(int centesimos) {
    // Stored in hundredths of a degree and divided only in moverElemento: 150 means 1.5 degrees.
    if (m_estudo->cortes) m_estudo->cortes->passoGiro = centesimos;
}

void RotinasEstudo::definirPassoMM(int centesimos) {
    if (m_estudo->cortes) m_estudo->cortes->passoMovimento = centesimos;
}

void RotinasEstudo::moverElemento(CAtor* ator, const QString& acao, int tipo) {
    vtkProp3D* p = propDe(ator);
    CCortesMPR* cortes = m_estudo->cortes;
    // The lookup tables below are indexed by tipo, so values outside 1 to 3 must stop here; entry
    // 0 of each table is only filler.
    if (!p || !cortes || tipo < 1 || tipo > 3) return;
    // The view's plane: its normal, its horizontal and its vertical axis
    // (1 coronal: x and z about y; 2 sagittal: y and z about x; 3 axial: x
    // and y about z).
    static const int normal[4] = {0, 1, 0, 2};
    static const int horizontal[4] = {0, 0, 1, 0};
    static const int vertical[4] = {0, 2, 2, 1};
    const double graus = cortes->passoGiro / 100.0;
    const double mm = cortes->passoMovimento / 100.0;
    double passo[3] = {0, 0, 0};
    if (acao == QLatin1String("btnGirarE") || acao == QLatin1String("btnGirarD")) {
        double eixo[3] = {0, 0, 0};
        eixo[normal[tipo]] = 1;
        const double* centro = p->GetCenter();
        p->SetOrigin(centro[0], centro[1], centro[2]);
        // RotateWXYZ takes degrees; the two buttons turn by the same step in opposite senses about
        // the view's normal.
        p->RotateWXYZ(acao == QLatin1String("btnGirarE") ? graus : -graus, eixo[0], eixo[1], eixo[2]);
    } else if (acao == QLatin1String("btnSobe") || acao == QLatin1String("btnDesce")) {
        // With tipo 3, a stored step of 50 and btnSobe, the prop moves by (0, 0.5, 0).
        passo[vertical[tipo]] = acao == QLatin1String("btnSobe") ? mm : -mm;
        p->AddPosition(passo);
    } else if (acao == QLatin1String("btnEsquerda") || acao == QLatin1String("btnDireita")) {
        passo[horizontal[tipo]] = acao == QLatin1String("btnDireita") ? mm : -mm;
        p->AddPosition(passo);
    } else {
        // An unknown action leaves before the study is marked as altered or anything is redrawn.
        return;
    }
    m_estudo->alterado = true;
    m_estudo->renderizar3d();
    cortes->renderizarCortes();
}

QObject* RotinasEstudo::contexto() const {
    return m_estudo->contexto();
}

QSize RotinasEstudo::tamanhoVistas() const {
    const CCortesMPR* c = m_estudo->cortes;
    // Width comes from the sagittal window and height from the axial one; either is 0 on its own
    // when its view or window is absent.
    const int largura = c && c->sagital && c->sagital->janela ? c->sagital->janela->GetSize()[0] : 0;
    const int altura = c && c->axial && c->axial->janela ? c->axial->janela->GetSize()[1] : 0;
    return QSize(largura, altura);
}
