// The window's table of signal connections against the live window: each
// entry is joined exactly once or stands in the pending list for a reason,
// and a sample of them is fired end to end on a phantom study.

#include "ApoioPaineis.h"
#include "FantasmaJanela.h"
#include "mainwindow/ui/CFormBuilder.h"
#include "mainwindow/ui/QUZ3dView.h"
#include "views/slices/CCorte2d.h"
#include "views/slices/CCortesMPR.h"
#include "volume/CVolumeCTR.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMetaMethod>
#include <QScrollBar>
#include <QSet>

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
        if (pendentes.contains(l.emissor + l.sinal + l.slot)) {
            // Pending only for a reason, and told.
            EXPECT_FALSE(temSlot && temSinal) << nome;
            std::cout << "pendente: " << nome << (emissor ? "" : " (sem emissor)") << (temSlot ? "" : " (sem slot)")
                      << (emissor && !temSinal ? " (sem sinal)" : "") << "\n";
            continue;
        }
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
