#pragma once
// The measurement legend's font-size command of the slice views' context
// menu. It addresses, in this order, the selected measurement drawing of
// the drawing editor (kind 3), the current marked record when it is a
// classic measurement (kind 1) and the first selected measured curve of
// the scene element list, and asks the new size through the dialog seam.
//
// A plain QObject, made once by the main window with the window as its
// parent; it keeps no state between calls: each reads the current study,
// selection and records afresh. Its texts go through `escolherTexto`
// (Portuguese without it); the study comes from `volumeAtual` (none
// without it: the entry is disabled and the command does nothing).

#include <QObject>
#include <QString>

#include <functional>

class CVolumeCTR;
class QWidget;

class CLegendaMedidaWidget : public QObject {
public:
    explicit CLegendaMedidaWidget(QObject* parent = nullptr);

    using EscolherTexto = std::function<QString(const QString&, const QString&)>;
    using EstudoAtual = std::function<CVolumeCTR*()>;
    void setCallbacks(EscolherTexto texto, EstudoAtual estudo) {
        m_texto = std::move(texto);
        m_estudo = std::move(estudo);
    }

    struct EntradaMenu {
        QString texto;
        bool habilitado = false;
    };
    /// The context-menu entry for the first target that exists (enabled),
    /// else "Ajustar Tamanho da Legenda" / "Adjust Legend Font Size",
    /// disabled.
    EntradaMenu textoMenu() const;
    /// Asks the size of the first target (1 decimal) and stores it: the
    /// study is marked changed and the slice views render. Cancelling, or
    /// no study or target, changes nothing.
    void ajustarTamanho();

private:
    QString texto(const QString& pt, const QString& en) const { return m_texto ? m_texto(pt, en) : pt; }
    EscolherTexto m_texto;
    EstudoAtual m_estudo;
};

/// `objeto`'s parent when it is a widget, else null (the dialog's parent).
QWidget* widgetPai(const QObject* objeto);
