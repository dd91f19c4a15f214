#pragma once
// The panoramic, oblique-view and report-template panel of the oblique tab.
// Created by the main window's form with its tab page as parent. So far:
// its templates tree (filled by the main window) and the Generate request.

#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWidget>

class CPanWidget : public QWidget {
    Q_OBJECT
public:
    explicit CPanWidget(QWidget* parent = nullptr) : QWidget(parent) {
        auto* l = new QVBoxLayout(this);
        l->setContentsMargins(0, 0, 0, 0);
        arvoreTemplates = new QTreeWidget(this);
        arvoreTemplates->setObjectName(QStringLiteral("arvoreTemplates"));
        arvoreTemplates->setColumnCount(3);
        l->addWidget(arvoreTemplates);
    }

    /// The report and template phases (kind 7, ids from 9000).
    QTreeWidget* arvoreTemplates = nullptr;

    void conectarSelecaoFase(QObject* janela) { Q_UNUSED(janela) }
    /// Shows or hides the embedded oblique view.
    void mostrarObliquo(bool mostrar) { m_obliquo = mostrar; }
    bool obliquoVisivel() const { return m_obliquo; }
    /// The Generate button: asks for the panoramic of the current arch curve.
    void gerarPanoramica() { emit panoramicaPedida(); }

signals:
    void panoramicaPedida();

private:
    bool m_obliquo = false;
};
