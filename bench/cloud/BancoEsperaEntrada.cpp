// The cloud workstation's sign-in against the test cloud (over TLS, on the
// loopback) whose credential test and chat access id each answer 2 s late,
// the window shown: the longest wait of an event posted to the window's
// thread during the sign-in ("maiorEsperaMs", comum/SondaEspera.h), against
// the same wait in an idle event loop as long as the sign-in, in the same
// run. The target is 100 ms at most.
//
// Beside them, for the record, one of the late requests made on the
// window's thread in a local event loop, as the sign-in once made them.

#include "comum/SondaEspera.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/CLoginNuvem.h"
#include "cloud/ui/CfrmProcessosWorkstation.h"
#include "cloud/ui/TemposNuvem.h"
#include "cloud/ui/Workstation.h"
#include "support/nuvem/RetaguardaFalsa.h"
#include "support/nuvem/ServidorNuvemTeste.h"
#include "web/AcessoNuvem.h"
#include "web/RequisicaoHttp.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>

#include <memory>

namespace {

const QString kEmail = QStringLiteral("dentista@clinica.test");
const QString kSenha = QStringLiteral("senha-dentista");
constexpr int kAtrasoMs = 2000;

struct Cenario {
    std::unique_ptr<ozra::teste::ConfiancaCertificadoTeste> confianca;
    std::unique_ptr<ozra::teste::ServidorNuvemTeste> nuvem;
    bool pronto = false;
    /// The last sign-in's length, for the idle baseline.
    int duracaoMs = 2 * kAtrasoMs;
};

Cenario& cenario() {
    static Cenario c;
    return c;
}

void preparar() {
    Cenario& c = cenario();
    if (c.pronto) return;
    c.confianca = std::make_unique<ozra::teste::ConfiancaCertificadoTeste>();
    c.nuvem = std::make_unique<ozra::teste::ServidorNuvemTeste>();
    c.nuvem->carregarExemplo();
    for (const char* rota : {"/api/v1/Clinica/PostListaAcesso", "/api/v1/Chat/PostAcessoLogado"})
        c.nuvem->falhar(rota, ozra::teste::FalhaNuvem::Lento, QString::number(kAtrasoMs));
    configuracaoGlobal()->gravarValor(QStringLiteral("EnderecoNuvem"), c.nuvem->base(), false);
    instalarRetaguardaNuvem(ozra::teste::fabricaRetaguardaFalsa(std::make_shared<ozra::teste::ContagemRetaguarda>()));
    c.pronto = true;
}

void BM_EntradaNuvemComJanela(benchmark::State& s) {
    preparar();
    Cenario& c = cenario();
    std::unique_ptr<CfrmProcessosWorkstation> janela;
    medirEspera(
        s,
        [&] {
            QElapsedTimer t;
            t.start();
            janela->btnEntrarClick();
            c.duracaoMs = int(t.elapsed());
            const bool entrou = nuvemLogada();
            if (!entrou) s.SkipWithError("the sign-in did not succeed");
            return entrou;
        },
        [&] {
            if (janela) janela->deslogar();
            janela.reset();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QFile::remove(caminhoLoginNuvem());
            nuvemLogada() = false;
            sessaoNuvem() = {};
            janela = std::make_unique<CfrmProcessosWorkstation>(nullptr, 0, false);
            janela->show();
            QCoreApplication::processEvents();
            janela->findChild<QLineEdit*>(QStringLiteral("txtUsuario"))->setText(kEmail);
            janela->findChild<QLineEdit*>(QStringLiteral("txtSenha"))->setText(kSenha);
        });
    if (janela) janela->deslogar();
}

void BM_EsperaOciosaMesmaDuracao(benchmark::State& s) {
    preparar();
    medirEsperaOciosa(s, cenario().duracaoMs);
}

void BM_PedidoNaThreadDaJanela(benchmark::State& s) {
    preparar();
    medirEspera(s, [&] {
        QString resposta, erro;
        const bool ok = postJsonNuvem(
            cenario().nuvem->base() + QStringLiteral("/api/v1/Clinica/PostListaAcesso"),
            QJsonDocument(QJsonObject{{QStringLiteral("email"), kEmail}, {QStringLiteral("senha"), kSenha}}), &resposta,
            &erro, 20000);
        if (!ok) s.SkipWithError(erro.toStdString().c_str());
        return ok;
    });
}

}  // namespace

OZRA_BANCO_ESPERA(BM_EntradaNuvemComJanela);
OZRA_BANCO_ESPERA(BM_EsperaOciosaMesmaDuracao);
OZRA_BANCO_ESPERA(BM_PedidoNaThreadDaJanela);

int main(int argc, char** argv) {
    const CasaBanco casa("ozra-banco-entrada");
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The certificate trust restores Qt's default TLS configuration when it
    // goes: before the application does.
    cenario().nuvem.reset();
    cenario().confianca.reset();
    return 0;
}
