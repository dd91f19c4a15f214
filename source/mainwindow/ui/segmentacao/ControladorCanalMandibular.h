#pragma once
// The canal of the open study, as the canal panel keeps it: the state
// record, the paths of the canal's two files in the study folder, saving
// and reopening the mask and its appearance, building the canal element from
// a mask (through GerarCanalMandibular), the canal appearance, removing
// canal elements, ending brush editing and batched renders.
//
// Files, beside each other in the study's working folder (pastaCaso), or in
// the opened study's folder (pastaEstudo) when that is empty:
//   "canal_mandibular.nii": NIfTI, unsigned 8-bit, 0 outside and 5 inside,
//     on the mask's grid (world millimetres);
//   "canal_mandibular.json": {"color": [r, g, b], "opacity": o,
//     "visible": v}, written indented.
// Both are written to a temporary name in their folder and renamed, so a
// failed save leaves the earlier files whole.
//
// Bad input: a study folder may come from another machine, so both files
// are hostile. The mask is read only through NIfTIUtils::LoadNIfTI and its
// header checks (a refused file is "nothing loaded", with a log line); the
// ".json" is read only up to 64 KB, and must be an object; its values are
// clamped.
//
// Every operation does nothing without a study (the callbacks' getter).
// UI thread.

#include "app/EstadoCanalMandibular.h"
#include "mainwindow/ui/segmentacao/CallbacksCanalMandibular.h"

#include <vtkSmartPointer.h>

#include <QPointer>

struct CAtor;
class CVolumeCTR;
class QObject;
class vtkImageData;

/// The largest appearance file read, in bytes.
constexpr qint64 kLimiteAparenciaCanal = 64 * 1024;

class ControladorCanalMandibular {
public:
    /// `painel` (not owned) guards the batched render; may be null (then
    /// nothing is rendered by agendarRenderizacao).
    ControladorCanalMandibular(QObject* painel, CallbacksCanalMandibular callbacks);

    /// The callbacks of the panel, replaced (the panel is configured after
    /// the controller is made).
    void setCallbacks(CallbacksCanalMandibular callbacks);

    EstadoCanalMandibular& estado() { return m_estado; }
    const EstadoCanalMandibular& estado() const { return m_estado; }
    /// Record to defaults, then atualizarCaminhos.
    void resetar();

    /// The crop image (input of a generation) and the canal mask image (the
    /// mask last loaded or saved; the panoramic reads it).
    vtkImageData* imagemRecorte() const { return m_imagemRecorte; }
    void setImagemRecorte(vtkImageData* im) { m_imagemRecorte = im; }
    vtkImageData* mascaraCanal() const { return m_mascaraCanal; }
    void setMascaraCanal(vtkImageData* m) { m_mascaraCanal = m; }

    void atualizarCaminhos();
    bool existeMascara() const;
    /// Opens the saved canal: true when the canal element was created.
    bool abrirCanalSalvo();
    /// The mask file as read, or null (not readable, refused by the NIfTI
    /// checks, or with a spacing or origin that is not finite and
    /// positive); the log says why.
    vtkSmartPointer<vtkImageData> carregarMascaraSalva() const;
    bool carregarAparencia();
    bool salvarAparencia();
    bool salvarMascara();
    void gerarCanal(vtkImageData* recorte, vtkImageData* mascara, bool manterVisibilidade);
    void aplicarAparencia();
    void removerElementosCanal();
    void encerrarEdicaoMascara();
    void limparCanal(bool apagarArquivos);
    /// Collapses the requests of one pass of the event loop into one 3D and
    /// one slice render; while the study holds its renders they are noted
    /// as due for the held change's end instead.
    void agendarRenderizacao(bool tresD, bool cortes);
    void atualizarPanoramica();

    /// The index of the last canal element (type 14 or a name holding
    /// "Canal Mandibular"), or -1.
    int indiceElementoCanal() const;
    /// The display colour of `cor` at `opacidade`: itself at 0.99 or more,
    /// else each channel blended toward (30, 30, 30).
    static QColor corExibida(const QColor& cor, double opacidade);

    /// The open study from the callbacks' getter (the fixed study when the
    /// getter is empty); null when there is none or the getter throws.
    CVolumeCTR* estudo() const;

private:
    void mostrarNenhumCanal();

    QPointer<QObject> m_painel;
    CallbacksCanalMandibular m_callbacks;
    EstadoCanalMandibular m_estado;
    bool m_renderizacaoPendente = false;
    bool m_pedido3d = false;
    bool m_pedidoCortes = false;
    vtkSmartPointer<vtkImageData> m_imagemRecorte;
    vtkSmartPointer<vtkImageData> m_mascaraCanal;
};
