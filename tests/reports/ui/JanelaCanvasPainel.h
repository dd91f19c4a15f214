#pragma once
// The canvas's test window with the object properties panel beside it,
// wired as the report editor window wires them: a selection (and any change
// made on the canvas) shows its object in the panel, a change in the panel
// repaints the canvas. Also the
// menu answers: the scripted user picks a menu entry by its object name and
// keeps the texts of the menu it was shown.

#include "JanelaCanvas.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuarioRoteiro.h"
#include "reports/ui/ReportObjectPropertiesPanel.h"
#include "support/JanelaAtiva.h"
#include "support/RoteiroInstalado.h"

#include <QAction>
#include <QMenu>

namespace ozra::teste {

struct JanelaCanvasPainel : JanelaCanvas {
    ReportObjectPropertiesPanel* painel = nullptr;
    RoteiroInstalado roteiro;

    JanelaCanvasPainel() {
        painel = new ReportObjectPropertiesPanel;
        leiaute->addWidget(painel);
        QObject::connect(canvas, &ReportCanvas::selectionChanged, painel, &ReportObjectPropertiesPanel::setDrawing);
        // A change made on the canvas (a menu's alignment) is shown again too,
        // or the panel's next write would put the old geometry back.
        QObject::connect(canvas, &ReportCanvas::reportChanged, painel,
                         [this] { painel->setDrawing(canvas->selectedObject()); });
        QObject::connect(painel, &ReportObjectPropertiesPanel::objectChanged, canvas, qOverload<>(&QWidget::update));
    }
    ~JanelaCanvasPainel() {
        painel->setDrawing(nullptr);
        canvas->setReport(nullptr, QString());
    }

    /// The next menu chooses the entry named `nome` (none when empty); its
    /// entries' texts, separators as "—" and submenus as "<title> >", land in
    /// `textos`, a submenu's after its name in `submenus`.
    QStringList textos;
    QMap<QString, QStringList> submenus;
    /// The object names of the entries shown disabled.
    QStringList desabilitadas;
    /// `captura`, when given, names the picture of the menu shown for a moment
    /// under the build folder's screenshots/report-canvas/.
    void escolher(const QString& nome, const QString& captura = QString()) {
        roteiro.roteiro.responderMenu([this, nome, captura](QMenu* m) -> QAction* {
            if (!captura.isEmpty()) {
                m->popup(janela.mapToGlobal(QPoint(20, 20)));
                EXPECT_TRUE(QTest::qWaitForWindowExposed(m));
                const QString pasta = QStringLiteral(OZRA_BINARY_DIR "/screenshots/report-canvas");
                QDir().mkpath(pasta);
                m->grab().save(QDir(pasta).filePath(captura));
                m->hide();
            }
            textos = listar(m);
            desabilitadas.clear();
            for (QAction* a : m->findChildren<QAction*>())
                if (!a->isEnabled() && !a->objectName().isEmpty()) desabilitadas << a->objectName();
            submenus.clear();
            for (QMenu* s : m->findChildren<QMenu*>()) submenus[s->objectName()] = listar(s);
            return nome.isEmpty() ? nullptr : m->findChild<QAction*>(nome);
        });
    }
    static QStringList listar(QMenu* m) {
        QStringList r;
        for (QAction* a : m->actions())
            r << (a->isSeparator() ? QStringLiteral("—") : a->menu() ? a->text() + QStringLiteral(" >") : a->text());
        return r;
    }

    /// A right click at a page point, sent to the window.
    void cliqueDireito(const QPointF& pagina) {
        QTest::mouseClick(qjanela(), Qt::RightButton, Qt::NoModifier, naJanela(pagina));
        QApplication::processEvents();
    }
    /// Right-clicks at the page point choosing the entry named `nome`.
    void menu(const QPointF& pagina, const QString& nome) {
        escolher(nome);
        cliqueDireito(pagina);
    }
    int menusMostrados() const { return roteiro.roteiro.menusPedidos.size(); }
};

/// The interface language while it lives.
struct Idioma {
    QString anterior = configuracaoGlobal()->idioma;
    explicit Idioma(const QString& codigo) { configuracaoGlobal()->idioma = codigo; }
    ~Idioma() { configuracaoGlobal()->idioma = anterior; }
};

}  // namespace ozra::teste
