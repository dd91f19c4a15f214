// The capture state file's tag string, its readers and the guarded reading
// of a state file that may come from elsewhere.
#include "app/CPosicao.h"
#include "app/EstadoCaptura.h"

#include "support/AmbienteTeste.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>

namespace {
// The length is bounded by the array, so tags that fill it without a terminator are still read
// inside the record.
QString tags(const CPosicao& r) {
    return QString::fromLatin1(r.tags, static_cast<int>(qstrnlen(r.tags, sizeof r.tags)));
}
// Writes the array directly instead of through setTagCaptura(), so a test can start from strings
// that function would not produce, such as empty or repeated tokens. Clearing first removes the
// tail of a longer earlier text, and the cut at 167 leaves tags[167] as the terminator.
void porTags(CPosicao* r, const QByteArray& texto) {
    std::memset(r->tags, 0, sizeof r->tags);
    std::memcpy(r->tags, texto.constData(), static_cast<std::size_t>(qMin<int>(texto.size(), 167)));
}
QString pasta(const char* nome) {
    const QString p = ozra::teste::pastaPessoal() + QLatin1Char('/') + QLatin1String(nome);
    QDir().mkpath(p);
    return p;
}
}  // namespace

TEST(EstadoCaptura, TagsAreReplacedAtTheEndRemovedByAnEmptyValueAndCutAt167) {
    struct Caso {
        const char* antes;
        const char* chave;
        const char* valor;
        const char* depois;
    };
    // The old token is dropped where it stands and the new one goes last: setting SRC_LADO to 3 in
    // "A=1;SRC_LADO=1;B=2" gives "A=1;B=2;SRC_LADO=3". Empty tokens vanish in the rewrite, and an
    // empty key changes nothing.
    const Caso casos[] = {
        {"", "SRC_LADO", "1", "SRC_LADO=1"},
        {"SRC_LADO=1", "SRC_LADO", "8", "SRC_LADO=8"},
        {"A=1;SRC_LADO=1;B=2", "SRC_LADO", "3", "A=1;B=2;SRC_LADO=3"},
        {"A=1;SRC_LADO=1;B=2", "SRC_LADO", "", "A=1;B=2"},
        {"A=1;;B=2;", "C", "x", "A=1;B=2;C=x"},
        // Keys compare whole and case-sensitively; a token without "=" is
        // its own key.
        {"src_lado=1;SRC_LADOX=2;SRC", "SRC_LADO", "4", "src_lado=1;SRC_LADOX=2;SRC;SRC_LADO=4"},
        {"SRC;A=1", "SRC", "", "A=1"},
        {"A=1", "", "9", "A=1"},
    };
    for (const Caso& c : casos) {
        CPosicao r;
        porTags(&r, c.antes);
        setTagCaptura(&r, QLatin1String(c.chave), QLatin1String(c.valor));
        EXPECT_EQ(tags(r), QLatin1String(c.depois)) << c.antes << " + " << c.chave;
    }

    // The second call must find the token written by the first; comparing the whole string also
    // shows that a new record starts without tags.
    CPosicao r;
    setTagCaptura(&r, QStringLiteral("X"), QStringLiteral("1"));
    setTagCaptura(&r, QStringLiteral("X"), QStringLiteral("2"));
    EXPECT_EQ(tags(r), QStringLiteral("X=2"));

    CPosicao longo;
    // "MPR_RATIO=" takes 10 characters, so 157 of the 200 v's fit below the limit of 167.
    const QString valor(200, QLatin1Char('v'));
    setTagCaptura(&longo, QStringLiteral("MPR_RATIO"), valor);
    EXPECT_EQ(tags(longo).size(), 167);
    EXPECT_EQ(tags(longo), (QStringLiteral("MPR_RATIO=") + valor).left(167));
    EXPECT_EQ(longo.tags[167], 0);
    setTagCaptura(nullptr, QStringLiteral("X"), QStringLiteral("1"));  // no record: nothing happens
}

TEST(EstadoCaptura, ReadersFollowTheFileRules) {
    CPosicao r;
    // XSRC_LADO stands before SRC_LADO to catch a search by substring, which would return 5. The
    // repeated SRC_LADO tells the first token (8) from the last (2).
    porTags(&r, "MPR_RATIO=30x40;XSRC_LADO=5;SRC_LADO=8;SRC_LADO=2;APPLY_CROP=0;APPLY_RATIO=true");
    EXPECT_EQ(valorDaChave(r, QStringLiteral("MPR_RATIO")), QStringLiteral("30x40"));
    EXPECT_EQ(valorDaChave(r, QStringLiteral("SRC_LADO")), QStringLiteral("8"));  // the first token
    // MPR is only the beginning of a stored key, so it counts as absent and gives an empty text.
    EXPECT_EQ(valorDaChave(r, QStringLiteral("MPR")), QString());
    EXPECT_EQ(ladoOrigemCaptura(r), 8);
    // A missing flag counts as on, which is the answer for APPLY_FILTER3D here. Once the tag is
    // present its value decides: "1" is on, while "0" and also the word "true" are off.
    EXPECT_FALSE(aplicarTagCaptura(r, QStringLiteral("APPLY_CROP")));
    EXPECT_FALSE(aplicarTagCaptura(r, QStringLiteral("APPLY_RATIO")));
    EXPECT_TRUE(aplicarTagCaptura(r, QStringLiteral("APPLY_FILTER3D")));
    porTags(&r, "APPLY_FILTER3D=1");
    EXPECT_TRUE(aplicarTagCaptura(r, QStringLiteral("APPLY_FILTER3D")));

    // Without SRC_LADO the layout names the pane.
    const std::pair<int, int> disposicoes[] = {{6, 2}, {7, 1}, {8, 3}, {0, 0}, {5, 0}};
    for (const auto& [disposicao, lado] : disposicoes) {
        CPosicao s;
        s.disposicao = disposicao;
        EXPECT_EQ(ladoOrigemCaptura(s), lado) << disposicao;
        // A pane number that cannot be read must act like a missing one, so the answer stays the
        // one the layout gave above.
        porTags(&s, "SRC_LADO=x");
        EXPECT_EQ(ladoOrigemCaptura(s), lado) << "a malformed pane number";
    }
}

TEST(EstadoCaptura, CrossSectionAndPanoramicSettingsReadAndWrite) {
    ConfigCortesCaptura c;
    c.espessura = 2;
    c.tamanho = QStringLiteral(" 30x40 ");
    c.relacao = QStringLiteral("2x8");
    c.passo = 1;
    c.tipo = 0;
    c.paginas = 1;
    // Thickness, step and page count are written with two decimals, the type as an integer, and
    // the blanks around the size are trimmed.
    EXPECT_EQ(formatarCCFG(c), QStringLiteral("2.00|30x40|2x8|1.00|0|1.00"));
    c.espessura = 1.5;
    c.tamanho = QString(100, QLatin1Char('t'));
    // The whole text is cut at 79 characters. "1.50|" uses 5, leaving room for 74 of the 100 t's,
    // so the fields after the size are lost.
    EXPECT_EQ(formatarCCFG(c).size(), 79);
    EXPECT_TRUE(formatarCCFG(c).startsWith(QStringLiteral("1.50|ttt")));

    struct Caso {
        const char* tags;
        bool presente;
        double espessura;
        const char* tamanho;
        const char* relacao;
        double passo;
        int tipo;
        double paginas;
        bool valido;           ///< all six fields
        // One bit for each field position counted from 0: thickness is 1, step 8, type 16 and page
        // count 32. The two text fields between them, 2 and 4, are not set in these cases.
        unsigned malformados;  ///< the numeric fields that are no finite number
    };
    // A number is taken from the front of its field, so "3xyz" gives 3 and "2mm" gives 2 without
    // being marked malformed. A missing step, type or page count keeps its default of 1, 0 or 1,
    // whereas one that is present but unreadable, infinite or out of range becomes 0. The valid
    // flag only says that six fields were there: the "nan" row is valid and still has three
    // malformed bits. Fields after the sixth are ignored.
    const Caso casos[] = {
        {"", false, 0, "", "", 1, 0, 1, false, 0},
        {"CCFG=2.00|30x40|2x8|1.00|0|1.00", true, 2, "30x40", "2x8", 1, 0, 1, true, 0},
        {"CCFG=1.5|Personalizado|Nenhum|0.75|1|3", true, 1.5, "Personalizado", "Nenhum", 0.75, 1, 3, true, 0},
        {"CCFG=abc|a", true, 0, "a", "", 1, 0, 1, false, 1},
        {"CCFG=2|50x70|2x8|2|1", true, 2, "50x70", "2x8", 2, 1, 1, false, 0},
        {"CCFG=3xyz|a|b|2mm|1z|4|extra|more", true, 3, "a", "b", 2, 1, 4, true, 0},
        {"CCFG=nan|a|b|inf|0|-inf", true, 0, "a", "b", 0, 0, 0, true, 1 | 8 | 32},
        {"CCFG=1e999|a|b|1|99999999999999|1", true, 0, "a", "b", 1, 0, 1, true, 1 | 16},
    };
    for (const Caso& k : casos) {
        CPosicao r;
        porTags(&r, k.tags);
        const ConfigCortesCaptura l = lerCCFG(r);
        EXPECT_EQ(l.presente, k.presente) << k.tags;
        EXPECT_DOUBLE_EQ(l.espessura, k.espessura) << k.tags;
        EXPECT_EQ(l.tamanho, QLatin1String(k.tamanho)) << k.tags;
        EXPECT_EQ(l.relacao, QLatin1String(k.relacao)) << k.tags;
        EXPECT_DOUBLE_EQ(l.passo, k.passo) << k.tags;
        EXPECT_EQ(l.tipo, k.tipo) << k.tags;
        EXPECT_DOUBLE_EQ(l.paginas, k.paginas) << k.tags;
        EXPECT_EQ(l.valido, k.valido) << k.tags;
        EXPECT_EQ(l.malformados, k.malformados) << k.tags;
    }

    CPosicao p;
    // With no PCFG tag the thickness is the default 12, not 0, so callers need the presence flag
    // to tell a stored value from a default.
    ConfigPanCaptura semPan = lerPCFG(p);
    EXPECT_FALSE(semPan.presente);
    EXPECT_DOUBLE_EQ(semPan.espessura, 12.0);
    porTags(&p, "PCFG=8.50|Normal|2");
    const ConfigPanCaptura pan = lerPCFG(p);
    EXPECT_TRUE(pan.presente);
    EXPECT_DOUBLE_EQ(pan.espessura, 8.5);
    EXPECT_EQ(pan.altura, QStringLiteral("Normal"));
    EXPECT_EQ(pan.tipo, 2);
    EXPECT_TRUE(pan.valido);
    EXPECT_EQ(pan.malformados, 0u);
    // Two of the three fields, the first unreadable: present, not valid, and only the thickness
    // bit set.
    porTags(&p, "PCFG=x|Normal");
    const ConfigPanCaptura curto = lerPCFG(p);
    EXPECT_TRUE(curto.presente);
    EXPECT_FALSE(curto.valido);
    EXPECT_EQ(curto.malformados, 1u);
}

TEST(EstadoCaptura, CamerasAndZoomsAreCleared) {
    CPosicao r;
    // The image of an untouched record is what the cleared one is compared with at the end.
    const QByteArray antes = r.paraBytes();
    // Six views with three points each. They all get values other than zero, so a point the
    // clearing forgets shows up in the byte comparison.
    for (Ponto3d* p :
         {&r.vu3d, &r.pos3d, &r.vuAxi, &r.posAxi, &r.vuSagi, &r.posSagi, &r.vuCoro, &r.posCoro, &r.vuPan, &r.posPan,
          &r.vuCortes, &r.posCortes, &r.fp3d, &r.fpAxi, &r.fpSagi, &r.fpCoro, &r.fpPan, &r.fpCortes})
        *p = Ponto3d{1, 2, 3};
    r.zoom3d = r.zoomAxi = r.zoomSagi = r.zoomCoro = r.zoomPan = r.zoomCortes = 7;
    // These two belong to the slices, not to the cameras, and must survive the clearing.
    r.corteAxial = 12;
    r.thickCoro = 1.5;
    limparCamerasPosicao(&r);
    EXPECT_DOUBLE_EQ(r.corteAxial, 12);
    EXPECT_DOUBLE_EQ(r.thickCoro, 1.5);
    // Taking back the two values set on purpose leaves the cameras and zooms as the only possible
    // difference from the fresh image.
    r.corteAxial = 0;
    r.thickCoro = 0;
    EXPECT_EQ(r.paraBytes(), antes);
}

TEST(EstadoCaptura, StateFileNamesAndTheBaseNameFallback) {
    const QString p = pasta("nomes");
    const QString imagem = p + QStringLiteral("/Psg_1x1_30x40_1_1.jpg");
    // The main name keeps the image's own extension and adds to it (x.jpg.ozpos), while the
    // fallback further down replaces it (x.ozpos).
    EXPECT_EQ(arquivoEstadoCaptura(imagem), imagem + QStringLiteral(".ozpos"));
    EXPECT_EQ(arquivoEstadoCaptura(QString()), QString());
    // The order of the steps matters: neither file exists yet, then only the fallback does, then
    // both do, and the full name must win.
    EXPECT_EQ(localizarEstadoCaptura(imagem), QString());
    const QString alternativo = p + QStringLiteral("/Psg_1x1_30x40_1_1.ozpos");
    ozra::teste::gravarArquivo(alternativo, CPosicao().paraBytes());
    EXPECT_EQ(localizarEstadoCaptura(imagem), alternativo);
    ozra::teste::gravarArquivo(imagem + QStringLiteral(".ozpos"), CPosicao().paraBytes());
    EXPECT_EQ(localizarEstadoCaptura(imagem), imagem + QStringLiteral(".ozpos"));
    // A folder of that name is not a state file.
    const QString outra = p + QStringLiteral("/b.jpg");
    QDir().mkpath(outra + QStringLiteral(".ozpos"));
    EXPECT_EQ(localizarEstadoCaptura(outra), QString());
}

TEST(EstadoCaptura, HostileStateFilesAreReadGuardedOrRefused) {
    const QString p = pasta("hostis");
    CPosicao modelo;
    modelo.corteAxial = 5;

    // No terminator in any text, and more than one record of bytes.
    QByteArray cheio(CPosicao::TAMANHO * 3, 'A');
    ozra::teste::gravarArquivo(p + QStringLiteral("/cheio.ozpos"), cheio);
    // Starting from a filled record rather than an empty one makes it visible which fields a load
    // replaces and which it leaves.
    CPosicao r = modelo;
    QString erro;
    ASSERT_TRUE(carregarPosicao(p + QStringLiteral("/cheio.ozpos"), &r, &erro)) << erro.toStdString();
    // A text of A's up to the last byte must come back one shorter than its array, because loading
    // has to leave a terminator there.
    EXPECT_EQ(qstrnlen(r.filtro3d, sizeof r.filtro3d), sizeof r.filtro3d - 1);
    EXPECT_EQ(qstrnlen(r.obliquo, sizeof r.obliquo), sizeof r.obliquo - 1);
    EXPECT_EQ(tags(r).size(), 167);
    // The tags are now one long token without "=", so a key made of the same letters must not
    // match part of it.
    EXPECT_EQ(valorDaChave(r, QStringLiteral("AAAA")), QString());

    // A short file keeps the rest of the target.
    ozra::teste::gravarArquivo(p + QStringLiteral("/curto.ozpos"), QByteArray(16, 0));
    // The 16 bytes end before corteAxial, which therefore keeps the 5 from modelo.
    r = modelo;
    ASSERT_TRUE(carregarPosicao(p + QStringLiteral("/curto.ozpos"), &r, &erro));
    EXPECT_DOUBLE_EQ(r.corteAxial, 5);

    // Missing, a folder, a device: refused, the target untouched.
    QDir().mkpath(p + QStringLiteral("/pasta.ozpos"));
    // /dev/zero opens and never ends, so it has to be refused for not being a regular file rather
    // than read until the end.
    for (const QString& caminho : {p + QStringLiteral("/nada.ozpos"), p + QStringLiteral("/pasta.ozpos"),
                                   QStringLiteral("/dev/zero"), QString()}) {
        r = modelo;
        // Cleared for each path, so that a message left by the one before cannot satisfy the check
        // below.
        erro.clear();
        EXPECT_FALSE(carregarPosicao(caminho, &r, &erro)) << caminho.toStdString();
        EXPECT_FALSE(erro.isEmpty()) << caminho.toStdString();
        // Comparing the whole image shows that a refused load did not write part of the record
        // before giving up.
        EXPECT_EQ(r.paraBytes(), modelo.paraBytes()) << caminho.toStdString();
    }
    // The file itself is loadable, so the refusal comes from the null target; the error pointer
    // may be null as well.
    EXPECT_FALSE(carregarPosicao(p + QStringLiteral("/cheio.ozpos"), nullptr, nullptr));

    // A written record reads back whole.
    CPosicao escrito;
    escrito.disposicao = 7;
    setTagCaptura(&escrito, QStringLiteral("SRC_LADO"), QStringLiteral("1"));
    ASSERT_TRUE(salvarPosicao(escrito, p + QStringLiteral("/bom.ozpos")));
    // The file is the bare record, with no header or trailer, so its size is exactly TAMANHO.
    EXPECT_EQ(QFileInfo(p + QStringLiteral("/bom.ozpos")).size(), static_cast<qint64>(CPosicao::TAMANHO));
    CPosicao lido;
    ASSERT_TRUE(carregarPosicao(p + QStringLiteral("/bom.ozpos"), &lido, nullptr));
    EXPECT_EQ(lido.paraBytes(), escrito.paraBytes());
}
