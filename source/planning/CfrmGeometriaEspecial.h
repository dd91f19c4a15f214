#pragma once
// The special-geometry dialog ("Geometria Espacial" / "Spatial Geometry"),
// opened from the vectors panel, which keeps one instance with itself as
// parent. The surface building from the volume is not part of the program
// yet: the dialog says so in a plain line and writes it to the log, and its
// preview refresh (which the window calls after a 3D filter change) changes
// nothing.

#include <QDialog>

class QLabel;

class CfrmGeometriaEspecial : public QDialog {
    Q_OBJECT
public:
    explicit CfrmGeometriaEspecial(QWidget* parent = nullptr);
    /// Shows the dialog (non-modal) and brings it forward.
    void abrir();
    /// The line the dialog shows.
    QString aviso() const;
    /// Times the window asked for a preview refresh.
    int pedidosPreview() const { return m_pedidosPreview; }

    Q_INVOKABLE void atualizarFiltroSelecionadoPreview();

private:
    QLabel* m_aviso = nullptr;
    int m_pedidosPreview = 0;
};
