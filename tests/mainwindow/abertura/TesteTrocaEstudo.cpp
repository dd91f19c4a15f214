// The window owns one study: opening another destroys the one before (its
// memory comes back), and what still referred to it when it went (a call
// queued for the UI thread, a timer, an open tool window) is dropped with it
// instead of reaching freed memory. The studies are phantom volumes written
// here as NRRD files and opened with the window's open button.
#include "../ui/ApoioPaineis.h"
#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuarioRoteiro.h"
#include "app/PostagemInterface.h"
#include "app/ui/CGUIGrid.h"
#include "app/ui/Janelas.h"
#include "app/ui/JanelasFerramenta.h"
#include "mainwindow/ui/AcoesRotina.h"
#include "mainwindow/ui/CMovimentar.h"
#include "mainwindow/ui/QUZ3dView.h"
#include "panels/CPlanejamentoWidget.h"
#include "portas/CodigosEvento.h"
#include "stores/CAtor.h"
#include "support/AmbienteTeste.h"
#include "ui_QUZ3dView.h"
#include "views/volume3d/CListaElementos.h"
#include "volume/CVolumeCTR.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QtEndian>

#include <vtkActor.h>
#include <vtkImageData.h>

#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

using namespace ozra::teste;

namespace {

/// A CT-like phantom of nx x ny x nz signed 16-bit voxels (0.3 mm): a dim
/// gradient with a bright block, as a raw little-endian NRRD file.
bool gravarFantasmaNrrd(const QString& caminho, int nx, int ny, int nz) {
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly)) return false;
    const QByteArray cabecalho = QStringLiteral(
                                     "NRRD0004\ntype: short\ndimension: 3\nsizes: %1 %2 %3\n"
                                     "spacings: 0.3 0.3 0.3\nendian: little\nencoding: raw\n\n")
                                     .arg(nx)
                                     .arg(ny)
                                     .arg(nz)
                                     .toLatin1();
    if (f.write(cabecalho) != cabecalho.size()) return false;
    QByteArray fatia(nx * ny * 2, Qt::Uninitialized);
    for (int z = 0; z < nz; ++z) {
        char* p = fatia.data();
        for (int y = 0; y < ny; ++y)
            for (int x = 0; x < nx; ++x, p += 2) {
                const bool bloco =
                    x > nx / 3 && x < 2 * nx / 3 && y > ny / 3 && y < 2 * ny / 3 && z > nz / 4 && z < 3 * nz / 4;
                qToLittleEndian(static_cast<qint16>(bloco ? 2500 : (x + y + z) % 900), p);
            }
        if (f.write(fatia) != fatia.size()) return false;
    }
    return f.flush();
}

/// Resident memory of this process in MiB, after the allocator handed back
/// what it holds free.
double residenteMiB() {
    malloc_trim(0);
    long total = 0, residente = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &total, &residente) != 2) residente = 0;
        std::fclose(f);
    }
    return static_cast<double>(residente) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

/// Lets deleteLater and the panes' repaints run.
void assentar() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

class TrocaEstudo : public ::testing::Test {
protected:
    void SetUp() override {
        cfg = prepararPaineis();
        for (const char* chave : {"Teste", "UltimoAberto", "pastaDicom", "NaoFechar", "AutoSave",
                                  "EnderecoServicoDados", "DisplayPerfilAtual"})
            cfg->gravarValor(QString::fromLatin1(chave), QString(), false);
        antes = CInteracaoUsuario::instalar(&roteiro);
        raiz = pastaPessoal() + QStringLiteral("/troca-") +
               QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name());
        QDir(raiz).removeRecursively();
        QDir().mkpath(raiz);
    }
    void TearDown() override { CInteracaoUsuario::instalar(antes); }

    /// A phantom study file of its own folder.
    QString fantasma(const QString& nome, int nx, int ny, int nz) {
        const QString pasta = raiz + QLatin1Char('/') + nome;
        QDir().mkpath(pasta);
        const QString arquivo = pasta + QStringLiteral("/volume.nrrd");
        EXPECT_TRUE(gravarFantasmaNrrd(arquivo, nx, ny, nz)) << arquivo.toStdString();
        return arquivo;
    }
    /// The open button of the window, answered with `arquivo`.
    void abrirPeloBotao(QUZ3dView& j, const QString& arquivo) {
        roteiro.responderArquivo(arquivo);
        auto* botao = j.findChild<QAbstractButton*>(QStringLiteral("btnAbrir"));
        ASSERT_TRUE(botao);
        botao->click();
        ASSERT_TRUE(j.estudo());
        ASSERT_EQ(QFileInfo(j.estudo()->pastaEstudo).canonicalFilePath(),
                  QFileInfo(QFileInfo(arquivo).absolutePath()).canonicalFilePath());
    }

    CConfiguracaoGlobal* cfg = nullptr;
    CInteracaoUsuarioRoteiro roteiro;
    CInteracaoUsuario* antes = nullptr;
    QString raiz;
};

TEST_F(TrocaEstudo, FiveStudiesOpenedInTurnLeaveOneInMemory) {
    struct Tamanho {
        const char* nome;
        int nx, ny, nz;
    };
    // The third is the largest; the others differ from it and from each other.
    const Tamanho tamanhos[] = {
        {"a", 160, 160, 100}, {"b", 192, 192, 120}, {"c", 256, 256, 160}, {"d", 240, 240, 150}, {"e", 224, 224, 144}};
    constexpr int kMaior = 2;
    QStringList arquivos;
    for (const Tamanho& t : tamanhos) arquivos << fantasma(QString::fromLatin1(t.nome), t.nx, t.ny, t.nz);
    ASSERT_EQ(CVolumeCTR::estudosVivos(), 0);
    std::vector<double> residente;
    double inicial = 0;
    {
        QUZ3dView j;
        ASSERT_TRUE(mostrarJanela(j));
        assentar();
        inicial = residenteMiB();
        QPointer<QObject> anterior;
        for (int i = 0; i < 5; ++i) {
            SCOPED_TRACE(tamanhos[i].nome);
            abrirPeloBotao(j, arquivos.at(i));
            assentar();
            const int* d = j.estudo()->imagemAtual()->GetDimensions();
            EXPECT_EQ(d[0] * d[1] * d[2], tamanhos[i].nx * tamanhos[i].ny * tamanhos[i].nz);
            // The study before is destroyed, not only hidden.
            if (i > 0) {
                EXPECT_TRUE(anterior.isNull()) << "study " << i - 1 << " is still alive";
            }
            EXPECT_EQ(CVolumeCTR::estudosVivos(), 1);
            EXPECT_EQ(configuracaoGlobal()->volumeAtual, j.estudo());
            anterior = j.estudo()->contexto();
            residente.push_back(residenteMiB());
        }
        j.close();
    }
    // Closing the window frees the last one.
    EXPECT_EQ(CVolumeCTR::estudosVivos(), 0);
    EXPECT_FALSE(static_cast<CVolumeCTR*>(configuracaoGlobal()->volumeAtual));
    const double razao = residente[4] / residente[kMaior];
    std::printf(
        "[ memoria ] resident MiB with the window alone %.1f, after each open: %.1f %.1f %.1f %.1f %.1f; "
        "after the fifth / after the largest = %.3f\n",
        inicial, residente[0], residente[1], residente[2], residente[3], residente[4], razao);
    RecordProperty("residente_mib", QStringLiteral("%1 %2 %3 %4 %5")
                                        .arg(residente[0], 0, 'f', 1)
                                        .arg(residente[1], 0, 'f', 1)
                                        .arg(residente[2], 0, 'f', 1)
                                        .arg(residente[3], 0, 'f', 1)
                                        .arg(residente[4], 0, 'f', 1)
                                        .toStdString());
    // Four studies kept beside the fifth would put it far above the largest
    // alone; a smaller fifth may well stand below it.
    EXPECT_LE(razao, 1.15);
}

// Freed memory is scribbled over (glibc's M_PERTURB): a call that reached the
// study after it went would read garbage pointers and crash here, not pass
// by luck on memory that still looks like a study.
TEST_F(TrocaEstudo, ThePreviousStudyGoesWhileAQueuedCallATimerAndAToolWindowStillReferToIt) {
    mallopt(M_PERTURB, 0x5a);
    const QString primeiro = fantasma(QStringLiteral("primeiro"), 64, 64, 48);
    const QString segundo = fantasma(QStringLiteral("segundo"), 72, 64, 40);
    // The tool windows' buttons reach the routines as at the program's start.
    registrarRotinas();
    // Calls from the study's threads wait in this queue until the test runs
    // them: the open itself turns the event loop (its progress dialog), so a
    // call queued there could run before the study goes.
    std::mutex travaFila;
    std::vector<std::function<void()>> fila;
    const ozra::volume::Postagem postagemAntes =
        ozra::volume::definirPostagemInterface([&](std::function<void()> chamada) {
            std::lock_guard<std::mutex> trava(travaFila);
            fila.push_back(std::move(chamada));
        });
    QUZ3dView j;
    ASSERT_TRUE(mostrarJanela(j));
    abrirPeloBotao(j, primeiro);
    assentar();
    CVolumeCTR* a = j.estudo();
    const QPointer<QObject> vivo = a->contexto();

    // An open tool window: the move pads of the study's selected element.
    CAtor* elemento = a->elementos->adicionarProp(vtkSmartPointer<vtkActor>::New(), QStringLiteral("modelo"), 0);
    ASSERT_TRUE(elemento);
    a->elementoSelecionado = a->elementos->elementos.indexOf(elemento);
    QPointer<CGUIGrid> registro = abrirPosicionarVolume();
    ASSERT_TRUE(registro);
    registro->findChild<QPushButton*>(QStringLiteral("btnAjusteManualPos"))->click();
    QPointer<CMovimentar> pads[4];
    for (int k = 0; k < 4; ++k) {
        pads[k] = qobject_cast<CMovimentar*>(encontrarJanelaPorNome(QStringLiteral("frmMovimentar%1").arg(k)));
        ASSERT_TRUE(pads[k]) << k;
        EXPECT_TRUE(pads[k]->isVisible());
    }
    EXPECT_EQ(pads[1]->ator, elemento);
    // A timer made under the study's context, still running when it goes.
    int disparos = 0;
    QPointer<QTimer> timer = new QTimer(a->contexto());
    QObject::connect(timer, &QTimer::timeout, [&disparos, a] {
        ++disparos;
        a->renderizarVistas();
    });
    timer->start(20);
    // A queued call: the multi-volume loader reads in the background and
    // then hands its images to the UI thread.
    ASSERT_TRUE(a->carregarVolumesMulti(2, true));

    abrirPeloBotao(j, segundo);
    CVolumeCTR* b = j.estudo();
    ASSERT_NE(b, a);
    EXPECT_TRUE(vivo.isNull());
    EXPECT_EQ(CVolumeCTR::estudosVivos(), 1);
    // The timer went with the study; the tool windows closed, their element
    // forgotten.
    EXPECT_TRUE(timer.isNull());
    for (int k = 0; k < 4; ++k)
        if (pads[k]) {
            EXPECT_FALSE(pads[k]->isVisible()) << k;
            EXPECT_EQ(pads[k]->ator, nullptr) << k;
        }
    // Now the loader's call, any timer and the windows' deletion get their turn.
    std::vector<std::function<void()>> pendentes;
    {
        std::lock_guard<std::mutex> trava(travaFila);
        pendentes.swap(fila);
    }
    EXPECT_FALSE(pendentes.empty()) << "the loader queued nothing";
    for (auto& chamada : pendentes) chamada();
    const int disparosAntes = disparos;
    QTest::qWait(100);
    assentar();
    EXPECT_EQ(disparos, disparosAntes);
    for (int k = 0; k < 4; ++k) EXPECT_TRUE(pads[k].isNull()) << k;
    // The open study is untouched and works.
    EXPECT_EQ(j.estudo(), b);
    EXPECT_EQ(b->indiceImagem.load(), 0);
    b->renderizarVistas();
    if (registro) registro->close();
    CGUIGrid::definirDespachante({});
    ozra::volume::definirPostagemInterface(postagemAntes);
    mallopt(M_PERTURB, 0);
}

}  // namespace

// The dictated findings drawn in a case wait for its next save; opening
// another study drops them unwritten.
TEST_F(TrocaEstudo, OpeningAnotherStudyDropsThePendingDictatedFindings) {
    const QString a = fantasma(QStringLiteral("a"), 32, 32, 16);
    const QString b = fantasma(QStringLiteral("b"), 32, 32, 16);
    QUZ3dView j;
    ASSERT_TRUE(mostrarJanela(j));
    abrirPeloBotao(j, a);
    CVolumeCTR* primeiro = j.estudo();
    ASSERT_FALSE(primeiro->pastaCaso.isEmpty());
    const QString historico = QDir(primeiro->pastaCaso).filePath(QStringLiteral("laudo_falado_historico.json"));
    primeiro->achadoFaladoPendente = true;
    primeiro->achadoFaladoDescricao = QStringLiteral("carie");
    primeiro->achadoFaladoTrecho = QStringLiteral("carie no 36");
    primeiro->achadoFaladoFase = 9101;
    j.objetoAdicionado(kEventoHistoricoLaudoPendente, 0);
    ASSERT_EQ(j.ui->widPlanejamento->historicoPendente().size(), 1);
    roteiro.responder(CInteracaoUsuario::Nao);  // "Save project?" for the first study, if asked
    abrirPeloBotao(j, b);
    EXPECT_TRUE(j.ui->widPlanejamento->historicoPendente().isEmpty());
    j.objetoAdicionado(kEventoHistoricoLaudoSalvar, 0);
    EXPECT_FALSE(QFileInfo::exists(historico));
    EXPECT_FALSE(
        QFileInfo::exists(QDir(j.estudo()->pastaCaso).filePath(QStringLiteral("laudo_falado_historico.json"))));
    j.close();
}
