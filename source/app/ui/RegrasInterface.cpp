#include "app/ui/RegrasInterface.h"

#include "app/ui/Janelas.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QWheelEvent>

#include <algorithm>

namespace {

/// The name the naming rule gave a control, so that a later pass renews it
/// and never overwrites a name the control's own code set.
const char* const kNomeDaRegra = "ozraNomeRegra";

/// Windows of their own: not popups, tool tips, splash screens or the
/// desktop, which place themselves.
bool ehJanelaComum(const QWidget* j) {
    switch (j->windowType()) {
        case Qt::Window:
        case Qt::Dialog:
        case Qt::Sheet:
        case Qt::Tool: return true;
        default: return false;
    }
}

QString textoSimples(QString t) {
    if (Qt::mightBeRichText(t)) t = QTextDocumentFragment::fromHtml(t).toPlainText();
    // A mnemonic's ampersand is not read ("&&" is one ampersand).
    t.replace(QLatin1String("&&"), QStringLiteral("\x01"));
    t.remove(QLatin1Char('&'));
    t.replace(QChar(1), QLatin1Char('&'));
    return t.simplified();
}

/// A label's text as a name: plain, without the colon that ends a caption.
QString textoRotulo(const QLabel* l) {
    QString t = textoSimples(l->text());
    while (t.endsWith(QLatin1Char(':'))) t.chop(1);
    return t.trimmed();
}

const QLabel* rotuloComTexto(const QWidget* w) {
    auto* l = qobject_cast<const QLabel*>(w);
    return l && textoNomeia(textoRotulo(l)) ? l : nullptr;
}

/// The layout under `raiz` (itself included) that holds `item` directly,
/// with the chain of layouts from `raiz` down to it.
bool caminhoLayout(QLayout* raiz, QObject* item, QList<QLayout*>& caminho) {
    caminho.append(raiz);
    for (int i = 0; i < raiz->count(); ++i) {
        QLayoutItem* it = raiz->itemAt(i);
        if (it->widget() == item || it->layout() == item) return true;
        if (QLayout* sub = it->layout())
            if (caminhoLayout(sub, item, caminho)) return true;
    }
    caminho.removeLast();
    return false;
}

int indiceItem(QLayout* l, QObject* item) {
    for (int i = 0; i < l->count(); ++i)
        if (l->itemAt(i)->widget() == item || l->itemAt(i)->layout() == item) return i;
    return -1;
}

/// The caption of `item` (a control or a layout holding it) in `l`: a
/// form's label of the field; in a grid, the nearest label to its left in
/// its row, else the label just above it; in a row or column, the label
/// just before it.
const QLabel* rotuloNoLayout(QLayout* l, QObject* item) {
    if (auto* f = qobject_cast<QFormLayout*>(l)) {
        QWidget* r = qobject_cast<QWidget*>(item) ? f->labelForField(static_cast<QWidget*>(item))
                                                  : f->labelForField(static_cast<QLayout*>(item));
        return rotuloComTexto(r);
    }
    const int i = indiceItem(l, item);
    if (i < 0) return nullptr;
    if (auto* g = qobject_cast<QGridLayout*>(l)) {
        int linha = 0, coluna = 0, ls = 0, cs = 0;
        g->getItemPosition(i, &linha, &coluna, &ls, &cs);
        for (int c = coluna - 1; c >= 0; --c) {
            QLayoutItem* it = g->itemAtPosition(linha, c);
            if (!it || !it->widget()) continue;
            if (const QLabel* r = rotuloComTexto(it->widget())) return r;
            break;
        }
        QLayoutItem* acima = linha > 0 ? g->itemAtPosition(linha - 1, coluna) : nullptr;
        return acima ? rotuloComTexto(acima->widget()) : nullptr;
    }
    for (int k = i - 1; k >= 0; --k) {
        QLayoutItem* it = l->itemAt(k);
        if (it->spacerItem()) continue;
        return rotuloComTexto(it->widget());
    }
    return nullptr;
}

/// Without a layout (controls placed by hand, as on the panes' bars): the
/// nearest label of the same parent that ends left of the control on its
/// row, else the one just above it.
const QLabel* rotuloAEsquerda(const QWidget* c) {
    const QWidget* pai = c->parentWidget();
    if (!pai) return nullptr;
    const QRect g = c->geometry();
    const QLabel* melhor = nullptr;
    const QLabel* acima = nullptr;
    for (QObject* o : pai->children()) {
        auto* l = qobject_cast<const QLabel*>(o);
        if (!l || l->isHidden() || !rotuloComTexto(l)) continue;
        const QRect r = l->geometry();
        const bool naLinha = r.right() <= g.left() + 2 && r.bottom() >= g.top() && r.top() <= g.bottom();
        if (naLinha && (!melhor || r.right() > melhor->geometry().right())) melhor = l;
        const bool emCima =
            r.bottom() <= g.top() + 2 && g.top() - r.bottom() < 40 && r.right() >= g.left() && r.left() <= g.right();
        if (emCima && (!acima || r.bottom() > acima->geometry().bottom())) acima = l;
    }
    return melhor ? melhor : acima;
}

/// A control inside a list's, tree's or table's row (a check box beside a
/// phase) is named by the row's text.
QString textoDaLinha(const QWidget* c) {
    const QWidget* viewport = c->parentWidget();
    auto* vista = viewport ? qobject_cast<const QAbstractItemView*>(viewport->parentWidget()) : nullptr;
    if (!vista || vista->viewport() != viewport) return QString();
    const QModelIndex i = vista->indexAt(c->geometry().center());
    return i.isValid() ? textoSimples(i.sibling(i.row(), 0).data().toString()) : QString();
}

/// What holds a control without a caption of its own (a list, a text
/// area): the title of its group box, else of its tab, else of its window.
QString tituloDoRecipiente(const QWidget* c) {
    for (const QWidget* p = c->parentWidget(); p; p = p->isWindow() ? nullptr : p->parentWidget()) {
        if (auto* g = qobject_cast<const QGroupBox*>(p); g && textoNomeia(g->title())) return textoSimples(g->title());
        const QWidget* pagina = p;
        const QWidget* pilha = pagina->parentWidget();
        if (auto* abas = pilha ? qobject_cast<const QTabWidget*>(pilha->parentWidget()) : nullptr) {
            const int i = abas->indexOf(const_cast<QWidget*>(pagina));
            if (i >= 0 && textoNomeia(abas->tabText(i))) return textoSimples(abas->tabText(i));
        }
    }
    const QString titulo = c->window() ? textoSimples(c->window()->windowTitle()) : QString();
    return textoNomeia(titulo) ? titulo : QString();
}

const QLabel* rotuloDoControle(const QWidget* c) {
    // A label whose buddy the control is.
    if (const QWidget* janela = c->window())
        for (const QLabel* l : janela->findChildren<const QLabel*>())
            if (l->buddy() == c && rotuloComTexto(l)) return l;
    QWidget* pai = c->parentWidget();
    if (!pai) return nullptr;
    QList<QLayout*> caminho;
    if (pai->layout() && caminhoLayout(pai->layout(), const_cast<QWidget*>(c), caminho)) {
        // From the layout that holds the control outwards: the caption of the
        // control, or of the row that holds it.
        QObject* item = const_cast<QWidget*>(c);
        for (int i = caminho.size() - 1; i >= 0; --i) {
            if (const QLabel* r = rotuloNoLayout(caminho[i], item)) return r;
            item = caminho[i];
        }
        return nullptr;
    }
    return rotuloAEsquerda(c);
}

/// The text the control shows of its own, when it shows one.
QString textoVisivel(const QWidget* c) {
    if (auto* b = qobject_cast<const QAbstractButton*>(c)) return textoSimples(b->text());
    return QString();
}

bool ehControleDeValor(const QWidget* w) {
    if (qobject_cast<const QScrollBar*>(w)) return false;
    return qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QAbstractSlider*>(w);
}

/// The nearest scroll area whose scrolled contents hold `c`.
QAbstractScrollArea* painelRolante(const QWidget* c) {
    for (QWidget* p = c->parentWidget(); p; p = p->isWindow() ? nullptr : p->parentWidget())
        if (auto* a = qobject_cast<QAbstractScrollArea*>(p))
            if (a->viewport() && a->viewport()->isAncestorOf(c)) return a;
    return nullptr;
}

bool dentroDePainelRolante(const QWidget* c) {
    return painelRolante(c) != nullptr;
}

/// The event filter that applies the rules to every window and control.
class RegrasInterface : public QObject {
public:
    using QObject::QObject;

    /// The rules stay on the application while one of their owners lives;
    /// the application as an owner keeps them for the program's whole run.
    void adicionarDono(QObject* dono) {
        if (dono == qApp) m_permanentes = true;
        if (m_permanentes || m_donos.contains(dono)) return;
        m_donos.insert(dono);
        connect(dono, &QObject::destroyed, this, [this, dono] {
            m_donos.remove(dono);
            if (m_permanentes || !m_donos.isEmpty()) return;
            // Off the application at once: a window made before the
            // deferred delete runs installs a set of its own.
            qApp->removeEventFilter(this);
            regrasInstaladas() = nullptr;
            deleteLater();
        });
    }

    static QPointer<RegrasInterface>& regrasInstaladas() {
        static QPointer<RegrasInterface> instaladas;
        return instaladas;
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        switch (e->type()) {
            case QEvent::Polish:
            case QEvent::ToolTipChange:
                if (o->isWidgetType()) controlePronto(static_cast<QWidget*>(o));
                break;
            case QEvent::Show:
                if (o->isWidgetType() && static_cast<QWidget*>(o)->isWindow() && !e->spontaneous()) {
                    auto* j = static_cast<QWidget*>(o);
                    ajustarJanelaNaTela(j);
                    nomearControles(j);
                }
                break;
            case QEvent::Resize:
                if (o->isWidgetType() && static_cast<QWidget*>(o)->isWindow()) redimensionada(static_cast<QWidget*>(o));
                break;
            case QEvent::Wheel:
                if (o->isWidgetType() && rodaVaiAoPainel(static_cast<QWidget*>(o))) {
                    // The panel that holds the control scrolls instead.
                    rolarPainel(static_cast<QWidget*>(o), static_cast<QWheelEvent*>(e));
                    return true;
                }
                break;
            case QEvent::KeyPress:
                if (o->isWidgetType() && fechaComEsc(static_cast<QWidget*>(o), static_cast<QKeyEvent*>(e))) {
                    static_cast<QWidget*>(o)->close();
                    return true;
                }
                break;
            default: break;
        }
        return false;
    }

private:
    static void controlePronto(QWidget* w) {
        if (ehControleDeValor(w) && (w->focusPolicy() & Qt::WheelFocus) == Qt::WheelFocus && dentroDePainelRolante(w))
            w->setFocusPolicy(Qt::StrongFocus);
        nomearControle(w);
    }

    static void rolarPainel(QWidget* controle, QWheelEvent* e) {
        QAbstractScrollArea* area = painelRolante(controle);
        if (!area || !area->viewport()) return;
        QWidget* v = area->viewport();
        const QPointF local = v->mapFromGlobal(e->globalPosition().toPoint());
        QWheelEvent copia(local, e->globalPosition(), e->pixelDelta(), e->angleDelta(), e->buttons(), e->modifiers(),
                          e->phase(), e->inverted(), e->source());
        QCoreApplication::sendEvent(v, &copia);
    }

    /// A window made larger than its screen after it showed comes back
    /// inside it; a window within its screen is never moved.
    void redimensionada(QWidget* j) {
        if (m_ajustando || !j->isVisible() || !ehJanelaComum(j)) return;
        const QRect area = areaDisponivelJanela(j);
        const QMargins m = molduraJanela(j);
        if (j->width() + m.left() + m.right() <= area.width() && j->height() + m.top() + m.bottom() <= area.height())
            return;
        m_ajustando = true;
        ajustarJanelaNaTela(j);
        m_ajustando = false;
    }

    /// Esc that no control of the window used (the key came up to the
    /// window itself) closes a window other than the main one. Dialogs reject
    /// on Esc themselves.
    static bool fechaComEsc(QWidget* w, QKeyEvent* k) {
        if (k->key() != Qt::Key_Escape || k->modifiers() != Qt::NoModifier) return false;
        if (!w->isWindow() || !ehJanelaComum(w) || qobject_cast<QDialog*>(w)) return false;
        return w != janelaPrincipal();
    }

    bool m_ajustando = false;
    bool m_permanentes = false;
    QSet<const QObject*> m_donos;
};

/// Puts a main window's central widget in a scroll area, once: the window
/// can then be as small as the screen however much its form holds. The
/// form keeps its object names, so whatever finds its controls still does.
void rolarConteudo(QWidget* j) {
    auto* janela = qobject_cast<QMainWindow*>(j);
    QWidget* centro = janela ? janela->centralWidget() : nullptr;
    if (!centro || qobject_cast<QScrollArea*>(centro) || centro->property("ozraRolado").toBool()) return;
    auto* area = new QScrollArea;
    area->setObjectName(centro->objectName() + QStringLiteral("Rolagem"));
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    centro->setProperty("ozraRolado", true);
    area->setWidget(janela->takeCentralWidget());
    janela->setCentralWidget(area);
    // The window's minimum follows its new contents at once.
    if (janela->layout()) janela->layout()->activate();
}

}  // namespace

QMargins molduraJanela(const QWidget* j) {
    const QRect g = j->geometry(), f = j->frameGeometry();
    if (f != g && f.contains(g))
        return QMargins(g.left() - f.left(), g.top() - f.top(), f.right() - g.right(), f.bottom() - g.bottom());
    // Not decorated yet: what a title bar and the borders of a window
    // manager take.
    const int titulo = std::max(j->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, j), 26);
    return QMargins(4, titulo + 4, 4, 4);
}

QRect areaDisponivelJanela(const QWidget* j) {
    QScreen* tela = j ? QGuiApplication::screenAt(j->geometry().center()) : nullptr;
    if (!tela && j) tela = j->screen();
    if (!tela) tela = QGuiApplication::primaryScreen();
    return tela ? tela->availableGeometry() : QRect();
}

void ajustarJanelaNaTela(QWidget* j) {
    if (!j || !j->isWindow() || !ehJanelaComum(j)) return;
    if (j->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)) return;
    const QRect area = areaDisponivelJanela(j);
    if (area.isEmpty()) return;
    const QMargins m = molduraJanela(j);
    const QSize maximo(area.width() - m.left() - m.right(), area.height() - m.top() - m.bottom());
    QRect g = j->geometry();
    if (g.width() > maximo.width() || g.height() > maximo.height()) {
        j->resize(g.size().boundedTo(maximo));
        // A form whose contents need more than the screen scrolls them
        // rather than reaching past it.
        if (j->width() > maximo.width() || j->height() > maximo.height()) rolarConteudo(j);
        j->resize(g.size().boundedTo(maximo));
        g.setSize(j->size());
    }
    // A window its code never placed sits over the window it belongs to.
    if (!j->testAttribute(Qt::WA_Moved)) {
        QWidget* dono = j->parentWidget() ? j->parentWidget()->window() : janelaPrincipal();
        if (dono && dono != j && dono->isVisible()) g.moveCenter(dono->geometry().center());
    }
    // Inside the area with its frame; the title bar first when it cannot.
    // A window not decorated yet has its frame where its position is (Qt
    // places a window's frame at the point it was moved to), so a window
    // its code put at (20, 20) stays there.
    const bool decorada = j->frameGeometry() != j->geometry();
    QRect f =
        decorada ? g.adjusted(-m.left(), -m.top(), m.right(), m.bottom()) : QRect(g.topLeft(), g.size().grownBy(m));
    if (f.right() > area.right()) f.moveRight(area.right());
    if (f.bottom() > area.bottom()) f.moveBottom(area.bottom());
    if (f.left() < area.left()) f.moveLeft(area.left());
    if (f.top() < area.top()) f.moveTop(area.top());
    const QPoint canto = decorada ? QPoint(f.left() + m.left(), f.top() + m.top()) : f.topLeft();
    if (canto != j->geometry().topLeft() || !j->testAttribute(Qt::WA_Moved)) j->setGeometry(QRect(canto, g.size()));
}

bool precisaNome(const QWidget* w) {
    if (!w || w->objectName().startsWith(QLatin1String("qt_"))) return false;
    if (qobject_cast<const QScrollBar*>(w)) return false;
    const bool controle = qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QComboBox*>(w) ||
                          qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
                          qobject_cast<const QAbstractSlider*>(w) || qobject_cast<const QAbstractItemView*>(w) ||
                          qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w);
    if (!controle) return false;
    // The parts of another control are named by it.
    const QWidget* pai = w->parentWidget();
    return !(qobject_cast<const QAbstractSpinBox*>(pai) || qobject_cast<const QComboBox*>(pai) ||
             qobject_cast<const QTabBar*>(pai) || qobject_cast<const QAbstractItemView*>(pai));
}

bool textoNomeia(const QString& texto) {
    int n = 0;
    for (const QChar c : texto)
        if (c.isLetterOrNumber() && ++n >= 2) return true;
    return false;
}

QString nomeAcessivelRegra(const QWidget* c) {
    if (!c) return QString();
    const QString proprio = textoVisivel(c);
    if (textoNomeia(proprio)) return proprio;
    const QString dica = textoSimples(c->toolTip());
    if (textoNomeia(dica)) return dica;
    if (const QLabel* r = rotuloDoControle(c)) return textoRotulo(r);
    if (auto* e = qobject_cast<const QLineEdit*>(c))
        if (textoNomeia(e->placeholderText())) return textoSimples(e->placeholderText());
    const QString linha = textoDaLinha(c);
    if (textoNomeia(linha)) return linha;
    return tituloDoRecipiente(c);
}

void nomearControle(QWidget* c) {
    if (!precisaNome(c)) return;
    const QString dado = c->property(kNomeDaRegra).toString();
    // A name its own code gave it stays.
    if (!c->accessibleName().isEmpty() && c->accessibleName() != dado) return;
    // A control that shows its text is named by it.
    const QString nome = textoNomeia(textoVisivel(c)) ? QString() : nomeAcessivelRegra(c);
    if (nome == c->accessibleName()) return;
    c->setAccessibleName(nome);
    c->setProperty(kNomeDaRegra, nome.isEmpty() ? QVariant() : QVariant(nome));
}

void nomearControles(QWidget* raiz) {
    if (!raiz) return;
    nomearControle(raiz);
    for (QWidget* w : raiz->findChildren<QWidget*>()) nomearControle(w);
}

bool rodaVaiAoPainel(const QWidget* c) {
    return c && ehControleDeValor(c) && !c->hasFocus() && dentroDePainelRolante(c);
}

void instalarRegrasInterface(QObject* dono) {
    if (!qApp) return;
    QPointer<RegrasInterface>& regras = RegrasInterface::regrasInstaladas();
    if (!regras) {
        regras = new RegrasInterface(qApp);
        qApp->installEventFilter(regras);
    }
    regras->adicionarDono(dono ? dono : qApp);
}
