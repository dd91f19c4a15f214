/*
 * Turns the travel of six sliders into increments. Each valueChanged goes through its own slot
 * into mudou(), which subtracts the last reported value in m_ultimos and emits the difference in
 * tenths. Releasing a slider puts it back to 0 with its signals blocked, so the steps already
 * reported stand. The index k ties everything together: kLinhas, m_sliders, m_valores, m_ultimos
 * and the switch in mudou() share one order, with 0 to 2 for angles and 3 to 5 for shifts.
 */
#include "panels/CAtorRotacaoWidget.h"

#include "app/Traducao.h"

#include <QGridLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

namespace {

// Object names of a row's three widgets, then the caption, which goes through tr().
struct Linha {
    const char* rotulo;
    const char* deslizador;
    const char* valor;
    const char* texto;
};

// The order is a contract: k < 3 selects the angle range and the "deg" suffix, and k selects the
// signal in mudou().
constexpr Linha kLinhas[6] = {
    {"lblCoronal", "sldCoronal", "lblCoronalValor", "Coronal:"},
    {"lblSagital", "sldSagital", "lblSagitalValor", "Sagital:"},
    {"lblAxial", "sldAxial", "lblAxialValor", "Axial:"},
    {"lblMovX", "sldMovX", "lblMovXValor", "X:"},
    {"lblMovY", "sldMovY", "lblMovYValor", "Y:"},
    {"lblMovZ", "sldMovZ", "lblMovZValor", "Z:"},
};

}  // namespace

CAtorRotacaoWidget::CAtorRotacaoWidget(QWidget* parent) : QWidget(parent) {
    if (objectName().isEmpty()) setObjectName(QStringLiteral("CAtorRotacaoWidget"));
    // The layouts stay unnamed: the main window's form names its own
    // "verticalLayout" and "gridLayout", which a search by name must find.
    auto* corpo = new QVBoxLayout(this);
    corpo->setSpacing(4);
    corpo->setContentsMargins(0, 0, 0, 0);
    auto* tituloRotacao = new QLabel(
        textoIdioma(QString::fromUtf8("Rotação Incremental do Ator"), QStringLiteral("Incremental Actor Rotation")),
        this);
    tituloRotacao->setObjectName(QStringLiteral("lblTituloRotacao"));
    auto* tituloPosicao = new QLabel(
        textoIdioma(QString::fromUtf8("Posição Incremental do Ator"), QStringLiteral("Incremental Actor Position")),
        this);
    tituloPosicao->setObjectName(QStringLiteral("lblTituloPosicao"));
    // Made without a parent; corpo takes them over in addLayout() below.
    QGridLayout* grades[2] = {new QGridLayout(), new QGridLayout()};
    for (int k = 0; k < kSliders; ++k) {
        const Linha& l = kLinhas[k];
        // k / 3 picks the grid and k % 3 the row: k = 4 (Y) lands in the second grid, row 1.
        QGridLayout* g = grades[k / 3];
        g->setHorizontalSpacing(6);
        g->setVerticalSpacing(3);
        auto* nome = new QLabel(tr(l.texto), this);
        nome->setObjectName(QString::fromLatin1(l.rotulo));
        nome->setMinimumWidth(60);
        auto* s = new QSlider(Qt::Horizontal, this);
        s->setObjectName(QString::fromLatin1(l.deslizador));
        // In tenths: -15.0 to 15.0 for the angles, -50.0 to 50.0 for the shifts.
        s->setRange(k < 3 ? -150 : -500, k < 3 ? 150 : 500);
        auto* v = new QLabel(this);
        v->setObjectName(QString::fromLatin1(l.valor));
        v->setMinimumWidth(45);
        v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        g->addWidget(nome, k % 3, 0);
        g->addWidget(s, k % 3, 1);
        g->addWidget(v, k % 3, 2);
        m_sliders[static_cast<std::size_t>(k)] = s;
        m_valores[static_cast<std::size_t>(k)] = v;
        // All six share this slot, which finds its slider through sender().
        connect(s, &QSlider::sliderReleased, this, &CAtorRotacaoWidget::onSliderReleased);
    }
    connect(m_sliders[0], &QSlider::valueChanged, this, &CAtorRotacaoWidget::onSldCoronalChanged);
    connect(m_sliders[1], &QSlider::valueChanged, this, &CAtorRotacaoWidget::onSldSagitalChanged);
    connect(m_sliders[2], &QSlider::valueChanged, this, &CAtorRotacaoWidget::onSldAxialChanged);
    connect(m_sliders[3], &QSlider::valueChanged, this, &CAtorRotacaoWidget::onSldMovXChanged);
    connect(m_sliders[4], &QSlider::valueChanged, this, &CAtorRotacaoWidget::onSldMovYChanged);
    connect(m_sliders[5], &QSlider::valueChanged, this, &CAtorRotacaoWidget::onSldMovZChanged);
    corpo->addWidget(tituloRotacao);
    corpo->addLayout(grades[0]);
    corpo->addWidget(tituloPosicao);
    corpo->addLayout(grades[1]);
    resize(312, 220);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setFixedHeight(220);
    // Needs both arrays filled; it also writes the first text into the value labels, created empty
    // above.
    reiniciar();
}

void CAtorRotacaoWidget::mostrarValor(int k, int valor) {
    const QString t = textoDecimal(valor / 10.0, 1);
    m_valores[static_cast<std::size_t>(k)]->setText(k < 3 ? t + QStringLiteral("deg") : t);
}

// Dragging from 0 to 12 and on to 30 emits 1.2 and then 1.8, together the 3.0 shown in the label.
void CAtorRotacaoWidget::mudou(int k, int valor) {
    const auto i = static_cast<std::size_t>(k);
    const double delta = (valor - m_ultimos[i]) / 10.0;
    // Stored before the signal goes out, so a receiver that calls reiniciar() has its 0 kept.
    m_ultimos[i] = valor;
    mostrarValor(k, valor);
    if (delta == 0) return;
    switch (k) {
        case 0: emit signalDeltaCoronal(delta); break;
        case 1: emit signalDeltaSagital(delta); break;
        case 2: emit signalDeltaAxial(delta); break;
        case 3: emit signalDeltaMovX(delta); break;
        case 4: emit signalDeltaMovY(delta); break;
        default: emit signalDeltaMovZ(delta); break;
    }
}

void CAtorRotacaoWidget::onSldCoronalChanged(int valor) {
    mudou(0, valor);
}
void CAtorRotacaoWidget::onSldSagitalChanged(int valor) {
    mudou(1, valor);
}
void CAtorRotacaoWidget::onSldAxialChanged(int valor) {
    mudou(2, valor);
}
void CAtorRotacaoWidget::onSldMovXChanged(int valor) {
    mudou(3, valor);
}
void CAtorRotacaoWidget::onSldMovYChanged(int valor) {
    mudou(4, valor);
}
void CAtorRotacaoWidget::onSldMovZChanged(int valor) {
    mudou(5, valor);
}

void CAtorRotacaoWidget::onSliderReleased() {
    // Null when the slot is called directly; the loop then does nothing.
    auto* s = qobject_cast<QSlider*>(sender());
    for (int k = 0; s && k < kSliders; ++k) {
        if (m_sliders[static_cast<std::size_t>(k)] != s) continue;
        {
            // Unblocked, the jump from 30 to 0 would emit -3.0 and take back the movement just
            // made.
            const QSignalBlocker bloqueio(s);
            s->setValue(0);
        }
        // The blocked signal did not reach mudou(), so the reference is cleared by hand; otherwise
        // the next drag would be measured from the old position.
        m_ultimos[static_cast<std::size_t>(k)] = 0;
        mostrarValor(k, 0);
    }
}

void CAtorRotacaoWidget::reiniciar() {
    for (int k = 0; k < kSliders; ++k) {
        {
            // Blocked for the same reason as on release: a reset must not move the element.
            const QSignalBlocker bloqueio(m_sliders[static_cast<std::size_t>(k)]);
            m_sliders[static_cast<std::size_t>(k)]->setValue(0);
        }
        m_ultimos[static_cast<std::size_t>(k)] = 0;
        mostrarValor(k, 0);
    }
}
