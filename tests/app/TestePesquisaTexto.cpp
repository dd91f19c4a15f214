#include "app/PesquisaTexto.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
QString u(const char* s) {
    return QString::fromUtf8(s);
}
}  // namespace

TEST(PesquisaTexto, FoldsOnlyTheTableLetters) {
    const struct {
        const char* entrada;
        const char* esperado;
    } casos[] = {
        {"áéíóúçâêîôûÁÉÍÓÚÇÂÊÎÔÛãõÃÕ", "aeioucaeiouAEIOUCAEIOUaoAO"},
        {"Mandíbula", "Mandibula"},
        {"àüñÀÜÑ èö", "àüñÀÜÑ èö"},
        {"", ""},
        {"Região Canção", "Regiao Cancao"},
    };
    for (const auto& c : casos) {
        const QString r = removerAcentos(u(c.entrada));
        EXPECT_EQ(r, u(c.esperado)) << c.entrada;
        EXPECT_EQ(r.size(), u(c.entrada).size()) << c.entrada;
    }
}

TEST(PesquisaTexto, StopWordListHoldsBothLanguagesInOrder) {
    const QStringList& l = palavrasIgnoradas();
    ASSERT_EQ(l.size(), 47);
    EXPECT_EQ(l.first(), QLatin1String("a"));
    EXPECT_EQ(l.at(36), QLatin1String("entre"));
    EXPECT_EQ(l.at(37), QLatin1String("the"));
    EXPECT_EQ(l.last(), QLatin1String("with"));
    for (const QString& w : l) EXPECT_EQ(w, w.toLower());
}

TEST(PesquisaTexto, SearchTerms) {
    const struct {
        const char* texto;
        bool inteiro;
        std::vector<const char*> termos;
    } casos[] = {
        {"   ", false, {}},
        {"", true, {}},
        {"de+ossos", false, {"ossos"}},
        {"canal   mandibular", false, {"canal", "mandibular"}},
        {"de da", false, {"de", "da"}},
        {"-", false, {}},
        {"lesão - periapical", false, {"lesão", "periapical"}},
        {"  Dente de Siso  ", true, {"Dente de Siso"}},
        {"Canal canal", false, {"Canal", "canal"}},
        {"The ROOT of tooth", false, {"ROOT", "tooth"}},
        {"Ão", false, {"Ão"}},
        {"nós nos", false, {"nós", "nos"}},
        {"12 ", false, {"12"}},
    };
    for (const auto& c : casos) {
        QStringList esperado;
        for (const char* t : c.termos) esperado << u(t);
        EXPECT_EQ(termosPesquisa(u(c.texto), c.inteiro), esperado) << c.texto;
    }
}

TEST(PesquisaTexto, AllTermsMatchWithFoldingOnTheFirstTextOnly) {
    const struct {
        std::vector<const char*> termos;
        const char* texto;
        const char* texto2;
        bool esperado;
    } casos[] = {
        {{}, "qualquer", "", true},
        {{"Mandíbula"}, "MANDIBULA", "", true},
        {{"mandibula"}, "Mandíbula direita", "", true},
        {{"canal", "mandib"}, "Canal Mandibular", "", true},
        {{"canal", "maxila"}, "Canal Mandibular", "", false},
        {{"CM"}, "Canal Mandibular", "cm", true},
        {{"região"}, "", "REGIÃO 3", true},
        {{"regiao"}, "", "REGIÃO 3", false},
        {{"região"}, "", "regiao", false},
        {{"pré", "molar"}, "Pre-molar", "", true},
        {{"ü"}, "u", "", false},
    };
    for (const auto& c : casos) {
        QStringList termos;
        for (const char* t : c.termos) termos << u(t);
        EXPECT_EQ(contemTodosTermos(termos, u(c.texto), u(c.texto2)), c.esperado)
            << termos.join('|').toStdString() << " in " << c.texto << " / " << c.texto2;
    }
}
