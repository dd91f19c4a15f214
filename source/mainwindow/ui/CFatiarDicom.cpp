/*
 * Creates one skull view per plane, turning the camera, clipping and enabling interaction in turn,
 * then lays the three widgets out in a row. A view without a skull still keeps its place, because
 * the row is filled from fixed positions 0 to 2.
 */
#include "mainwindow/ui/CFatiarDicom.h"

#include <QVTKOpenGLStereoWidget.h>

CFatiarDicom::CFatiarDicom(const QString& titulo, QWidget* pai, int) : CGUIGrid(titulo, pai) {
    setMinimumSize(900, 900);
    setWindowTitle(QStringLiteral("Slice View"));
    setGeometry(QRect(posicaoSobreJanelaPrincipal(QPoint(450, 70)), QSize(100, 100)));
    setObjectName(QStringLiteral("sliceview"));
    const struct {
        char vista;
        int eixo;
    } planos[3] = {{'L', 1}, {'A', 2}, {'I', 3}};
    for (const auto& p : planos) {
        VistaCranio v = VistaCranio::criar(this, false);
        if (v.cranio) {
            v.cranio->vistaPadrao(p.vista);
            v.cranio->recortarFatia(p.eixo);
            v.cranio->receberInteracao3d();
        }
        m_vistas.push_back(std::move(v));
    }
    adicionarLinha(m_vistas[0].widget, m_vistas[1].widget, m_vistas[2].widget);
}

CFatiarDicom::~CFatiarDicom() = default;
