#pragma once
// The builder of one view pane of the main window: fills an empty container
// of the form with the pane's VTK render widget and its slice scroll bar.
//
// Pane numbers (`lado`): 0 3D view, 1 coronal, 2 sagittal, 3 axial,
// 4 panoramic, 8 cross-sections, 101 "Sorriso", 103 "Axi2", 203 "Axi3".
// Until a study is attached the pane shows an empty render window (black);
// the 3D pane (pane 0 not named "outras") holds a placeholder renderer.
// A pane 0 named "outras" in a container named "widOutrasGaleria" is a
// gallery pane: no scroll bar, no drops, a border-less render widget.

#include <QObject>
#include <QPointer>
#include <QString>

#include <vtkSmartPointer.h>

class QHBoxLayout;
class QScrollBar;
class QVTKOpenGLNativeWidget;
class QWidget;
class vtkGenericOpenGLRenderWindow;

class CFormBuilder : public QObject {
    Q_OBJECT
public:
    CFormBuilder();
    ~CFormBuilder() override;

    /// Builds the pane in `container` (once, right after construction).
    void criarControles(int lado, const QString& nome, QWidget* container, bool ferramentas3d);
    /// Renders the pane's render window (nothing before criarControles).
    void renderJan();

    int lado() const { return m_lado; }
    QString nome() const { return m_nome; }
    QWidget* container() const { return m_container; }
    QVTKOpenGLNativeWidget* janelaVTK() const { return m_janela; }
    vtkGenericOpenGLRenderWindow* renderWindow() const;
    QScrollBar* barraRolagem() const { return m_sb; }
    bool painelGaleria() const { return m_galeria; }

private:
    QVTKOpenGLNativeWidget* m_janela = nullptr;
    QScrollBar* m_sb = nullptr;
    QWidget* m_container = nullptr;
    // Owned here until a pane takes them; the pane may go first.
    QPointer<QWidget> m_esquerda;
    QPointer<QWidget> m_direita;
    vtkSmartPointer<vtkGenericOpenGLRenderWindow> m_renderWindow;
    int m_lado = 0;
    QString m_nome;
    bool m_galeria = false;
};
