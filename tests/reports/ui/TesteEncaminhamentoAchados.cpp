// The two forwarders through which the main window tells the current report
// editor's findings page about findings drawn or removed in its views,
// without the main window: a page that records what reaches it, installed
// as the editor's findings page, in windows made with and without it.
#include "JanelaEditor.h"

#include "reports/ui/ReportEditorWindow.h"
#include "reports/ui/ReportFindingsPage.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <memory>

using namespace ozra::teste;

namespace {

/// A findings page that writes down each host notice it gets.
class PaginaGravadora : public ReportFindingsPage {
public:
    using ReportFindingsPage::ReportFindingsPage;
    QStringList recebidos;
    void setAttendanceContext(const ReportAttendanceContext&) override {}
    void reloadFromContext() override {}
    void setReport(const CPaginaImpressao*, const QString&, bool) override {}
    void clearPreviewFlag() override {}
    void setCloseHook(std::function<void()>) override {}
    void markFindingFromHost(const QString& r, const QString& g, const QString& rotulo) override {
        recebidos << QStringLiteral("marcado|%1|%2|%3").arg(r, g, rotulo);
    }
    void removeFindingFromHost(const QString& r) override { recebidos << QStringLiteral("removido|%1").arg(r); }
};

/// The recording page installed for the windows made while it lives (or
/// none, with `comPagina` false).
struct PaginaInstalada {
    explicit PaginaInstalada(bool comPagina)
        : anterior(instalarPaginaAchados(comPagina ? FabricaPaginaAchados([](QWidget* pai) -> ReportFindingsPage* {
              return new PaginaGravadora(pai);
          })
                                                   : FabricaPaginaAchados())) {}
    ~PaginaInstalada() { instalarPaginaAchados(std::move(anterior)); }
    FabricaPaginaAchados anterior;
};

PaginaGravadora* paginaDe(ReportEditorWindow* w) {
    return w ? dynamic_cast<PaginaGravadora*>(w->findChild<ReportFindingsPage*>()) : nullptr;
}

void encaminharAmbos() {
    ReportEditorWindow::forwardFindingMarked(QStringLiteral("CARIE"), QStringLiteral("D21"),
                                             QStringLiteral("Dente 21"));
    ReportEditorWindow::forwardFindingRemoved(QStringLiteral("FR"));
}

}  // namespace

TEST(EncaminhamentoAchados, BothForwardersReachOnlyTheCurrentWindowsFindingsPage) {
    aplicacao();
    const QStringList ambos{QStringLiteral("marcado|CARIE|D21|Dente 21"), QStringLiteral("removido|FR")};
    const struct {
        const char* caso;
        bool janela;     ///< an editor window is open
        bool comPagina;  ///< and it has a findings page
        bool segunda;    ///< a newer window is opened after it
        bool esperado;   ///< the first window's page gets the notices
    } casos[] = {
        {"no window", false, true, false, false},
        {"a window without findings page", true, false, false, false},
        {"a window with its findings page", true, true, false, true},
        {"an older window beside the current one", true, true, true, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        PaginaInstalada instalada(c.comPagina);
        // A page that lies outside every editor window is never told.
        PaginaGravadora solta;
        std::unique_ptr<EditorTeste> e;
        std::unique_ptr<ReportEditorWindow> nova;
        if (c.janela) {
            e = std::make_unique<EditorTeste>();
            ASSERT_EQ(ReportEditorWindow::currentEditor(), e->janela.data());
            EXPECT_EQ(paginaDe(e->janela) != nullptr, c.comPagina);
        } else {
            ASSERT_EQ(ReportEditorWindow::currentEditor(), nullptr);
        }
        if (c.segunda) {
            nova = std::make_unique<ReportEditorWindow>();
            ASSERT_EQ(ReportEditorWindow::currentEditor(), nova.get());
        }
        encaminharAmbos();
        EXPECT_TRUE(solta.recebidos.isEmpty());
        if (PaginaGravadora* p = e ? paginaDe(e->janela) : nullptr) {
            EXPECT_EQ(p->recebidos, c.esperado ? ambos : QStringList());
        }
        if (nova) {
            ASSERT_TRUE(paginaDe(nova.get()));
            EXPECT_EQ(paginaDe(nova.get())->recebidos, ambos) << "the newest window is the current one";
        }
    }
    // Every window gone: the notices go nowhere and nothing fails.
    ASSERT_EQ(ReportEditorWindow::currentEditor(), nullptr);
    encaminharAmbos();
}
