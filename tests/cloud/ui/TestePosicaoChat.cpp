// A viewing position received in the chat, read and its filter installed
// without a window: the filter comes out only under one safe name of a
// filter file with its point lists within the bound, and is installed only
// when the study has no filter of that name in any letter case, written
// into the study folder first.
#include "cloud/ui/CasoNuvem.h"
#include "cloud/ui/PosicaoChat.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

#include "support/AmbienteTeste.h"

namespace {

/// A filter with `pontos` colour points, as the sender writes it.
QJsonObject filtroComPontos(int pontos) {
    Filtro f;
    for (int i = 0; i < pontos; ++i) {
        PontoCor c;
        c.x = i;
        c.r = 1.0;
        f.color.push_back(c);
    }
    PontoOpacidade o;
    o.x = 10;
    o.y = 0.5;
    f.scalarOpacity.push_back(o);
    return f.paraJson();
}

QString carga(const QString& nomeFiltro, const QJsonObject& filtro, bool solumbra) {
    CPosicao p;
    const QByteArray nome = nomeFiltro.toLatin1();
    qstrncpy(p.filtro3d, nome.constData(), sizeof p.filtro3d);
    QJsonObject o{{QStringLiteral("posicao"), p.paraJson()}, {QStringLiteral("solumbraAberto"), solumbra}};
    if (!filtro.isEmpty()) o.insert(QStringLiteral("filtro3d"), filtro);
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

TEST(PosicaoChatLeitura, TheFilterComesOutOnlyUnderASafeNameWithinTheBound) {
    ozra::teste::aplicacao();
    const QJsonObject pequeno = filtroComPontos(3);
    struct Caso {
        QString texto;
        bool objeto;
        QString nome;
        bool filtro;
        bool solumbra;
    } casos[] = {
        {carga("Osso.f3d", pequeno, true), true, "Osso.f3d", true, true},
        {carga("  pele.FLT ", pequeno, false), true, "pele.FLT", true, false},
        {carga("Osso.f3d", filtroComPontos(kMaximoPontosFiltroChat), false), true, "Osso.f3d", true, false},
        {carga("Osso.f3d", filtroComPontos(kMaximoPontosFiltroChat + 1), false), true, "Osso.f3d", false, false},
        {carga("../Osso.f3d", pequeno, false), true, "../Osso.f3d", false, false},
        {carga("paciente.cef", pequeno, false), true, "paciente.cef", false, false},
        {carga("Osso.f3d", QJsonObject(), false), true, "Osso.f3d", false, false},
        {carga("", pequeno, false), true, "", false, false},
        {QStringLiteral("[1, 2]"), false, "", false, false},
        {QStringLiteral("{\"posicao\": "), false, "", false, false},
    };
    for (const Caso& c : casos) {
        const PosicaoRecebidaChat r = lerPosicaoRecebidaChat(c.texto);
        EXPECT_EQ(r.objeto, c.objeto) << c.texto.toStdString();
        EXPECT_EQ(r.nomeFiltro, c.nome) << c.texto.toStdString();
        ASSERT_EQ(r.filtro != nullptr, c.filtro) << c.texto.toStdString();
        EXPECT_EQ(r.solumbraAberto, c.solumbra) << c.texto.toStdString();
        if (!r.filtro) continue;
        EXPECT_EQ(r.filtro->nome, c.nome);
        EXPECT_FALSE(r.filtro->color.empty());
        EXPECT_EQ(r.filtro->scalarOpacity.size(), 1u);
    }
}

class PosicaoChatInstalacao : public ::testing::Test {
protected:
    void SetUp() override {
        ozra::teste::aplicacao();
        ASSERT_TRUE(pasta.isValid());
        visualizador = std::make_unique<QWidget>();
        antes = casoAbertoNuvem();
        CasoAbertoNuvem& aberto = casoAbertoNuvem();
        aberto.pastaEstudo = [this](QWidget* dono) {
            EXPECT_EQ(dono, visualizador.get());
            return pastaEstudo;
        };
        aberto.nomesFiltros3d = [this](QWidget*) { return nomes; };
        aberto.adicionarFiltro3d = [this](QWidget*, std::unique_ptr<Filtro> f) {
            adicionados << f->nome;
            nomes << f->nome;
            return true;
        };
        pastaEstudo = pasta.path();
    }
    void TearDown() override { casoAbertoNuvem() = antes; }

    std::unique_ptr<Filtro> filtro(const QString& nome) {
        auto f = std::make_unique<Filtro>();
        f->lerJson(filtroComPontos(2));
        f->nome = nome;
        return f;
    }
    bool existe(const QString& nome) const { return QFile::exists(QDir(pasta.path()).filePath(nome)); }

    QTemporaryDir pasta;
    std::unique_ptr<QWidget> visualizador;
    CasoAbertoNuvem antes;
    QString pastaEstudo;
    QStringList nomes{QStringLiteral("Osso.f3d")};
    QStringList adicionados;
};

TEST_F(PosicaoChatInstalacao, ANewNameIsWrittenAndAddedAnyOtherIsLeftAlone) {
    struct Caso {
        QString nome;
        bool instalado;
    } casos[] = {
        {"Pele.f3d", true},
        {"OSSO.F3D", false},  // the study has it in another letter case
        {"pele.f3d", false},  // added by the first case
        {"Dentes.flt", true},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(instalarFiltroRecebidoChat(visualizador.get(), filtro(c.nome)), c.instalado) << c.nome.toStdString();
        // A ".flt" name is written as its ".f3d".
        EXPECT_EQ(existe(Filtro::caminhoSaida(c.nome)), c.instalado) << c.nome.toStdString();
    }
    EXPECT_EQ(adicionados, QStringList({"Pele.f3d", "Dentes.flt"}));
    EXPECT_FALSE(existe("OSSO.F3D")) << "nothing written for a refused name";

    // No viewer, no filter, no study folder: nothing written, nothing added.
    EXPECT_FALSE(instalarFiltroRecebidoChat(nullptr, filtro("Sem.f3d")));
    EXPECT_FALSE(instalarFiltroRecebidoChat(visualizador.get(), nullptr));
    pastaEstudo.clear();
    EXPECT_FALSE(instalarFiltroRecebidoChat(visualizador.get(), filtro("Sem.f3d")));
    EXPECT_FALSE(existe("Sem.f3d"));
    EXPECT_EQ(adicionados.size(), 2);
}

}  // namespace
