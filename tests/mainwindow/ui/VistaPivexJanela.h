#pragma once
// The findings view reached from the main window over the phantom study:
// the report editor opened from the templates tree's "Laudo do paciente"
// with its Edit button (so the request carries the window's hooks), then
// "Open in Pivex" on its ribbon. With a catalogue on both sides and the
// odontogram fixture's regions on the view's canvas.

#include "JanelaRelatorios.h"

#include "findings/ui/RegioesTeste.h"
#include "findings/ui/ReportPivexAnnotationCanvas.h"
#include "findings/ui/ReportPivexView.h"
#include "reports/ui/ReportEditorWindow.h"
#include "reports/ui/ReportRibbonWidget.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>

#include <initializer_list>
#include <utility>

namespace ozra::teste {

/// The catalogue both sides read, (reference, name) in group 1 "Dentes":
/// the window's data store and the view's tomographic catalogue in the
/// data folder.
inline void catalogosPivex(JanelaRelatorios& t, std::initializer_list<std::pair<const char*, const char*>> itens) {
    QJsonArray a;
    QList<CDescricao> lista;
    int id = 1;
    for (const auto& par : itens) {
        QJsonObject o;
        o.insert(QStringLiteral("id"), id++);
        o.insert(QStringLiteral("nome"), QString::fromUtf8(par.second));
        o.insert(QStringLiteral("referencia"), QString::fromUtf8(par.first));
        o.insert(QStringLiteral("grupo"), QJsonArray{1});
        o.insert(QStringLiteral("ferramentaPadrao"), QStringLiteral("seta"));
        a.append(o);
        CDescricao d;
        d.nome = QString::fromUtf8(par.second);
        d.referencia = QString::fromUtf8(par.first);
        lista << d;
    }
    gravarArquivo(QDir::cleanPath(caminhoDados(QStringLiteral("/descricoes.json"))), QJsonDocument(a).toJson());
    gravarArquivo(QDir::cleanPath(caminhoDados(QStringLiteral("/grupos.json"))), R"([{"id":1,"nome":"Dentes"}])");
    *t.j.dados()->descricoes() = lista;
}

/// A left click on the odontogram canvas at a picture point.
inline void clicarOdontograma(ReportPivexAnnotationCanvas* c, const QPointF& ponto) {
    const QPointF p = c->imageToWidget(ponto);
    for (QEvent::Type tipo : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent e(tipo, p, QPointF(c->mapToGlobal(p.toPoint())), Qt::LeftButton,
                      tipo == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(c, &e);
    }
}

inline QPushButton* botaoDaFaixa(ReportRibbonWidget* faixa, const char* comando) {
    for (QPushButton* b : faixa->findChildren<QPushButton*>())
        if (b->property("ribbonCommand").toString() == QLatin1String(comando)) return b;
    return nullptr;
}

/// The tool button of the tools panel with the tool code.
inline QToolButton* ferramentaPivex(ReportPivexView* vista, int codigo) {
    for (QToolButton* b : vista->findChildren<QToolButton*>(QStringLiteral("pivexAnnotationToolButton")))
        if (b->property("tool").toInt() == codigo) return b;
    return nullptr;
}

/// The report editor opened from the templates tree's "Laudo do paciente"
/// with its Edit button, then the findings view from its ribbon; the view,
/// laid out, or null.
inline ReportPivexView* abrirVistaDoModelo(JanelaRelatorios& t, QPointer<ReportEditorWindow>& w) {
    t.j.ui->tabWidget->setCurrentWidget(t.j.ui->tabPan);
    for (int k = 0; k < t.templates()->topLevelItemCount(); ++k) t.templates()->topLevelItem(k)->setExpanded(true);
    t.clicar(itemTexto(t.templates(), QStringLiteral("Laudo do paciente")));
    auto* editar = t.j.ui->widPanWidget->findChild<QToolButton*>(QStringLiteral("btnEditar"));
    if (!editar || !editar->isVisible()) return nullptr;
    QTest::mouseClick(editar, Qt::LeftButton);
    w = ReportEditorWindow::currentEditor();
    if (!w || !w->report()) return nullptr;
    w->resize(1500, 1000);
    if (!QTest::qWaitForWindowExposed(w)) return nullptr;
    QPushButton* pivex = botaoDaFaixa(w->ribbon(), "pivex");
    if (!pivex) return nullptr;
    QTest::mouseClick(pivex, Qt::LeftButton);
    auto* vista = qobject_cast<ReportPivexView*>(w->pageStack()->currentWidget());
    if (vista) QTest::qWait(100);
    return vista;
}

/// The fixture's odontogram regions and a plain picture on the view's
/// canvas, at 100 %.
inline bool odontogramaDeTeste(ReportPivexView* vista, const QString& pasta) {
    ReportPivexAnnotationCanvas* odonto = vista->odontogramCanvas();
    odonto->setRegions(arvoreTeste());
    if (!odonto->loadImage(gravarFigura(pasta), vista->attendanceContext().odontogramAnnotationsFile)) return false;
    odonto->setZoom(100);
    return true;
}

}  // namespace ozra::teste
