// The measurement hover panel and its scheduler (see MedidaHoverEditor.h).
#include "drawings/MedidaHoverEditor.h"

#include "app/CInteracaoUsuario.h"
#include "app/Traducao.h"
#include "drawings/CEditorDesenhos.h"
#include "stores/CDesenho.h"
#include "views/slices/CCortesMPR.h"
#include "volume/CVolumeCTR.h"

#include <QApplication>
#include <QColor>
#include <QColorDialog>
#include <QCursor>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTimer>
#include <QWidget>

#include <type_traits>

namespace {

constexpr int kEsperaAbrirMs = 1000;
constexpr int kEsperaFecharMs = 1000;
constexpr int kVerificarMs = 100;

/// A spin box of the panel named for the tests; decimal boxes show one
/// decimal.
template <class Caixa>
Caixa* caixa(QWidget* pai, const char* nome, int minimo, int maximo) {
    auto* c = new Caixa(pai);
    c->setObjectName(QLatin1String(nome));
    c->setRange(minimo, maximo);
    if constexpr (std::is_same_v<Caixa, QDoubleSpinBox>) c->setDecimals(1);
    return c;
}

/// A frameless tool window that is activated when shown (attribute 98,
/// show without activating, stays off): the user types into its boxes.
class MedidaHoverEditor : public QWidget {
public:
    static MedidaHoverEditor* instancia();

    void mostrar(CDesenho* medida, CVolumeCTR* estudo, QWidget* widget, const QPoint& cursor);
    void fechar() {
        timerVerificar.stop();
        timerFechar.stop();
        close();
    }
    bool editando(const CDesenho* d) const { return desenho == d; }

    CDesenho* desenho = nullptr;   ///< the measurement edited (not owned)
    CVolumeCTR* volume = nullptr;  ///< its study (not owned)
    /// The view's widget the panel was asked for; cleared when destroyed.
    QPointer<QWidget> vista;
    QDoubleSpinBox* spnFonte = nullptr;  ///< font size, 1 to 200
    QSpinBox* spnEspessura = nullptr;    ///< line width, 1 to 50
    QDoubleSpinBox* spnHaste = nullptr;  ///< stem length, 0 to 200
    QSpinBox* spnCasas = nullptr;        ///< decimals, 0 to 8
    QPushButton* btnCor = nullptr;       ///< its background shows `cor`
    QColor cor = Qt::white;
    QTimer timerVerificar;
    QTimer timerFechar;

private:
    MedidaHoverEditor();
    /// The measurement still belongs to its study's drawing editor.
    bool medidaValida() const;
    /// Stores an edit made by `alterar`, marks the study changed and
    /// renders the slice views; nothing for a measurement gone meanwhile.
    template <typename F>
    void editar(F alterar) {
        if (!medidaValida()) return;
        alterar(*desenho);
        volume->alterado = true;
        volume->cortes->renderizarCortes();
    }
    void escolherCor();
    void mostrarCor() { btnCor->setStyleSheet(QStringLiteral("background-color: %1").arg(cor.name())); }
    /// A modal dialog opened from the panel (the colour dialog) or the
    /// pointer on the panel keeps it open.
    bool dialogoAberto() const;
    bool ponteiroNoPainel() const;
    void verificarPonteiro();
    void fecharAtrasado();
    void vistaDestruida(QObject* objeto);

    QMetaObject::Connection m_destruicao;
};

QPointer<MedidaHoverEditor>& painelGuardado() {
    static QPointer<MedidaHoverEditor> p;
    return p;
}

MedidaHoverEditor* MedidaHoverEditor::instancia() {
    QPointer<MedidaHoverEditor>& p = painelGuardado();
    if (!p) {
        p = new MedidaHoverEditor();
        // Deleted while the application still stands.
        if (QCoreApplication* app = QCoreApplication::instance())
            QObject::connect(app, &QCoreApplication::aboutToQuit, p.data(), &QObject::deleteLater);
    }
    return p;
}

MedidaHoverEditor::MedidaHoverEditor() : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint) {
    setAttribute(Qt::WA_ShowWithoutActivating, false);
    setObjectName(QStringLiteral("editorMedidaHover"));
    setWindowTitle(textoIdioma(QStringLiteral("Editar medida"), QStringLiteral("Edit measurement")));
    setStyleSheet(
        QStringLiteral("QWidget { background: #30353a; color: white; } QDoubleSpinBox, QSpinBox, QPushButton { "
                       "background: #454b51; padding: 3px; }"));
    spnFonte = caixa<QDoubleSpinBox>(this, "spnFonte", 1, 200);
    spnEspessura = caixa<QSpinBox>(this, "spnEspessura", 1, 50);
    spnHaste = caixa<QDoubleSpinBox>(this, "spnHaste", 0, 200);
    spnCasas = caixa<QSpinBox>(this, "spnCasas", 0, 8);
    btnCor = new QPushButton(textoIdioma(QStringLiteral("Escolher cor"), QStringLiteral("Choose colour")), this);
    btnCor->setObjectName(QStringLiteral("btnCor"));
    auto* forma = new QFormLayout(this);
    forma->addRow(textoIdioma(QStringLiteral("Tamanho da fonte"), QStringLiteral("Font size")), spnFonte);
    forma->addRow(textoIdioma(QStringLiteral("Cor da medida"), QStringLiteral("Measurement colour")), btnCor);
    forma->addRow(textoIdioma(QStringLiteral("Espessura das linhas"), QStringLiteral("Line width")), spnEspessura);
    forma->addRow(textoIdioma(QStringLiteral("Haste das linhas"), QStringLiteral("Line stem")), spnHaste);
    forma->addRow(textoIdioma(QStringLiteral("Casas decimais"), QStringLiteral("Decimals")), spnCasas);

    connect(spnFonte, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
            [this](double v) { editar([v](CDesenho& d) { d.tamanhoFonte = static_cast<float>(v); }); });
    connect(spnEspessura, qOverload<int>(&QSpinBox::valueChanged), this,
            [this](int v) { editar([v](CDesenho& d) { d.espessura = v; }); });
    connect(spnHaste, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
            [this](double v) { editar([v](CDesenho& d) { d.Haste = v; }); });
    connect(spnCasas, qOverload<int>(&QSpinBox::valueChanged), this,
            [this](int v) { editar([v](CDesenho& d) { d.CasasDecimais = v; }); });
    connect(btnCor, &QPushButton::clicked, this, [this] { escolherCor(); });

    timerVerificar.setInterval(kVerificarMs);
    connect(&timerVerificar, &QTimer::timeout, this, [this] { verificarPonteiro(); });
    timerFechar.setSingleShot(true);
    connect(&timerFechar, &QTimer::timeout, this, [this] { fecharAtrasado(); });
}

bool MedidaHoverEditor::medidaValida() const {
    return desenho && volume && volume->cortes && volume->cortes->editorDesenhos &&
           volume->cortes->editorDesenhos->desenhos.contains(desenho);
}

void MedidaHoverEditor::mostrar(CDesenho* medida, CVolumeCTR* estudo, QWidget* widget, const QPoint& cursor) {
    desenho = medida;
    volume = estudo;
    vista = widget;
    if (!desenho || !volume) return;
    timerFechar.stop();
    disconnect(m_destruicao);
    if (widget) m_destruicao = connect(widget, &QObject::destroyed, this, [this](QObject* o) { vistaDestruida(o); });
    {
        const QSignalBlocker b1(spnFonte), b2(spnEspessura), b3(spnHaste), b4(spnCasas);
        spnFonte->setValue(desenho->tamanhoFonte > 0 ? desenho->tamanhoFonte : 10);
        spnEspessura->setValue(desenho->espessura > 1 ? desenho->espessura : 1);
        spnHaste->setValue(desenho->Haste);
        spnCasas->setValue(desenho->CasasDecimais);
        cor = QColor::fromRgb(static_cast<QRgb>(desenho->cor) | 0xff000000u);
        mostrarCor();
        adjustSize();
        move(cursor + QPoint(14, 14));
        show();
        raise();
        timerVerificar.start(kVerificarMs);
    }
}

void MedidaHoverEditor::escolherCor() {
    // Through the dialog seam, modal to the application with the panel as
    // its parent, which is how the pointer checks recognise it.
    QColorDialog dialogo(cor, this);
    dialogo.setWindowTitle(textoIdioma(QStringLiteral("Cor da medida"), QStringLiteral("Measurement colour")));
    dialogo.setWindowModality(Qt::ApplicationModal);
    if (executarDialogo(&dialogo) != QDialog::Accepted) return;
    const QColor escolhida = dialogo.currentColor();
    if (!escolhida.isValid()) return;
    cor = escolhida;
    mostrarCor();
    editar([this](CDesenho& d) { d.cor = static_cast<int>(cor.rgb() & 0xffffffu); });
}

bool MedidaHoverEditor::dialogoAberto() const {
    QWidget* modal = QApplication::activeModalWidget();
    return modal && (modal->parentWidget() == this || isAncestorOf(modal));
}

bool MedidaHoverEditor::ponteiroNoPainel() const {
    QWidget* w = QApplication::widgetAt(QCursor::pos());
    return w && (w == this || isAncestorOf(w));
}

void MedidaHoverEditor::verificarPonteiro() {
    if (dialogoAberto()) return;
    if (ponteiroNoPainel()) {
        timerFechar.stop();
        return;
    }
    if (vista && vista->rect().contains(vista->mapFromGlobal(QCursor::pos()))) return;
    fechar();
}

void MedidaHoverEditor::fecharAtrasado() {
    if (dialogoAberto() || ponteiroNoPainel()) return;
    fechar();
}

void MedidaHoverEditor::vistaDestruida(QObject* objeto) {
    if (objeto != vista.data() && vista) return;
    // QPointer has already let go of a widget being destroyed: compare by
    // the address the connection was made for.
    vista = nullptr;
    fechar();
}

/// The scheduler's state: the measurement waiting for its rest to end.
struct Pendente {
    CDesenho* desenho = nullptr;
    CVolumeCTR* volume = nullptr;
    QPointer<QWidget> widget;
    QPointer<QTimer> timer;
};

Pendente& pendente() {
    static Pendente p;
    return p;
}

void mostrarPendente() {
    Pendente& p = pendente();
    if (!p.desenho || !p.volume || !p.widget || !p.widget->isVisible()) return;
    MedidaHoverEditor::instancia()->mostrar(p.desenho, p.volume, p.widget, QCursor::pos());
}

QTimer* timerHover() {
    Pendente& p = pendente();
    if (!p.timer) {
        p.timer = new QTimer(QCoreApplication::instance());
        p.timer->setSingleShot(true);
    }
    return p.timer;
}

}  // namespace

void agendarEditorMedida(CDesenho* medida, CVolumeCTR* estudo, QWidget* widget, bool fecharJa) {
    QTimer* timer = timerHover();
    Pendente& p = pendente();
    // The panel is made only when it has to be touched: hovering nothing
    // costs no widget.
    MedidaHoverEditor* painel = painelGuardado();
    if (medida) {
        if (painel) {
            painel->timerFechar.stop();
            if (painel->isVisible()) {
                if (painel->editando(medida)) return;
                painel->fechar();
            }
        }
        p.desenho = medida;
        p.volume = estudo;
        p.widget = widget;
        if (!timer->property("connected").toBool()) {
            QObject::connect(timer, &QTimer::timeout, timer, &mostrarPendente);
            timer->setProperty("connected", true);
        }
        timer->start(kEsperaAbrirMs);
        return;
    }
    timer->stop();
    p.desenho = nullptr;
    p.volume = nullptr;
    p.widget = nullptr;
    if (!painel || !painel->isVisible()) return;
    if (fecharJa) {
        painel->fechar();
        return;
    }
    if (!painel->timerFechar.isActive()) painel->timerFechar.start(kEsperaFecharMs);
}
