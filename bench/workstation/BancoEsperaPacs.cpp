// The start page's PACS retrieve of a 108-slice CT (512 x 512, 16-bit, one
// series written by GDCM) from a PACS of the benchmark's own (Debian's
// Orthanc, on the loopback) while the page is shown: the longest wait of an
// event posted to the window's thread during the retrieve ("maiorEsperaMs",
// comum/SondaEspera.h), against the same wait in an idle event loop as long
// as the retrieve, in the same run. The target is 100 ms at most.
//
// Beside them, for the record, the same retrieve called straight on the
// window's thread, as the page once did: its longest wait is the whole
// retrieve's time.

#include "comum/SondaEspera.h"

#include "JanelaInicioFalsa.h"
#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuario.h"
#include "app/CInteracaoUsuarioRoteiro.h"
#include "platform/CGuardaDicom.h"
#include "support/OrthancProcesso.h"
#include "support/dicom/FabricaDicom.h"
#include "workstation/PacsDicom.h"
#include "workstation/ui/CfrmInicio.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>

#include <memory>

namespace {

// The seeding loop and both retrieve checks use this one count, so changing it resizes the study
// and the expected result together.
constexpr int kFatias = 108;
const QString kPaciente = QStringLiteral("CT^BANCO");

// State shared by the three benchmarks, built once by preparar(). Members are destroyed in reverse
// order, so the page goes before the window it points to, and the temporary folder goes last.
struct Cenario {
    QTemporaryDir pasta;
    ozra::teste::ServidorOrthanc orthanc;
    ozra::teste::JanelaInicioFalsa janela;
    CInteracaoUsuarioRoteiro roteiro;
    std::unique_ptr<CfrmInicio> pagina;
    QListWidgetItem* item = nullptr;
    QString base;
    bool pronto = false;
    QString erro;
    /// The last retrieve's length, for the idle baseline.
    int duracaoMs = 2000;
};

// Built on the first call, which must come after main has created the QApplication. Being static,
// it outlives that application, so main takes the page down by hand.
Cenario& cenario() {
    static Cenario c;
    return c;
}

// Fills the scenario on the first call; later calls return at once, whether it is ready or an
// earlier failure left its text in erro. Thus one failed setup skips the other benchmarks too,
// without a second attempt.
bool preparar() {
    Cenario& c = cenario();
    if (c.pronto || !c.erro.isEmpty()) return c.pronto;
    if (!ozra::teste::ServidorOrthanc::disponivel()) {
        c.erro = QStringLiteral("Orthanc or storescu is not installed");
        return false;
    }
    CInteracaoUsuario::instalar(&c.roteiro);
    definirCaminhoSondaPacs(QStringLiteral(OZRA_BINARY_DIR "/source/app/ozra_pacs_sonda"));
    ozra::plataforma::CGuardaDicom::definirCaminhoSonda(ozra::teste::caminhoSondaDicom());
    if (!c.orthanc.iniciar(c.pasta.path(), false, &c.erro)) return false;
    QStringList arquivos;
    const QByteArray serie = "1.2.826.0.1.3680043.2.1125.108";
    for (int i = 1; i <= kFatias; ++i) {
        // Padded to three digits: slice 7 becomes semente/007.dcm.
        const QString a = c.pasta.filePath(QStringLiteral("semente/%1.dcm").arg(i, 3, 10, QLatin1Char('0')));
        QDir().mkpath(QFileInfo(a).absolutePath());
        // Every slice carries the same patient, series and study UID, so the server holds one
        // study and the query can list exactly one patient.
        if (!ozra::teste::FabricaDicom::tomografia(serie, i, 512)
                 .campo(0x0010, 0x0010, "PN", kPaciente.toLatin1())
                 .campo(0x0010, 0x0020, "LO", "B108")
                 .campo(0x0020, 0x000D, "UI", serie + ".0")
                 .gravar(a)) {
            c.erro = QStringLiteral("could not write ") + a;
            return false;
        }
        arquivos << a;
    }
    if (!c.orthanc.guardar(arquivos)) {
        c.erro = QStringLiteral("storescu could not fill Orthanc");
        return false;
    }
    CConfiguracaoGlobal* cfg = configuracaoGlobal();
    cfg->pastaBase = c.pasta.filePath(QStringLiteral("base"));
    // pastaRecebida() derives the checked folder from this path; if the page stored its files
    // elsewhere, recebidos() would not find them and the benchmark would be skipped.
    c.base = cfg->pastaBase + QStringLiteral("/DICOM/");
    c.pagina = std::make_unique<CfrmInicio>();
    c.pagina->janela = &c.janela;
    const std::pair<const char*, QString> campos[] = {{"txtServidorPacs", QStringLiteral("127.0.0.1")},
                                                      {"txtPortaPacs", QString::number(c.orthanc.porta)},
                                                      {"txtAETitle", ozra::teste::kAeNosso},
                                                      {"txtCallAPP", ozra::teste::kAePacs},
                                                      {"txtPortaSCP", QString::number(c.orthanc.portaScp)},
                                                      {"txtNomePacPacs", kPaciente}};
    for (const auto& [nome, texto] : campos)
        if (auto* e = c.pagina->findChild<QLineEdit*>(QLatin1String(nome))) e->setText(texto);
    // The list is read as soon as this returns, so the query has to be complete by then.
    c.pagina->btnQuery_Click();
    auto* lista = c.pagina->findChild<QListWidget*>(QStringLiteral("lvwPacientesPacs"));
    if (!lista || lista->count() != 1) {
        c.erro = QStringLiteral("the query did not list the patient");
        return false;
    }
    // The list widget owns the item: the pointer holds only while the page lives and the list is
    // not refilled.
    c.item = lista->item(0);
    c.pronto = true;
    return true;
}

/// The folder the retrieve fills, emptied before each one.
QString pastaRecebida() {
    return pastaEstudoPacs(cenario().base, kPaciente);
}

// Without this, slices left by one retrieve would let the next pass the count check even if it
// brought nothing. A folder that does not exist yet is no error.
void esvaziar() {
    QDir(pastaRecebida()).removeRecursively();
}

int recebidos() {
    return QDir(pastaRecebida()).entryList(QDir::Files).size();
}

// True means the benchmark must return at once: setup failed and its reason has been reported as
// the skip message.
bool semCenario(benchmark::State& s) {
    if (preparar()) return false;
    s.SkipWithError(cenario().erro.toStdString().c_str());
    return true;
}

void BM_RecepcaoPacsComJanela(benchmark::State& s) {
    if (semCenario(s)) return;
    Cenario& c = cenario();
    medirEspera(
        s,
        [&] {
            QElapsedTimer t;
            t.start();
            c.pagina->lvwStudies_DblClick(c.item);
            // Kept for the idle benchmark: a retrieve of 3500 ms makes it wait 3500 ms.
            c.duracaoMs = int(t.elapsed());
            // Exactly one opening is expected, which holds on repeated runs only because the
            // preparation below clears abertos.
            if (recebidos() == kFatias && c.janela.abertos.size() == 1) return true;
            s.SkipWithError("the retrieve did not bring every slice and open them");
            return false;
        },
        [&] {
            esvaziar();
            c.janela.abertos.clear();
            c.pagina->show();
            // Handles the events pending from show() now, so that they do not count towards the
            // retrieve's longest wait.
            QCoreApplication::processEvents();
        });
}

// Run alone through a filter, it uses the initial 2000 ms, as no retrieve has set the length.
void BM_EsperaOciosaMesmaDuracao(benchmark::State& s) {
    if (!semCenario(s)) medirEsperaOciosa(s, cenario().duracaoMs);
}

void BM_RecepcaoNaThreadDaJanela(benchmark::State& s) {
    if (semCenario(s)) return;
    const Cenario& c = cenario();
    medirEspera(
        s,
        [&] {
            // Passes the same server, titles and ports that preparar() typed into the page, but
            // with no page involved; success is judged by the count the call returns.
            const ResultadoMovimentoPacs r =
                moverEstudoPacs(kPaciente, QStringLiteral("127.0.0.1"), c.orthanc.porta, ozra::teste::kAeNosso,
                                ozra::teste::kAePacs, c.orthanc.portaScp, c.base, QStringLiteral("B108"));
            if (r.recebidos == kFatias) return true;
            s.SkipWithError("the retrieve did not bring every slice");
            return false;
        },
        esvaziar);
}

}  // namespace

// Registration order matters: the idle benchmark needs the length this one records.
OZRA_BANCO_ESPERA(BM_RecepcaoPacsComJanela);
OZRA_BANCO_ESPERA(BM_EsperaOciosaMesmaDuracao);
OZRA_BANCO_ESPERA(BM_RecepcaoNaThreadDaJanela);

int main(int argc, char** argv) {
    const CasaBanco casa("ozra-banco-pacs");
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Widgets must be destroyed while the QApplication exists, and the static scenario would
    // otherwise keep the page until after main returns. The server is then stopped while its
    // temporary folder is still there.
    cenario().pagina.reset();
    cenario().orthanc.parar();
    CInteracaoUsuario::instalar(nullptr);
    return 0;
}
