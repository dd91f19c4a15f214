#pragma once
// The mandibular-canal panel, created by the main window in the canal
// section of the elements panel. It exposes its AI button, which the
// elements panel shows above it.

#include <QToolButton>
#include <QWidget>

class MandibularCanalWidget : public QWidget {
    Q_OBJECT
public:
    explicit MandibularCanalWidget(QWidget* parent = nullptr) : QWidget(parent) {
        setObjectName(QStringLiteral("MandibularCanalWidget"));
        m_botaoIA = new QToolButton(parent ? parent : this);
        m_botaoIA->setObjectName(QStringLiteral("btnACCCanalIA"));
        m_botaoIA->setText(QStringLiteral("Canal IA"));
    }
    QToolButton* botaoIA() const { return m_botaoIA; }
    /// Whether the canal is drawn (follows its scene element's visibility).
    void setCanalExibido(bool exibido) { m_canalExibido = exibido; }
    bool canalExibido() const { return m_canalExibido; }
    /// A new study: the previous study's canal is forgotten.
    void esquecerCanal() { m_canalExibido = true; }
    /// Saves the panel's canal mask with the study. The panel builds no
    /// canal mask yet: there is nothing to write, which is a whole save.
    bool salvarCanais() { return true; }

private:
    QToolButton* m_botaoIA = nullptr;
    bool m_canalExibido = true;
};
