#pragma once
// What the main window hands the mandibular-canal panel when it builds it
// (MandibularCanalWidget::configurar), and what the panel lends its canal
// controller (ControladorCanalMandibular). Every entry may be empty: the
// panel and the controller then skip what it serves. UI thread.

#include <QPointer>
#include <QString>
#include <QToolButton>

#include <functional>

class CVolumeCTR;
class QDoubleSpinBox;
class QSlider;
class QTabWidget;
class QTreeWidget;
class QWidget;

struct CallbacksCanalMandibular {
    /// The study, used only when `estudo` (the getter) is empty.
    CVolumeCTR* volume = nullptr;
    /// The open study, or null (may throw: then there is none).
    std::function<CVolumeCTR*()> estudo;
    /// The window's segmentation tool button: checked while the panel is
    /// open, unchecked when it closes. The window may rebuild its tool
    /// buttons: a button gone since is skipped, never reached.
    QPointer<QToolButton> botaoFerramenta;
    /// Hidden when the brush or the eraser is switched on.
    QWidget* ocultarNaEdicao = nullptr;
    /// Kept at the brush size in tenths of a millimetre, without signals.
    QSlider* sliderTamanho = nullptr;
    /// Kept at the brush size in millimetres, without signals.
    QDoubleSpinBox* spinTamanho = nullptr;
    /// `abrirAbaCanal` makes `abaAtores` the current page of `abas`.
    QTabWidget* abas = nullptr;
    QWidget* abaAtores = nullptr;
    /// The elements panel's tree; top-level items whose text holds
    /// "Canal Mandibular" are the canal's.
    QTreeWidget* listaElementos = nullptr;
    /// The elements panel's list and tree and the vectors panel's canal
    /// icons are refilled (after canal elements are removed).
    std::function<void()> elementosAlterados;
    /// The panoramic is rebuilt when its pane is shown.
    std::function<void()> atualizarPanoramica;
    /// The slice views' cursor follows the current tool (brush 17: 92,
    /// eraser 18: 93, otherwise 0) and the views render.
    std::function<void()> cursorCorte;
    /// The elements panel opens its "btnACCElementos" section (after Close).
    std::function<void()> voltarElementos;
    /// (Portuguese, English) -> the text of the interface language; empty:
    /// the Portuguese text.
    std::function<QString(const QString&, const QString&)> traduzir;
    /// Not the window's: the panel sets it so that the controller can have
    /// the panel show the record again.
    std::function<void()> atualizarPainel;
};
