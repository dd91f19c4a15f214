#pragma once
// What the page panel's tests share, alone and inside the editor: the
// context menu answered through the question seam, and a drag made by the
// X server's own pointer (xdotool), since QDrag runs its own loop, which
// synthetic QTest moves never start. Run the drag on an X server of the
// test's own (rodarEmServidorProprio), where no other test's window lies
// under the pointer.

#include "ApoioEditor.h"
#include "app/CInteracaoUsuarioRoteiro.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QMap>
#include <QMenu>
#include <QPoint>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTest>

namespace ozra::teste {

/// Right-clicks `ponto` of the list's viewport with the seam choosing the
/// menu entry `entrada` (none: the menu is dismissed); the entries'
/// enabled states come back by their texts.
inline QMap<QString, bool> menuDaLista(CInteracaoUsuarioRoteiro& r, QListWidget* lista, const QPoint& ponto,
                                       const QString& entrada) {
    QMap<QString, bool> estados;
    escolherNoMenu(r, entrada, estados);
    QTest::mouseClick(lista->viewport(), Qt::RightButton, Qt::NoModifier, ponto);
    return estados;
}

/// Moves the pointer to `de` (global), presses the left button, moves in
/// twelve steps to `ate` and releases there, processing this program's
/// events all the while (the drag's loop runs inside them).
inline void arrastarComPonteiro(const QPoint& de, const QPoint& ate) {
    const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    ASSERT_FALSE(xdotool.isEmpty()) << "xdotool is one of the setup's test packages";
    const auto mover = [](const QPoint& p) {
        return QStringList{QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y())};
    };
    const auto esperar = [](const char* segundos) {
        return QStringList{QStringLiteral("sleep"), QLatin1String(segundos)};
    };
    QStringList passos =
        mover(de) + esperar("0.3") + QStringList{QStringLiteral("mousedown"), QStringLiteral("1")} + esperar("0.3");
    for (int k = 1; k <= 12; ++k) passos << mover(de + (ate - de) * k / 12) << esperar("0.05");
    passos << esperar("0.3") << QStringLiteral("mouseup") << QStringLiteral("1");
    QProcess arrasto;
    arrasto.start(xdotool, passos);
    ASSERT_TRUE(arrasto.waitForStarted(5000));
    QElapsedTimer limite;
    limite.start();
    while (arrasto.state() != QProcess::NotRunning && limite.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_EQ(arrasto.state(), QProcess::NotRunning) << "xdotool did not finish";
    ASSERT_EQ(arrasto.exitCode(), 0) << arrasto.readAllStandardError().toStdString();
}

}  // namespace ozra::teste
