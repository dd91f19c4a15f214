#include "mainwindow/ui/CFormBuilder.h"

#include "app/Log.h"

#include <QVTKOpenGLNativeWidget.h>
#include <QBoxLayout>
#include <QScrollBar>

#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkRenderer.h>

namespace {
void logBuilder(const QString& texto) {
    gravarLog(QStringLiteral("[GALERIA-DBG] ") + texto);
}

QHBoxLayout* linhaSemMargens(const char* nome) {
    auto* l = new QHBoxLayout;
    l->setObjectName(QString::fromLatin1(nome));
    l->setSpacing(0);
    l->setContentsMargins(0, 0, 0, 0);
    return l;
}
}  // namespace

// The two spare widgets of the 3D pane live without a parent until a pane
// takes them.
CFormBuilder::CFormBuilder() : m_esquerda(new QWidget), m_direita(new QWidget) {}

CFormBuilder::~CFormBuilder() {
    if (m_esquerda && !m_esquerda->parent()) delete m_esquerda;
    if (m_direita && !m_direita->parent()) delete m_direita;
}

vtkGenericOpenGLRenderWindow* CFormBuilder::renderWindow() const {
    return m_renderWindow;
}

void CFormBuilder::criarControles(int lado, const QString& nome, QWidget* container, bool ferramentas3d) {
    m_lado = lado;
    m_nome = nome;
    m_galeria = lado == 0 && nome == QLatin1String("outras") && container &&
                container->objectName() == QLatin1String("widOutrasGaleria");

    auto* vertical = new QVBoxLayout(container);
    vertical->setSpacing(0);
    vertical->setContentsMargins(0, 0, 0, 0);
    QHBoxLayout* topo = linhaSemMargens("hltopo");
    QHBoxLayout* principal = linhaSemMargens("hl3d");
    vertical->addLayout(topo);
    vertical->addLayout(principal);

    m_janela = new QVTKOpenGLNativeWidget;
    m_janela->setObjectName(QStringLiteral("janelaVTK_%1").arg(lado));
    m_janela->setMinimumSize(0, 0);
    m_janela->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    m_janela->setAcceptDrops(!m_galeria);
    if (m_galeria) {
        m_janela->setStyleSheet(QStringLiteral("border: 0px;"));
        logBuilder(
            QStringLiteral("FormBuilder::criarControles modo visualizacao galeria (sem controles; "
                           "interacao/zoom habilitados)"));
    }
    if (ferramentas3d) {
        principal->addWidget(m_esquerda);
        m_esquerda->hide();
    }
    m_renderWindow = vtkSmartPointer<vtkGenericOpenGLRenderWindow>::New();
    m_janela->setRenderWindow(m_renderWindow);
    principal->addWidget(m_janela);

    if (lado == 0 && nome != QLatin1String("outras")) {
        vtkNew<vtkRenderer> marcador;
        m_renderWindow->AddRenderer(marcador);
        logBuilder(QStringLiteral("FormBuilder::criarControles lado=0 adicionou renderer placeholder"));
    } else if (lado == 0) {
        logBuilder(QStringLiteral("FormBuilder::criarControles lado=0 sem renderer placeholder para 'outras'"));
    }
    renderJan();

    if (!m_galeria) {
        m_sb = new QScrollBar(Qt::Vertical);
        m_sb->setObjectName(QStringLiteral("sb"));
        m_sb->setValue(50);
        m_sb->setStyleSheet(QStringLiteral("width:10px"));
        m_sb->setCursor(Qt::PointingHandCursor);
        principal->addWidget(m_sb);
    }
    if (ferramentas3d) {
        principal->addWidget(m_direita);
        m_direita->hide();
    }
    m_container = container;
    renderJan();
}

void CFormBuilder::renderJan() {
    // A render window draws only once its widget has made the OpenGL
    // context; before the pane is shown the widget renders on its first paint.
    if (m_janela && m_renderWindow && m_janela->isValid()) m_renderWindow->Render();
}
