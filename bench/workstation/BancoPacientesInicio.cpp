// The start page's patients tab over a clinic folder of 500 case folders,
// 250 holding a "paciente.cef" and 250 a DICOM file, against what the scan
// cannot do without: a bare QDirIterator walk finding the same files and one
// batch header read of the DICOM ones by the guard's child. The page also
// reads each case record and fills its grid; the goal is at most 1.5 times
// the bare walk and read. Compare real times (the child's work is not this
// process's CPU time); run with --benchmark_repetitions=N.

#include "comum/ExecucaoBanco.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/ListasPontos.h"
#include "platform/CGuardaDicom.h"
#include "stores/ArquivoCaso.h"
#include "stores/RegistroCaso.h"
#include "support/dicom/FabricaDicom.h"
#include "workstation/PacienteDicom.h"
#include "workstation/ui/CfrmInicio.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

constexpr int kPastas = 500;

/// The clinic folder under a DICOM root of its own, written once.
struct Arvore {
    QTemporaryDir raiz;
    QString clinica;
    Arvore() {
        CConfiguracaoGlobal* c = configuracaoGlobal();
        c->caminhoDicom = raiz.filePath(QStringLiteral("DICOM"));
        c->pastaBase = raiz.filePath(QStringLiteral("base"));
        c->pastaDados = raiz.filePath(QStringLiteral("dados")) + QLatin1Char('/');
        c->formatoData = QStringLiteral("dd/MM/yyyy");
        clinica = c->caminhoDicom + QStringLiteral("/Clinica");
        for (int i = 0; i < kPastas; ++i) {
            const QString pasta = clinica + QStringLiteral("/Paciente%1").arg(i, 3, 10, QLatin1Char('0'));
            QDir().mkpath(pasta);
            bool ok;
            if (i % 2 == 0) {
                RegistroCaso caso;
                caso.setNome(QStringLiteral("Paciente %1").arg(i));
                RegistroCaso::definirTexto(caso.dataAtend, QStringLiteral("01/02/2023"));
                caso.seqAtend = i;
                ok = salvarCaso(pasta + QStringLiteral("/paciente.cef"), ListasPontos(), caso);
            } else {
                ok = ozra::teste::FabricaDicom::tomografia("1.2.826.0.1.3680043.2.1125.88", 1)
                         .campo(0x0010, 0x0010, "PN", QByteArray("PACIENTE^") + QByteArray::number(i))
                         .campo(0x0010, 0x0020, "LO", QByteArray::number(i))
                         .gravar(pasta + QStringLiteral("/a.dcm"));
            }
            if (!ok) {
                std::fprintf(stderr, "could not write %s\n", qPrintable(pasta));
                std::abort();
            }
        }
    }
};

Arvore& arvore() {
    static Arvore a;
    return a;
}

void BM_PaginaPacientes(benchmark::State& s) {
    const Arvore& a = arvore();
    CfrmInicio pagina;
    auto* pasta = pagina.findChild<QComboBox*>(QStringLiteral("cmbPasta"));
    auto* grade = pagina.findChild<QTableWidget*>(QStringLiteral("grdPacientes"));
    if (!pasta || !grade) {
        s.SkipWithError("the page has no folder list or grid");
        return;
    }
    pagina.listarPastas();
    const int indice = pasta->findText(QStringLiteral("Clinica"));
    if (indice < 0) {
        s.SkipWithError("the clinic folder is not listed");
        return;
    }
    {
        const QSignalBlocker b(pasta);
        pasta->setCurrentIndex(indice);
    }
    for (auto _ : s) {
        pagina.listarPacientesDicom();
        benchmark::DoNotOptimize(grade->rowCount());
    }
    if (grade->rowCount() != kPastas) s.SkipWithError("the grid does not list every folder");
    (void)a;
}

void BM_BaseVarreduraELeitura(benchmark::State& s) {
    const Arvore& a = arvore();
    const QVector<ozra::plataforma::TagDicom> tags = tagsPacienteDicom();
    qsizetype lidos = 0;
    for (auto _ : s) {
        QStringList dicom;
        int casos = 0;
        QDirIterator it(a.clinica, {QStringLiteral("*.cef"), QStringLiteral("*.dcm")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString f = it.next();
            if (f.endsWith(QLatin1String(".dcm")))
                dicom << f;
            else
                ++casos;
        }
        const auto cabecalhos = ozra::plataforma::CGuardaDicom::compartilhada().lerCabecalhos(dicom, tags);
        lidos = cabecalhos.size() + casos;
        benchmark::DoNotOptimize(lidos);
    }
    if (lidos != kPastas) s.SkipWithError("the walk and read do not find every folder");
}

}  // namespace

#define OZRA_BANCO_VARREDURA(f)           \
    BENCHMARK(f)                          \
        ->Unit(benchmark::kMillisecond)   \
        ->UseRealTime()                   \
        ->MinTime(tempoBanco(2))          \
        ->Repetitions(repeticoesBanco(5)) \
        ->ReportAggregatesOnly(true)
OZRA_BANCO_VARREDURA(BM_PaginaPacientes);
OZRA_BANCO_VARREDURA(BM_BaseVarreduraELeitura);

int main(int argc, char** argv) {
    // A home of its own: the page's settings stay out of the user's.
    QTemporaryDir casa;
    if (casa.isValid()) ::setenv("HOME", casa.path().toLocal8Bit().constData(), 1);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ozra::plataforma::CGuardaDicom::definirCaminhoSonda(ozra::teste::caminhoSondaDicom());
    return rodarBancos(argc, argv, true);
}
