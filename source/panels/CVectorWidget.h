#pragma once
// The vectors and canals panel of the "Endo" tab.
// Created by the main window's form with its tab page as parent. So far:
// its region combo (the first entry means no region), its canal list and
// its canal thickness, which the element listing and the canal commands use,
// and the four plane buttons the panoramic work layout shows (their plane
// modes are not here yet).

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QList>
#include <QListWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

class CVectorWidget : public QWidget {
    Q_OBJECT
public:
    explicit CVectorWidget(QWidget* parent = nullptr) : QWidget(parent) {
        auto* l = new QVBoxLayout(this);
        l->setContentsMargins(0, 0, 0, 0);
        m_cmbRegiao = new QComboBox(this);
        m_cmbRegiao->setObjectName(QStringLiteral("cmbRegiao"));
        m_cmbRegiao->addItem(QStringLiteral("-"));
        for (int dente : {11, 12, 13, 14, 15, 16, 17, 18, 21, 22, 23, 24, 25, 26, 27, 28,
                          31, 32, 33, 34, 35, 36, 37, 38, 41, 42, 43, 44, 45, 46, 47, 48})
            m_cmbRegiao->addItem(QString::number(dente));
        m_spbEspessura = new QDoubleSpinBox(this);
        m_spbEspessura->setObjectName(QStringLiteral("spbEspessuraCanalVetor"));
        m_spbEspessura->setRange(0.1, 10);
        m_spbEspessura->setValue(0.5);
        m_lstCanais = new QListWidget(this);
        m_lstCanais->setObjectName(QStringLiteral("lstCanaisVetor"));
        l->addWidget(m_cmbRegiao);
        l->addWidget(m_spbEspessura);
        l->addWidget(m_lstCanais);
        // The plane buttons belong to the panoramic work layout: hidden
        // until the window shows them.
        for (const char* nome : {"btnPlanoAxial", "btnPlanoCoronal", "btnPlanoSagital", "btnPlanoDesligar"}) {
            auto* b = new QToolButton(this);
            b->setObjectName(QString::fromLatin1(nome));
            b->setCheckable(true);
            b->hide();
            l->addWidget(b);
            m_botoesPlanos << b;
        }
    }

    QComboBox* comboRegiao() const { return m_cmbRegiao; }
    /// Refreshes the panel from the study's elements. The panel lists no
    /// elements of its own yet: only the refresh is counted.
    void atualizarElementos() { ++m_atualizacoes; }
    int atualizacoes() const { return m_atualizacoes; }
    QDoubleSpinBox* espessuraCanal() const { return m_spbEspessura; }
    QListWidget* listaCanais() const { return m_lstCanais; }
    /// Rebuilds the canal list from the open study's canal elements
    /// (panels/ListaCanais.h).
    void preencherListaCanais();
    /// Shows or hides the four plane buttons.
    void mostrarBotoesPlanos(bool mostrar) {
        for (QToolButton* b : m_botoesPlanos) b->setVisible(mostrar);
    }
    const QList<QToolButton*>& botoesPlanos() const { return m_botoesPlanos; }
    /// "<region> " for the chosen region; empty at the first entry.
    QString prefixoRegiao() const {
        return m_cmbRegiao->currentIndex() <= 0 ? QString() : QStringLiteral("%0 ").arg(m_cmbRegiao->currentText());
    }

private:
    int m_atualizacoes = 0;
    QComboBox* m_cmbRegiao = nullptr;
    QDoubleSpinBox* m_spbEspessura = nullptr;
    QListWidget* m_lstCanais = nullptr;
    QList<QToolButton*> m_botoesPlanos;
};
