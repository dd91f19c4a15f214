#include "findings/ui/ReportPivexView.h"

#include "app/Traducao.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

ReportPivexView::ReportPivexView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("reportPivexView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    buildTopStrip();
    layout->addStretch(1);
}

void ReportPivexView::buildTopStrip() {
    auto* faixa = new QWidget(this);
    faixa->setObjectName(QStringLiteral("pivexTopStrip"));
    auto* h = new QHBoxLayout(faixa);
    h->setContentsMargins(10, 3, 10, 3);
    h->setSpacing(8);
    h->addSpacing(14);
    h->addWidget(new QLabel(
        QStringLiteral("<b>%1</b>").arg(textoIdioma(QStringLiteral("Clinica:"), QStringLiteral("Clinic:"))), faixa));
    m_rotuloClinica = new QLabel(QStringLiteral("QUZ Software"), faixa);
    m_rotuloClinica->setObjectName(QStringLiteral("pivexClinicLabel"));
    h->addWidget(m_rotuloClinica);
    h->addStretch(1);
    h->addSpacing(10);
    m_voltar =
        new QPushButton(textoIdioma(QStringLiteral("Voltar ao relatorio"), QStringLiteral("Back to report")), faixa);
    m_voltar->setObjectName(QStringLiteral("pivexBackButton"));
    connect(m_voltar, &QPushButton::clicked, this, &ReportPivexView::returnRequested);
    h->addWidget(m_voltar);
    static_cast<QVBoxLayout*>(layout())->addWidget(faixa, 0);
}

void ReportPivexView::setAttendanceContext(const ReportAttendanceContext& contexto) {
    m_contexto = contexto;
}

void ReportPivexView::reloadFromContext() {
    // The steps whose widgets are not built yet do nothing.
    if (m_rotuloClinica) m_rotuloClinica->setText(m_contexto.clinicName);
}
