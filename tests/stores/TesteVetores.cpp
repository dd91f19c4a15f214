/*
 * Exercises the vector presets, stored as one 216-byte record per file and grouped by file
 * extension. CVetor turns a record into bytes and back. Building a ListaVetores reads the presets
 * folder, numbers and sorts what it finds and, if that family has no files, creates the built-in
 * set on disk. The tests for the built-in sets therefore need an empty folder, and names that lead
 * out of it must be cleaned or refused.
 */
#include "app/CConfiguracaoGlobal.h"
#include "app/CamposBinarios.h"
#include "stores/ListaVetores.h"
#include "support/AmbienteTeste.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

using namespace ozra::teste;

namespace {

QString dados(const char* nome) {
    return QStringLiteral(OZRA_TEST_DATA_DIR "/") + QLatin1String(nome);
}

// The default colour and thickness differ from a new record's 0 and 2.0, so a field that was not
// read shows up in a comparison.
CVetor vetor(const char* nome, qint32 ordem, qint32 cor = 0x123456, double esp = 1.25) {
    CVetor v;
    v.setNome(QString::fromUtf8(nome));
    v.ordem = ordem;
    v.cor = cor;
    v.espessura = esp;
    return v;
}

QStringList nomes(const ListaVetores& l) {
    QStringList r;
    for (const CVetor& v : l.vetores) r << v.nome;
    return r;
}

}  // namespace

TEST(Vetores, CommittedPresetFileReads) {
    gravarArquivo(pastaVetores() + "canal.vec", lerArquivo(dados("vetor_canal.vec")));
    const CVetor v = lerArquivoVetor("canal.vec");
    EXPECT_EQ(v.nome, QString::fromUtf8("Canal Mandíbula"));
    EXPECT_EQ(v.ordem, 7);
    EXPECT_EQ(v.cor, 0x00FF8000);
    EXPECT_EQ(v.espessura, 1.5);
    // Written back it is the same 216 bytes.
    EXPECT_EQ(v.paraBytes(), lerArquivo(dados("vetor_canal.vec")));
}

TEST(Vetores, NewRecordMissingAndShortFiles) {
    const CVetor novo;
    EXPECT_TRUE(novo.nome.isEmpty());
    EXPECT_EQ(novo.ordem, 0);
    EXPECT_EQ(novo.cor, 0);
    EXPECT_EQ(novo.espessura, 2.0);
    const QByteArray img = novo.paraBytes();
    ASSERT_EQ(img.size(), 216);
    // The thickness is the last field: 8 bytes at 208 reach the end of the 216.
    EXPECT_EQ(ozra::binario::lerF64(img.constData(), 208), 2.0);

    const CVetor ausente = lerArquivoVetor("nao-existe.vec");
    EXPECT_TRUE(ausente.nome.isEmpty());
    EXPECT_EQ(ausente.espessura, 2.0);

    // A file cut after the order keeps the new record's colour and thickness.
    gravarArquivo(pastaVetores() + "curto.vec", vetor("Curto", 4).paraBytes().left(200));
    // The 200 bytes kept are the 196-byte name and the 4-byte order.
    const CVetor curto = lerArquivoVetor("curto.vec");
    EXPECT_EQ(curto.nome, QString("Curto"));
    EXPECT_EQ(curto.ordem, 4);
    EXPECT_EQ(curto.cor, 0);
    EXPECT_EQ(curto.espessura, 2.0);

    // A name field without a NUL is read within its 196 bytes only.
    QByteArray cheio(216, '\0');
    cheio.replace(0, 196, QByteArray(196, 'n'));
    gravarArquivo(pastaVetores() + "cheio.vec", cheio);
    EXPECT_EQ(lerArquivoVetor("cheio.vec").nome, QString(196, QLatin1Char('n')));

    // A name leading out of the folder gives a blank record, as a missing file does, and no error.
    EXPECT_TRUE(lerArquivoVetor("../../fora.vec").nome.isEmpty());
}

TEST(Vetores, NameIsLatin1AndCut) {
    CVetor v;
    // 5 + 300 = 305 characters go in and 195 stay, which leaves one of the field's 196 bytes for
    // the NUL.
    v.setNome(QString::fromUtf8("Ação ") + QString(300, QLatin1Char('x')));
    EXPECT_EQ(v.nome.toLatin1().size(), 195);
    EXPECT_TRUE(v.nome.startsWith(QString::fromUtf8("Ação ")));
    CVetor lido;
    const QByteArray b = v.paraBytes();
    lido.lerBytes(b.constData(), static_cast<std::size_t>(b.size()));
    EXPECT_EQ(lido.nome, v.nome);
}

TEST(Vetores, EmptyFolderCreatesTheBuiltInVecSet) {
    // Building the list is what creates the files checked on disk below. The fresh records carry
    // order 0; numbers appear only at the next load.
    const ListaVetores l;
    EXPECT_EQ(l.extensao, QString("vec"));
    ASSERT_EQ(l.vetores.size(), 13u);
    const struct {
        const char* nome;
        qint32 cor;
        double espessura;
    } esperado[] = {
        {"1 Canal Mandibular", 0xFF0000, 1.0},
        {"2 Canal Mandibular D", 0xFF0000, 1.0},
        {"3 Canal Mandibular E", 0xFF0000, 1.0},
        {"4 Canal Principal", 0xFF0000, 0.2},
        {"5 Canal Colateral", 0x0000FF, 0.2},
        {"6 Canal Recorrente", 0x0000FF, 0.2},
        {"7 Canal Cavo Inter-radicular", 0x0000FF, 0.2},
        {"8 Canal Acessorio", 0x0000FF, 0.2},
        {"9 Canal Lateral", 0x0000FF, 0.2},
        {"A Canal Secundario", 0x0000FF, 0.2},
        {"B Canal Reticular", 0x0000FF, 0.2},
        {"C Canal Interconduto", 0x0000FF, 0.2},
        {"D Delta Apical", 0x0000FF, 0.2},
    };
    for (std::size_t i = 0; i < 13; ++i) {
        const CVetor& v = l.vetores[i];
        EXPECT_EQ(v.nome, QString(esperado[i].nome)) << i;
        EXPECT_EQ(v.cor, esperado[i].cor) << i;
        EXPECT_EQ(v.espessura, esperado[i].espessura) << i;
        EXPECT_EQ(v.ordem, 0) << i;
        EXPECT_TRUE(QFileInfo::exists(pastaVetores() + esperado[i].nome + ".vec")) << i;
    }
    const QJsonObject o = l.vetores[0].paraJson();
    EXPECT_EQ(o.value("cor").toInt(), 0xFF0000);
    EXPECT_EQ(o.value("espessura").toDouble(), 1.0);
    EXPECT_EQ(o.value("nome").toString(), QString("1 Canal Mandibular"));
    EXPECT_EQ(o.value("ordem").toInt(), 0);
    EXPECT_EQ(vetoresParaJson(l).size(), 13);

    // Loaded again, the files are numbered in listing order.
    const ListaVetores de_novo;
    ASSERT_EQ(de_novo.vetores.size(), 13u);
    for (std::size_t i = 0; i < 13; ++i) {
        EXPECT_EQ(de_novo.vetores[i].ordem, static_cast<qint32>(i + 1));
        EXPECT_EQ(de_novo.vetores[i].nome, QString(esperado[i].nome));
    }
    // Numbers given on loading are not written back.
    EXPECT_EQ(lerArquivoVetor("1 Canal Mandibular.vec").ordem, 0);
}

TEST(Vetores, EmptyFolderCreatesTheBuiltInVenSet) {
    const ListaVetores l("ven");
    ASSERT_EQ(l.vetores.size(), 20u);
    // Colours repeat every three presets: index 19 gives 19 % 3 = 1, hence 0x00FF00.
    const qint32 ciclo[] = {0xFF0000, 0x00FF00, 0x0000FF};
    for (std::size_t i = 0; i < 20; ++i) {
        EXPECT_EQ(l.vetores[i].ordem, static_cast<qint32>(i + 1));
        EXPECT_EQ(l.vetores[i].cor, ciclo[i % 3]) << i;
        EXPECT_EQ(l.vetores[i].espessura, 0.2);
        // These files are named by number, 1.ven to 20.ven, unlike the vec set, which uses the
        // preset names.
        EXPECT_TRUE(QFileInfo::exists(pastaVetores() + QString::number(i + 1) + ".ven")) << i;
    }
    EXPECT_EQ(l.vetores[0].nome, QString("CANAIS - DENTES SUPERIORES"));
    EXPECT_EQ(l.vetores[10].nome, QString("CANAIS - DENTES INFERIORES"));
    EXPECT_EQ(l.vetores[19].nome, QString("Canal distal"));
    EXPECT_EQ(l.vetores[19].cor, 0x00FF00);
    // The other family is untouched by this one.
    EXPECT_TRUE(QDir(pastaVetores()).entryList({"*.vec"}, QDir::Files).isEmpty());
}

TEST(Vetores, OrdersAreGivenToUnnumberedPresetsAndSorted) {
    gravarArquivo(pastaVetores() + "a.vec", vetor("cinco", 5).paraBytes());
    gravarArquivo(pastaVetores() + "b.vec", vetor("zero1", 0).paraBytes());
    gravarArquivo(pastaVetores() + "c.vec", vetor("zero2", 0).paraBytes());
    gravarArquivo(pastaVetores() + "sub/d.vec", vetor("sub", 2).paraBytes());
    gravarArquivo(pastaVetores() + "e.ven", vetor("outra familia", 1).paraBytes());
    const ListaVetores l;
    // Presets with order 0 take 1, 2 and so on in listing order, without skipping numbers in use:
    // zero2 gets 2 although sub has it already, and stays ahead on the tie. The file in the
    // subfolder is found too, while the .ven file belongs to the other family.
    EXPECT_EQ(nomes(l), (QStringList{"zero1", "zero2", "sub", "cinco"}));
    QList<qint32> ordens;
    for (const CVetor& v : l.vetores) ordens << v.ordem;
    EXPECT_EQ(ordens, (QList<qint32>{1, 2, 2, 5}));
}

TEST(Vetores, SavingAPreset) {
    ListaVetores l;
    const std::size_t antes = l.vetores.size();
    ASSERT_TRUE(salvarVetor(l, vetor("Canal X", 0, 0x00AA00, 0.5)));
    EXPECT_TRUE(QFileInfo::exists(pastaVetores() + "Canal X.vec"));
    ASSERT_TRUE(salvarVetor(l, vetor("Canal X", 0, 0x00BB00, 0.7)));
    // Each save appends to the list, even under a name already in it, but both write the same
    // file. Starting from the 13 built-in presets, memory holds 15 and a reload finds 14.
    EXPECT_EQ(l.vetores.size(), antes + 2);
    EXPECT_EQ(lerArquivoVetor("Canal X.vec").cor, 0x00BB00);

    const ListaVetores recarregada;
    EXPECT_EQ(recarregada.vetores.size(), antes + 1);
    EXPECT_TRUE(nomes(recarregada).contains("Canal X"));

    // A name holding separators stays a file of the presets folder.
    ASSERT_TRUE(salvarVetor(l, vetor("../../fora/x", 0)));
    // These are two places where the file could land if the separators in the name were followed.
    EXPECT_FALSE(QFileInfo::exists(caminhoDados("fora/x.vec")));
    EXPECT_FALSE(QFileInfo::exists(configuracaoGlobal()->pastaBase + "/fora/x.vec"));
    const QString seguro = nomeArquivoVetor("../../fora/x", "vec");
    EXPECT_FALSE(seguro.contains('/'));
    EXPECT_TRUE(QFileInfo::exists(pastaVetores() + seguro));

    // salvarVetor makes a file name out of the preset name, whereas gravarArquivoVetor is handed a
    // file name and must refuse one that climbs out of the folder.
    EXPECT_FALSE(gravarArquivoVetor("../escapou.vec", vetor("e", 1), true));
    EXPECT_FALSE(QFileInfo::exists(caminhoDados("escapou.vec")));
}

TEST(Vetores, FolderFoundWhateverItsCase) {
    gravarArquivo(caminhoDados("vetores/") + "um.vec", vetor("um", 3).paraBytes());
    const ListaVetores l;
    // One preset is enough to keep the built-in set from being created.
    EXPECT_EQ(nomes(l), QStringList{"um"});
    // Where file names are case-sensitive, a second folder beside vetores would split the presets
    // between two places.
    EXPECT_FALSE(QFileInfo::exists(caminhoDados("Vetores")));
}
