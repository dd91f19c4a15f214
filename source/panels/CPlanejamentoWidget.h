#pragma once
// The planning phases panel of the "Planejamento" tab: phase tree,
// comments, findings per phase. Created by the main window's form with its
// tab page as parent. So far: its report frame and the current phase (none).

#include <QFrame>
#include <QVBoxLayout>
#include <QWidget>

class QTreeWidgetItem;

class CPlanejamentoWidget : public QWidget {
    Q_OBJECT
public:
    explicit CPlanejamentoWidget(QWidget* parent = nullptr) : QWidget(parent) {
        auto* l = new QVBoxLayout(this);
        l->setContentsMargins(0, 0, 0, 0);
        m_frameLaudo = new QFrame(this);
        m_frameLaudo->setObjectName(QStringLiteral("frameLaudo"));
        l->addWidget(m_frameLaudo);
    }

    QFrame* frameLaudo() const { return m_frameLaudo; }
    /// The phase item selected in the tree; null without a study.
    QTreeWidgetItem* faseAtual() const { return nullptr; }
    /// The panel's texts in English (a language other than Portuguese).
    void textosIniciais() { m_textosIngleses = true; }
    bool textosIngleses() const { return m_textosIngleses; }

private:
    QFrame* m_frameLaudo = nullptr;
    bool m_textosIngleses = false;
};
