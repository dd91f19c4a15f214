// The settings object's operations on widgets: translating a form,
// restoring a window's geometry and centring the splash screen.
#include "app/CConfiguracaoGlobal.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QWidget>

namespace {
// Carries what one translation pass over a form needs. tabela is null for Portuguese, where buscar
// does no lookup.
struct Tradutor {
    const TabelaTraducao* tabela;
    QString prefixo;
    bool portugues;

    QString partir(const QString& t) const { return textoPtEn(t, portugues); }
    // Portuguese returns the text before traduzirChave is reached, so the null table is not used.
    QString buscar(const QString& chave, const QString& texto) const {
        return portugues ? texto : traduzirChave(tabela, chave, texto, QString());
    }

    template <class Botao>
    void botao(Botao* b) const {
        const QString nome = b->objectName();
        b->setText(buscar(prefixo + nome, partir(b->text())));
        // An empty tooltip is skipped in Portuguese; in another language the lookup still runs,
        // with "TT" between the prefix and the name, as in "Form.TTbtnOk".
        if (!b->toolTip().isEmpty() || !portugues)
            b->setToolTip(buscar(prefixo + QStringLiteral("TT") + nome, partir(b->toolTip())));
    }

    void aplicar(QWidget* w) const {
        const QString nome = w->objectName();
        // Testing the concrete classes, not their shared base QAbstractButton, is what leaves
        // radio buttons out.
        if (auto* b = qobject_cast<QPushButton*>(w)) {
            botao(b);
        } else if (auto* tb = qobject_cast<QToolButton*>(w)) {
            botao(tb);
        } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
            g->setTitle(buscar(prefixo + nome, partir(g->title())));
        } else if (auto* m = qobject_cast<QMenu*>(w)) {
            m->setTitle(buscar(prefixo + nome, partir(m->title())));
            // Each action is looked up by its own object name, not by the menu's.
            for (QAction* a : m->actions())
                if (!a->isSeparator()) a->setText(buscar(prefixo + a->objectName(), partir(a->text())));
        } else if (auto* l = qobject_cast<QLabel*>(w)) {
            if (!l->text().isEmpty() || !portugues) l->setText(buscar(prefixo + nome, partir(l->text())));
        } else if (auto* c = qobject_cast<QCheckBox*>(w)) {
            c->setText(buscar(prefixo + nome, partir(c->text())));
        } else if (auto* t = qobject_cast<QTabWidget*>(w)) {
            for (int i = 0; i < t->count(); ++i) {
                const QString pagina = t->widget(i) ? t->widget(i)->objectName() : QString();
                // Tab keys start with the tab widget's name instead of the form prefix: page
                // "pagA" of "tabX" gives "tabX_pagA".
                t->setTabText(i, buscar(nome + QLatin1Char('_') + pagina, partir(t->tabText(i))));
            }
        } else if (auto* tr = qobject_cast<QTreeWidget*>(w)) {
            QTreeWidgetItem* cab = tr->headerItem();
            // Column 2 of tree "lista" in form "Tela" has the key "Tela.listac2".
            for (int i = 0; cab && i < tr->columnCount(); ++i)
                cab->setText(i, buscar(prefixo + nome + QLatin1Char('c') + QString::number(i), partir(cab->text(i))));
        }
        // Stacked widgets, radio buttons, line edits, combo boxes: left alone.
    }
};
}  // namespace

void CConfiguracaoGlobal::traduzirTela(QWidget* form) {
    if (!form) return;
    Tradutor t;
    // "pt-BR" and "PT-pt" both count as Portuguese; a bare "pt" does not, because the hyphen is
    // required.
    t.portugues = idioma.toLower().startsWith(QLatin1String("pt-"));
    t.tabela = t.portugues ? nullptr : listaTraducao();
    t.prefixo = form->objectName() == QLatin1String("QUZ3dView") ? QString() : form->objectName() + QLatin1Char('.');
    form->setWindowTitle(textoPtEn(form->windowTitle(), t.portugues));
    // findChildren descends through all levels but leaves out the form itself, hence the separate
    // title step above.
    for (QWidget* w : form->findChildren<QWidget*>()) t.aplicar(w);
}

// The starting rectangle is rect's value, else the window's current geometry; whatever lerJanela
// leaves in it goes back through rect even when there is no window to move.
void CConfiguracaoGlobal::restaurarJanela(const QString& nome, QRect* rect, QWidget* janela) {
    QRect r = rect ? *rect : (janela ? janela->geometry() : QRect());
    lerJanela(nome, r);
    if (rect) *rect = r;
    if (!janela) return;
    for (QScreen* tela : QGuiApplication::screens()) {
        // The geometry is applied only if its top-left corner lies on a connected screen. With one
        // screen 1920 wide, a corner at x = 2500 leaves the window where it was.
        if (tela->geometry().contains(r.topLeft())) {
            janela->setGeometry(r);
            break;
        }
    }
}

void centralizarNaJanelaPrincipal(QWidget* janela) {
    const auto telas = QGuiApplication::screens();
    if (!janela || telas.size() == 1 || telas.isEmpty()) return;
    // The first screen's free area is the starting value handed to lerJanela.
    QRect r = telas.first()->availableGeometry();
    configuracaoGlobal()->lerJanela(QStringLiteral("principal"), r);
    // Aligns the two centres: a rectangle at x = 100, 800 wide, puts a 300-wide window at 100 +
    // 400 - 150 = 350.
    janela->move(r.x() + r.width() / 2 - janela->width() / 2, r.y() + r.height() / 2 - janela->height() / 2);
}
