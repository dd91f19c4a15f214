// The window's table of signal connections against the live window: each
// entry is joined exactly once or stands in the pending list for a reason,
// and a sample of them is fired end to end on a phantom study.

#include "ApoioPaineis.h"
#include "FantasmaJanela.h"
#include "mainwindow/ui/CFormBuilder.h"
#include "mainwindow/ui/QUZ3dView.h"
#include "app/PerfilDisplay.h"
#include "panels/CPlanejamentoWidget.h"
#include "support/AmbienteTeste.h"
#include "ui_QUZ3dView.h"
#include "views/volume3d/CVolume3d.h"
#include "views/slices/CCorte2d.h"
#include "views/slices/CCortesMPR.h"
#include "volume/CVolumeCTR.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMetaMethod>
#include <QScrollBar>
#include <QSet>
#include <QTreeWidget>

#include <iostream>

using namespace ozra::teste;

namespace {

/// How many slots a signal of `objeto` reaches (QObject keeps the count
/// protected; a member pointer named through a derived class reads it).
struct Receptores : QObject {
    using QObject::receivers;
};
int receptores(const QObject* objeto, const QByteArray& sinal) {
    int (QObject::*contar)(const char*) const = &Receptores::receivers;
    return (objeto->*contar)(sinal.constData());
}

QByteArray codigo(int tipo, const QString& assinatura) {
    return QByteArray::number(tipo) + QMetaObject::normalizedSignature(assinatura.toLatin1().constData());
}

}  // namespace

TEST(LigacoesJanela, EachEntryIsJoinedOnceOrListedAsPending) {
    prepararPaineis();
    QUZ3dView j;
    const QList<LigacaoJanela> tabela = QUZ3dView::tabelaLigacoes();
    ASSERT_FALSE(tabela.isEmpty());
    QSet<QString> pendentes;
    for (const LigacaoJanela& l : j.ligacoesPendentes()) pendentes << l.emissor + l.sinal + l.slot;
    int ligadas = 0;
    for (const LigacaoJanela& l : tabela) {
        const std::string nome = (l.emissor + " " + l.sinal + " -> " + l.slot).toStdString();
        QObject* emissor = j.findChild<QObject*>(l.emissor);
        const bool temSlot =
            j.metaObject()->indexOfSlot(QMetaObject::normalizedSignature(l.slot.toLatin1().constData())) >= 0;
        const bool temSinal =
            emissor &&
            emissor->metaObject()->indexOfSignal(QMetaObject::normalizedSignature(l.sinal.toLatin1().constData())) >=
                0;
        const QString motivo = QUZ3dView::motivoLigacaoPendente(l.slot, l.emissor);
        if (pendentes.contains(l.emissor + l.sinal + l.slot)) {
            // Pending only when something is missing, and only for a
            // listed reason: no row is left out silently.
            EXPECT_FALSE(temSlot && temSinal) << nome;
            EXPECT_FALSE(motivo.isEmpty()) << "pending without a reason: " << nome;
            std::cout << "pendente: " << nome << (emissor ? "" : " (sem emissor)") << (temSlot ? "" : " (sem slot)")
                      << (emissor && !temSinal ? " (sem sinal)" : "") << ": " << motivo.toStdString() << "\n";
            continue;
        }
        // A joined row's reason is stale: the list must shrink with the work.
        EXPECT_TRUE(motivo.isEmpty()) << "joined, yet listed as waiting: " << nome;
        ASSERT_TRUE(emissor) << nome;
        ASSERT_TRUE(temSlot && temSinal) << nome;
        // Exactly one connection of this signal reaches this slot.
        const QByteArray sinal = codigo(QSIGNAL_CODE, l.sinal);
        const int antes = receptores(emissor, sinal);
        EXPECT_TRUE(QObject::disconnect(emissor, sinal.constData(), &j, codigo(QSLOT_CODE, l.slot).constData()))
            << nome;
        EXPECT_EQ(antes - receptores(emissor, sinal), 1) << nome;
        ++ligadas;
    }
    std::cout << "ligadas " << ligadas << " pendentes " << j.ligacoesPendentes().size() << "\n";
    EXPECT_GT(ligadas, 0);
}

// A sample of the table fired end to end: the slice-on-3D actions put the
// 3D pane's scroll bar on the chosen view, and in sliced mode that bar
// moves the sliced view.
TEST(LigacoesJanela, SampleOfConnectionsFiredOnAPhantomStudy) {
    prepararPaineis();
    QUZ3dView j;
    ASSERT_TRUE(mostrarJanela(j));
    Fantasma f(&j, 0, 1.0, 64);
    f.ligarMontado(j);
    auto* axial = j.findChild<QAction*>(QStringLiteral("actionFatiarAxial"));
    ASSERT_TRUE(axial);
    axial->trigger();
    // The 3D pane's scroll bar takes the axial pane's range.
    EXPECT_EQ(f.estudo->vistaAtual, 3);
    EXPECT_EQ(j.builderDoLado(0)->barraRolagem()->maximum(), j.builderDoLado(3)->barraRolagem()->maximum());
    // In sliced mode on the axial view the 3D pane's bar moves that view.
    f.estudo->fatiaRecorte = 3;
    emit j.builderDoLado(0)->barraRolagem()->sliderMoved(20);
    EXPECT_DOUBLE_EQ(f.cortes->axial->posicaoCorte(), 20);
    f.estudo->fatiaRecorte = 0;
    auto* desligar = j.findChild<QAction*>(QStringLiteral("actionFatiarDesligar"));
    ASSERT_TRUE(desligar);
    desligar->trigger();
    EXPECT_EQ(f.estudo->vistaAtual, 0);
    j.desligarPaineis();
}

// Rows joined since their slots were built, fired by their senders.
TEST(LigacoesJanela, TheSmallSlotsOfTheTableActThroughTheirSenders) {
    CConfiguracaoGlobal* c = prepararPaineis();
    QUZ3dView j;
    ASSERT_TRUE(mostrarJanela(j));
    Fantasma f(&j, 0, 1.0, 64);
    f.ligarMontado(j);
    const auto acao = [&](const char* nome) {
        auto* a = j.findChild<QAction*>(QLatin1String(nome));
        EXPECT_TRUE(a) << nome;
        if (a) a->trigger();
    };
    acao("actionTodos_os_Pontos");
    EXPECT_TRUE(f.estudo->perfilDisplay->mostrarTodosPontos);
    acao("actionPonto_Atual");
    EXPECT_FALSE(f.estudo->perfilDisplay->mostrarTodosPontos);
    acao("actionMarca_D_agua");
    EXPECT_EQ(f.vista->arquivosFiltro, QStringList{":/img/img/FLT020.flt"});
    // Leaving without saving clears the changed mark first (no event loop
    // runs here, so nothing ends).
    f.estudo->alterado = true;
    acao("actionSair");
    EXPECT_TRUE(f.estudo->alterado);
    acao("actionSair_sem_salvar");
    EXPECT_FALSE(f.estudo->alterado);
    // The planning panel's phase click reaches the window's slot.
    QTreeWidget* arvore = j.ui->widPlanejamento->arvoreFases;
    auto* item = new QTreeWidgetItem(arvore, QStringList{"fase"});
    emit arvore->itemClicked(item, 0);
    EXPECT_TRUE(lerArquivo(c->caminhoLog()).contains("selecionaFase: widPlanejamento"));
    j.desligarPaineis();
}
