// A captured picture's viewer state edited in the report editor and given
// back to the main window, as the clinician does it: the 3D pane and the
// cross-sections captured with their save buttons, both pictures on a
// report page, a right click on the 3D picture and "Propriedades" (the
// "OzraDx" tab reads the capture's state file; "Recorte dos planos"
// unticked and another 3D filter chosen; Save), the report saved into the
// patient, closed and opened again (the tab now reads the embedded state),
// then "Preparar no OzraDx" from the same menu: the state file is rewritten
// from the report and the window's queued reopening reads it, so the 3D
// view takes the chosen filter and leaves the plane cropping off.
#include "JanelaArco.h"

#include "app/CInteracaoUsuarioRoteiro.h"
#include "app/CPosicao.h"
#include "app/EstadoCaptura.h"
#include "app/Lados.h"
#include "mainwindow/ui/CFormBuilder.h"
#include "reports/MarcadoresRelatorio.h"
#include "reports/RelatorioQUZ.h"
#include "reports/ui/ReportCanvas.h"
#include "reports/ui/ReportEditorWindow.h"
#include "stores/CDesenho.h"
#include "stores/CPaginaImpressao.h"
#include "views/volume3d/CVolume3d.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QToolButton>

using namespace ozra::teste;

namespace {

QByteArray lerTudo(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

CDesenho* imagemEm(double x, double y, const QString& referencia) {
    auto* d = new CDesenho();
    d->tipo = 10;
    d->x = x;
    d->y = y;
    d->x2 = x + 300;
    d->y2 = y + 220;
    d->texto = referencia;
    d->estiloImagem = QStringLiteral("A");
    return d;
}

/// The editor window on `relatorio`, opened for the main window `j`.
QPointer<ReportEditorWindow> abrirEditor(QUZ3dView& j, const QString& relatorio, const QString& paciente) {
    ReportEditorRequest p;
    p.action = QStringLiteral("editar");
    p.reportPath = relatorio;
    p.patientPath = paciente;
    p.parentWidget = &j;
    EXPECT_TRUE(ReportEditorWindow::executarPedido(p));
    QPointer<ReportEditorWindow> w = ReportEditorWindow::currentEditor();
    if (w) {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
    }
    return w;
}

/// A right click on the page point `pagina` of the window's canvas that
/// chooses the context entry `entrada`. The click goes to the window under
/// it, and the canvas opens its menu at the release, whether or not the
/// window holds the activation.
void menuNaPagina(CInteracaoUsuarioRoteiro& roteiro, ReportEditorWindow* w, const QPointF& pagina,
                  const char* entrada) {
    roteiro.responderMenu([entrada](QMenu* m) { return m->findChild<QAction*>(QString::fromLatin1(entrada)); });
    ReportCanvas* c = w->canvas();
    const QPoint ponto = c->mapTo(w, c->toWidgetPoint(pagina).toPoint());
    QTest::mouseClick(w->windowHandle(), Qt::RightButton, Qt::NoModifier, ponto);
}

}  // namespace

TEST(CaminhadaPropriedadesCaptura, A3dCaptureEditedInPropertiesIsPreparedInOzraDxWithItsChoices) {
    JanelaArco t("Mandibula", true);
    CVolumeCTR& e = *t.f->estudo;
    CVolume3d& vista = *t.f->vista;
    const QString realce = t.prepararCaptura3d();
    const QString osso = caminhoDados(QStringLiteral("filtros/Osso.flt"));
    filtroOsso().gravar(osso);

    // 1. The 3D pane and the cross-sections captured.
    CFormBuilder* tres = t.j.builderDoLado(kLado3d);
    QTest::mouseClick(tres->btnSalvar, Qt::LeftButton);
    const QString foto3d = QFileInfo(tres->ultimaCaptura).absoluteFilePath();
    ASSERT_TRUE(QFileInfo(foto3d + QStringLiteral(".ozpos")).isFile()) << foto3d.toStdString();
    t.j.novoExibirPan(2);
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    CFormBuilder* cortes = t.j.builderDoLado(kLadoCortes);
    QTest::mouseClick(cortes->btnSalvar, Qt::LeftButton);
    const QString fotoCortes = QFileInfo(cortes->ultimaCaptura).absoluteFilePath();
    ASSERT_TRUE(QFileInfo(fotoCortes).isFile());

    // Both pictures on a report page of the patient.
    const QString paciente = e.pastaCaso;
    const QString relatorio = QDir(paciente).filePath(QStringLiteral("Capturas.rel"));
    {
        CPaginaImpressao p;
        p.Largura = 210;
        p.Altura = 297;
        p.desenhos << imagemEm(40, 40, toAvulsasPath(foto3d, paciente))
                   << imagemEm(400, 40, toAvulsasPath(fotoCortes, paciente));
        ASSERT_TRUE(salvarRelatorioQUZ(&p, relatorio));
    }
    instalarEditorRelatorio(&ReportEditorWindow::executarPedido);
    QPointer<ReportEditorWindow> w = abrirEditor(t.j, relatorio, paciente);
    ASSERT_TRUE(w && w->report());
    const QPointF sobre3d(190, 150);

    // 2. "Propriedades" on the 3D picture.
    QString status;
    t.r.roteiro.responderDialogo([&](QDialog* d) {
        status = d->findChild<QLabel*>(QStringLiteral("ozraStatus"))->text();
        auto* recorteCaixa = d->findChild<QCheckBox*>(QStringLiteral("ozraApplyCrop"));
        auto* filtros = d->findChild<QComboBox*>(QStringLiteral("ozraFilterList"));
        EXPECT_TRUE(recorteCaixa && filtros);
        if (!recorteCaixa || !filtros) return int(QDialog::Rejected);
        EXPECT_EQ(filtros->currentText(), QStringLiteral("Realce"));
        recorteCaixa->setChecked(false);
        filtros->setCurrentIndex(filtros->findData(QFileInfo(osso).absoluteFilePath()));
        EXPECT_EQ(filtros->currentText(), QStringLiteral("Osso"));
        return int(QDialog::Accepted);
    });
    menuNaPagina(t.r.roteiro, w, sobre3d, "menuProperties");
    ASSERT_EQ(t.r.roteiro.dialogosExecutados, 1);
    const QString estadoGuardado = toAvulsasPath(foto3d + QStringLiteral(".ozpos"), paciente);
    EXPECT_TRUE(estadoGuardado.startsWith(QStringLiteral("[avulsas]\\"))) << estadoGuardado.toStdString();
    EXPECT_EQ(status, QStringLiteral("Sidecar carregado: ") + estadoGuardado);
    EXPECT_TRUE(w->isModified());

    // 3. Saved into the patient, closed, and opened again.
    w->saveReportToPatient();
    ASSERT_FALSE(w->lastWrittenFiles().isEmpty());
    const QString salvo = w->lastWrittenFiles().first();
    EXPECT_TRUE(w->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    w = abrirEditor(t.j, salvo, paciente);
    ASSERT_TRUE(w && w->report());
    bool recorteMarcado = true;
    QString filtroMostrado;
    t.r.roteiro.responderDialogo([&](QDialog* d) {
        status = d->findChild<QLabel*>(QStringLiteral("ozraStatus"))->text();
        recorteMarcado = d->findChild<QCheckBox*>(QStringLiteral("ozraApplyCrop"))->isChecked();
        filtroMostrado = d->findChild<QComboBox*>(QStringLiteral("ozraFilterList"))->currentText();
        return int(QDialog::Rejected);
    });
    menuNaPagina(t.r.roteiro, w, sobre3d, "menuProperties");
    EXPECT_EQ(status, QStringLiteral("Configuracao do template carregada do quadro do relatorio (estado embutido)."));
    EXPECT_FALSE(recorteMarcado);
    EXPECT_EQ(filtroMostrado, QStringLiteral("Osso"));

    // 4. "Preparar no OzraDx": the state file first, the window's reopening
    // queued after it.
    const CDesenho* objeto = w->canvas()->selectedObject();
    ASSERT_TRUE(objeto);
    CPosicao embutido;
    ASSERT_TRUE(readEmbeddedViewState(objeto, &embutido));
    e.setRecorte(false);
    vista.carregarFiltro(realce);
    vista.caminhoFiltro = realce;
    // The click's own event processing runs the queued reopening; that it
    // read the rewritten file shows in the filter and the crop, which the
    // capture's own state file had otherwise.
    menuNaPagina(t.r.roteiro, w, sobre3d, "menuOpenInOzra");
    QCoreApplication::processEvents();
    EXPECT_EQ(lerTudo(foto3d + QStringLiteral(".ozpos")), embutido.paraBytes());
    EXPECT_EQ(QFileInfo(vista.caminhoFiltro).absoluteFilePath(), QFileInfo(osso).absoluteFilePath());
    EXPECT_FALSE(e.recorteLigado) << "the plane cropping was not chosen";

    w->setAttribute(Qt::WA_DeleteOnClose, false);
    delete w.data();
    instalarEditorRelatorio({});
}
