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

private:
    QToolButton* m_botaoIA = nullptr;
};
