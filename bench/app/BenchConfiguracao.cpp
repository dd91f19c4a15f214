// Start-up costs of the shell: loading the main INI file and translating a
// window of a few hundred widgets, against a bare QSettings read of the same
// file.
#include "app/CConfiguracaoGlobal.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cstdlib>
#include <memory>

namespace {
// Times the configuration object's INI loading and its translation of a widget tree, with plain
// QSettings look-ups as the yardstick for the loading. All three benchmarks use the one object
// from configuracaoGlobal(), and main has it load once in a temporary home before any of them
// runs, so the file they read is there. The translation benchmark changes that object's language
// and leaves it changed. These keys are what the plain read asks for in the Config group.
const char* const kChaves[] = {"dados",
                               "ep",
                               "espLinha",
                               "espCursor3d",
                               "transpPlano",
                               "espCaptura",
                               "hole",
                               "lang2",
                               "FormatoData",
                               "caminhoImagens",
                               "caminhoDicom",
                               "caminhoDicom2",
                               "caminhoDicom3",
                               "caminhoDicom4",
                               "adminUser",
                               "adminPass",
                               "filmePadrao",
                               "pastaDicom",
                               "corCoronal2",
                               "corSagital2",
                               "corAxial2",
                               "corRegua",
                               "corNumeroRegua",
                               "corCurva",
                               "addLarguraSalvar",
                               "addAlturaSalvar",
                               "obliquoNoArquivo",
                               "casasMedida",
                               "frameVideo",
                               "salvarSR_DV",
                               "Avancado",
                               "giroVolume",
                               "modoAnonimo",
                               "fontMedida",
                               "caminhoExecutavel"};

void BM_CarregarIni(benchmark::State& state) {
    CConfiguracaoGlobal* c = configuracaoGlobal();
    for (auto _ : state) {
        c->carregarIni();
        benchmark::DoNotOptimize(c->ep);
    }
}
BENCHMARK(BM_CarregarIni)->Unit(benchmark::kMicrosecond);

void BM_QSettingsLeituraDireta(benchmark::State& state) {
    const QString ini = configuracaoGlobal()->caminhoIni;
    for (auto _ : state) {
        // Constructed inside the loop so that opening the settings counts in every iteration, as
        // it would in a fresh load. The values stay QVariants, so no conversion to a final type is
        // measured.
        QSettings s(ini, QSettings::IniFormat);
        s.beginGroup("Config");
        for (const char* k : kChaves) benchmark::DoNotOptimize(s.value(QLatin1String(k)));
    }
}
BENCHMARK(BM_QSettingsLeituraDireta)->Unit(benchmark::kMicrosecond);

// Builds the window without showing it. The caller owns only the top widget; the layouts hand
// every other widget to a parent, which deletes it. Each group adds 18 widgets: the box itself,
// eight buttons, eight labels and a check box.
std::unique_ptr<QWidget> janelaGrande(int grupos) {
    auto w = std::make_unique<QWidget>();
    w->setObjectName("frmBench");
    w->setWindowTitle("Janela||Window");
    auto* l = new QVBoxLayout(w.get());
    for (int g = 0; g < grupos; ++g) {
        // Both %1 marks take the same number, so g = 3 gives "Grupo 3||Group 3".
        auto* grupo = new QGroupBox(QString("Grupo %1||Group %1").arg(g));
        grupo->setObjectName(QString("grp%1").arg(g));
        auto* lg = new QVBoxLayout(grupo);
        for (int i = 0; i < 8; ++i) {
            auto* b = new QPushButton(QString("Botao %1||Button %1").arg(i));
            // Group and position together keep the names distinct, as in btn3_5.
            b->setObjectName(QString("btn%1_%2").arg(g).arg(i));
            b->setToolTip("Dica||Tip");
            auto* r = new QLabel("Rotulo||Label");
            r->setObjectName(QString("lbl%1_%2").arg(g).arg(i));
            lg->addWidget(b);
            lg->addWidget(r);
        }
        auto* c = new QCheckBox("Marcar||Check");
        c->setObjectName(QString("chk%1").arg(g));
        lg->addWidget(c);
        l->addWidget(grupo);
    }
    return w;
}

void BM_TraduzirTela(benchmark::State& state) {
    CConfiguracaoGlobal* c = configuracaoGlobal();
    // The language is set before the translation list is requested, and both happen outside the
    // loop, so only the walk over the window is timed. From the second iteration on, the window
    // has already been translated once.
    c->idioma = "en-us";
    c->listaTraducao();
    auto w = janelaGrande(static_cast<int>(state.range(0)));
    state.counters["widgets"] = static_cast<double>(w->findChildren<QWidget*>().size());
    for (auto _ : state) c->traduzirTela(w.get());
}
// 18 groups of 18 widgets make 324, the figure the counter shows, since findChildren leaves out
// the window itself.
BENCHMARK(BM_TraduzirTela)->Arg(18)->Unit(benchmark::kMicrosecond);
}  // namespace

int main(int argc, char** argv) {
    QTemporaryDir home;
    // HOME must change before the first configuracaoGlobal() call, so that the settings land in
    // the temporary folder and not in the user's own. The platform must be chosen before
    // QApplication is constructed, which reads it; offscreen needs no display.
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    configuracaoGlobal()->carregarIni();  // the first start writes every key
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
