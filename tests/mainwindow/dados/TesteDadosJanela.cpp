// A first start with an empty data folder, as on a fresh machine: the
// window copies the program's shipped data in and opens the example study
// (the jaw phantom of scripts/exemplo-cbct, at a coarser voxel). The 3D
// pane shows bone with the default filter and no missing-filter message,
// the planning tree holds the reference phases, the filter gallery lists the
// shipped filters with their thumbnails and applies one on a double click,
// and Steiner's analysis evaluates the landmarks marked here. On a
// restart a shipped file the user changed is kept, a deleted one returns.
#include "../ui/ApoioPaineis.h"
#include "ExemploCbct.h"
#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuarioRoteiro.h"
#include "app/DadosDistribuidos.h"
#include "app/ListasPontos.h"
#include "app/RegistroPonto.h"
#include "app/ui/Janelas.h"
#include "mainwindow/ui/CFormBuilder.h"
#include "mainwindow/ui/QUZ3dView.h"
#include "panels/CFiltros3dWidget.h"
#include "panels/CPlanejamentoWidget.h"
#include "planning/GuideCropWidget.h"
#include "platform/CGuardaDicom.h"
#include "stores/CBuildPST.h"
#include "stores/CRelatorios.h"
#include "stores/CRelatoriosDetalhePST.h"
#include "stores/CRelatoriosPST.h"
#include "support/AmbienteTeste.h"
#include "support/Espera.h"
#include "support/dicom/FabricaDicom.h"
#include "ui_QUZ3dView.h"
#include "views/volume3d/CVolume3d.h"
#include "volume/CVolumeCTR.h"

#include <gtest/gtest.h>

#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QMenu>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QStackedWidget>
#include <QTest>
#include <QTreeWidget>

#include <QVTKOpenGLNativeWidget.h>
#include <vtkImageData.h>

#include <cmath>

using namespace ozra::teste;

namespace {

/// Pixels in the bone and teeth tones of the shipped filters (warm white:
/// red above blue), which neither the background (black to blue) nor the
/// soft tissue (not drawn) has.
bool ehOsso(QRgb p) {
    return qRed(p) > 120 && qRed(p) > qBlue(p) + 12;
}

int pixelsOsso(const QImage& img) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) n += ehOsso(img.pixel(x, y));
    return n;
}

/// The share of the pixels inside the bounding box of the bone tones that
/// are not bone: the gaps between teeth and between the jaws. A block (soft
/// tissue drawn opaque, or every value alike) leaves next to none.
double vaosNoOsso(const QImage& img) {
    QRect caixa;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (ehOsso(img.pixel(x, y))) caixa |= QRect(x, y, 1, 1);
    if (caixa.isEmpty()) return 0;
    int vaos = 0;
    for (int y = caixa.top(); y <= caixa.bottom(); ++y)
        for (int x = caixa.left(); x <= caixa.right(); ++x) vaos += !ehOsso(img.pixel(x, y));
    return double(vaos) / (caixa.width() * caixa.height());
}

QTreeWidgetItem* itemComTexto(QTreeWidget* arvore, const QString& texto) {
    QList<QTreeWidgetItem*> pilha;
    for (int k = 0; k < arvore->topLevelItemCount(); ++k) pilha << arvore->topLevelItem(k);
    while (!pilha.isEmpty()) {
        QTreeWidgetItem* i = pilha.takeFirst();
        if (i->text(0) == texto) return i;
        for (int k = 0; k < i->childCount(); ++k) pilha << i->child(k);
    }
    return nullptr;
}

struct V {
    double y, z;  ///< sagittal plane at x = 60 mm: y to the back, z up
};

/// The point at `distancia` from `origem` in the direction of `referencia`
/// turned by `graus` (the program's degrees: radians * 180 / 3.14) towards
/// the chin, so the analysis reads the angle at N as `graus`.
V girar(V origem, V referencia, double graus, double distancia) {
    const double base = std::atan2(referencia.z - origem.z, referencia.y - origem.y);
    const double a = base - graus * 3.14 / 180.0;
    return {origem.y + distancia * std::cos(a), origem.z + distancia * std::sin(a)};
}

}  // namespace

TEST(DadosJanela, AFirstStartOpensTheExampleWithTheShippedData) {
    PrimeiroInicio inicio;
    CConfiguracaoGlobal* cfg = inicio.cfg;
    CInteracaoUsuarioRoteiro& roteiro = inicio.roteiro;

    // The example study made the same way as the setup makes it.
    const QString exemplo = gerarExemploCbct("0.75");
    ASSERT_FALSE(HasFailure());
    ASSERT_EQ(QDir(exemplo).entryList({QStringLiteral("*.dcm")}).size(), 120);

    {
        QUZ3dView j;
        ASSERT_TRUE(mostrarJanela(j));
        // The first start filled the data folder ("Filtros/" already there).
        EXPECT_TRUE(QFileInfo(cfg->pastaDados + QStringLiteral("Filtros/FLT016.flt")).isFile());
        EXPECT_FALSE(QFileInfo::exists(cfg->pastaDados + QStringLiteral("filtros")));
        EXPECT_TRUE(QFileInfo(cfg->pastaDados + QStringLiteral("OzraDxViewer.xml")).isFile());
        EXPECT_EQ(QSettings(caminhoIniPrincipal(), QSettings::IniFormat)
                      .value(QStringLiteral("Implantes/UltimaPasta"))
                      .toString(),
                  QDir::cleanPath(cfg->pastaDados + QStringLiteral("implantes")));

        j.podeExecutar(exemplo);
        ASSERT_NE(j.estudo(), nullptr);
        ASSERT_NE(j.estudo()->volume3d, nullptr);
        EXPECT_EQ(QFileInfo(j.estudo()->volume3d->caminhoFiltro).canonicalFilePath(),
                  QFileInfo(cfg->pastaDados + QStringLiteral("Filtros/FLT016.flt")).canonicalFilePath());
        EXPECT_TRUE(QFileInfo(j.estudo()->volume3d->caminhoFiltro).isAbsolute());
        for (const auto& m : roteiro.mostradas) {
            EXPECT_FALSE(m.texto.contains(QLatin1String("Filtro ausente"))) << m.texto.toStdString();
            EXPECT_FALSE(m.texto.contains(QLatin1String("Filter not found"))) << m.texto.toStdString();
        }
        const QString log = QString::fromUtf8(lerArquivo(cfg->caminhoLog()));
        EXPECT_FALSE(log.contains(QLatin1String("msg.filtroAusente")));

        // The 3D pane: bone and teeth, not a block. Its rendering is made
        // ready off the UI thread: the pane is read once it shows the bone
        // with its gaps, or at the limit for the checks below to say what
        // it shows.
        QImage tres;
        esperarAte([&] {
            for (CFormBuilder* b : j.formBuilders()) b->renderJan();
            tres = j.builderDoLado(0)->janelaVTK()->grabFramebuffer();
            return !tres.isNull() && pixelsOsso(tres) > tres.width() * tres.height() / 50 && vaosNoOsso(tres) > 0.03;
        });
        ASSERT_FALSE(tres.isNull());
        const int area = tres.width() * tres.height();
        int dim[3] = {0, 0, 0};
        if (vtkImageData* img = j.estudo()->imagemAtual()) img->GetDimensions(dim);
        EXPECT_EQ(dim[2], 120) << "slices left out of the volume";
        const int osso = pixelsOsso(tres);
        EXPECT_GT(osso, area / 50) << "the 3D pane shows no bone";
        const double vaos = vaosNoOsso(tres);
        EXPECT_GT(vaos, 0.03) << "the 3D pane shows a block (gaps " << vaos << ")";
        const QString pasta = QStringLiteral(OZRA_BINARY_DIR "/screenshots/dados");
        QDir().mkpath(pasta);
        EXPECT_TRUE(tres.save(pasta + QStringLiteral("/exemplo_3d.png")));
        EXPECT_TRUE(j.grab().save(pasta + QStringLiteral("/exemplo_janela.png")));

        // The planning tree of the new case: the reference phases and protocols.
        QTreeWidget* fases = j.ui->widPlanejamento->arvoreFases();
        for (const char* nome :
             {"Diagn\xc3\xb3stico", "Planejamento cir\xc3\xbargico", "Implantes",
              "An\xc3\xa1lise cefalom\xc3\xa9trica (Steiner)", "Protocolo de implante unit\xc3\xa1rio"})
            EXPECT_NE(itemComTexto(fases, QString::fromUtf8(nome)), nullptr) << nome;
        QTreeWidgetItem* implantes = itemComTexto(fases, QStringLiteral("Implantes"));
        ASSERT_NE(implantes, nullptr);
        ASSERT_NE(implantes->parent(), nullptr);
        EXPECT_EQ(implantes->parent()->text(0), QString::fromUtf8("Planejamento cir\xc3\xbargico"));

        // The filter gallery: one group with the shipped filters, each with
        // its thumbnail rather than the stand-in picture.
        CFiltros3dWidget* painel = j.ui->widFiltros3d;
        QTreeWidget* galeria = painel->arvoreFiltros();
        ASSERT_EQ(galeria->topLevelItemCount(), 1);
        auto* lista = qobject_cast<QListWidget*>(galeria->itemWidget(galeria->topLevelItem(0)->child(0), 0));
        ASSERT_NE(lista, nullptr);
        QStringList nomes;
        const QImage substituta = QIcon(QStringLiteral(":/img/img/Sim.png")).pixmap(50, 50).toImage();
        QListWidgetItem* dentes = nullptr;
        for (int i = 0; i < lista->count(); ++i) {
            QListWidgetItem* it = lista->item(i);
            nomes << it->data(Qt::StatusTipRole).toString();
            EXPECT_NE(it->icon().pixmap(50, 50).toImage(), substituta) << nomes.last().toStdString();
            if (nomes.last() == QLatin1String("DentesOssoDenso.flt")) dentes = it;
        }
        nomes.sort();
        EXPECT_EQ(nomes, (QStringList{"DentesOssoDenso.flt", "FLT016.flt", "IntensidadeMaxima.flt", "TecidoMole.flt",
                                      "ViasAereas.flt"}));
        // A double click on the teeth filter applies it: less is drawn.
        ASSERT_NE(dentes, nullptr);
        // The panel's tab (and any page above it) is brought to the front.
        for (QWidget* w = painel; w && w->parentWidget(); w = w->parentWidget())
            if (auto* paginas = qobject_cast<QStackedWidget*>(w->parentWidget())) paginas->setCurrentWidget(w);
        QTest::qWait(30);
        lista->scrollToItem(dentes);
        const QPoint centro = lista->visualItemRect(dentes).center();
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, centro);
        QTest::mouseDClick(lista->viewport(), Qt::LeftButton, {}, centro);
        EXPECT_EQ(QFileInfo(j.estudo()->volume3d->caminhoFiltro).fileName(), QStringLiteral("DentesOssoDenso.flt"));
        EXPECT_TRUE(QFileInfo(j.estudo()->volume3d->caminhoFiltro).isFile())
            << j.estudo()->volume3d->caminhoFiltro.toStdString();
        for (CFormBuilder* b : j.formBuilders()) b->renderJan();
        const QImage soDentes = j.builderDoLado(0)->janelaVTK()->grabFramebuffer();
        EXPECT_TRUE(soDentes.save(pasta + QStringLiteral("/exemplo_3d_dentes.png")));
        EXPECT_GT(pixelsOsso(soDentes), area / 200) << "the teeth filter shows no teeth";
        EXPECT_LT(pixelsOsso(soDentes), osso) << "the teeth filter draws as much as the bone filter";

        // The filter gallery window, from the panel's context menu: the
        // library's filters previewed on this study, a double click loads one.
        roteiro.responderMenu([](QMenu* m) -> QAction* {
            for (QAction* a : m->actions())
                if (a->objectName() == QLatin1String("menuGaleriaPaciente")) return a;
            return nullptr;
        });
        QContextMenuEvent menu(QContextMenuEvent::Mouse, centro, lista->viewport()->mapToGlobal(centro));
        QApplication::sendEvent(lista->viewport(), &menu);
        QWidget* janelaGaleria = encontrarJanelaPorNome(QStringLiteral("frmGaleriaFiltros"));
        ASSERT_NE(janelaGaleria, nullptr);
        auto* previas = janelaGaleria->findChild<QListWidget*>(QStringLiteral("galeria"));
        ASSERT_NE(previas, nullptr);
        ASSERT_EQ(previas->count(), 5);
        QListWidgetItem* padrao = nullptr;
        QImage primeira;
        bool diferem = false;
        for (int i = 0; i < previas->count(); ++i) {
            const QImage p = previas->item(i)->icon().pixmap(64, 64).toImage();
            EXPECT_FALSE(p.isNull()) << i;
            if (i == 0)
                primeira = p;
            else if (p != primeira)
                diferem = true;
            if (QFileInfo(previas->item(i)->statusTip()).fileName() == QLatin1String("FLT016.flt"))
                padrao = previas->item(i);
        }
        EXPECT_TRUE(diferem) << "every filter previews alike";
        ASSERT_NE(padrao, nullptr);
        QApplication::processEvents();
        previas->scrollToItem(padrao);
        const QPoint alvo = previas->visualItemRect(padrao).center();
        ASSERT_TRUE(previas->viewport()->rect().contains(alvo))
            << alvo.x() << "," << alvo.y() << " in " << previas->viewport()->width() << "x"
            << previas->viewport()->height();
        QTest::mouseClick(previas->viewport(), Qt::LeftButton, {}, alvo);
        QTest::mouseDClick(previas->viewport(), Qt::LeftButton, {}, alvo);
        ASSERT_EQ(j.estudo()->volume3d->arquivosFiltro.size(), 1);
        EXPECT_EQ(QFileInfo(j.estudo()->volume3d->arquivosFiltro.front()).fileName(), QStringLiteral("FLT016.flt"));
        janelaGaleria->close();
        janelaGaleria->deleteLater();

        // Steiner's analysis on landmarks marked here (sagittal plane x = 60):
        // SNA 84.5 (above 82 +- 2), SNB 80 (normal), so ANB 4.5 (above 2 +- 2).
        const V S{95, 80}, N{30, 88};
        const V A = girar(N, S, 84.5, 45), B = girar(N, S, 80, 66);
        CVolumeCTR* e = j.estudo();
        auto marcar = [&](int id, V p) {
            auto* r = new RegistroPonto();
            r->id = id;
            definirPonto(r, 60, p.y, p.z);
            r->x2 = 60;
            r->y2 = p.y;
            r->z2 = p.z;
            e->pontos->lista1 << r;
        };
        marcar(1, S);
        marcar(2, N);
        marcar(3, A);
        marcar(4, B);
        CRelatorios* steiner = j.dados()->relatorios()->buscarPorId(1);
        ASSERT_EQ(QString::fromLatin1(steiner->nome), QStringLiteral("Steiner"));
        CRelatoriosDetalhePST tabela(4, 1);
        tabela.detalhes = &steiner->detalhes;
        tabela.normalidades = j.dados()->fatoresNormalidade();
        tabela.fatores = j.dados()->fatores();
        QMap<QString, QPair<double, QString>> avaliadas;
        QString tabelaTexto;
        for (int linha = 0; linha < tabela.rowCount(); ++linha) {
            const QString nome = tabela.data(tabela.index(linha, 0)).toString();
            const QString valor = tabela.data(tabela.index(linha, 1)).toString();
            const QString numero = QRegularExpression(QStringLiteral("^-?[0-9.]+")).match(valor).captured(0);
            tabelaTexto += nome + QStringLiteral(" = ") + valor + QLatin1Char('\n');
            avaliadas[nome] = {numero.toDouble(), tabela.data(tabela.index(linha, 3)).toString()};
        }
        ASSERT_TRUE(avaliadas.contains(QStringLiteral("SNA")));
        EXPECT_NEAR(avaliadas[QStringLiteral("SNA")].first, 84.5, 0.02) << tabelaTexto.toStdString();
        EXPECT_EQ(avaliadas[QStringLiteral("SNA")].second, QStringLiteral("Acima do normal"));
        EXPECT_NEAR(avaliadas[QStringLiteral("SNB")].first, 80, 0.02);
        EXPECT_EQ(avaliadas[QStringLiteral("SNB")].second, QStringLiteral("Normal"));
        EXPECT_NEAR(avaliadas[QStringLiteral("ANB")].first, 4.5, 0.02);
        EXPECT_EQ(avaliadas[QStringLiteral("ANB")].second, QStringLiteral("Acima do normal"));
    }

    // The session wrote the scanner's 2D preset into the filters folder as
    // it is spelt there: no second "filtros" folder beside "Filtros".
    EXPECT_FALSE(QFileInfo::exists(cfg->pastaDados + QStringLiteral("filtros")));

    // A restart: the shipped filter the user changed is kept as it is, the
    // one the user deleted comes back.
    const QString mudado = cfg->pastaDados + QStringLiteral("Filtros/FLT016.flt");
    const QString apagado = cfg->pastaDados + QStringLiteral("Filtros/TecidoMole.flt");
    QByteArray meu = lerArquivo(mudado);
    meu.append("\n");
    gravarArquivo(mudado, meu);
    ASSERT_TRUE(QFile::remove(apagado));
    {
        QUZ3dView j;
        ASSERT_TRUE(mostrarJanela(j));
        EXPECT_EQ(lerArquivo(mudado), meu);
        EXPECT_TRUE(QFileInfo(apagado).isFile());
    }
    ozra::dados::definirPastaDistribuida(QString());
    ozra::plataforma::CGuardaDicom::definirCaminhoSonda(QString());
}
