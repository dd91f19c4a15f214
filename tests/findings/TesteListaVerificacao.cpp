// The check list read from files the tests write, its sorting, its tree
// arrangement (duplicates, orphans, cycles) and where the file is found.
#include "findings/ListaVerificacao.h"

#include "app/CConfiguracaoGlobal.h"
#include "support/AmbienteTeste.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace ozra::teste;

namespace {

/// One `Fase` element; a null field is left out.
QByteArray fase(const char* id, const char* descricao, const char* pai = "0", const char* ordem = "1",
                const char* geral = "1", const char* mostrar = nullptr, const char* anotacao = nullptr,
                const char* ajuda = nullptr) {
    // Texts go in without escaping, so the strings a test passes must already be valid as XML
    // content.
    QByteArray x = "<Fase>";
    auto campo = [&x](const char* nome, const char* valor) {
        // A null value writes no element at all, while an empty string writes an empty one: a
        // parent given as "" still yields a Pai element with nothing in it. The first QByteArray
        // is needed, since two plain character pointers cannot be added.
        if (valor) x += QByteArray("<") + nome + ">" + valor + "</" + nome + ">";
    };
    campo("Id", id);
    campo("Descricao", descricao);
    campo("Pai", pai);
    campo("Ordem", ordem);
    campo("OrdemGeral", geral);
    campo("Mostrar", mostrar);
    campo("Anotacao", anotacao);
    campo("Ajuda", ajuda);
    return x + "</Fase>";
}

// The name is the same on every call, so within one test a file has to be read before the next one
// is written. With fechar false the root element stays open, which gives a file that stops
// halfway.
QString gravar(const QTemporaryDir& dir, const QByteArray& corpo, bool fechar = true) {
    const QString c = dir.path() + QStringLiteral("/CheckList.xml");
    gravarArquivo(c, "<?xml version=\"1.0\"?>\n<ArrayOfFase>" + corpo + (fechar ? "</ArrayOfFase>" : ""));
    return c;
}

// Comparing this list with the expected one checks the number of items and their order in one go.
QStringList descricoes(const QList<ChecklistItem>& itens) {
    QStringList r;
    for (const ChecklistItem& i : itens) r << i.description;
    return r;
}

/// The arranged tree as text, depth first: "a(b,c),d".
QString arvore(const QList<ChecklistNode>& nos) {
    // The lambda calls itself, so it needs a named std::function type; an auto variable could not
    // be used inside its own initialiser.
    std::function<QString(int)> escrever = [&](int pai) {
        QStringList partes;
        for (int i = 0; i < nos.size(); ++i) {
            // Parents are indexes into the list, and siblings come out in list order. Nodes caught
            // in a cycle would not be reached from the top level, so they would be missing from
            // the text instead of recursing without end.
            if (nos[i].parent != pai) continue;
            const QString filhos = escrever(i);
            partes << nos[i].item.description + (filhos.isEmpty() ? QString() : QLatin1Char('(') + filhos + ')');
        }
        return partes.join(QLatin1Char(','));
    };
    // A parent of -1 marks a top-level node.
    return escrever(-1);
}

}  // namespace

// The first two rows tell the two comparisons apart. As text "10" falls between "1" and "2",
// whereas as numbers it would come last. In the second row "12" would sort before "5" as text, but
// comes after it here, and " 5 " ties with "5" despite its spaces.
TEST(ListaVerificacao, ItemsSortByOverallOrderAsTextThenByOrderAsANumberKeepingFileOrder) {
    QTemporaryDir dir;
    const struct {
        const char* nome;
        QByteArray corpo;
        QStringList esperado;
    } casos[] = {
        {"overall order 2, 10, 1 gives 1, 10, 2",
         fase("a", "dois", "0", "1", "2") + fase("b", "dez", "0", "1", "10") + fase("c", "um", "0", "1", "1"),
         {"um", "dez", "dois"}},
        {"order 12 and 5 as numbers, a tie keeps file order, not a number counts 0",
         fase("a", "doze", "0", "12") + fase("b", "cinco", "0", " 5 ") + fase("c", "cinco tambem", "0", "5") +
             fase("d", "nada", "0", "x"),
         {"nada", "cinco", "cinco tambem", "doze"}},
        {"no id, or a blank one, is dropped", fase(nullptr, "sem") + fase("  ", "branco") + fase("z", "com"), {"com"}},
    };
    for (const auto& c : casos) EXPECT_EQ(descricoes(readChecklist(gravar(dir, c.corpo))), c.esperado) << c.nome;
}

// Id, description and parent lose their outer spaces, while annotation and help keep theirs. All
// items share one overall order and count up in Ordem, so each index below matches the order of
// writing.
TEST(ListaVerificacao, FieldsAreReadAsTheFileHoldsThemAndOnlyTrueTicks) {
    QTemporaryDir dir;
    const QByteArray corpo = fase(" 1 ", " Um ", " 0 ", "1", "1", "TRUE", "  anota  ", " ajuda ") +
                             fase("2", "Dois", "1", "2", "1", " true ") + fase("3", "Tres", "1", "3", "1", "1") +
                             fase("4", "Quatro", "1", "4", "1", "sim") +
                             // An unknown element is passed over, the known ones inside it are read; a
                             // later element replaces an earlier one.
                             "<Fase><Id>5</Id><Descricao>x</Descricao><Extra><Descricao>Cinco</Descricao>"
                             "</Extra><OrdemGeral>1</OrdemGeral><Ordem>5</Ordem></Fase>";
    const QList<ChecklistItem> itens = readChecklist(gravar(dir, corpo));
    // The checks below index up to 4, so a shorter list has to stop the test here.
    ASSERT_EQ(itens.size(), 5);
    EXPECT_EQ(itens[0].id, QStringLiteral("1"));
    EXPECT_EQ(itens[0].description, QStringLiteral("Um"));
    EXPECT_EQ(itens[0].parentId, QStringLiteral("0"));
    EXPECT_EQ(itens[0].annotation, QStringLiteral("  anota  "));
    EXPECT_EQ(itens[0].help, QStringLiteral(" ajuda "));
    // "TRUE" and " true " tick an item, "1" and "sim" do not, and the last item has no Mostrar
    // element at all.
    const bool ticks[] = {true, true, false, false, false};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(itens[i].initiallyTicked, ticks[i]) << i;
    EXPECT_EQ(itens[4].description, QStringLiteral("Cinco"));
    EXPECT_TRUE(itens[1].help.isEmpty());
}

TEST(ListaVerificacao, AnXmlErrorKeepsTheItemsReadBeforeIt) {
    QTemporaryDir dir;
    // Two whole items, a third with its id cut by a broken element.
    const QByteArray corpo =
        fase("1", "Um") + fase("2", "Dois") + "<Fase><OrdemGeral>3</OrdemGeral><Id>3</Id><Descricao>Tr</Desc";
    // The third item had its id before the error, so it is kept, with an empty description because
    // that text was not finished. Its overall order of 3 places it last.
    EXPECT_EQ(descricoes(readChecklist(gravar(dir, corpo, false))), (QStringList{"Um", "Dois", ""}));
    // An element with children where text is wanted ends the reading too.
    const QByteArray filhos =
        fase("1", "Um") + fase("2", "Dois") + "<Fase><Id><b>4</b></Id></Fase>" + fase("5", "Cinco");
    // The broken item has no id yet and is dropped, and the whole item after it is not reached.
    EXPECT_EQ(descricoes(readChecklist(gravar(dir, filhos))), (QStringList{"Um", "Dois"}));
    EXPECT_TRUE(readChecklist(dir.path() + QStringLiteral("/nenhum.xml")).isEmpty());
    // Here the root is closed while the Fase is still open, and the item begun has no id, so
    // nothing remains.
    EXPECT_TRUE(readChecklist(gravar(dir, "<Fase>")).isEmpty());
}

// In the duplicate row the item stays under "p", where it first stood, but shows "novo"; the later
// parent "q" gains no child. In the cycle row "a" and "b" name each other and both move up, while
// "f" stays under "a".
TEST(ListaVerificacao, TheTreePlacesChildrenUnderParentsWhateverTheirOrderAndBreaksCycles) {
    QTemporaryDir dir;
    const struct {
        const char* nome;
        QByteArray corpo;
        QString esperado;
    } casos[] = {
        {"a child before its parent", fase("c", "filho", "p", "1") + fase("p", "pai", "0", "2"), "pai(filho)"},
        {"parent \"0\" is the top level even when an item \"0\" exists",
         fase("0", "zero", "", "1") + fase("a", "a", "0", "2") + fase("b", "b", "", "3"), "zero,a,b"},
        {"an unknown parent puts the item at the top level", fase("a", "a", "x", "1"), "a"},
        {"a duplicate id: one item, the later texts, the earlier place and parent",
         fase("p", "pai", "0", "1") + fase("d", "antigo", "p", "2") + fase("q", "outro", "0", "3") +
             fase("d", "novo", "q", "4"),
         "pai(novo),outro"},
        {"a two-item cycle and a self-parent go to the top level, their children stay",
         fase("a", "a", "b", "1") + fase("b", "b", "a", "2") + fase("s", "s", "s", "3") + fase("f", "f", "a", "4"),
         "a(f),b,s"},
        {"deeper levels", fase("n", "neto", "f", "1") + fase("f", "filho", "p", "2") + fase("p", "pai", "0", "3"),
         "pai(filho(neto))"},
    };
    for (const auto& c : casos) {
        const QList<ChecklistNode> nos = arrangeChecklist(readChecklist(gravar(dir, c.corpo)));
        EXPECT_EQ(arvore(nos), c.esperado) << c.nome;
        // No node is its own ancestor: every chain ends within the list.
        for (int i = 0; i < nos.size(); ++i) {
            // The step count keeps this loop finite even on a cycle. With two nodes pointing at
            // each other, passos climbs to 3 and the check against a size of 2 fails; a sound
            // chain reaches -1 within the limit.
            int p = nos[i].parent, passos = 0;
            while (p >= 0 && passos <= nos.size()) p = nos[p].parent, ++passos;
            EXPECT_LE(passos, nos.size()) << c.nome << " node " << i;
        }
    }
    // The later tick replaces the earlier one even when it is false, just as the later annotation
    // does.
    const QList<ChecklistNode> dup = arrangeChecklist(readChecklist(gravar(
        dir, fase("d", "antigo", "0", "1", "1", "true", "a1") + fase("d", "novo", "0", "2", "1", "false", "a2"))));
    ASSERT_EQ(dup.size(), 1);
    EXPECT_FALSE(dup[0].item.initiallyTicked);
    EXPECT_EQ(dup[0].item.annotation, QStringLiteral("a2"));
}

TEST(ListaVerificacao, TheFileIsFoundUnderTheBaseFolderWhateverItsCase) {
    CConfiguracaoGlobal* c = configuracaoGlobal();
    const QString esperado = QDir::cleanPath(c->pastaBase + QStringLiteral("/Pivex/CheckList/CheckList.xml"));
    // The base folder comes from the global configuration, not from a temporary folder, so a file
    // left there would change what the lookup finds.
    QFile::remove(esperado);
    EXPECT_EQ(checklistFilePath(), esperado) << "none exists: the first candidate";
    const QString minusculo = c->pastaBase + QStringLiteral("/pivex/checklist/checklist.xml");
    gravarArquivo(minusculo, "<ArrayOfFase>" + fase("1", "Um") + "</ArrayOfFase>");
    // Both sides are cleaned so that only the place counts, not how the separators were joined.
    EXPECT_EQ(QDir::cleanPath(checklistFilePath()), QDir::cleanPath(minusculo));
    // Without a path, the reader uses the file the lookup has just found.
    EXPECT_EQ(descricoes(readChecklist()), QStringList{"Um"});
    // The folder is removed again so that later lookups under the same base folder do not find
    // this list.
    QDir(c->pastaBase + QStringLiteral("/pivex")).removeRecursively();
}
