/*
 * Shows a fixed bilingual notice, logs each opening and counts the preview requests it receives,
 * building no geometry.
 */
#include "planning/CfrmGeometriaEspecial.h"

#include "app/Log.h"
#include "app/Traducao.h"

#include <QLabel>
#include <QVBoxLayout>

CfrmGeometriaEspecial::CfrmGeometriaEspecial(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("CfrmGeometriaEspecial"));
    setWindowTitle(textoIdioma(QStringLiteral("Geometria Espacial"), QStringLiteral("Spatial Geometry")));
    auto* l = new QVBoxLayout(this);
    m_aviso = new QLabel(this);
    m_aviso->setObjectName(QStringLiteral("lblGeometriaIndisponivel"));
    m_aviso->setTextFormat(Qt::PlainText);
    m_aviso->setText(textoIdioma(QStringLiteral("A geometria espacial ainda nao esta disponivel."),
                                 QStringLiteral("Spatial geometry is not available yet.")));
    l->addWidget(m_aviso);
}

// May be called again while the dialog is already open: show() then has no effect, and the last
// two calls bring the window to the front.
void CfrmGeometriaEspecial::abrir() {
    gravarLog(QStringLiteral("CfrmGeometriaEspecial: spatial geometry is not available yet"));
    show();
    raise();
    activateWindow();
}

QString CfrmGeometriaEspecial::aviso() const {
    return m_aviso->text();
}

// Only counts the request, so callers can invoke it whether or not the dialog is visible.
void CfrmGeometriaEspecial::atualizarFiltroSelecionadoPreview() {
    ++m_pedidosPreview;
}
