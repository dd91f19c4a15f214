// The per-study data store: members made on first use, the per-case copies
// read when a case is opened and written when it is saved, and the project
// JSON.

#include "ApoioArmazens.h"

#include "support/estudo/EstudoFalsoComPontos.h"

#include "app/CInteracaoUsuarioRoteiro.h"
#include "app/CPosicao.h"
#include "app/CamposFixos.h"
#include "stores/AberturaFiltro3d.h"
#include "stores/ArquivosRegistro.h"
#include "stores/CArquivoCaso.h"
#include "stores/CAtor.h"
#include "stores/CCrop.h"
#include "stores/CDesenho.h"
#include "stores/CFases.h"
#include "stores/CFiltroPreset.h"
#include "stores/CPlanoTratamento.h"
#include "stores/CRelatoriosPST.h"
#include "stores/ListaVetores.h"
#include "stores/PresetsFiltro2d.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSet>

#include <functional>

using namespace ozra::teste;
using ozra::binario::Codificacao;

namespace {

// --- records written into the data folder and into case folders -------------

Ponto* novoPonto(int id, const QString& nome) {
    // The id also serves as the sequence number, so points made with rising ids are in order by
    // either field. The name goes into the record's fixed field as UTF-8.
    auto* p = new Ponto();
    p->id = id;
    p->sequencia = id;
    ozra::binario::definirCampo(p->nome, nome, Codificacao::Utf8);
    return p;
}
CPontoCalculado* novoFator(int id, int tipoCalculo) {
    auto* f = new CPontoCalculado();
    f->id = id;
    f->tipoCalculo = tipoCalculo;
    ozra::binario::definirCampo(f->nome, QStringLiteral("Fator %1").arg(id), Codificacao::Utf8);
    return f;
}
FatorNormalidade* novaFaixa(int id, int fator) {
    // The second number ties the range to a factor: in case A, range 20 names factor 30, which
    // that case also holds.
    auto* n = new FatorNormalidade();
    n->id = id;
    n->fator = fator;
    return n;
}
CRelatorios* novoRelatorio(int id, const QString& nome, int linhas) {
    auto* r = new CRelatorios();
    r->id = id;
    r->definirNome(nome);
    // Rows are told apart by their factor: two rows get 100 and 101.
    for (int i = 0; i < linhas; ++i) {
        auto* l = new RelatorioDetalhe();
        l->fator = 100 + i;
        l->tipo = 1;
        r->detalhes << l;
    }
    return r;
}
CPosicao* novaPosicao(const QString& filtro) {
    auto* p = new CPosicao();
    // The size comes from sizeof on the field itself, which holds only while filtro3d is an array
    // inside the record. The text is Latin-1, so the accented letter in "Ósseo" takes one byte;
    // filtrosDasPosicoes reads it back with the same encoding.
    copiarTextoLatin1(p->filtro3d, sizeof p->filtro3d, filtro);
    return p;
}
std::unique_ptr<Filtro> novoFiltro(const QString& nome, const QString& descricao) {
    auto f = std::make_unique<Filtro>();
    f->nome = nome;
    f->descricao = descricao;
    return f;
}

void gravarNosDados(const Ponto& p) {
    // The file takes its name from the id, so point 5 becomes "Pontos/5.pto" and a second point
    // with the same id would replace it.
    gravarArquivo(emDados(QStringLiteral("Pontos/%1.pto").arg(p.id)), p.paraBytes());
}

/// A case folder's copies, each written only when given.
struct Copias {
    QList<Ponto*> pontos;
    QList<CRelatorios*> relatorios;
    QList<CPontoCalculado*> fatores;
    QList<FatorNormalidade*> faixas;
    QList<CPosicao*> posicoes;
    QStringList filtros;  ///< used filter names
    // The flags, not the lists, decide what is written. An empty list with its flag set gives a
    // file with a count of zero, which is a different case from a folder that has no such file.
    bool comPontos = false, comRelatorios = false, comFatores = false, comFaixas = false, comPosicoes = false,
         comFiltros = false;

    // ASSERT_TRUE needs a function that returns nothing, and it leaves just this function: after a
    // failed write the calling test goes on and fails at its own checks.
    void gravar(const QString& pasta) const {
        QDir().mkpath(pasta);
        const QDir d(pasta);
        if (comPontos) {
            ASSERT_TRUE(ozra::registros::gravarCopiaCaso(d.filePath(QStringLiteral("pontos.dat")), pontos));
        }
        if (comFatores) {
            ASSERT_TRUE(ozra::registros::gravarCopiaCaso(d.filePath(QStringLiteral("fatores.dat")), fatores));
        }
        if (comFaixas) {
            ASSERT_TRUE(ozra::registros::gravarCopiaCaso(d.filePath(QStringLiteral("fatoresNormalidade.dat")), faixas));
        }
        if (comRelatorios) {
            // int32 count; per analysis its 600 bytes, int32 rows, the rows.
            QByteArray b = i32(relatorios.size());
            for (const CRelatorios* r : relatorios) {
                b += r->paraBytes() + i32(r->detalhes.size());
                for (const RelatorioDetalhe* l : r->detalhes) b += l->paraBytes();
            }
            gravarArquivo(d.filePath(QStringLiteral("relatorios.dat")), b);
        }
        if (comPosicoes) {
            ASSERT_TRUE(salvarPosicoes(posicoes, d.filePath(QStringLiteral("posicao.dat"))));
        }
        if (comFiltros) {
            ListaFiltros l;
            for (const QString& n : filtros) l.push_back(novoFiltro(n, QStringLiteral("usado")));
            ASSERT_TRUE(salvarListaFiltros(l, d.filePath(QStringLiteral("filtros.dat"))));
        }
    }
};

// Works for any record type with an id member. The order is kept, so comparing with a list of ids
// also checks the order of the records.
template <class T>
QList<int> ids(const QList<T*>& lista) {
    QList<int> r;
    for (const T* x : lista) r << x->id;
    return r;
}
// Takes out ids 10000 to 10009, the registration points the store adds by itself, so that a test
// can name just the points it wrote. The list comes by value, so the caller's own is not changed.
QList<int> semRegistro(QList<int> l) {
    l.erase(std::remove_if(l.begin(), l.end(), [](int id) { return id >= 10000 && id <= 10009; }), l.end());
    return l;
}
QStringList filtrosDasPosicoes(const QList<CPosicao*>& l) {
    QStringList r;
    for (const CPosicao* p : l) r << ozra::binario::textoCampo(p->filtro3d, Codificacao::Latin1);
    return r;
}
QStringList nomesFiltros(const ListaFiltros& l) {
    QStringList r;
    for (const auto& f : l) r << f->nome;
    return r;
}

/// The data folder's catalogues: points 5 and 6, analysis 1, factor 1,
/// range 1, and (when asked) a "filtrosviewer.dat" with one filter.
void prepararDados(bool comFiltrosViewer) {
    gravarNosDados(*novoPonto(5, QStringLiteral("Sela")));
    gravarNosDados(*novoPonto(6, QStringLiteral("Nasio")));
    // An analysis file has the 600-byte header, then the row count and the rows, without the
    // leading number of analyses that the case copy has.
    QByteArray rel =
        novoRelatorio(1, QStringLiteral("Ricketts"), 1)->paraBytes() + i32(1) + RelatorioDetalhe().paraBytes();
    gravarArquivo(emDados(QStringLiteral("Relatorios/1.rel")), rel);
    gravarArquivo(emDados(QStringLiteral("Fatores/1.ftr")), novoFator(1, 5)->paraBytes());
    gravarArquivo(emDados(QStringLiteral("FatoresNormalidade/1.ftn")), novaFaixa(1, 1)->paraBytes());
    // This list is what a case without a filter list of its own starts from. Tests that pass false
    // check what happens when neither exists.
    if (comFiltrosViewer) {
        ListaFiltros l;
        l.push_back(novoFiltro(QStringLiteral("padrao.f3d"), QStringLiteral("da pasta de dados")));
        ASSERT_TRUE(salvarListaFiltros(l, emDados(QStringLiteral("filtrosviewer.dat"))));
    }
}

/// Case A holds every copy.
Copias copiasCasoA() {
    // The ids 50, 51, 40, 30, 31 and 20 do not occur in the data folder's catalogues (5, 6 and 1),
    // so an id alone tells whether a record came from the case or from the data folder.
    Copias c;
    c.pontos = {novoPonto(50, QStringLiteral("Gonio A")), novoPonto(51, QStringLiteral("Menton A"))};
    c.relatorios = {novoRelatorio(40, QStringLiteral("Analise A"), 2)};
    c.fatores = {novoFator(30, 7), novoFator(31, 5)};
    c.faixas = {novaFaixa(20, 30)};
    c.posicoes = {novaPosicao(QStringLiteral("a1.f3d")), novaPosicao(QStringLiteral("a2.flt"))};
    c.filtros = QStringList{QStringLiteral("usadoA1.f3d"), QStringLiteral("usadoA2.f3d")};
    c.comPontos = c.comRelatorios = c.comFatores = c.comFaixas = c.comPosicoes = c.comFiltros = true;
    return c;
}

QString pastaCaso(const char* nome) {
    // Gives just the path. The folder itself is made by Copias::gravar or by the test, because
    // some tests need it to be missing or impossible.
    return QDir(pastaPessoal()).filePath(QString::fromLatin1(nome));
}

}  // namespace

TEST(CBuildPST, EveryGetterReturnsTheSameMemberMadeOnFirstUse) {
    // Must come before the first request: the getters read the folder when they are first called
    // and keep what they found.
    prepararDados(false);
    EstudoComPontos e;
    CBuildPST& s = e.dados();
    // The members have unrelated types, so each getter is wrapped to return a plain address, which
    // is enough to compare identity. A new getter belongs in this table too.
    const std::pair<const char*, std::function<const void*()>> getters[] = {
        {"pontosCaso", [&] { return s.pontosCaso(); }},
        {"pontos", [&] { return s.pontos(); }},
        {"relatorios", [&] { return s.relatorios(); }},
        {"fatores", [&] { return s.fatores(); }},
        {"filtros", [&] { return s.filtros(); }},
        {"arquivoCaso", [&] { return s.arquivoCaso(); }},
        {"recentes", [&] { return s.recentes(); }},
        {"templates", [&] { return s.templates(); }},
        {"fases", [&] { return s.fases(); }},
        {"layoutsImpressao", [&] { return s.layoutsImpressao(); }},
        {"fatoresNormalidade", [&] { return s.fatoresNormalidade(); }},
        {"posicoes", [&] { return s.posicoes(); }},
        {"resumoDicom", [&] { return s.resumoDicom(); }},
        {"presetsFiltro2d", [&] { return s.presetsFiltro2d(); }},
        {"gravaVideo", [&] { return s.gravaVideo(); }},
        {"regioes", [&] { return s.regioes(); }},
        {"descricoes", [&] { return s.descricoes(); }},
        {"medidasProp", [&] { return s.medidasProp(); }},
        {"vetores", [&] { return s.vetores(); }},
        {"processos", [&] { return s.processos(); }},
    };
    QSet<const void*> vistos;
    for (const auto& g : getters) {
        const void* primeiro = g.second();
        ASSERT_NE(primeiro, nullptr) << g.first;
        EXPECT_EQ(g.second(), primeiro) << g.first;
        vistos.insert(primeiro);
    }
    // Twenty different addresses: no two getters may hand out the same object, in particular not
    // pontos and pontosCaso, which have the same type.
    EXPECT_EQ(vistos.size(), static_cast<int>(std::size(getters)));

    // What the first request loaded is kept: a point added to the folder
    // later is not read by a second request.
    EXPECT_EQ(semRegistro(ids(s.pontos()->lista)), (QList<int>{5, 6}));
    gravarNosDados(*novoPonto(7, QStringLiteral("Porio")));
    EXPECT_EQ(semRegistro(ids(s.pontos()->lista)), (QList<int>{5, 6}));
    EXPECT_TRUE(s.fases()->fases.isEmpty());
    EXPECT_TRUE(s.posicoes()->isEmpty());
    EXPECT_TRUE(s.processos()->isEmpty());
    // The data folder's list ends with an extra entry of id -1 after the analyses that were
    // loaded, here after analysis 1.
    EXPECT_EQ(s.relatorios()->lista.last()->id, -1);  // "Nenhum"
}

TEST(CBuildPST, BothPointModelsCarryTheRegistrationPointsOnce) {
    EstudoComPontos e;
    CBuildPST& s = e.dados();
    QList<int> registro;
    for (int i = 0; i < 10; ++i) registro << 10000 + i;
    // The data folder has no points in this test, so the ten the store adds are the whole list:
    // 10000 is "Reg Left 1" and 10009 is "Reg Right 5".
    for (CPontosPST* m : {s.pontos(), s.pontosCaso()}) {
        EXPECT_EQ(ids(m->lista), registro);
        EXPECT_EQ(ozra::binario::textoCampo(m->lista.at(0)->nome, Codificacao::Utf8), QStringLiteral("Reg Left 1"));
        EXPECT_EQ(ozra::binario::textoCampo(m->lista.at(9)->nome, Codificacao::Utf8), QStringLiteral("Reg Right 5"));
    }
    // A copy without them gets them; one that has them gets no second set.
    Copias sem;
    sem.pontos = {novoPonto(50, QStringLiteral("Gonio"))};
    sem.comPontos = true;
    sem.gravar(pastaCaso("sem"));
    s.caminhosArquivos(pastaCaso("sem"));
    // The registration points follow those of the copy, so the indexes of the case's own points do
    // not move.
    EXPECT_EQ(ids(s.pontos()->lista), QList<int>{50} + registro);
    EXPECT_EQ(ids(s.pontosCaso()->lista), QList<int>{50} + registro);

    Copias com;
    com.pontos = {novoPonto(60, QStringLiteral("Orbitario"))};
    // The copy file now holds point 60 and the ten registration points, eleven in all. A store
    // that added them without looking at the ids would end up with twenty-one.
    for (const Ponto* p : s.pontos()->lista)
        if (p->id >= 10000) com.pontos << new Ponto(*p);
    com.comPontos = true;
    com.gravar(pastaCaso("com"));
    s.caminhosArquivos(pastaCaso("com"));
    EXPECT_EQ(ids(s.pontos()->lista), QList<int>{60} + registro);
    EXPECT_EQ(ids(s.pontosCaso()->lista), QList<int>{60} + registro);
}

TEST(CBuildPST, OpeningACaseReplacesWhatItsFolderHolds) {
    prepararDados(true);
    EstudoComPontos e;
    CBuildPST& s = e.dados();
    // Both addresses are taken before the case is opened. Whoever holds a model must see the
    // case's records through the same pointer, so opening has to refill the models and not replace
    // them.
    CPontosPST* pontos = s.pontos();
    CRelatoriosPST* relatorios = s.relatorios();
    copiasCasoA().gravar(pastaCaso("A"));
    s.caminhosArquivos(pastaCaso("A"));

    EXPECT_EQ(s.pontos(), pontos);  // the same models, new contents
    EXPECT_EQ(s.relatorios(), relatorios);
    EXPECT_EQ(semRegistro(ids(s.pontos()->lista)), (QList<int>{50, 51}));
    // One file, "pontos.dat", feeds both point models.
    EXPECT_EQ(semRegistro(ids(s.pontosCaso()->lista)), (QList<int>{50, 51}));
    // Just the copy's analysis: the extra entry with id -1 that ends the data folder's list is not
    // added here.
    EXPECT_EQ(ids(s.relatorios()->lista), QList<int>{40});
    EXPECT_EQ(s.relatorios()->lista.at(0)->detalhes.size(), 2);
    EXPECT_EQ(ids(s.fatores()->lista), (QList<int>{30, 31}));
    EXPECT_EQ(ids(s.fatoresNormalidade()->lista), QList<int>{20});
    EXPECT_EQ(filtrosDasPosicoes(*s.posicoes()), (QStringList{"a1.f3d", "a2.flt"}));
    // The used filters belong to the study and not to the store, but opening the case fills them
    // as well.
    EXPECT_EQ(nomesFiltros(e.estudo.filtrosUsados), (QStringList{"usadoA1.f3d", "usadoA2.f3d"}));
}

TEST(CBuildPST, AFolderWithOnlyViewStatesLeavesTheCataloguesAsTheyWere) {
    prepararDados(true);
    EstudoComPontos e;
    CBuildPST& s = e.dados();
    // Asking for the ids also makes the store load each catalogue, so the opening below meets
    // members that are already filled.
    const QList<int> pontosAntes = ids(s.pontos()->lista);
    const QList<int> relatoriosAntes = ids(s.relatorios()->lista);
    const QList<int> fatoresAntes = ids(s.fatores()->lista);
    const QList<int> faixasAntes = ids(s.fatoresNormalidade()->lista);

    Copias so;
    so.posicoes = {novaPosicao(QStringLiteral("so.f3d"))};
    so.comPosicoes = true;
    so.gravar(pastaCaso("so"));
    // Each file in the folder is taken on its own. Three catalogue copies and the points are
    // absent here, and that must neither empty the models nor keep "posicao.dat" from being read.
    s.caminhosArquivos(pastaCaso("so"));
    EXPECT_EQ(ids(s.pontos()->lista), pontosAntes);
    EXPECT_EQ(ids(s.relatorios()->lista), relatoriosAntes);
    EXPECT_EQ(ids(s.fatores()->lista), fatoresAntes);
    EXPECT_EQ(ids(s.fatoresNormalidade()->lista), faixasAntes);
    EXPECT_EQ(filtrosDasPosicoes(*s.posicoes()), QStringList{"so.f3d"});
    // The used filters start from the data folder's list, copied in.
    EXPECT_EQ(lerArquivo(QDir(pastaCaso("so")).filePath(QStringLiteral("filtros.dat"))),
              lerArquivo(emDados(QStringLiteral("filtrosviewer.dat"))));
    EXPECT_EQ(nomesFiltros(e.estudo.filtrosUsados), QStringList{"padrao.f3d"});
}

TEST(CBuildPST, WithoutAnyFilterListTheStudyUsesNoFilters) {
    prepararDados(false);
    EstudoComPontos e;
    // A filter left from before the opening. It has to go even though there is no list to put in
    // its place.
    e.estudo.filtrosUsados.push_back(novoFiltro(QStringLiteral("de antes.f3d"), QString()));
    QDir().mkpath(pastaCaso("vazio"));
    e.dados().caminhosArquivos(pastaCaso("vazio"));
    // With no list in the data folder to copy, opening the case must not make a file.
    EXPECT_FALSE(QFileInfo::exists(QDir(pastaCaso("vazio")).filePath(QStringLiteral("filtros.dat"))));
    EXPECT_TRUE(e.estudo.filtrosUsados.empty());
}

TEST(CBuildPST, OpeningCaseAThenCaseBShowsOnlyBsCopies) {
    prepararDados(false);
    EstudoComPontos e;
    CBuildPST& s = e.dados();
    // Read before case A is opened, because these are the contents that case B has to bring back.
    const QList<int> relatoriosDados = ids(s.relatorios()->lista);
    const QList<int> fatoresDados = ids(s.fatores()->lista);
    const QList<int> faixasDados = ids(s.fatoresNormalidade()->lista);
    copiasCasoA().gravar(pastaCaso("A"));
    s.caminhosArquivos(pastaCaso("A"));
    ASSERT_EQ(ids(s.fatores()->lista), (QList<int>{30, 31}));

    // Case B has its own points and nothing else.
    Copias b;
    b.pontos = {novoPonto(70, QStringLiteral("Gonio B"))};
    b.comPontos = true;
    b.gravar(pastaCaso("B"));
    s.caminhosArquivos(pastaCaso("B"));
    EXPECT_EQ(semRegistro(ids(s.pontos()->lista)), QList<int>{70});
    EXPECT_EQ(semRegistro(ids(s.pontosCaso()->lista)), QList<int>{70});
    // B has no analyses, factors or ranges of its own. The store must return to the data folder's
    // records here; leaving the models alone would show A's 40, 30, 31 and 20.
    EXPECT_EQ(ids(s.relatorios()->lista), relatoriosDados);
    EXPECT_EQ(ids(s.fatores()->lista), fatoresDados);
    EXPECT_EQ(ids(s.fatoresNormalidade()->lista), faixasDados);
    // View states and used filters have no catalogue to return to in this setup, so they end up
    // empty.
    EXPECT_TRUE(s.posicoes()->isEmpty());
    EXPECT_TRUE(e.estudo.filtrosUsados.empty());

    // Then a case without points goes back to the data folder's points.
    QDir().mkpath(pastaCaso("C"));
    s.caminhosArquivos(pastaCaso("C"));
    EXPECT_EQ(semRegistro(ids(s.pontos()->lista)), (QList<int>{5, 6}));

    // Nothing of A reaches B's folder when B is saved.
    ASSERT_TRUE(s.salvarArquivosCaso(pastaCaso("B")));
    EXPECT_EQ(lerArquivo(QDir(pastaCaso("B")).filePath(QStringLiteral("posicao.dat"))), i32(0));
    ListaFiltros lidos;
    ASSERT_TRUE(lerListaFiltros(lidos, QDir(pastaCaso("B")).filePath(QStringLiteral("filtros.dat"))));
    EXPECT_TRUE(lidos.empty());
}

TEST(CBuildPST, SavedCopiesReadBackAsTheSameModels) {
    CInteracaoUsuarioRoteiro roteiro;
    // Messages now go to a scripted object on this stack, where the test can read them. The
    // previous one is put back at the end, since otherwise the program would keep a pointer to an
    // object that is gone.
    CInteracaoUsuario* anterior = CInteracaoUsuario::instalar(&roteiro);
    const QString pasta = pastaCaso("salvo");
    QByteArray posicoesGravadas;
    QJsonArray filtrosGravados;
    {
        // The first study lives in its own block and is destroyed before the second one reads, so
        // what the second shows can only have come from the files.
        EstudoComPontos e(pasta);
        CBuildPST& s = e.dados();
        s.posicoes()->append(novaPosicao(QStringLiteral("Ósseo <1>.f3d")));
        s.posicoes()->append(novaPosicao(QStringLiteral("pele.flt")));
        // A value besides the filter name, so that the comparison of whole records covers more
        // than one field.
        s.posicoes()->at(1)->zoom3d = 2.5;
        e.estudo.filtrosUsados.push_back(novoFiltro(QStringLiteral("Ósseo <1>.f3d"), QStringLiteral("A & B")));
        e.estudo.filtrosUsados.push_back(novoFiltro(QStringLiteral("pele.flt"), QString()));
        QDir().mkpath(pasta);
        QStringList falhas;
        ASSERT_TRUE(s.salvarArquivosCaso(pasta, &falhas)) << falhas.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(falhas.isEmpty());
        // The records are kept as bytes because the study that owns them ends with this block.
        // Comparing bytes also covers each stored field without naming it.
        for (const CPosicao* p : *s.posicoes()) posicoesGravadas += p->paraBytes();
        filtrosGravados = e.estudo.filtrosUsadosJson();
    }
    // A save that succeeds shows no message.
    EXPECT_TRUE(roteiro.mostradas.isEmpty());
    // The catalogue copies are never written.
    for (const char* n : {"pontos.dat", "relatorios.dat", "fatores.dat", "fatoresNormalidade.dat"})
        EXPECT_FALSE(QFileInfo::exists(QDir(pasta).filePath(QString::fromLatin1(n)))) << n;

    EstudoComPontos outro(pasta);
    outro.dados().caminhosArquivos(pasta);
    QByteArray lidas;
    for (const CPosicao* p : *outro.dados().posicoes()) lidas += p->paraBytes();
    EXPECT_EQ(lidas, posicoesGravadas);
    EXPECT_EQ(outro.estudo.filtrosUsadosJson(), filtrosGravados);
    CInteracaoUsuario::instalar(anterior);
}

TEST(CBuildPST, AFailedSaveNamesEveryCopyAndWarnsOnce) {
    // Fixes the language, because the text of the message is compared further down.
    configuracaoGlobal()->idioma = QStringLiteral("pt-BR");
    CInteracaoUsuarioRoteiro roteiro;
    CInteracaoUsuario* anterior = CInteracaoUsuario::instalar(&roteiro);
    EstudoComPontos e;
    CBuildPST& s = e.dados();

    // Without view states the list file still holds its count 0, silently.
    const QString pasta = pastaCaso("caso");
    QDir().mkpath(pasta);
    ASSERT_TRUE(s.salvarArquivosCaso(pasta));
    EXPECT_EQ(lerArquivo(QDir(pasta).filePath(QStringLiteral("posicao.dat"))), i32(0));
    EXPECT_TRUE(roteiro.mostradas.isEmpty());

    // A folder that cannot exist (below a plain file): both copies fail.
    gravarArquivo(pastaCaso("arquivo"), "x");
    const QString impossivel = QDir(pastaCaso("arquivo")).filePath(QStringLiteral("caso"));
    QStringList falhas;
    EXPECT_FALSE(s.salvarArquivosCaso(impossivel, &falhas));
    // Both paths are listed, in writing order: the failure of "posicao.dat" does not stop the
    // attempt at "filtros.dat". The user still gets a single message for the two.
    EXPECT_EQ(falhas, (QStringList{QDir(impossivel).filePath(QStringLiteral("posicao.dat")),
                                   QDir(impossivel).filePath(QStringLiteral("filtros.dat"))}));
    ASSERT_EQ(roteiro.mostradas.size(), 1);
    EXPECT_EQ(roteiro.mostradas.at(0).texto, QStringLiteral("Erro ao salvar! Caminho invalido!"));

    // A write that fails where an old "posicao.dat" exists is reported too,
    // and the old file stays whole.
    s.posicoes()->append(novaPosicao(QStringLiteral("grande.f3d")));
    e.estudo.filtrosUsados.push_back(novoFiltro(QStringLiteral("grande.f3d"), QString()));
    // The old content is the four bytes of the count 0 written above. The new copies are larger
    // than the limit of 64 set for the block below, so both writes fail.
    const QByteArray antigo = lerArquivo(QDir(pasta).filePath(QStringLiteral("posicao.dat")));
    {
        LimiteGravacao limite(64);
        EXPECT_FALSE(s.salvarArquivosCaso(pasta, &falhas));
    }
    // The list still held two paths from the save before. Two and not four means that it is
    // emptied at the start of each save.
    EXPECT_EQ(falhas.size(), 2);
    EXPECT_EQ(lerArquivo(QDir(pasta).filePath(QStringLiteral("posicao.dat"))), antigo);
    // One more message, so one for each failed save and none for the one that worked.
    EXPECT_EQ(roteiro.mostradas.size(), 2);
    CInteracaoUsuario::instalar(anterior);
}

TEST(CBuildPST, ProjectJsonHoldsEveryKeyOfTheStudy) {
    const QString pasta = pastaCaso("projeto");
    EstudoComPontos e(pasta);
    CBuildPST& s = e.dados();
    e.caso.setNome(QStringLiteral("Zé \"Aspas\" <&>"));
    e.estudo.filtrosUsados.push_back(novoFiltro(QStringLiteral("osso.f3d"), QStringLiteral("<b>&")));
    auto* fase = new CFases();
    fase->numero = 9001;
    // The phase is just listed in the plan and not handed over to the store, so it stays the
    // test's to delete at the end.
    s.fases()->fases.append(fase);
    QDir().mkpath(pasta);
    const QString caminho = QDir(pasta).filePath(QStringLiteral("projeto.json"));

    // Without slice views the drawings are an empty array.
    QString erro;
    ASSERT_TRUE(s.exportarProjetoJson(caminho, &erro)) << erro.toStdString();
    QJsonParseError falha{};
    QJsonObject o = QJsonDocument::fromJson(lerArquivo(caminho), &falha).object();
    ASSERT_EQ(falha.error, QJsonParseError::NoError);
    const QStringList chaves = {"projeto", "filtrosUsados", "fases",   "relatorios",
                                "fatores", "pontos",        "vetores", "desenhos"};
    QStringList esperadas = chaves;
    // QJsonObject returns its keys sorted, so the expected names are sorted as well. A key added
    // to or dropped from the export fails here.
    esperadas.sort();
    EXPECT_EQ(o.keys(), esperadas);
    EXPECT_TRUE(o.value(QStringLiteral("desenhos")).isArray());
    EXPECT_TRUE(o.value(QStringLiteral("desenhos")).toArray().isEmpty());
    // Each section must equal what the member itself gives as JSON; the export adds no form of its
    // own.
    EXPECT_EQ(o.value(QStringLiteral("projeto")).toObject(), e.caso.paraJson());
    EXPECT_EQ(o.value(QStringLiteral("projeto")).toObject().value(QStringLiteral("paciente")).toString(),
              QStringLiteral("Zé \"Aspas\" <&>"));
    EXPECT_EQ(o.value(QStringLiteral("filtrosUsados")).toArray(), e.estudo.filtrosUsadosJson());
    EXPECT_EQ(o.value(QStringLiteral("fases")).toArray(), fasesParaJson(s.fases()->fases));
    EXPECT_EQ(o.value(QStringLiteral("relatorios")).toArray(), s.relatorios()->paraJson());
    EXPECT_EQ(o.value(QStringLiteral("fatores")).toArray(), s.fatores()->paraJson());
    EXPECT_EQ(o.value(QStringLiteral("pontos")).toArray(), s.pontos()->paraJson());
    // No catalogue was prepared for this test, so the ten points the store adds are all there is.
    EXPECT_EQ(o.value(QStringLiteral("pontos")).toArray().size(), 10);  // the registration points
    EXPECT_FALSE(o.value(QStringLiteral("vetores")).toArray().isEmpty());

    // With slice views, their drawings in list order.
    CDesenho d1, d2;
    d1.texto = QStringLiteral("primeiro");
    d2.texto = QStringLiteral("segundo & <último>");
    // The study gets a pointer to a list on this stack. The drawings keep the order of that list,
    // which the texts "primeiro" and "segundo" make visible.
    QList<CDesenho*> lista = {&d1, &d2};
    e.estudo.desenhos = &lista;
    ASSERT_TRUE(s.exportarProjetoJson(caminho));
    o = QJsonDocument::fromJson(lerArquivo(caminho)).object();
    const QJsonArray desenhos = o.value(QStringLiteral("desenhos")).toArray();
    ASSERT_EQ(desenhos.size(), 2);
    EXPECT_EQ(desenhos.at(0).toObject(), d1.paraJson());
    EXPECT_EQ(desenhos.at(1).toObject().value(QStringLiteral("texto")).toString(), d2.texto);
    // The study was declared before the list and so outlives it; without this line it would end
    // with a pointer to a list that no longer exists.
    e.estudo.desenhos = nullptr;
    delete fase;
}

TEST(CBuildPST, ViewStateFiltersGoToThe3dViewInOrder) {
    struct Chamada {
        QString caminho, origem, nome;
        bool carregar;
    };
    QList<Chamada> chamadas;
    // The function is kept in a global and refers to the list above. The test therefore clears it
    // at the end, before that list goes out of scope.
    ozra::estudo::definirAbrirFiltro3d([&](const QString& c, const QString& o, const QString& n, bool l) {
        chamadas.append({c, o, n, l});
    });
    CBuildPST s;
    // Without view states there is nothing to pass on, so no call is expected.
    s.registrarFiltrosPosicoes();
    EXPECT_TRUE(chamadas.isEmpty());
    s.posicoes()->append(novaPosicao(QStringLiteral("Ósseo.f3d")));
    s.posicoes()->append(novaPosicao(QStringLiteral("pele.flt")));
    s.registrarFiltrosPosicoes();
    // One call for each view state, in list order. The filter name is passed both as the path and
    // as the origin, with "none" as the name and the load flag set.
    ASSERT_EQ(chamadas.size(), 2);
    EXPECT_EQ(chamadas.at(0).caminho, QStringLiteral("Ósseo.f3d"));
    EXPECT_EQ(chamadas.at(0).origem, QStringLiteral("Ósseo.f3d"));
    EXPECT_EQ(chamadas.at(0).nome, QStringLiteral("none"));
    EXPECT_TRUE(chamadas.at(0).carregar);
    EXPECT_EQ(chamadas.at(1).caminho, QStringLiteral("pele.flt"));
    ozra::estudo::definirAbrirFiltro3d({});
}

TEST(CBuildPST, ReloadingPutsANewMemberAndKeepsTheOldOneAlive) {
    CBuildPST s;
    CPlanoTratamento* plano = s.fases();
    auto* fase = new CFases();
    plano->fases.append(fase);
    s.novoPlano();
    // Asking for a new plan changes what the store returns from now on; the old object stays as it
    // was, with its phase still listed.
    EXPECT_NE(s.fases(), plano);
    EXPECT_TRUE(s.fases()->fases.isEmpty());
    EXPECT_EQ(plano->fases.size(), 1);  // a form holding the old plan still reads it
    delete fase;

    // Requested while the folder has no preset, so the list is empty. The preset saved next
    // appears only after the reload, and only through a new request: the old list stays empty and
    // readable.
    QList<CFiltroPreset>* presets = s.presetsFiltro2d();
    EXPECT_TRUE(presets->isEmpty());
    CFiltroPreset p;
    QDir().mkpath(emDados(QStringLiteral("Filtros")));
    ASSERT_TRUE(p.salvar(emDados(QStringLiteral("Filtros/novo.f2d"))));
    s.iniciarPresetsFiltro2d();
    EXPECT_EQ(s.presetsFiltro2d()->size(), 1);
    EXPECT_TRUE(presets->isEmpty());

    ListaFiltros* filtros = s.filtros();
    ASSERT_TRUE(Filtro().salvar(emDados(QStringLiteral("Filtros/osso.f3d"))));
    s.iniciarFiltros();
    EXPECT_NE(s.filtros(), filtros);
    // The old list is read through its old pointer, which is valid only because the store keeps
    // replaced members. The new one has one filter more, the file just saved.
    EXPECT_EQ(s.filtros()->size(), filtros->size() + 1);

    const void* video = s.gravaVideo();
    s.recarregarVideos();
    // Different addresses are a fair test here because both objects exist at the same time; if the
    // old one had been freed, the new one could have landed in the same place.
    EXPECT_NE(static_cast<const void*>(s.gravaVideo()), video);
    const void* layouts = s.layoutsImpressao();
    s.recarregarLayoutsImpressao();
    EXPECT_NE(static_cast<const void*>(s.layoutsImpressao()), layouts);
    ResumoDicom* resumo = s.resumoDicom();
    resumo->append(ElementoDicom{QStringLiteral("0010,0010"), QStringLiteral("Patient's Name"), QStringLiteral("A")});
    // The summary is not refilled, just replaced: the next request returns an empty one, while the
    // old pointer still shows its single element.
    s.esquecerResumoDicom();
    EXPECT_TRUE(s.resumoDicom()->isEmpty());
    EXPECT_EQ(resumo->size(), 1);
}

TEST(CBuildPST, WhatTheStoreWasHandedLivesAsLongAsTheStoreAndIsFreedOnce) {
    // Under the sanitizers (scripts/test-asan) a record freed early is a use
    // after free here, one freed twice or a caller's own record freed an
    // error at the store's end, one never freed a leak report.
    CFases proprioDoTeste;
    CPosicao estadoDoTeste;
    CFases* lida = nullptr;
    {
        CBuildPST s;
        auto* fase = new CFases();
        fase->numero = 40;
        fase->setArquivo(QStringLiteral("modelo.stl"));
        adicionarFasePlano(s.fases(), fase);  // in the plan and among the file phases
        s.adotarFase(fase);
        // Adopting the same phase again must change nothing: it still has one owner and is freed
        // once.
        s.adotarFase(fase);
        auto* estado = new CPosicao();
        estado->corteAxial = 12.5;
        s.posicoes()->append(estado);
        s.adotarPosicao(estado);
        // The phase points to a view state that the store has adopted separately, so both have to
        // stay alive for as long as the phase can be read.
        fase->posicao = estado;
        // Records the caller only lists stay the caller's.
        s.fases()->fases << &proprioDoTeste;
        s.posicoes()->append(&estadoDoTeste);
        proprioDoTeste.posicao = &estadoDoTeste;

        // Out of every list, in a plan the store replaced: still alive.
        s.fases()->fases.removeAll(fase);
        s.fases()->fasesArquivo.removeAll(fase);
        s.posicoes()->removeAll(estado);
        // The test's own phase was listed in the plan replaced here. It is therefore not among the
        // phases that adotarFasesPlano takes over further down.
        s.novoPlano();
        EXPECT_EQ(fase->textoArquivo(), QStringLiteral("modelo.stl"));
        EXPECT_DOUBLE_EQ(fase->posicao->corteAxial, 12.5);

        // A plan read from a file: every phase it holds becomes the store's.
        lida = new CFases();
        lida->numero = 41;
        // With the scene-element records the plan's reader gave its phases,
        // one of them shared by a copy of the phase.
        auto* ator = new CAtor();
        ator->nome = QStringLiteral("canal");
        // The null entry is there on purpose: taking over the elements of a phase has to pass over
        // empty places.
        lida->atores << ator << nullptr;
        // The copy of the phase holds the same element pointer as the original. The element is met
        // twice when the plan is adopted and must still be freed just once.
        auto* copia = new CFases(*lida);
        s.fases()->fases << lida << copia;
        // The implant entries read with the plan go too, even once dropped.
        auto* implante = new CAtor();
        implante->nome = QStringLiteral("implante 36");
        s.fases()->implantes << implante;
        s.adotarFasesPlano();
        // After the lists are cleared only the store knows these records. The checks below read
        // them, which is valid because being adopted does not depend on being listed.
        s.fases()->fases.clear();
        s.fases()->implantes.clear();
        EXPECT_EQ(implante->nome, QStringLiteral("implante 36"));
        EXPECT_EQ(lida->numero, 41);
        EXPECT_EQ(copia->atores.first()->nome, QStringLiteral("canal"));

        // The registration points the store made go with it too.
        ASSERT_GE(s.pontos()->indicePorId(10000), 0);
        ASSERT_GE(s.pontosCaso()->indicePorId(10000), 0);
    }
    // The store is gone here, and the test's records are still whole and still linked to each
    // other.
    EXPECT_EQ(proprioDoTeste.posicao, &estadoDoTeste);
}

TEST(PresetsFiltro2d, EveryPresetUnderTheFilterFolderNamedByItsRelativePath) {
    CFiltroPreset a;
    // Two of the three values are 1.0 and are expected back as 0.5, while 0.75 comes back
    // unchanged.
    a.mpr2d.difuso = 1.0;
    a.pan2d.difuso = 0.75;
    a.cortes2d.difuso = 1.0;
    a.mpr2d.window = 4000;
    QDir().mkpath(emDados(QStringLiteral("Filtros/aparelho")));
    ASSERT_TRUE(a.salvar(emDados(QStringLiteral("Filtros/a.f2d"))));
    CFiltroPreset b;
    b.mpr2d.level = 300;
    ASSERT_TRUE(b.salvar(emDados(QStringLiteral("Filtros/aparelho/b.f2d"))));
    // A preset in a hidden folder and, next, a file with another extension: neither may appear, so
    // the list has two entries.
    gravarArquivo(emDados(QStringLiteral("Filtros/.oculta/c.f2d")), QByteArray(192, '\0'));
    gravarArquivo(emDados(QStringLiteral("Filtros/osso.f3d")), "nao e preset");

    const QList<CFiltroPreset> l = listarFiltros2d();
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(l.at(0).nome, QStringLiteral("a.f2d"));
    EXPECT_EQ(l.at(0).mpr2d.difuso, 0.5);
    EXPECT_EQ(l.at(0).pan2d.difuso, 0.75);
    EXPECT_EQ(l.at(0).cortes2d.difuso, 0.5);
    EXPECT_EQ(l.at(0).mpr2d.window, 4000);
    EXPECT_EQ(l.at(1).nome, QStringLiteral("aparelho/b.f2d"));
    EXPECT_EQ(l.at(1).mpr2d.level, 300);

    // The list starts with the two presets found above. One entry afterwards shows that the call
    // replaces the contents, and its name is relative to the folder given: "b.f2d" and not
    // "aparelho/b.f2d".
    QList<CFiltroPreset> doAparelho = l;
    listarFiltros2dPasta(doAparelho, QStringLiteral("aparelho/"));
    ASSERT_EQ(doAparelho.size(), 1);
    EXPECT_EQ(doAparelho.at(0).nome, QStringLiteral("b.f2d"));
    // A parent folder, an absolute path and a backslash form would all lead out of the filter
    // folder. The result is an empty list, with the earlier entries removed too.
    for (const QString& fora : {QStringLiteral("../"), QStringLiteral("/tmp"), QStringLiteral("a\\..")}) {
        QList<CFiltroPreset> nada = l;
        listarFiltros2dPasta(nada, fora);
        EXPECT_TRUE(nada.isEmpty()) << fora.toStdString();
    }
}

namespace {

/// Reads the project JSON with /usr/bin/python3's json module and prints, a
/// line each: the sorted keys of the first drawing and of the first phase's
/// first element, then "chave=<UTF-8 hex>" for their texts and
/// "chave=<repr>" for some numbers, so that the check does not go through
/// the parser that wrote the file.
QStringList lidoPorPython(const QString& caminho) {
    // The texts are printed as hex, so a text that contains line breaks still takes one line. That
    // gives eleven lines: two of keys, five and two of texts, and two of numbers.
    QProcess python;
    python.start(
        QStringLiteral("/usr/bin/python3"),
        {QStringLiteral("-c"),
         QStringLiteral("import json, sys\n"
                        "d = json.load(open(sys.argv[1], encoding='utf-8'))\n"
                        "de = d['desenhos'][0]\n"
                        "at = [a for f in d['fases'] for a in f['atores']][0]\n"
                        "print(','.join(sorted(de)))\n"
                        "print(','.join(sorted(at)))\n"
                        "for k in ('texto', 'fonte', 'tag', 'grupo', 'estilo'):\n"
                        "    print('d.' + k + '=' + de[k].encode('utf-8').hex())\n"
                        "for k in ('nome', 'regiao'):\n"
                        "    print('a.' + k + '=' + at[k].encode('utf-8').hex())\n"
                        "print('d.x=' + repr(de['x']) + ' d.tipo=' + repr(de['tipo'])"
                        " + ' d.negrito=' + repr(de['negrito']))\n"
                        "print('a.posicao1=' + repr(at['posicao1']) + ' a.cor=' + "
                        "repr(at['cor']) + ' a.crop=' + repr(sorted((k, float(v)) for k, v in at['crop'].items())))\n"),
         caminho});
    // False also when Python cannot be started or takes longer than 30 seconds. ASSERT cannot be
    // used in a function that returns a value, so the failure is recorded by hand; the empty list
    // then stops the caller at its check of the line count.
    if (!python.waitForFinished(30000) || python.exitCode() != 0) {
        ADD_FAILURE() << python.readAllStandardError().constData();
        return {};
    }
    return QString::fromUtf8(python.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

}  // namespace

TEST(CBuildPST, ProjectJsonWithHostileTextsReadsTheSameInPython) {
    const QString pasta = pastaCaso("projeto-python");
    EstudoComPontos e(pasta);
    CBuildPST& s = e.dados();
    QString controle;
    // All the control characters from 1 to 31, which JSON allows inside a string only in escaped
    // form.
    for (ushort c = 1; c < 32; ++c) controle += QChar(c);
    const QString hostis[] = {QStringLiteral("aspas \" e \\ barra"), QStringLiteral("<b>&amp; </b>"), controle,
                              QStringLiteral("acentos: ção Ñ ü 日本"), QString(10000, QLatin1Char('x')) + "é"};
    CDesenho d;
    d.texto = hostis[0] + hostis[2];
    d.fonte = hostis[1];
    d.tag = hostis[3];
    d.grupo = hostis[4];
    // A null QString has to be written as an empty text. A JSON null would make the script fail,
    // because it calls encode on the value.
    d.estilo = QString();
    // -12.375 has an exact binary form, so Python prints the same digits.
    d.x = -12.375;
    d.tipo = 7;
    d.negrito = true;
    QList<CDesenho*> lista = {&d};
    e.estudo.desenhos = &lista;
    CAtor ator;
    ator.nome = hostis[4] + hostis[0];
    ator.regiao = hostis[2] + hostis[1] + hostis[3];
    ator.posicao[1] = 1e-3;
    ator.cor = 0xabcdef;
    ator.caixaRecorte = new CCrop();
    // Just two sides are set, and they come out as x1 and z2 while the other four stay 0.0. The
    // script turns each side into a float, so it does not matter whether a zero was written as 0
    // or as 0.0.
    ator.caixaRecorte->xmin = -1.5;
    ator.caixaRecorte->zmax = 80.25;
    auto* fase = new CFases();
    fase->numero = 9002;
    fase->atores.append(&ator);
    s.fases()->fases.append(fase);
    QDir().mkpath(pasta);
    const QString caminho = QDir(pasta).filePath(QStringLiteral("projeto.json"));
    ASSERT_TRUE(s.exportarProjetoJson(caminho));

    const QStringList linhas = lidoPorPython(caminho);
    // Checked before the lines are used by index. The message is cut to 2000 characters because
    // the longest text alone gives more than 20000 hex digits.
    ASSERT_EQ(linhas.size(), 11) << linhas.join('\n').left(2000).toStdString();
    // The key sets (QJsonObject sorts its keys, so only the set is kept).
    QStringList chavesDesenho = d.paraJson().keys();
    // The number of keys is fixed here as well as compared with Python's. A field added to the
    // drawing's JSON needs this number changed; the same goes for the 26 of the scene element.
    EXPECT_EQ(chavesDesenho.size(), 43);
    EXPECT_EQ(linhas[0], chavesDesenho.join(','));
    QStringList chavesAtor = ator.paraJson().keys();
    EXPECT_EQ(chavesAtor.size(), 26);
    EXPECT_EQ(linhas[1], chavesAtor.join(','));
    const auto hex = [](const QString& t) { return QString::fromLatin1(t.toUtf8().toHex()); };
    EXPECT_EQ(linhas[2], "d.texto=" + hex(d.texto));
    EXPECT_EQ(linhas[3], "d.fonte=" + hex(d.fonte));
    EXPECT_EQ(linhas[4], "d.tag=" + hex(d.tag));
    EXPECT_EQ(linhas[5], "d.grupo=" + hex(d.grupo));
    EXPECT_EQ(linhas[6], QStringLiteral("d.estilo="));
    EXPECT_EQ(linhas[7], "a.nome=" + hex(ator.nome));
    EXPECT_EQ(linhas[8], "a.regiao=" + hex(ator.regiao));
    EXPECT_EQ(linhas[9], QStringLiteral("d.x=-12.375 d.tipo=7 d.negrito=True"));
    // The colour 0xabcdef was set in hex; as a plain JSON number it reads 11259375.
    EXPECT_EQ(linhas[10], QStringLiteral("a.posicao1=0.001 a.cor=11259375 a.crop=[('x1', -1.5), ('x2', 0.0), ('y1', "
                                         "0.0), ('y2', 0.0), ('z1', 0.0), ('z2', 80.25)]"));
    // The list of drawings is a local that ends before the study does, so the study's pointer to
    // it is cleared first.
    e.estudo.desenhos = nullptr;
    // The plan outlives this line, so the phase is taken out of it before being deleted and no
    // dead pointer stays in the list.
    s.fases()->fases.removeOne(fase);
    delete fase;
}
