#pragma once
// The shown window over the phantom study, set up for the report commands:
// the study reads the window's data store and has a source folder, a case
// folder and a complete case record; the report editor, the external
// program and the file manager are fakes that record what reaches them.
// Report layouts are written into the data folder's "Impressao/" and the
// case folder by the test.

#include "FantasmaJanela.h"
#include "JanelaFantasma.h"

#include "app/ArquivoAparelho.h"
#include "app/CConfiguracaoGlobal.h"
#include "app/GerenciadorArquivos.h"
#include "app/ProcessoExterno.h"
#include "mainwindow/ui/QUZ3dView.h"
#include "panels/CPanWidget.h"
#include "panels/CPlanejamentoWidget.h"
#include "reports/ReportEditorRequest.h"
#include "stores/CBuildPST.h"
#include "stores/CDescricao.h"
#include "stores/CDesenho.h"
#include "stores/CFases.h"
#include "stores/CPaginaImpressao.h"
#include "stores/LayoutImpressao.h"
#include "stores/RegistroCaso.h"
#include "support/AmbienteTeste.h"
#include "ui_QUZ3dView.h"
#include "voice/ui/CfrmLaudoDinamico.h"
#include "volume/CVolumeCTR.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <algorithm>
#include <functional>

namespace ozra::teste {

constexpr int kPapelRelatorio = Qt::StatusTipRole;

/// A layout document at `caminho` with one text drawing per text.
inline void gravarLayout(const QString& caminho, const QStringList& textos = {}) {
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    CPaginaImpressao p;
    p.Largura = 210;
    p.Altura = 297;
    for (const QString& t : textos) {
        auto* d = new CDesenho();
        d->tipo = 7;
        d->texto = t;
        p.desenhos << d;
    }
    QString erro;
    ASSERT_TRUE(salvarLayoutImpressao(&p, caminho, false, &erro)) << erro.toStdString();
}

/// The first item of the tree whose column-0 text is `texto`, below `pai`
/// when given.
inline QTreeWidgetItem* itemTexto(QTreeWidget* arvore, const QString& texto, QTreeWidgetItem* pai = nullptr) {
    for (QTreeWidgetItemIterator it(arvore); *it; ++it) {
        if ((*it)->text(0) != texto) continue;
        if (!pai) return *it;
        for (QTreeWidgetItem* p = (*it)->parent(); p; p = p->parent())
            if (p == pai) return *it;
    }
    return nullptr;
}

/// The column-0 texts of an item's children, in order.
inline QStringList filhos(const QTreeWidgetItem* item) {
    QStringList r;
    for (int k = 0; item && k < item->childCount(); ++k) r << item->child(k)->text(0);
    return r;
}

inline QStringList topo(const QTreeWidget* arvore) {
    QStringList r;
    for (int k = 0; k < arvore->topLevelItemCount(); ++k) r << arvore->topLevelItem(k)->text(0);
    return r;
}

struct JanelaRelatorios : JanelaFantasma {
    QString pastaEstudo;
    QString pastaCaso;
    QList<ReportEditorRequest> pedidos;
    QList<PedidoProcesso> processos;
    QStringList mostrados;
    /// What the fake program answers; a test changes it.
    std::function<ResultadoProcesso(const PedidoProcesso&)> programa;

    /// `nomeEstudo` names the source folder under the test's home; the
    /// window is built in the language `idioma`.
    explicit JanelaRelatorios(const QString& nomeEstudo = QStringLiteral("Paciente 1"), const char* idioma = "pt-BR")
        : JanelaFantasma([this](Fantasma& f) { f.estudo->dados = j.dados(); }, idioma) {
        pastaEstudo = pastaPessoal() + QLatin1Char('/') + nomeEstudo;
        pastaCaso = pastaEstudo + QStringLiteral("_imagens");
        QDir().mkpath(pastaEstudo);
        QDir().mkpath(pastaCaso);
        CVolumeCTR& e = estudo();
        e.pastaEstudo = pastaEstudo;
        e.pastaCaso = pastaCaso;
        RegistroCaso& c = *e.caso;
        c.limpar();
        c.seqAtend = 123;
        c.setNome(QStringLiteral("Maria <Silva> & \"Souza\""));
        RegistroCaso::definirTexto(c.indicacao, QStringLiteral("Dr. X"));
        c.sexo = 'F';
        RegistroCaso::definirTexto(c.dataAtend, QStringLiteral("03/04/2024"));
        RegistroCaso::definirTexto(c.uuid, QStringLiteral("u-1"));
        RegistroCaso::definirTexto(c.aparelho, QStringLiteral("Aparelho"));
        // The scanner is known: no scanner question opens.
        gravarArquivo(ozra::aparelho::arquivoIniAparelho(QStringLiteral("Aparelho")), "[Config]\n");
        configuracaoGlobal()->gravarValor(QStringLiteral("Recursos novos"), QString(), false);
        instalarEditorRelatorio([this](const ReportEditorRequest& p) {
            pedidos << p;
            return true;
        });
        programa = [](const PedidoProcesso&) {
            ResultadoProcesso r;
            r.iniciado = true;
            r.terminou = true;
            r.codigoSaida = 0;
            return r;
        };
        instalarExecutorProcesso([this](const PedidoProcesso& p) {
            processos << p;
            return programa(p);
        });
        instalarMostradorArquivo([this](const QString& c) {
            mostrados << c;
            return true;
        });
        j.ui->tabWidget->setCurrentWidget(j.ui->tabPan);
    }
    ~JanelaRelatorios() {
        instalarEditorRelatorio({});
        instalarExecutorProcesso({});
        instalarMostradorArquivo({});
    }

    CVolumeCTR& estudo() { return *f->estudo; }
    /// The external report program takes the commands ("Recursos novos" = "N").
    void externo() { configuracaoGlobal()->gravarValor(QStringLiteral("Recursos novos"), QStringLiteral("N"), false); }
    /// The command file of the external program.
    QByteArray comando() const { return lerArquivo(configuracaoGlobal()->pastaBase + "/ozrareport.json"); }
    QTreeWidget* templates() { return j.ui->widPanWidget->arvoreTemplates(); }
    QString impressao(const QString& nome) const { return configuracaoGlobal()->pastaDados + "Impressao/" + nome; }
    /// Makes `item` the templates tree's current item by a click on it.
    void clicar(QTreeWidgetItem* item) {
        ASSERT_TRUE(item);
        QTreeWidget* a = templates();
        for (QTreeWidgetItem* p = item->parent(); p; p = p->parent()) p->setExpanded(true);
        a->scrollToItem(item);
        // Column 0 is wider than the panel: the click goes on the item's text.
        const QRect r = a->visualItemRect(item);
        QTest::mouseClick(a->viewport(), Qt::LeftButton, {},
                          QPoint(std::min(r.x() + 30, a->viewport()->width() - 2), r.center().y()));
        QCoreApplication::processEvents();
        ASSERT_EQ(a->currentItem(), item);
    }
    /// The planning tree's "+" on the report root's row (the planning tab
    /// shown), or null.
    QToolButton* botaoNovoAchado() {
        j.ui->tabWidget->setCurrentWidget(j.ui->tabPlanejamento);
        QTreeWidget* fases = j.ui->widPlanejamento->arvoreFases();
        for (QTreeWidgetItemIterator it(fases); *it; ++it)
            if ((*it)->data(0, kPapelRelatorio).toInt() == 8999)
                return qobject_cast<QToolButton*>(fases->itemWidget(*it, 2));
        return nullptr;
    }
    /// Presses a tool button of the templates panel's toolbar.
    void botaoPainel(const char* nome) {
        auto* b = j.ui->widPanWidget->findChild<QAbstractButton*>(QLatin1String(nome));
        ASSERT_TRUE(b) << nome;
        b->setVisible(true);
        QTest::mouseClick(b, Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    /// The clinician's button for a new report: "Report editor" in the
    /// planning panel's report section (opened first when closed). False
    /// when the button is missing or hidden.
    bool clicarEditorDoPlanejamento() {
        j.garantirLaudoDinamicoPlanejamento();
        j.ui->tabWidget->setCurrentWidget(j.ui->tabPlanejamento);
        if (!j.ui->widPlanejamento->laudoAberto())
            QTest::mouseClick(j.ui->widPlanejamento->findChild<QPushButton*>(QStringLiteral("btnACCLaudo")),
                              Qt::LeftButton);
        QCoreApplication::processEvents();
        QPushButton* editor = j.laudoDinamico()->findChild<QPushButton*>(QStringLiteral("btnUpload_2"));
        if (!editor || !editor->isVisible()) return false;
        QTest::mouseClick(editor, Qt::LeftButton);
        return true;
    }
};

}  // namespace ozra::teste
