/*
 * Lets the user pick a number with a slider in a small modal dialog. The caller sets texts, range
 * and value first, then calls montarTela, which builds the layout on its first run and blocks
 * until the dialog closes; valor then gives the choice. While the dialog is open, slider changes
 * go to mudou, which updates the label, and mouse presses pass through eventFilter, which makes
 * the handle jump to the clicked place.
 */
#include "app/ui/CSelecionarDialog2.h"

#include "app/CInteracaoUsuario.h"
#include "app/Traducao.h"

#include <QDialog>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QVBoxLayout>

CSelecionarDialog2::CSelecionarDialog2(QWidget* pai)
    : m_dialogo(new QDialog(pai)),
      m_slider(new QSlider(Qt::Horizontal, m_dialogo)),
      m_titulo(textoIdioma(QStringLiteral("Abrir o volume levando em consideração 0-3"),
                           QStringLiteral("Open volume considering 0-3"))),
      m_dica(textoIdioma(QStringLiteral("Onde 0=Mais qualidade e 3=Mais velocidade"),
                         QStringLiteral("Where 0=More quality and 3=Faster"))),
      m_rotuloValor(new QLabel(m_dica, m_dialogo)) {
    m_dialogo->setObjectName(QStringLiteral("CSelecionarDialog2"));
    m_rotuloValor->setObjectName(QStringLiteral("lblValor"));
    m_rotuloValor->setTextFormat(Qt::PlainText);
}

CSelecionarDialog2::~CSelecionarDialog2() {
    // The dialog's parent is pai, not this object, so it has to be deleted here; the slider,
    // labels and button are its children and go with it.
    delete m_dialogo.data();
}

// A null pointer keeps the current text. The labels take these texts when montarTela first builds
// the screen, so call this before it.
void CSelecionarDialog2::setTextos(const QString* titulo, const QString* dica) {
    if (titulo) m_titulo = *titulo;
    if (dica) m_dica = *dica;
}

void CSelecionarDialog2::setFaixa(int minimo, int maximo) {
    m_slider->setRange(minimo, maximo);
    // Single and page steps are both 1, so arrow and page keys move by one value.
    m_slider->setSingleStep(1);
    m_slider->setPageStep(1);
}

void CSelecionarDialog2::setValor(int valor) {
    m_slider->setValue(valor);
}

int CSelecionarDialog2::valor() const {
    return m_slider->value();
}

void CSelecionarDialog2::mudou(int valor) {
    // The first change replaces the hint with the number.
    m_rotuloValor->setText(QString::number(valor));
}

int CSelecionarDialog2::montarTela() {
    // Built once: a second call reopens the same dialog with the slider where it was left, without
    // duplicate widgets or connections.
    if (!m_montada) {
        m_montada = true;
        auto* layout = new QVBoxLayout(m_dialogo);
        auto* cabecalho = new QLabel(m_titulo, m_dialogo);
        cabecalho->setObjectName(QStringLiteral("lblTitulo"));
        cabecalho->setTextFormat(Qt::PlainText);
        layout->addWidget(cabecalho);
        layout->addWidget(m_slider);
        // Written again because setTextos may have changed the hint since the constructor filled
        // the label.
        m_rotuloValor->setText(m_dica);
        layout->addWidget(m_rotuloValor);
        auto* ok = new QPushButton(QStringLiteral("Ok"), m_dialogo);
        ok->setObjectName(QStringLiteral("btnOk"));
        ok->setDefault(true);
        layout->addWidget(ok);
        connect(ok, &QPushButton::pressed, m_dialogo, &QDialog::close);
        m_slider->installEventFilter(this);
        // Connected last, so a value set before the first opening does not overwrite the hint.
        connect(m_slider, &QSlider::valueChanged, this, &CSelecionarDialog2::mudou);
    }
    return executarDialogo(m_dialogo);
}

bool CSelecionarDialog2::eventFilter(QObject* alvo, QEvent* evento) {
    if (alvo == m_slider && evento->type() == QEvent::MouseButtonPress) {
        auto* e = static_cast<QMouseEvent*>(evento);
        QStyleOptionSlider opcao;
        // initFrom fills in only the general widget state; the slider fields below are copied by
        // hand because the style needs them to locate handle and groove.
        opcao.initFrom(m_slider);
        opcao.orientation = m_slider->orientation();
        opcao.minimum = m_slider->minimum();
        opcao.maximum = m_slider->maximum();
        opcao.sliderPosition = m_slider->sliderPosition();
        opcao.sliderValue = m_slider->value();
        opcao.singleStep = m_slider->singleStep();
        opcao.pageStep = m_slider->pageStep();
        opcao.tickPosition = m_slider->tickPosition();
        opcao.tickInterval = m_slider->tickInterval();
        opcao.upsideDown = m_slider->invertedAppearance();
        opcao.subControls = QStyle::SC_All;
        QStyle* estilo = m_slider->style();
        const QRect alca = estilo->subControlRect(QStyle::CC_Slider, &opcao, QStyle::SC_SliderHandle, m_slider);
        // A press on the handle keeps its normal treatment, so dragging still works.
        if (alca.contains(e->pos())) return QObject::eventFilter(alvo, evento);
        const QRect sulco = estilo->subControlRect(QStyle::CC_Slider, &opcao, QStyle::SC_SliderGroove, m_slider);
        const bool horizontal = m_slider->orientation() == Qt::Horizontal;
        const int posicao = horizontal ? e->pos().x() - sulco.left() : e->pos().y() - sulco.top();
        // At least 1, so that a groove without extent does not give a zero span.
        const int extensao = qMax(1, horizontal ? sulco.width() : sulco.height());
        // Maps the click to the nearest value: with range 0 to 3 and a groove 300 pixels long,
        // position 160 is 1.6 and gives 2. Positions before or past the groove give the end
        // values.
        m_slider->setValue(QStyle::sliderValueFromPosition(m_slider->minimum(), m_slider->maximum(), posicao, extensao,
                                                           opcao.upsideDown));
        // Consuming the press prevents the slider from adding its own page step to the jump.
        return true;
    }
    return QObject::eventFilter(alvo, evento);
}
