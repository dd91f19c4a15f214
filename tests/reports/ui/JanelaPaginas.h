#pragma once
// The report editor's page column and ribbon in a test window beside the
// canvas, wired as the editor window wires them: the ribbon above, then the
// page panel, the canvas in its scroll area with the vertical tool bar of
// seven ReportToolButtons, side by side in the splitter "reportBody". A page
// chosen in the panel or the ribbon is shown on the canvas and both are
// refilled; page requests are carried out on the canvas (none while
// read-only) and every thumbnail is rendered again; the canvas's selection
// reaches the ribbon. Also the scripted user for the page list's menu.

#include "JanelaCanvas.h"

#include "app/CInteracaoUsuarioRoteiro.h"
#include "reports/DesenharRelatorio.h"
#include "reports/ui/PageListWidget.h"
#include "reports/ui/ReportPagePanel.h"
#include "reports/ui/ReportRibbonWidget.h"
#include "reports/ui/ReportToolButton.h"
#include "support/JanelaAtiva.h"
#include "support/RoteiroInstalado.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

#include <algorithm>

namespace ozra::teste {

/// The colour of page `pagina` (1 … 4) of the test document.
inline QRgb corDaPagina(int pagina) {
    static const QRgb cores[] = {qRgb(220, 30, 30), qRgb(30, 180, 40), qRgb(30, 60, 220), qRgb(230, 200, 20)};
    return cores[(pagina - 1) % 4];
}

struct JanelaPaginas {
    bool comAplicacao = aplicacao() != nullptr;
    RoteiroInstalado roteiro;
    QWidget janela;
    ReportRibbonWidget* faixa = nullptr;
    ReportPagePanel* painel = nullptr;
    PageListWidget* lista = nullptr;
    QScrollArea* area = nullptr;
    ReportCanvas* canvas = nullptr;
    QButtonGroup* ferramentas = nullptr;
    std::unique_ptr<CPaginaImpressao> documento;
    bool somenteLeitura = false;
    bool modificado = false;

    JanelaPaginas() {
        janela.resize(1280, 900);
        auto* vertical = new QVBoxLayout(&janela);
        vertical->setContentsMargins(0, 0, 0, 0);
        vertical->setSpacing(0);
        faixa = new ReportRibbonWidget;
        vertical->addWidget(faixa);
        auto* corpo = new QSplitter(Qt::Horizontal);
        corpo->setObjectName(QStringLiteral("reportBody"));
        corpo->setChildrenCollapsible(false);
        vertical->addWidget(corpo, 1);

        painel = new ReportPagePanel;
        lista = painel->findChild<PageListWidget*>(QStringLiteral("pageList"));
        corpo->addWidget(painel);

        auto* areaCanvas = new QWidget;
        auto* horizontal = new QHBoxLayout(areaCanvas);
        horizontal->setContentsMargins(0, 0, 0, 0);
        horizontal->setSpacing(0);
        area = new QScrollArea;
        area->setObjectName(QStringLiteral("canvasScrollArea"));
        area->setWidgetResizable(true);
        canvas = new ReportCanvas;
        area->setWidget(canvas);
        horizontal->addWidget(area, 1);
        horizontal->addWidget(barraFerramentas());
        corpo->addWidget(areaCanvas);
        corpo->setSizes({228, 700});

        ligar();
    }
    ~JanelaPaginas() {
        faixa->setDrawing(nullptr);
        canvas->setReport(nullptr, QString());
    }

    /// The tool strip as the window builds it: tool codes 0 to 6.
    QWidget* barraFerramentas() {
        auto* barra = new QWidget;
        barra->setObjectName(QStringLiteral("verticalTools"));
        barra->setFixedWidth(38);
        auto* leiaute = new QVBoxLayout(barra);
        leiaute->setContentsMargins(3, 5, 3, 5);
        leiaute->setSpacing(4);
        ferramentas = new QButtonGroup(barra);
        ferramentas->setExclusive(true);
        const QStringList dicas{"Select", "Text", "Line", "Rectangle", "Circle", "Image", "Subreport"};
        for (int codigo = 0; codigo < dicas.size(); ++codigo) {
            auto* b = new ReportToolButton(
                QString(), codigo == 0 ? QIcon(QStringLiteral(":/img/img/cursor.png")) : QIcon(), barra);
            b->setToolTip(dicas[codigo]);
            b->setObjectName(QStringLiteral("verticalToolButton"));
            b->setCheckable(true);
            b->setProperty("tool", codigo);
            b->setMinimumSize(34, 32);
            b->setMaximumSize(38, 34);
            b->setToolButtonStyle(Qt::ToolButtonIconOnly);
            b->setIconSize(QSize(21, 21));
            b->setChecked(codigo == 0);
            ferramentas->addButton(b, codigo);
            QObject::connect(b, &QToolButton::clicked, canvas,
                             [this, b] { canvas->setTool(b->property("tool").toInt()); });
            leiaute->addWidget(b);
        }
        leiaute->addStretch();
        return barra;
    }

    void ligar() {
        QObject::connect(painel, &ReportPagePanel::pageSelected, &janela, [this](int p) { mudarPagina(p); });
        QObject::connect(faixa, &ReportRibbonWidget::pageChanged, &janela, [this](int p) { mudarPagina(p); });
        QObject::connect(painel, &ReportPagePanel::addPageRequested, &janela, [this] {
            if (somenteLeitura) return;
            canvas->addPage();
            depoisDeEditarPaginas();
        });
        QObject::connect(painel, &ReportPagePanel::removePageRequested, &janela, [this](int p) {
            if (!somenteLeitura && canvas->removePage(p)) depoisDeEditarPaginas();
        });
        QObject::connect(painel, &ReportPagePanel::copyPageRequested, &janela, [this](int p) {
            canvas->copyPage(p);
            painel->setCanPaste(canvas->hasCopiedPage());
        });
        QObject::connect(painel, &ReportPagePanel::pastePageRequested, &janela, [this] {
            if (somenteLeitura) return;
            canvas->pastePage();
            depoisDeEditarPaginas();
        });
        QObject::connect(painel, &ReportPagePanel::duplicatePageRequested, &janela, [this](int p) {
            if (somenteLeitura) return;
            canvas->copyPage(p);
            canvas->pastePage();
            painel->setCanPaste(canvas->hasCopiedPage());
            depoisDeEditarPaginas();
        });
        QObject::connect(painel, &ReportPagePanel::pagesReordered, &janela, [this](const QList<int>& ordem) {
            canvas->reorderPages(ordem);
            renovarMiniaturas();
        });
        QObject::connect(canvas, &ReportCanvas::selectionChanged, &janela, [this](CDesenho* d) {
            faixa->setDrawing(d);
            faixa->setPageCount(canvas->pageCount(), canvas->currentPage());
        });
        QObject::connect(faixa, &ReportRibbonWidget::objectChanged, &janela, [this] {
            canvas->update();
            if (!somenteLeitura) modificado = true;
        });
    }

    void mudarPagina(int pagina) {
        canvas->setCurrentPage(pagina);
        faixa->setPageCount(canvas->pageCount(), canvas->currentPage());
        painel->setPageCount(canvas->pageCount(), canvas->currentPage());
        canvas->update();
    }
    void depoisDeEditarPaginas() {
        modificado = true;
        faixa->setPageCount(canvas->pageCount(), canvas->currentPage());
        renovarMiniaturas();
    }

    /// Every page on white at the largest scale that fits 150 × 200.
    void renovarMiniaturas() {
        painel->setPageCount(canvas->pageCount(), canvas->currentPage());
        if (!documento) return;
        const QSizeF pagina = canvas->pageSize();
        const double escala = std::min(150.0 / pagina.width(), 200.0 / pagina.height());
        const QSize tamanho(std::max(1, int(pagina.width() * escala)), std::max(1, int(pagina.height() * escala)));
        for (int p = 1; p <= canvas->pageCount(); ++p) {
            QImage img(tamanho, QImage::Format_ARGB32);
            img.fill(Qt::white);
            QPainter pintor(&img);
            pintor.setRenderHint(QPainter::Antialiasing);
            desenharRelatorio(&pintor, documento.get(), QString(), escala, false, -1, p, false);
            pintor.end();
            painel->setPageThumbnail(p, QPixmap::fromImage(img));
        }
    }

    /// A document of `paginas` pages of 150 × 90 mm, page p holding one frame
    /// filled with corDaPagina(p) over most of it; shown, read-only or not.
    void abrir(int paginas, bool apenasLeitura = false) {
        faixa->setDrawing(nullptr);
        documento = documentoPequeno();
        for (int p = 1; p <= paginas; ++p)
            documento->desenhos << quadroCheio(40, 40, 560, 320, corDaPagina(p), paginas > 1 ? p : 0);
        canvas->setReport(documento.get(), QString());
        somenteLeitura = apenasLeitura;
        canvas->setReadOnly(apenasLeitura);
        faixa->setReadOnly(apenasLeitura);
        faixa->setPageCount(canvas->pageCount(), canvas->currentPage());
        renovarMiniaturas();
    }

    void mostrar() {
        janela.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&janela));
        QApplication::processEvents();
    }
    QWindow* qjanela() { return janela.windowHandle(); }

    /// The colour the canvas shows in the middle of its page.
    QColor meioDaPagina() {
        QApplication::processEvents();
        return canvas->grab().toImage().pixelColor(canvas->pageRect().center().toPoint());
    }

    /// A point of the item of row `linha` (scrolled into view) in the window's
    /// coordinates, at `fracaoAltura` of its height.
    QPoint itemNaJanela(int linha, double fracaoAltura = 0.5) {
        lista->scrollToItem(lista->item(linha));
        QApplication::processEvents();
        const QRect r = lista->visualItemRect(lista->item(linha));
        return lista->viewport()->mapTo(&janela, QPoint(r.center().x(), r.top() + int(r.height() * fracaoAltura)));
    }
    void clicar(QWidget* w, Qt::MouseButton botao = Qt::LeftButton, QPoint ponto = QPoint()) {
        if (ponto.isNull()) ponto = w->rect().center();
        QTest::mouseClick(qjanela(), botao, Qt::NoModifier, w->mapTo(&janela, ponto));
        QApplication::processEvents();
    }

    /// The large button of the ribbon that gives `comando`.
    QAbstractButton* botaoFaixa(const char* comando) {
        for (QAbstractButton* b : faixa->findChildren<QAbstractButton*>(QStringLiteral("ribbonLargeButton")))
            if (b->property("ribbonCommand").toString() == QLatin1String(comando)) return b;
        ADD_FAILURE() << "no ribbon button " << comando;
        return nullptr;
    }

    /// The next menu chooses the entry named `nome` (none when empty); the
    /// object names of its entries shown disabled land in `desabilitadas`.
    QStringList desabilitadas;
    QStringList textos;
    void escolher(const QString& nome) {
        roteiro.roteiro.responderMenu([this, nome](QMenu* m) -> QAction* {
            desabilitadas.clear();
            textos.clear();
            for (QAction* a : m->actions()) {
                textos << (a->isSeparator() ? QStringLiteral("—") : a->text());
                if (!a->isEnabled()) desabilitadas << a->objectName();
            }
            return nome.isEmpty() ? nullptr : m->findChild<QAction*>(nome);
        });
    }
    int menusMostrados() const { return roteiro.roteiro.menusPedidos.size(); }

    void salvar(QWidget* w, const QString& nome) {
        const QString pasta = QStringLiteral(OZRA_BINARY_DIR "/screenshots/report-editor");
        QDir().mkpath(pasta);
        EXPECT_TRUE(w->grab().save(QDir(pasta).filePath(nome)));
    }
};

}  // namespace ozra::teste
