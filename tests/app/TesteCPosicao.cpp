// The 1472-byte saved view state: layout, single-record and list files,
// the version upgrades of list records, the "DOCTYPE" guard and the JSON
// form.
#include "app/CPosicao.h"

#include "support/AmbienteTeste.h"

#include <QJsonArray>

#include <cstring>
#include <memory>

#include <gtest/gtest.h>

namespace {
// OZRA_TEST_DATA_DIR has to be a string literal, as it is joined to "/" at compile time.
QString dado(const char* nome) {
    return QStringLiteral(OZRA_TEST_DATA_DIR "/") + QLatin1String(nome);
}

// Owns what the reader puts in the list and deletes it at the end of the scope. A record that
// lives on the stack must be taken out before then.
struct Lista {
    QList<CPosicao*> itens;
    ~Lista() { qDeleteAll(itens); }
};

// In the fixtures every double holds its own offset plus a fraction:
// reals o + 0.5, points (o + 0.25, o + 0.5, o + 0.75), the doubles of a 2D
// block at o + k + 0.5 (k = 1..7), plane values o + k + 0.125 (k = 0..8).
void conferirCampos(const CPosicao& p, bool focosZerados) {
    EXPECT_EQ(QString::fromUtf8(p.filtro3d), QStringLiteral("filtro_paciente.f3d"));
    EXPECT_EQ(p.qualidade3d, 3);
    EXPECT_TRUE(p.stereo);
    // The expected number gives the field's place: vu3d starts at byte 64, so its x reads 64.25. A
    // field read from a wrong offset shows the offset it came from.
    EXPECT_DOUBLE_EQ(p.vu3d.x, 64.25);
    EXPECT_DOUBLE_EQ(p.pos3d.y, 88.5);
    EXPECT_DOUBLE_EQ(p.posCortes.z, 328.75);
    EXPECT_EQ(p.modo, 2);
    EXPECT_DOUBLE_EQ(p.corteCoronal, 360.5);
    EXPECT_DOUBLE_EQ(p.corteCortes, 392.5);
    EXPECT_DOUBLE_EQ(p.zoom3d, 400.5);
    EXPECT_DOUBLE_EQ(p.zoomCortes, 440.5);
    EXPECT_EQ(p.perfil.distanciaCentro, 90);
    EXPECT_EQ(p.perfil.indicePerfil, 7);  // taken as stored, no upgrade
    EXPECT_EQ(p.mpr2d.sharpen, 560);
    EXPECT_DOUBLE_EQ(p.mpr2d.raio, 561.5);
    EXPECT_DOUBLE_EQ(p.pan2d.window, 626.5);
    EXPECT_DOUBLE_EQ(p.cortes2d.thickness, 695.5);
    EXPECT_DOUBLE_EQ(p.planoAxi.x1, 752.125);
    // The plane starts at 824 and y2 is its fifth value (k = 4, after x1, y1, z1 and x2), hence
    // 828.125.
    EXPECT_DOUBLE_EQ(p.planoSagi.y2, 824 + 4.125);
    EXPECT_DOUBLE_EQ(p.planoCoro.z3, 896 + 8.125);
    EXPECT_DOUBLE_EQ(p.espessura3d, 1104.5);
    EXPECT_DOUBLE_EQ(p.corteATME, 1152.5);
    EXPECT_DOUBLE_EQ(p.shiftAltura3d, 1136.5);
    EXPECT_EQ(QString::fromUtf8(p.tags), QStringLiteral("SRC_LADO=3;CCFG=1"));
    if (focosZerados) {
        // One coordinate from each of three points. The stored values are all positive, so they
        // cannot cancel out and a zero sum means that all three were cleared.
        EXPECT_DOUBLE_EQ(p.fp3d.x + p.fpCortes.z + p.fpAxi.y, 0);
    } else {
        EXPECT_DOUBLE_EQ(p.fp3d.x, 1160.25);
        EXPECT_DOUBLE_EQ(p.fpCortes.z, 1280.75);
    }
}
}  // namespace

TEST(CPosicao, FreshRecordFileIs1472BytesWithMarker2) {
    const CPosicao p;
    const QString caminho = ozra::teste::pastaPessoal() + "/reload.dat";
    ASSERT_TRUE(salvarPosicao(p, caminho));
    const QByteArray b = ozra::teste::lerArquivo(caminho);
    ASSERT_EQ(b.size(), 1472);
    // Ver1 takes two bytes, the marker character and its terminator. List records are upgraded
    // according to this marker.
    EXPECT_EQ(b.at(1018), '2');
    EXPECT_EQ(b.at(1019), '\0');
    // The profile fills bytes 448 to 559, right before the mpr2d block at 560.
    EXPECT_EQ(b.mid(448, 112), PerfilDisplay().paraBytes());
    std::unique_ptr<CPosicao> lido(carregarPosicao(caminho));
    EXPECT_EQ(lido->paraBytes(), b);
}

TEST(CPosicao, SingleRecordFixtureReadsIntoTheRightFields) {
    const QByteArray arquivo = ozra::teste::lerArquivo(dado("posicao.ozpos"));
    std::unique_ptr<CPosicao> p(carregarPosicao(dado("posicao.ozpos")));
    conferirCampos(*p, false);
    EXPECT_EQ(QString::fromUtf8(p->obliquo), QStringLiteral("Arco superior"));
    EXPECT_EQ(p->disposicao, 5);
    EXPECT_EQ(p->direcao, 6);
    EXPECT_DOUBLE_EQ(p->thickAxi, 1024.5);
    EXPECT_TRUE(p->corte);
    // Writing the record back must give the file's own bytes, which also covers the fields not
    // checked by name.
    EXPECT_EQ(p->paraBytes(), arquivo);
}

TEST(CPosicao, MissingOrShortSingleFileLeavesInitialValues) {
    // A missing file still yields a record, never null, so the result can be used without a check.
    std::unique_ptr<CPosicao> ausente(carregarPosicao(ozra::teste::pastaPessoal() + "/nada.ozpos"));
    EXPECT_EQ(ausente->paraBytes(), CPosicao().paraBytes());

    const QByteArray inteiro = ozra::teste::lerArquivo(dado("posicao.ozpos"));
    const QString curto = ozra::teste::pastaPessoal() + "/curto.ozpos";
    // 400 bytes end exactly after corteCortes (392 to 399). The fields up to there come from the
    // file, and from zoom3d on they keep their initial values.
    ozra::teste::gravarArquivo(curto, inteiro.left(400));
    std::unique_ptr<CPosicao> p(carregarPosicao(curto));
    const QByteArray b = p->paraBytes();
    EXPECT_EQ(b.left(400), inteiro.left(400));
    EXPECT_EQ(b.mid(400), CPosicao().paraBytes().mid(400));
}

TEST(CPosicao, ListRecordsAreUpgradedByTheirMarker) {
    Lista l;
    l.itens.append(new CPosicao());  // replaced, not deleted, by the reader
    // The reader drops this pointer from the list, so without a copy of it the record could not be
    // deleted afterwards.
    CPosicao* antigo = l.itens.first();
    carregarPosicoes(&l.itens, dado("posicao_lista.dat"));
    delete antigo;
    // Count 6, four whole records and a torn fifth: only the four.
    ASSERT_EQ(l.itens.size(), 4);
    // What each marker causes: "2" changes nothing, "1" clears the focal points, "S" clears
    // disposicao and direcao, and an empty marker does both and also resets the slabs, the crop
    // box and corte.
    const struct {
        const char* obliquo;
        const char* marcador;
        bool focosZerados, layoutZerado, antigo;
    } casos[] = {
        {"atual", "2", false, false, false},
        {"um", "1", true, false, false},
        {"esse", "S", false, true, false},
        {"antigo", "", true, true, true},
    };
    for (int i = 0; i < 4; ++i) {
        const auto& c = casos[i];
        const CPosicao& p = *l.itens.at(i);
        SCOPED_TRACE(c.obliquo);
        EXPECT_EQ(QString::fromUtf8(p.obliquo), QString::fromUtf8(c.obliquo));
        // The upgrade changes the fields but leaves the marker as it was read.
        EXPECT_EQ(QString::fromUtf8(p.Ver1), QString::fromUtf8(c.marcador));
        conferirCampos(p, c.focosZerados);
        EXPECT_EQ(p.disposicao, c.layoutZerado ? 0 : 5);
        EXPECT_EQ(p.direcao, c.layoutZerado ? 0 : 6);
        if (c.antigo) {
            // The mpr2d thickness (616) becomes all three slab thicknesses.
            EXPECT_DOUBLE_EQ(p.thickAxi, 567.5);
            // 567.5 is 560 + 7 + 0.5: the thickness is the seventh double of the block at 560.
            EXPECT_DOUBLE_EQ(p.thickSagi, 567.5);
            EXPECT_DOUBLE_EQ(p.thickCoro, 567.5);
            EXPECT_DOUBLE_EQ(p.Cropx1 + p.Cropy1 + p.Cropz1 + p.Cropx2 + p.Cropy2 + p.Cropz2, 0);
            EXPECT_FALSE(p.corte);
        } else {
            EXPECT_DOUBLE_EQ(p.thickAxi, 1024.5);
            EXPECT_DOUBLE_EQ(p.thickCoro, 1040.5);
            EXPECT_DOUBLE_EQ(p.Cropx1, 1048.5);
            EXPECT_DOUBLE_EQ(p.Cropz2, 1088.5);
            EXPECT_TRUE(p.corte);
        }
    }
}

TEST(CPosicao, DoctypeStopsTheListReading) {
    const struct {
        const char* arquivo;
        int esperados;
    } casos[] = {
        {"posicao_xml.dat", 0},      // XML: "DOCTYPE" past byte 50 of the record
        {"posicao_doctype.dat", 1},  // the second record's filter names it
    };
    for (const auto& c : casos) {
        Lista l;
        carregarPosicoes(&l.itens, dado(c.arquivo));
        // Records read before the stop are kept, so the second file still gives one.
        EXPECT_EQ(l.itens.size(), c.esperados) << c.arquivo;
    }
    // The first record of a list holding "DOCTYPE" in its filter name.
    CPosicao x;
    // The word starts at the third character, so the guard has to search inside the name and not
    // just compare its start.
    std::strcpy(x.filtro3d, "<!DOCTYPE");
    const QString caminho = ozra::teste::pastaPessoal() + "/posicao.dat";
    ASSERT_TRUE(salvarPosicoes({&x, &x}, caminho));
    Lista l;
    carregarPosicoes(&l.itens, caminho);
    EXPECT_TRUE(l.itens.isEmpty());
}

TEST(CPosicao, ListFileRoundTripAndEdgeCounts) {
    CPosicao a, b;
    a.zoomPan = 3.5;
    std::strcpy(a.obliquo, "Ma");
    b.modo = 1;
    const QString caminho = ozra::teste::pastaPessoal() + "/posicao.dat";
    ASSERT_TRUE(salvarPosicoes({&a, &b}, caminho));
    const QByteArray arquivo = ozra::teste::lerArquivo(caminho);
    // A four-byte count, then the records with nothing between them: 4 + 2 * 1472 = 2948.
    ASSERT_EQ(arquivo.size(), 4 + 2 * 1472);
    Lista l;
    carregarPosicoes(&l.itens, caminho);
    ASSERT_EQ(l.itens.size(), 2);
    EXPECT_EQ(l.itens.at(0)->paraBytes(), a.paraBytes());
    EXPECT_EQ(l.itens.at(1)->paraBytes(), b.paraBytes());

    // Count 0 empties the list; a missing file leaves it alone; a huge or
    // negative count reads only what is there.
    const struct {
        // The count is stored low byte first: ffffff7f is 2147483647 with one record behind it, so
        // one is read; ffffffff is -1, so none is read although a record follows. The last case
        // has two bytes, too few for a count.
        QByteArray conteudo;
        int esperados;
    } casos[] = {
        {QByteArray(4, '\0'), 0},
        {QByteArray::fromHex("ffffff7f") + a.paraBytes(), 1},
        {QByteArray::fromHex("ffffffff") + a.paraBytes(), 0},
        {QByteArray::fromHex("0100"), 0},
    };
    for (const auto& c : casos) {
        ozra::teste::gravarArquivo(caminho, c.conteudo);
        Lista m;
        CPosicao fora;
        m.itens.append(&fora);
        carregarPosicoes(&m.itens, caminho);
        // This record is on the stack, so it must not be in the list when Lista deletes its items.
        // If the reader has already dropped it, the call does nothing.
        m.itens.removeAll(&fora);
        EXPECT_EQ(m.itens.size(), c.esperados) << c.conteudo.left(4).toHex().constData();
    }
    Lista intacta;
    CPosicao fica;
    intacta.itens.append(&fica);
    carregarPosicoes(&intacta.itens, ozra::teste::pastaPessoal() + "/nao_existe.dat");
    EXPECT_EQ(intacta.itens.size(), 1);
    // Emptied by hand for the same reason: fica is not on the heap.
    intacta.itens.clear();
}

TEST(CPosicao, JsonRoundTripKeepsProfileAndTagsOfTheTarget) {
    std::unique_ptr<CPosicao> origem(carregarPosicao(dado("posicao.ozpos")));
    const QJsonObject o = origem->paraJson();
    EXPECT_EQ(o.size(), 60);
    EXPECT_EQ(o.value("Ver1").toString(), QStringLiteral("2"));
    EXPECT_EQ(o.value("mpr2d").toObject().value("sharpen").toInt(), 560);
    // 896 + 8 + 0.125, the last value of the plane at 896.
    EXPECT_DOUBLE_EQ(o.value("planoCoro").toObject().value("z3").toDouble(), 904.125);
    EXPECT_FALSE(o.contains("perfil"));
    EXPECT_FALSE(o.contains("tags"));

    CPosicao destino;
    // The target gets its own profile and tags before the reading, and the profile bytes are taken
    // after this change, so the comparison below is with what lerJson found.
    destino.perfil.regua = false;
    std::strcpy(destino.tags, "A=1");
    const QByteArray perfilAntes = destino.perfil.paraBytes();
    destino.lerJson(o);
    EXPECT_EQ(destino.perfil.paraBytes(), perfilAntes);
    EXPECT_STREQ(destino.tags, "A=1");
    // Every other byte equals the source's.
    QByteArray esperado = origem->paraBytes();
    const QByteArray obtido = destino.paraBytes();
    // The expected image is the source with the two parts JSON does not carry put back from the
    // target: the profile (448 to 559) and the tags, which run from 1304 to the end of the record
    // (1304 + 168 = 1472).
    esperado.replace(448, 112, perfilAntes);
    esperado.replace(1304, 168, obtido.mid(1304, 168));
    EXPECT_EQ(obtido, esperado);
}

TEST(CPosicao, JsonReaderDefaultsAndFieldWidths) {
    // Values other than zero go in first, to show that a missing key clears its field instead of
    // leaving it alone.
    CPosicao p;
    p.zoom3d = 5;
    p.stereo = true;
    p.vu3d.y = 2;
    p.pan2d.level = 9;
    p.lerJson(QJsonObject());
    EXPECT_DOUBLE_EQ(p.zoom3d, 0);
    EXPECT_FALSE(p.stereo);
    EXPECT_DOUBLE_EQ(p.vu3d.y, 0);
    EXPECT_DOUBLE_EQ(p.pan2d.level, 0);
    // Even the marker ends up empty, which in a list file is the mark of the oldest records, not
    // the "2" of a fresh one.
    EXPECT_STREQ(p.Ver1, "");
    EXPECT_STREQ(p.filtro3d, "");

    const QString longo = QString(60, QLatin1Char('f'));
    // The accented literal is split in two because a hex escape takes every hex digit that
    // follows: the "b" of the second half would otherwise become part of \xad.
    p.lerJson(QJsonObject{{"filtro3d", longo},
                          {"Ver1", "27"},
                          {"obliquo", QString::fromUtf8("Mand\xc3\xad"
                                                        "bula")}});
    // Text is cut to leave room for the terminator: 49 of the 60 letters in filtro3d, and one
    // character of "27" in Ver1.
    EXPECT_EQ(QString::fromUtf8(p.filtro3d), longo.left(49));
    EXPECT_STREQ(p.Ver1, "2");
    EXPECT_EQ(p.paraJson().value("obliquo").toString(), QString::fromUtf8("Mand\xc3\xad"
                                                                          "bula"));
}

TEST(CPosicao, BlockJsonMissingKeysReadAsZero) {
    ParametrosImagem2d b;
    b.thickness = 4;
    b.sharpen = 2;
    presetDeJson(&b, QJsonObject{{"sharpen", 3}, {"window", 400.0}});
    EXPECT_EQ(b.sharpen, 3);
    EXPECT_DOUBLE_EQ(b.window, 400);
    EXPECT_DOUBLE_EQ(b.thickness, 0);
    const QJsonObject o = presetParaJson(b);
    // Eight keys: sharpen and the seven doubles of the block.
    EXPECT_EQ(o.size(), 8);
    // QJsonValue has a single number type, so isDouble holds for an integer too; it would fail if
    // sharpen were written as text.
    EXPECT_TRUE(o.value("sharpen").isDouble());
    EXPECT_EQ(o.value("sharpen").toInt(), 3);
}

TEST(CPosicao, FailedSavesAreReported) {
    // The parent folder does not exist, and a save does not create it, so the file cannot be
    // opened.
    const QString ausente = ozra::teste::pastaPessoal() + "/nao_existe/reload.dat";
    EXPECT_FALSE(salvarPosicao(CPosicao(), ausente));
    // Having no records to write is no shortcut to success: the empty list has to reach the file
    // as well.
    EXPECT_FALSE(salvarPosicoes({}, ausente));
}
