/*
 * Answers the work-order list's HTTP requests from scripted responses and records what the list
 * asks of its main window, so a test can check both ends of the exchange. The environment writes
 * the configuration first, then the saved profile and the server's answers, and creates the window
 * last, so that whatever the window reads while being built is in place. One JSON builder supplies
 * the rows for both list endpoints. The fake main window keeps its state in public fields, which a
 * test sets before an action and reads after it.
 */
#pragma once
// The work-order list window's test bench: a window over the HTTP test
// server on 127.0.0.1 that speaks both back ends, with the main window as
// the list sees it through its port.
#include "app/CConfiguracaoGlobal.h"
#include "app/CLoginNuvem.h"
#include "portas/IJanelaPrincipal.h"
#include "stores/CBuildPST.h"
#include "stores/RegistroCaso.h"
#include "support/AmbienteTeste.h"
#include "support/RoteiroInstalado.h"
#include "support/ServidorHttpTeste.h"
#include "workstation/ui/CFrmProcessos.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QTableWidget>
#include <QWidget>

#include <memory>

namespace ozra::teste {

inline const QByteArray kClinicas = "/api/v1/Clinica/PostListaAcesso";
inline const QByteArray kLista = "/api/v1/Atendimento/PostListaProcesso";
inline const QByteArray kTotal = "/api/v1/Atendimento/PostQtdeListaProcesso";
inline const QByteArray kAg = "/api/mobile/AgendamentoAtendimento/";

/// The main window as the list sees it: a data store, maybe an open case.
struct JanelaPrincipalFalsa : IJanelaPrincipal {
    CBuildPST dados_;
    RegistroCaso caso{};
    bool aberto = false;
    int seq = 0;
    QString paciente, indicacao;
    QWidget* widgetJanelaPrincipal() override { return nullptr; }
    /// What the list asked the window to open, in order ("abrirG:<path>",
    /// "abrirPasta:<command>", "abrirPastaBln:<command>"), and saves.
    QStringList aberturas;
    /// The answer of abrirPastaBln: whether the open dialog opened a study
    /// (then the case is open, from `pastaEscolhida`).
    bool abrirDialogoAbre = false;
    QString pastaEscolhida;
    QString pastaEstudo;
    bool alterado = false;
    int salvos = 0;
    // Marks the case as open but leaves pastaEstudo as it was, unlike a successful abrirPastaBln,
    // which sets both.
    void abrirG(QString arq) override {
        aberturas << "abrirG:" + arq;
        aberto = true;
    }
    void abrirG(QString arq, int) override { abrirG(arq); }
    void abrirPasta(QString ch) override { aberturas << "abrirPasta:" + ch; }
    // The request is recorded before the answer is chosen, so a cancelled dialog leaves its entry
    // too. On that path `fechar` stays open and the case state is untouched.
    bool abrirPastaBln(QString ch, QWidget* fechar) override {
        aberturas << "abrirPastaBln:" + ch;
        if (!abrirDialogoAbre) return false;
        if (fechar) fechar->close();
        aberto = true;
        pastaEstudo = pastaEscolhida;
        return true;
    }
    // Saves go into the same list as the openings, so a test can check that a save came before an
    // opening, not just that it happened.
    bool salvar() override {
        ++salvos;
        aberturas << "salvar";
        return true;
    }
    QString pastaEstudoAberto() const override { return pastaEstudo; }
    void definirPastaEstudoAberto(const QString& p) override { pastaEstudo = p; }
    void marcarEstudoAlterado() override { alterado = true; }
    // Hands out the same record as casoAberto, so an edit made here shows there. The record is not
    // reset between openings.
    RegistroCaso* casoAbertoEditavel() override { return aberto ? &caso : nullptr; }
    void adicionarModeloArquivo(const QString& arquivo, int supinf, const QString& fase) override {
        aberturas << QString("modelo:%1:%2:%3").arg(arquivo).arg(supinf).arg(fase);
    }
    // The port asks for a mutable pointer from a const method. The cast is well defined as long as
    // the fake itself is not a const object.
    CBuildPST* dados() const override { return const_cast<CBuildPST*>(&dados_); }
    bool temEstudoAberto() const override { return aberto; }
    const RegistroCaso* casoAberto() const override { return aberto ? &caso : nullptr; }
    int seqAtendAtual() const override { return seq; }
    void setSeqAtendAtual(int s) override { seq = s; }
    QString pacienteAtual() const override { return paciente; }
    void setPacienteAtual(const QString& p) override { paciente = p; }
    QString indicacaoAtual() const override { return indicacao; }
    void setIndicacaoAtual(const QString& i) override { indicacao = i; }
};

/// `n` work-order rows from attendance `primeiro` on.
inline QByteArray linhas(int n, int primeiro = 1, bool compartilhado = false) {
    // With n = 3 and primeiro = 1 the Ids are 1001 to 1003, SeqAtend runs from 1 to 3, and
    // DataUpload is null, a date, null. With n = 0 the result is an empty array.
    QJsonArray a;
    for (int i = 0; i < n; ++i) {
        a.append(QJsonObject{
            {"Id", 1000 + primeiro + i},
            {"IdClinica", 12},
            {"SeqAtend", primeiro + i},
            {"Uid", QString("uid-%1").arg(primeiro + i)},
            {"Paciente", QString("Paciente <i>%1</i>").arg(primeiro + i)},
            {"Indicacao", "Implante"},
            {"DataAtend", "2024-05-06T07:08:09"},
            {"DataNasc", "1980-01-02T00:00:00"},
            {"Sexo", "F"},
            {"NomeClinica", "Clinica X"},
            {"Compartilhado", compartilhado},
            {"TodosExames", "TC"},
            {"DataUpload", i % 2 ? QJsonValue("2024-05-06") : QJsonValue()},
            {"ControleProcessos", QJsonArray{QJsonObject{{"Processo", "Laudo"},
                                                         {"IdProcesso", 5},
                                                         {"Funcionario", "Rui <b>Lima</b>"},
                                                         {"Situacao", "Aberto"}}}},
        });
    }
    return QJsonDocument(a).toJson(QJsonDocument::Compact);
}

// A body that is not JSON, or is JSON but not an object, gives an empty object, so a test sees it
// as missing keys.
inline QJsonObject corpo(const PedidoHttp& p) {
    return QJsonDocument::fromJson(p.corpo).object();
}

/// A window over the test server with the profile "Config" saved.
struct Ambiente {
    // Declared first because members are initialised in declaration order: the application must
    // exist before the window is made.
    QCoreApplication* app = aplicacao();
    RoteiroInstalado roteiro;
    ServidorHttpTeste servidor;
    JanelaPrincipalFalsa principal;
    std::unique_ptr<CFrmProcessos> janela;
    QString base;

    // Inside the body `app` is this parameter, the application name for the profile, and hides the
    // member of the same name.
    explicit Ambiente(const QString& app = "ozracloud", const QString& usuario = "ana@clinica.br",
                      const QString& senha = "s3nh@/?#x", const char* idioma = "pt-BR") {
        CConfiguracaoGlobal* c = configuracaoGlobal();
        c->idioma = QString::fromLatin1(idioma);
        c->tabelaTraducao = nullptr;
        c->formatoDataHora = "dd/MM/yyyy HH:mm:ss";
        base = servidor.base();
        // Drops the last character of the address, as the scripted paths bring their own leading
        // slash.
        base.chop(1);
        // "@": the app name is the server's own address.
        const QString nomeApp = app == QLatin1String("@") ? base : app;
        c->gravarValor("EnderecoNuvem", base, false);
        c->gravarValor("ServidorImagens", base, false);
        c->gravarValor("ultimoProcesso", "0", false);
        c->gravarValor("ultimaSituacao", "1", false);
        c->gravarValor("AppHash", QString(), false);
        CLoginNuvem perfil("Config");
        perfil.app = nomeApp;
        perfil.usuario = usuario;
        perfil.senha = senha;
        perfil.salvar();
        servidor.roteiro(kClinicas, RespostaRoteiro::json(200, R"([{"Id": 12, "Nome": "Clinica X"}])"));
        servidor.roteiro("/api/v1/Processo/Lista/-1/0", RespostaRoteiro::json(200, R"([{"Id": 5, "Nome": "Laudo"}])"));
        servidor.roteiro("/api/v1/Processo/Lista/12/0",
                         RespostaRoteiro::json(200, R"([{"Id": 8, "Nome": "Guia"}, {"Id": 9, "Nome": "Modelo"}])"));
        // Two rows here and three from the mobile endpoint below, so the row count alone tells
        // which back end filled the grid.
        servidor.roteiro(kLista, RespostaRoteiro::json(200, linhas(2)));
        servidor.roteiro(kAg + "ListaProcessosAtendimento/0/-1/0/", RespostaRoteiro::json(200, linhas(3)));
        servidor.roteiro("/api/mobile/Processos/listaprocessos/0",
                         RespostaRoteiro::json(200, R"([{"Id": 5, "Nome": "Laudo"}])"));
        janela = std::make_unique<CFrmProcessos>();
        janela->janelaPrincipal = &principal;
    }
    ~Ambiente() {
        // The window goes first, while the server and the addresses it uses still exist. The
        // addresses are then cleared because the configuration object outlives this environment.
        janela.reset();
        configuracaoGlobal()->gravarValor("EnderecoNuvem", QString(), false);
        configuracaoGlobal()->gravarValor("ServidorImagens", QString(), false);
    }
    template <class T>
    T* w(const char* nome) {
        T* c = janela->findChild<T*>(QLatin1String(nome));
        EXPECT_NE(c, nullptr) << nome;
        return c;
    }
    QTableWidget* grade() { return w<QTableWidget>("grdProcessos"); }
    // Flattens the grid row by row, ten cells to a row, with "-" where a cell has no item. Row 1,
    // column 4 is therefore at index 14.
    QStringList textosGrade() {
        QStringList t;
        for (int r = 0; r < grade()->rowCount(); ++r)
            for (int c = 0; c < 10; ++c) t << (grade()->item(r, c) ? grade()->item(r, c)->text() : "-");
        return t;
    }
};

}  // namespace ozra::teste
