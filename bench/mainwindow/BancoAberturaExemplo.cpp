// The open of the example study as a new user makes it: the window started
// as the program starts it (podeExecutar, the welcome page over it), the
// welcome page's examples tab clicked, the example's card double-clicked;
// timed from the double-click to the slices drawn ("cortes_ms", the open's
// stage "padrao2d": the three slice panes have drawn the study) and to the
// end of the open ("fim_ms", the command returns). The first open of the
// process is the one measured (a user's first open builds the panes too):
// each repetition runs in a process of its own.
//
// Baseline, in the same process and the same repetition (before the open on
// every other repetition, after it on the others): VTK alone reading the
// same voxels from an uncompressed MetaImage copy and drawing an axial, a
// coronal and a sagittal slice of them in one render window of the size of
// the window's three panes ("nu_ms"); "razao" is cortes_ms over nu_ms.
// Read the medians; the goal is no slower than before.
//
// The example series comes from OZRA_EXEMPLO, else the set-up's folder in
// the home; without it the program skips (exit 77).

#include "comum/ExecucaoBanco.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuarioRoteiro.h"
#include "mainwindow/ui/PaginaInicioJanela.h"
#include "mainwindow/ui/QUZ3dView.h"
#include "platform/CGuardaDicom.h"
#include "volume/CasoExemplo.h"
#include "volume/EtapasAbertura.h"
#include "workstation/ui/CfrmWelcomeWorkstation.h"

#include <benchmark/benchmark.h>

#include <QVTKOpenGLNativeWidget.h>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkImageData.h>
#include <vtkImageProperty.h>
#include <vtkImageSlice.h>
#include <vtkImageSliceMapper.h>
#include <vtkMetaImageReader.h>
#include <vtkMetaImageWriter.h>
#include <vtkNew.h>
#include <vtkRenderer.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include <unistd.h>

namespace {

using Relogio = std::chrono::steady_clock;

double msDesde(Relogio::time_point t) {
    return std::chrono::duration<double, std::milli>(Relogio::now() - t).count();
}

const char* const kFilho = "OZRA_BANCO_EXEMPLO_FILHO";

std::string pastaExemplo() {
    if (const char* e = std::getenv("OZRA_EXEMPLO"); e && *e) return e;
    const char* h = std::getenv("HOME");
    return std::string(h ? h : "") + "/quz/3d/exemplos/FantasmaCBCT";
}

/// The example's case folder and the MetaImage copy of its voxels, made
/// once by the parent in a data folder of its own.
struct Dados {
    QTemporaryDir raiz{QDir(QString::fromLocal8Bit(pastaTemporariaBanco())).filePath("ozra-exemplo-XXXXXX")};
    QString pastaDados() const { return raiz.filePath(QStringLiteral("dados")) + QLatin1Char('/'); }
    QString serie() const { return pastaDados() + QStringLiteral("exemplos/FantasmaCBCT"); }
    QString mha() const { return raiz.filePath(QStringLiteral("exemplo.mha")); }
};

bool preparar(Dados& d) {
    QDir().mkpath(d.serie());
    for (const QFileInfo& f : QDir(QString::fromStdString(pastaExemplo())).entryInfoList(QDir::Files)) {
        const QString alvo = d.serie() + QLatin1Char('/') + f.fileName();
        if (::link(QFile::encodeName(f.filePath()).constData(), QFile::encodeName(alvo).constData()) != 0 &&
            !QFile::copy(f.filePath(), alvo))
            return false;
    }
    QString erro;
    if (!prepararCasoExemplo(d.serie(), &erro)) {
        std::fprintf(stderr, "the example's case could not be made: %s\n", erro.toLocal8Bit().constData());
        return false;
    }
    ozra::plataforma::PedidoVolumeDicom pedido;
    pedido.pasta = d.serie();
    const ozra::plataforma::VolumeDicom v = ozra::plataforma::CGuardaDicom::compartilhada().lerVolume(pedido);
    if (!v.lido || !v.imagem) return false;
    vtkNew<vtkMetaImageWriter> w;
    w->SetCompression(false);
    w->SetFileName(QFile::encodeName(d.mha()).constData());
    w->SetInputData(v.imagem);
    w->Write();
    return QFileInfo(d.mha()).size() > 0;
}

/// The bare baseline: the voxels read by VTK and three slices drawn.
double lerEDesenharNu(const QString& mha) {
    QVTKOpenGLNativeWidget vista;
    vtkNew<vtkGenericOpenGLRenderWindow> janela;
    vista.setRenderWindow(janela);
    vista.resize(1600, 1000);
    vista.show();
    if (!QTest::qWaitForWindowExposed(&vista)) return -1;
    QCoreApplication::processEvents();
    const auto t = Relogio::now();
    vtkNew<vtkMetaImageReader> leitor;
    leitor->SetFileName(QFile::encodeName(mha).constData());
    leitor->Update();
    vtkImageData* imagem = leitor->GetOutput();
    int e[6];
    imagem->GetExtent(e);
    for (int eixo = 0; eixo < 3; ++eixo) {
        vtkNew<vtkImageSliceMapper> m;
        m->SetInputData(imagem);
        m->SetOrientation(2 - eixo);
        m->SetSliceNumber((e[2 * (2 - eixo)] + e[2 * (2 - eixo) + 1]) / 2);
        vtkNew<vtkImageSlice> fatia;
        fatia->SetMapper(m);
        fatia->GetProperty()->SetColorWindow(3000);
        fatia->GetProperty()->SetColorLevel(500);
        vtkNew<vtkRenderer> r;
        r->SetViewport(eixo / 3.0, 0, (eixo + 1) / 3.0, 1);
        r->AddViewProp(fatia);
        r->ResetCamera();
        janela->AddRenderer(r);
    }
    janela->Render();
    return msDesde(t);
}

struct Medida {
    double cortes = -1, fim = -1;
};

/// The open from the welcome card, in a window started as the program does.
Medida abrirPeloCartao() {
    Medida m;
    CInteracaoUsuarioRoteiro roteiro;
    CInteracaoUsuario::instalar(&roteiro);
    {
        QUZ3dView janela;
        janela.podeExecutar(QString());
        CfrmWelcomeWorkstation* pagina = paginaBoasVindasAberta();
        auto* abas = pagina ? pagina->findChild<QTabWidget*>(QStringLiteral("tabWidget")) : nullptr;
        if (abas) {
            QTabBar* barra = abas->tabBar();
            QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(2).center());
        }
        auto* lista = pagina ? pagina->findChild<QListWidget*>(QStringLiteral("listaExemplos")) : nullptr;
        QListWidgetItem* cartao = nullptr;
        for (int i = 0; lista && i < lista->count(); ++i)
            if (lista->item(i)->toolTip().endsWith(QLatin1String("FantasmaCBCT_imagens"))) cartao = lista->item(i);
        if (cartao) {
            for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
            const auto t0 = Relogio::now();
            ozra::volume::definirObservadorEtapas([&](const QString& etapa) {
                if (etapa == QLatin1String("padrao2d") && m.cortes < 0) m.cortes = msDesde(t0);
            });
            // A double-click is a press, a release and the second press: the
            // list opens only the item its last press was on.
            const QPoint centro = lista->visualItemRect(cartao).center();
            QTest::mousePress(lista->viewport(), Qt::LeftButton, {}, centro);
            QTest::mouseRelease(lista->viewport(), Qt::LeftButton, {}, centro);
            QTest::mouseDClick(lista->viewport(), Qt::LeftButton, {}, centro);
            m.fim = msDesde(t0);
            ozra::volume::definirObservadorEtapas({});
        }
    }
    CInteracaoUsuario::instalar(nullptr);
    return m;
}

/// Child mode: one pair, printed as one line.
int executarFilho(int argc, char** argv) {
    QApplication app(argc, argv);
    CConfiguracaoGlobal* c = configuracaoGlobal();
    c->pastaDados = QString::fromLocal8Bit(std::getenv("OZRA_BANCO_EXEMPLO_DADOS"));
    const QString mha = QString::fromLocal8Bit(std::getenv("OZRA_BANCO_EXEMPLO_MHA"));
    const bool nuPrimeiro = std::getenv("OZRA_BANCO_EXEMPLO_NU_PRIMEIRO") != nullptr;
    double nu = nuPrimeiro ? lerEDesenharNu(mha) : -1;
    const Medida m = abrirPeloCartao();
    if (!nuPrimeiro) nu = lerEDesenharNu(mha);
    std::printf("MEDIDA cortes_ms=%f fim_ms=%f nu_ms=%f\n", m.cortes, m.fim, nu);
    std::fflush(stdout);
    std::_Exit(m.cortes > 0 && nu > 0 ? 0 : 1);
}

Dados* g_dados = nullptr;

void BM_AberturaExemploPeloCartao(benchmark::State& st) {
    static int vez = 0;
    for (auto _ : st) {
        const std::string comando =
            std::string("HOME='") + g_dados->raiz.filePath(QStringLiteral("casa")).toStdString() +
            "' OZRA_BANCO_EXEMPLO_FILHO=1 OZRA_BANCO_EXEMPLO_DADOS='" + g_dados->pastaDados().toStdString() +
            "' OZRA_BANCO_EXEMPLO_MHA='" + g_dados->mha().toStdString() + "'" +
            (vez++ % 2 ? " OZRA_BANCO_EXEMPLO_NU_PRIMEIRO=1" : "") + " /proc/" + std::to_string(::getpid()) +
            "/exe 2>/dev/null";
        FILE* f = ::popen(comando.c_str(), "r");
        double cortes = -1, fim = -1, nu = -1;
        char linha[512];
        while (f && std::fgets(linha, sizeof linha, f))
            std::sscanf(linha, "MEDIDA cortes_ms=%lf fim_ms=%lf nu_ms=%lf", &cortes, &fim, &nu);
        const int estado = f ? ::pclose(f) : -1;
        if (estado != 0 || cortes <= 0 || nu <= 0) {
            st.SkipWithError("the open from the example's card did not draw its slices");
            break;
        }
        st.SetIterationTime(cortes / 1000.0);
        st.counters["cortes_ms"] = cortes;
        st.counters["fim_ms"] = fim;
        st.counters["nu_ms"] = nu;
        st.counters["razao"] = cortes / nu;
    }
}

BENCHMARK(BM_AberturaExemploPeloCartao)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(repeticoesBanco(5))
    ->UseManualTime()
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    // The guard's child lies beside the program: looked for beside this
    // executable it would be missing, and every file of the example's series
    // unreadable.
    ozra::plataforma::CGuardaDicom::definirCaminhoSonda(QStringLiteral(OZRA_SONDA_DICOM));
    if (const char* f = std::getenv(kFilho); f && *f) return executarFilho(argc, argv);
    if (!QFileInfo(QString::fromStdString(pastaExemplo())).isDir()) {
        std::printf("%s: skipped: no example series at %s (scripts/setup writes it)\n", program_invocation_short_name,
                    pastaExemplo().c_str());
        return kSaidaSemRecursos;
    }
    exigirRecursosBanco(3072, 800);
    QApplication app(argc, argv);
    Dados dados;
    if (!preparar(dados)) return 1;
    QDir().mkpath(dados.raiz.filePath(QStringLiteral("casa")));
    g_dados = &dados;
    const int r = rodarBancos(argc, argv, false);
    g_dados = nullptr;
    return r;
}
