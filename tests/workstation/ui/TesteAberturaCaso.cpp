// Opening a work order's case from the list: the older server's folders
// (a processed volume, one series folder that receives the archives, none
// at all), the question about an open work order, the cloud case folder
// and its DICOM import, and the file manager for the row's images.
#include "AmbienteProcessos.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuario.h"
#include "app/GerenciadorArquivos.h"
#include "app/PastaInicialAbrir.h"
#include "stores/CBuildPST.h"
#include "support/AmbienteTeste.h"
#include "support/ServidorHttpTeste.h"
#include "workstation/AberturaCaso.h"
#include "workstation/ui/CFrmProcessos.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QUrlQuery>

using namespace ozra::teste;

namespace {

const QByteArray kZip("PK\x03\x04 serie", 10);

/// Folders of its own for DICOM and images, the file manager recorded.
struct Pastas {
    QTemporaryDir raiz;
    QString dicomAntes = configuracaoGlobal()->caminhoDicom;
    QString imagensAntes = configuracaoGlobal()->caminhoImagens;
    QStringList mostrados;
    MostradorArquivo anterior;
    Pastas() {
        configuracaoGlobal()->caminhoDicom = raiz.path() + "/DICOM";
        configuracaoGlobal()->caminhoImagens = raiz.path() + "/Imagens";
        anterior = instalarMostradorArquivo([this](const QString& c) {
            mostrados << c;
            return true;
        });
    }
    ~Pastas() {
        instalarMostradorArquivo(anterior);
        configuracaoGlobal()->caminhoDicom = dicomAntes;
        configuracaoGlobal()->caminhoImagens = imagensAntes;
    }
    QString dicom(const QString& resto) const { return configuracaoGlobal()->caminhoDicom + resto; }
    QString imagens(const QString& resto) const { return configuracaoGlobal()->caminhoImagens + resto; }
};

/// The window on screen (the offscreen platform says it cannot size it).
void mostrar(Ambiente& a) {
    AvisoEsperado aviso("propagateSizeHints");
    a.janela->show();
}

/// The older server's list of rows 1..3 shown, and the window on screen.
void listarServidorAntigo(Ambiente& a) {
    mostrar(a);
    a.janela->modoEnviar();
    ASSERT_EQ(a.grade()->rowCount(), 3);
    a.grade()->selectRow(0);
}

QModelIndex linha(Ambiente& a, int r) {
    return a.grade()->model()->index(r, 1);
}

/// The button of the message box named `nome` pressed, as the user does.
void responderCaixa(Ambiente& a, const char* botao) {
    a.roteiro.roteiro.responderDialogo([botao](QDialog* d) {
        auto* b = d->findChild<QAbstractButton*>(QLatin1String(botao));
        EXPECT_NE(b, nullptr) << botao;
        if (b) b->click();
        return d->result();
    });
}

}  // namespace

TEST(AberturaCaso, ANestedProcessedVolumeOpensWithoutARequest) {
    Pastas p;
    Ambiente a("@", "joao", "pw");
    listarServidorAntigo(a);
    gravarArquivo(p.dicom("/000/000001/a/b/volume.dquz"), "v");
    const int pedidos = a.servidor.pedidos().size();
    a.janela->selecionaWeb(linha(a, 0));
    EXPECT_EQ(a.servidor.pedidos().size(), pedidos);
    EXPECT_EQ(a.principal.aberturas, QStringList({"abrirG:" + p.dicom("/000/000001/a/b/volume.dquz")}));
    EXPECT_FALSE(a.janela->isVisible());
    EXPECT_EQ(a.principal.seqAtendAtual(), 1);
    EXPECT_EQ(a.principal.pacienteAtual(), "Paciente <i>1</i>");
    EXPECT_EQ(a.principal.indicacaoAtual(), "Implante");
}

// One series folder receives the three archives (a local copy first, the
// server's ZIP, and not its error page) and the photo, then the DICOM
// opening starts there.
TEST(AberturaCaso, OneSeriesFolderFetchesTheArchivesThenOpensThere) {
    Pastas p;
    Ambiente a("@", "joao", "pw");
    a.servidor.roteiroDinamico("/p/getfile.aspx", [](const PedidoHttp& r) {
        const QString cmp = QUrlQuery(QUrl(QString::fromLatin1(r.alvo)).query()).queryItemValue("cmp");
        if (cmp == "dcm01.zip") return RespostaRoteiro::texto(200, QByteArray("PK\x03\x04 um", 7), "application/zip");
        if (cmp == "ffr_.jpg") return RespostaRoteiro::texto(200, "\xff\xd8 foto", "image/jpeg");
        return RespostaRoteiro::texto(200, "<html>Erro: arquivo inexistente</html>", "text/html");
    });
    listarServidorAntigo(a);
    QDir().mkpath(p.dicom("/000/000001/00"));
    gravarArquivo(p.imagens("/000/000001dcm.zip"), kZip);
    a.janela->selecionaWeb(linha(a, 0));
    const QString serie = p.dicom("/000/000001/00");
    EXPECT_EQ(pastaInicialAbrir(), serie);
    EXPECT_EQ(lerArquivo(serie + "/000001dcm.zip"), kZip);
    EXPECT_EQ(lerArquivo(serie + "/000001dcm01.zip"), QByteArray("PK\x03\x04 um", 7));
    EXPECT_FALSE(QFileInfo::exists(serie + "/000001dcm02.zip"));
    EXPECT_EQ(lerArquivo(p.imagens("/000/000001ffr_.jpg")), "\xff\xd8 foto");
    QStringList pedidos;
    for (const PedidoHttp& r : a.servidor.pedidos("/p/getfile.aspx"))
        pedidos << QUrlQuery(QUrl(QString::fromLatin1(r.alvo)).query()).queryItemValue("cmp");
    EXPECT_EQ(pedidos, QStringList({"dcm01.zip", "dcm02.zip", "ffr_.jpg"}));
    EXPECT_EQ(a.principal.aberturas, QStringList({"abrirPasta:actionAbrir_DICOM"}));
    EXPECT_FALSE(a.janela->isVisible());
    // A second time nothing is fetched again for what is there.
    EXPECT_TRUE(baixarSerieZip("1", a.base, "01"));
    EXPECT_EQ(a.servidor.pedidos("/p/getfile.aspx").size(), 3);
}

// No series folder (none at all, or an empty attendance folder): "00" is
// made and shown in the file manager; the list stays.
TEST(AberturaCaso, NoSeriesFolderMakesOneAndShowsIt) {
    for (const bool existe : {false, true}) {
        SCOPED_TRACE(existe);
        Pastas p;
        Ambiente a("@", "joao", "pw");
        listarServidorAntigo(a);
        if (existe) QDir().mkpath(p.dicom("/000/000001"));
        a.janela->selecionaWeb(linha(a, 0));
        EXPECT_TRUE(QFileInfo(p.dicom("/000/000001/00")).isDir());
        EXPECT_EQ(p.mostrados, QStringList({QDir::toNativeSeparators(p.dicom("/000/000001/00"))}));
        EXPECT_TRUE(a.principal.aberturas.isEmpty());
        EXPECT_TRUE(a.janela->isVisible());
    }
}

// An open work order asks first: Cancel opens nothing; No opens without a
// change; Yes starts the process (asking its own question).
TEST(AberturaCaso, TheOpenWorkOrderQuestion) {
    const struct {
        int resposta;
        bool abre;
        bool muda;
    } casos[] = {{CInteracaoUsuario::Cancelar, false, false},
                 {CInteracaoUsuario::Nao, true, false},
                 {CInteracaoUsuario::Sim, true, true}};
    for (const auto& k : casos) {
        SCOPED_TRACE(k.resposta);
        Pastas p;
        Ambiente a("@", "joao", "pw");
        a.servidor.roteiro(kAg + "ListaProcessosAtendimento/0/5/0/", RespostaRoteiro::json(200, linhas(3)));
        listarServidorAntigo(a);
        a.w<QComboBox>("cmbProcessos")->setCurrentIndex(1);
        a.grade()->selectRow(0);
        a.roteiro.roteiro.responder(k.resposta);
        if (k.muda) a.roteiro.roteiro.responder(CInteracaoUsuario::Sim);
        const int vistas = a.roteiro.roteiro.mostradas.size();
        a.janela->selecionaWeb(linha(a, 0));
        ASSERT_GT(a.roteiro.roteiro.mostradas.size(), vistas);
        EXPECT_TRUE(
            a.roteiro.roteiro.mostradas[vistas].texto.startsWith(QString::fromUtf8("Este paciente está em aberto!")));
        EXPECT_EQ(p.mostrados.size(), k.abre ? 1 : 0);
        bool mudou = false;
        for (const PedidoHttp& r : a.servidor.pedidos()) mudou = mudou || r.alvo.contains("BaixaPorLogin/1001/5/2/");
        EXPECT_EQ(mudou, k.muda);
    }
}

TEST(AberturaCaso, ACloudCaseWithAVolumeOpensItAndFillsAnEmptyRecord) {
    Pastas p;
    Ambiente a;
    mostrar(a);
    a.janela->modoEnviar();
    a.grade()->selectRow(1);
    gravarArquivo(p.dicom("/12/000002/00/volume_a.dfx"), "v");
    gravarArquivo(p.dicom("/12/000002/00/outro.dfx"), "v");
    a.janela->selecionaWeb(linha(a, 1));
    EXPECT_EQ(a.principal.aberturas, QStringList({"abrirG:" + p.dicom("/12/000002/00/volume_a.dfx")}));
    EXPECT_TRUE(a.janela->isHidden());
    EXPECT_EQ(a.principal.caso.seqAtend, 2);
    EXPECT_STREQ(a.principal.caso.uuid, "uid-2");
    EXPECT_STREQ(a.principal.caso.idclinica, "12");
    EXPECT_EQ(a.principal.caso.sexo, 'F');
    EXPECT_EQ(a.principal.caso.idRaca, 1);
    EXPECT_STREQ(a.principal.caso.indicacao, "Implante");
    EXPECT_TRUE(a.principal.alterado);
}

// Without a volume the user chooses: Cancel does nothing; a refused open
// copies nothing; an import makes the case folder the study's, at the head
// of the recent list, with the case files, the record and a save.
TEST(AberturaCaso, ACloudCaseWithoutAVolumeOffersTheImport) {
    Pastas p;
    Ambiente a;
    mostrar(a);
    a.janela->modoEnviar();
    a.grade()->selectRow(0);
    const QString c = p.dicom("/12/000001/00");
    responderCaixa(a, "btnCancelarCaso");
    a.janela->importarDICOM();
    EXPECT_TRUE(a.principal.aberturas.isEmpty());
    EXPECT_TRUE(a.roteiro.roteiro.dialogosExecutados == 1);

    responderCaixa(a, "btnImportarDicomCaso");
    a.principal.abrirDialogoAbre = false;
    a.janela->importarDICOM();
    EXPECT_EQ(a.principal.aberturas, QStringList({"abrirPastaBln:actionAbrir_DICOM"}));
    EXPECT_FALSE(QFileInfo::exists(c));

    QTemporaryDir escolhida;
    for (const char* f : {"inicio.png", "paci.xml", "paciente.cef"}) gravarArquivo(escolhida.path() + "/" + f, f);
    QDir().mkpath(c);
    gravarArquivo(c + "/paci.xml", "do caso");
    a.principal.abrirDialogoAbre = true;
    a.principal.pastaEscolhida = escolhida.path();
    a.principal.dados()->recentes()->clear();
    *a.principal.dados()->recentes() << escolhida.path() << "/outro/caso";
    responderCaixa(a, "btnImportarDicomCaso");
    a.janela->importarDICOM();
    EXPECT_EQ(a.principal.pastaEstudo, c);
    EXPECT_EQ(a.principal.dados()->recentes()->value(0), c);
    EXPECT_EQ(a.principal.dados()->recentes()->value(1), "/outro/caso");
    EXPECT_EQ(lerArquivo(c + "/inicio.png"), "inicio.png");
    EXPECT_EQ(lerArquivo(c + "/paciente.cef"), "paciente.cef");
    EXPECT_EQ(lerArquivo(c + "/paci.xml"), "do caso");  // an existing target stays
    EXPECT_EQ(a.principal.caso.seqAtend, 1);
    EXPECT_STREQ(a.principal.caso.uuid, "uid-1");
    EXPECT_TRUE(a.principal.alterado);
    EXPECT_EQ(a.principal.salvos, 1);
    EXPECT_FALSE(a.janela->isVisible());
}

TEST(AberturaCaso, TheRowsImageIsShownSelectedInTheFileManager) {
    Pastas p;
    Ambiente a;
    a.janela->modoEnviar();
    a.grade()->selectRow(0);
    a.janela->explorar();
    EXPECT_TRUE(p.mostrados.isEmpty());
    gravarArquivo(p.imagens("/000/000001_b.jpg"), "b");
    gravarArquivo(p.imagens("/000/000001_a.jpg"), "a");
    gravarArquivo(p.imagens("/000/000011_a.jpg"), "x");
    a.janela->explorar();
    EXPECT_EQ(p.mostrados, QStringList({QDir::toNativeSeparators(p.imagens("/000/000001_a.jpg"))}));
}
