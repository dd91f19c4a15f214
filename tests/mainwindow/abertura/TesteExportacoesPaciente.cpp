// Tried as a new user would, on a series whose first file lies at
// (-121.25, -96.5, 37) mm and whose identifiers are filled: each export
// reached from the window lies where the study lies in the patient, read
// back as other programs read it (tests/support/leitura_paciente.py):
//   - File > Save as > STL, "Gerar" in its panel, the name typed: the file
//     takes the name, in the case folder, on the bone of the CT;
//   - Scripts > Routines > Exportar > "Gerar PLY": "Cranio.ply" in the case
//     folder, on the CT's threshold surface, and the status line says where;
//   - Save as Multi File DICOM on the volume's row: every voxel at its place;
//   - Save as anonymous DICOM, before the case is saved and after, when the
//     DICOM folder opens the saved case: the same series, in "anonimo" of the
//     case folder, without the patient's name, the message naming it;
//   - the STL opened back (File > Open > 3D file): its outline in the axial
//     pane lies on the bone's edge.
// The window is saved under the build folder's screenshots/exportacoes-paciente/.

#include "../ui/ApoioAbertura.h"

#include "app/CInteracaoUsuarioRoteiro.h"
#include "app/Lados.h"
#include "app/Traducao.h"
#include "app/ui/CGUIGrid.h"
#include "mainwindow/ui/AcoesRotina.h"
#include "mainwindow/ui/CFormBuilder.h"
#include "mainwindow/ui/QUZ3dView.h"
#include "panels/CElementosWidget.h"
#include "stores/CAtor.h"
#include "support/AmbienteTeste.h"
#include "support/LeituraPaciente.h"
#include "support/dicom/FantasmaPaciente.h"
#include "views/volume3d/CListaElementos.h"
#include "volume/CVolumeCTR.h"

#include <gtest/gtest.h>

#include <QVTKOpenGLNativeWidget.h>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDirIterator>
#include <QJsonArray>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <cmath>

using namespace ozra::teste;

namespace {

constexpr double kLimiarPly = 400;

CGUIGrid* painelAberto(const QString& botao) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* g = qobject_cast<CGUIGrid*>(w); g && g->isVisible() && g->findChild<QPushButton*>(botao)) return g;
    return nullptr;
}

CGUIGrid* abrirRotina(QUZ3dView& j, const QString& rotina, const QString& botao) {
    auto* menu = j.findChild<QMenu*>(QStringLiteral("menuRotinas"));
    if (!menu) return nullptr;
    for (QAction* a : menu->actions())
        if (a->data().toString() == rotina) {
            a->trigger();
            QCoreApplication::processEvents();
            return painelAberto(botao);
        }
    return nullptr;
}

QStringList arquivosCom(const QString& pasta, const QString& filtro) {
    return QDir(pasta).entryList({filtro}, QDir::Files, QDir::Name);
}

/// The axial pane's picture, every pane drawn first.
QImage painelAxial(QUZ3dView& j) {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    for (CFormBuilder* b : j.formBuilders()) b->renderJan();
    CFormBuilder* b = j.builderDoLado(kLadoAxial);
    return b && b->janelaVTK() ? b->janelaVTK()->grabFramebuffer() : QImage();
}

int cinza(QRgb p) {
    return (qRed(p) + qGreen(p) + qBlue(p)) / 3;
}

class ExportacoesPaciente : public ::testing::Test {
protected:
    void SetUp() override {
        cfg = prepararAbertura();
        antes = CInteracaoUsuario::instalar(&roteiro);
        despachoAnterior = CGUIGrid::definirDespachante(&processarAcaoRotina);
        raiz = pastaPessoal() + QStringLiteral("/exportacoes-paciente");
        QDir(raiz).removeRecursively();
        QDir().mkpath(raiz);
    }
    void TearDown() override {
        CGUIGrid::definirDespachante(despachoAnterior);
        CInteracaoUsuario::instalar(antes);
        ozra::plataforma::CGuardaDicom::definirCaminhoSonda(QString());
    }
    QStringList mensagens() {
        QStringList r;
        for (const auto& m : roteiro.mostradas) r << m.texto;
        roteiro.mostradas.clear();
        return r;
    }
    /// "Save as anonymous DICOM" from the menu: the message names the case
    /// folder's "anonimo", which holds the study's voxels at their places.
    void anonimoPeloMenu(QUZ3dView& j, const QString& serie) {
        CVolumeCTR* e = j.estudo();
        ASSERT_TRUE(e);
        const QString caso = e->pastaCaso;
        QDir(caso + QStringLiteral("/anonimo")).removeRecursively();
        mensagens();
        j.findChild<QAction*>(QStringLiteral("actionSalvar_como_DICOM_Anonimo"))->trigger();
        EXPECT_EQ(mensagens(),
                  QStringList{textoIdioma(QStringLiteral("Pasta %0/anonimo"), QStringLiteral("Folder %0/anonimo"))
                                  .replace(QStringLiteral("%0"), caso)});
        const QString anonimo = caso + QStringLiteral("/anonimo");
        ASSERT_EQ(arquivosCom(anonimo, QStringLiteral("*.dcm")).size(), FantasmaPaciente().fatias);
        const QJsonObject s = leituraPaciente({QStringLiteral("serie-igual"), serie, anonimo});
        EXPECT_TRUE(s["posicoes_iguais"].toBool());
        EXPECT_EQ(s["iguais"].toInt(), s["voxels"].toInt());
        EXPECT_TRUE(leituraPaciente({QStringLiteral("marcador"), anonimo, QStringLiteral("Silva^Maria")})["arquivos"]
                        .toArray()
                        .isEmpty());
        EXPECT_FALSE(QFileInfo::exists(serie + QStringLiteral("/anonimo")));
    }

    CConfiguracaoGlobal* cfg = nullptr;
    CInteracaoUsuarioRoteiro roteiro;
    CInteracaoUsuario* antes = nullptr;
    CGUIGrid::Despachante despachoAnterior = nullptr;
    QString raiz;
};

TEST_F(ExportacoesPaciente, EachExportFromTheWindowLiesOnTheCt) {
    const FantasmaPaciente f;
    const QString serie = raiz + QStringLiteral("/serie");
    ASSERT_EQ(f.gravar(serie).size(), f.fatias);
    QUZ3dView j;
    ASSERT_TRUE(mostrarJanela(j));
    EXPECT_EQ(j.podeExecutar(serie), 0);
    CVolumeCTR* e = j.estudo();
    ASSERT_TRUE(e && e->elementos);
    ASSERT_TRUE(e->eixosPaciente.conhecido);
    const QString caso = e->pastaCaso;

    // File > Save as > STL, "Gerar" in its panel, the name typed.
    roteiro.responderTexto(true, QStringLiteral("osso do paciente"));
    j.findChild<QAction*>(QStringLiteral("actionSalvar_como_STL"))->trigger();
    QCoreApplication::processEvents();
    CGUIGrid* stlPainel = painelAberto(QStringLiteral("btnGerarSTL"));
    ASSERT_TRUE(stlPainel);
    QTest::mouseClick(stlPainel->findChild<QPushButton*>(QStringLiteral("btnGerarSTL")), Qt::LeftButton);
    QCoreApplication::processEvents();
    const QStringList stls = arquivosCom(caso, QStringLiteral("*.stl"));
    ASSERT_EQ(stls.size(), 1) << stls.join(' ').toStdString();
    EXPECT_TRUE(stls.first().startsWith(QStringLiteral("osso"))) << stls.first().toStdString();
    EXPECT_TRUE(arquivosCom(serie, QStringLiteral("*.stl")).isEmpty());
    const QString stl = QDir(caso).filePath(stls.first());
    {
        // The panel's surface is smoothed and reduced: its box is the bone's.
        const QJsonObject m =
            leituraPaciente({QStringLiteral("malha-limiar"), serie, stl, QString::number(kLimiarPly)});
        ASSERT_GT(m["vertices"].toInt(), 100);
        EXPECT_EQ(m["no_volume"].toInt(), m["vertices"].toInt());
        EXPECT_GT(m["no_limiar"].toInt(), 0.6 * m["vertices"].toInt());
        const auto c = f.centro();
        const double minimo[3] = {c[0] - 11, c[1] - 8, c[2] - 7}, maximo[3] = {c[0] + 16, c[1] + 8, c[2] + 7};
        const QJsonArray caixa = m["caixa"].toArray();
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(caixa[0].toArray()[i].toDouble(), minimo[i], 2.5) << i;
            EXPECT_NEAR(caixa[1].toArray()[i].toDouble(), maximo[i], 2.5) << i;
        }
    }

    // Scripts > Routines > Exportar > "Gerar PLY".
    CGUIGrid* exportar = abrirRotina(j, QStringLiteral("Exportar"), QStringLiteral("btnGerarPLY"));
    ASSERT_TRUE(exportar);
    QTest::mouseClick(exportar->findChild<QPushButton*>(QStringLiteral("btnGerarPLY")), Qt::LeftButton);
    QCoreApplication::processEvents();
    const QString ply = QDir(caso).filePath(QStringLiteral("Cranio.ply"));
    ASSERT_TRUE(QFileInfo::exists(ply));
    EXPECT_FALSE(QFileInfo::exists(serie + QStringLiteral("/Cranio.ply")));
    EXPECT_TRUE(j.statusBar()->currentMessage().contains(ply)) << j.statusBar()->currentMessage().toStdString();
    {
        const QJsonObject m =
            leituraPaciente({QStringLiteral("malha-limiar"), serie, ply, QString::number(kLimiarPly)});
        ASSERT_GT(m["vertices"].toInt(), 100);
        EXPECT_EQ(m["no_limiar"].toInt(), m["vertices"].toInt());
    }
    exportar->close();

    // "Export Dicom Multi Files" in the context menu of the volume's row of
    // the elements panel.
    auto* arvore = j.findChild<QTreeWidget*>(QStringLiteral("tvwElemAtores"));
    ASSERT_TRUE(arvore);
    QTreeWidgetItem* linhaVolume = nullptr;
    for (QTreeWidgetItemIterator it(arvore); *it; ++it)
        if ((*it)->parent() && (*it)->text(1).startsWith(QStringLiteral("serie - ")) && !linhaVolume) linhaVolume = *it;
    ASSERT_TRUE(linhaVolume);
    linhaVolume->parent()->setExpanded(true);
    arvore->scrollToItem(linhaVolume);
    const QString derivada = raiz + QStringLiteral("/derivada");
    QDir().mkpath(derivada);
    QStringList oferecidas;
    roteiro.responderMenu([&oferecidas](QMenu* menu) -> QAction* {
        for (QAction* a : menu->actions()) oferecidas << a->objectName();
        return menu->findChild<QAction*>(QStringLiteral("pExportarDICOMMF"));
    });
    roteiro.responderPasta(derivada);
    roteiro.responderDialogo([](QDialog* d) {
        d->accept();
        return int(QDialog::Accepted);
    });
    const QPoint ponto = arvore->visualItemRect(linhaVolume).center() + QPoint(arvore->columnWidth(0), 0);
    QContextMenuEvent menu(QContextMenuEvent::Mouse, ponto, arvore->viewport()->mapToGlobal(ponto));
    QApplication::sendEvent(arvore->viewport(), &menu);
    QCoreApplication::processEvents();
    ASSERT_TRUE(oferecidas.contains(QStringLiteral("pExportarDICOMMF"))) << oferecidas.join(' ').toStdString();
    EXPECT_EQ(e->elementoSelecionado, 0);
    {
        const QJsonObject s = leituraPaciente({QStringLiteral("serie-igual"), serie, derivada});
        EXPECT_TRUE(s["posicoes_iguais"].toBool());
        EXPECT_EQ(s["voxels"].toInt(), f.colunas * f.linhas * f.fatias);
        EXPECT_EQ(s["iguais"].toInt(), s["voxels"].toInt());
        EXPECT_EQ(s["instancias"].toArray().last().toInt(), f.fatias);
    }

    // Save as anonymous DICOM, opened from the DICOM files.
    anonimoPeloMenu(j, serie);

    // The STL opened back: its outline in the axial pane on the bone's edge.
    {
        const QImage sem = painelAxial(j);
        roteiro.responderArquivo(stl);
        j.findChild<QAction*>(QStringLiteral("actionAbrir_STL"))->trigger();
        QCoreApplication::processEvents();
        const QImage com = painelAxial(j);
        ASSERT_EQ(sem.size(), com.size());
        const QString capturas = QStringLiteral(OZRA_BINARY_DIR "/screenshots/exportacoes-paciente");
        QDir().mkpath(capturas);
        com.save(capturas + QStringLiteral("/axial-stl-reaberto.png"));
        int contorno = 0, naBorda = 0;
        for (int y = 2; y < com.height() - 2; ++y)
            for (int x = 2; x < com.width() - 2; ++x) {
                if (com.pixel(x, y) == sem.pixel(x, y)) continue;
                ++contorno;
                // Around it, the picture without the outline has bone and air.
                int menor = 255, maior = 0;
                for (int dy = -2; dy <= 2; ++dy)
                    for (int dx = -2; dx <= 2; ++dx) {
                        const int g = cinza(sem.pixel(x + dx, y + dy));
                        menor = std::min(menor, g);
                        maior = std::max(maior, g);
                    }
                if (maior - menor > 20) ++naBorda;
            }
        ASSERT_GT(contorno, 30);
        EXPECT_GT(naBorda, 0.9 * contorno);
    }

    // The case saved, the DICOM folder opened again opens the saved case:
    // the anonymous export still writes the study.
    j.findChild<QAction*>(QStringLiteral("actionSalvar"))->trigger();
    QCoreApplication::processEvents();
    ASSERT_TRUE(QFileInfo::exists(caso + QStringLiteral("/Volume.dquz")));
    j.grab().save(QStringLiteral(OZRA_BINARY_DIR "/screenshots/exportacoes-paciente/janela.png"));
    cfg->gravarValor(QStringLiteral("UltimoAberto"), QString(), true);
    roteiro.responder(CInteracaoUsuario::Nao);  // not saved again on closing
    EXPECT_EQ(j.podeExecutar(serie), 0);
    ASSERT_TRUE(j.estudo());
    EXPECT_FALSE(j.estudo()->naoConvertido);
    EXPECT_TRUE(j.estudo()->eixosPaciente.conhecido);
    anonimoPeloMenu(j, serie);
}

}  // namespace
