// The side file of the odontogram's annotations: the point lists come back
// only to the sheet they were written with, and a side file that is
// damaged, foreign or hostile gives nothing and changes nothing.
#include "stores/NosDesenho.h"

#include "stores/ArrayOfDesenho.h"
#include "stores/CDesenho.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointF>
#include <QRectF>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace {

// The caller owns the returned drawing. Its own fields are the same for every kind, so drawings
// differ just in tipo and in their points.
CDesenho* comNos(int tipo, std::initializer_list<QPointF> pontos) {
    auto* d = new CDesenho();
    d->tipo = tipo;
    d->x = 1;
    d->y = 2;
    d->x2 = 3;
    d->y2 = 4;
    d->espessura = 5;
    d->cor = 0x7f102030;
    for (const QPointF& p : pontos) {
        // Each node's second corner lies one unit further on, so (20, 30) becomes 20, 30, 21, 31.
        // Kind, colour and thickness are not set here; the loading test expects them to be filled
        // in.
        CDesenho n;
        n.x = p.x();
        n.y = p.y();
        n.x2 = p.x() + 1;
        n.y2 = p.y() + 1;
        d->filhos.push_back(n);
    }
    return d;
}

// A file that cannot be opened gives the same empty result as an empty file.
QByteArray ler(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The folder is declared before the path because members are initialised in that order and the
// path is built from it. The sheet owns its drawings and frees them when it goes.
struct Folha {
    QTemporaryDir tmp;
    QString pt = tmp.filePath(QStringLiteral("1adulto.pt"));
    // The middle drawing has no points, so the list positions of drawings with points are 0 and 2,
    // not consecutive.
    QList<CDesenho*> itens{comNos(1, {{10, 10}, {20, 30}}), comNos(2, {}), comNos(16, {{50, 60}})};
    ~Folha() { qDeleteAll(itens); }
    // The sheet is written first because the side file is accepted only with the sheet it belongs
    // to; if the sheet fails, no side file is attempted.
    bool gravar() { return salvarArrayOfDesenho(pt, itens) && salvarNosDesenho(pt, itens); }
    /// The sheet read back as the canvas reads it, without point lists.
    QList<CDesenho*> lida() const {
        // These are new objects, separate from itens, and the caller must delete them.
        QList<CDesenho*> r;
        carregarArrayOfDesenho(pt, r);
        return r;
    }
};

}  // namespace

TEST(NosDesenho, PointListsComeBackToTheirOwnSheet) {
    Folha f;
    ASSERT_TRUE(f.gravar());
    EXPECT_EQ(caminhoNosDesenho(f.pt), f.pt + QStringLiteral(".nos"));
    QList<CDesenho*> lidos = f.lida();
    ASSERT_EQ(lidos.size(), 3);
    ASSERT_TRUE(carregarNosDesenho(f.pt, lidos));
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(lidos[i]->filhos.size(), f.itens[i]->filhos.size()) << i;
        for (size_t k = 0; k < lidos[i]->filhos.size(); ++k) {
            const CDesenho& a = lidos[i]->filhos[k];
            const CDesenho& b = f.itens[i]->filhos[k];
            // The rectangle merely carries four numbers into one comparison; x2 and y2 are not
            // meant as a width and height.
            EXPECT_EQ(QRectF(a.x, a.y, a.x2, a.y2), QRectF(b.x, b.y, b.x2, b.y2));
            // A loaded node has kind 1 whatever its drawing is, even under the drawing of kind 16,
            // while colour and thickness are taken from that drawing.
            EXPECT_EQ(a.tipo, 1);
            EXPECT_EQ(a.cor, f.itens[i]->cor);
            EXPECT_EQ(a.espessura, f.itens[i]->espessura);
        }
    }
    qDeleteAll(lidos);

    // Nothing to keep: no side file, and a stale one goes.
    for (CDesenho* d : f.itens) d->filhos.clear();
    // Saving succeeds even with no points left, and the side file from the first save must be gone
    // afterwards.
    ASSERT_TRUE(f.gravar());
    EXPECT_FALSE(QFile::exists(caminhoNosDesenho(f.pt)));
}

TEST(NosDesenho, ADamagedForeignOrHostileSideFileGivesNothing) {
    Folha f;
    ASSERT_TRUE(f.gravar());
    const QByteArray folha = ler(f.pt);
    const QJsonObject bom = QJsonDocument::fromJson(ler(caminhoNosDesenho(f.pt))).object();
    // Each row changes its own copy of the good side file, so one row's damage does not carry over
    // to the next.
    auto mudado = [&](const std::function<void(QJsonObject&)>& mudar) {
        QJsonObject o = bom;
        mudar(o);
        return QJsonDocument(o).toJson();
    };
    // Qt's JSON values are copies, so the changed drawing has to be put back into the list and the
    // list back into the object, or the edit would be lost.
    auto primeiro = [](QJsonObject& o, const char* chave, const QJsonValue& valor) {
        QJsonArray lista = o[QStringLiteral("desenhos")].toArray();
        QJsonObject d = lista[0].toObject();
        d[QLatin1String(chave)] = valor;
        lista[0] = d;
        o[QStringLiteral("desenhos")] = lista;
    };
    struct Caso {
        const char* nome;
        QByteArray lado;
        QByteArray folha;
    };
    QByteArray outraFolha = folha;
    outraFolha.replace("<X>1</X>", "<X>9</X>");
    // If the replacement matched nothing, the first row would pair the side file with its own
    // sheet and prove nothing.
    ASSERT_NE(outraFolha, folha);
    const Caso casos[] = {
        {"another sheet", mudado([](QJsonObject&) {}), outraFolha},
        {"not JSON", "{\"resumo\": ", folha},
        {"an array", "[1, 2]", folha},
        {"a repeated container key", "{\"desenhos\": [], \"desenhos\": []}", folha},
        {"another count", mudado([](QJsonObject& o) {
             // Two kinds are listed where the sheet has three drawings.
             o[QStringLiteral("tipos")] = QJsonArray{1, 2};
         }),
         folha},
        {"another kind", mudado([](QJsonObject& o) {
             // The count still fits; just the last kind differs, 12 in place of 16.
             o[QStringLiteral("tipos")] = QJsonArray{1, 2, 12};
         }),
         folha},
        {"index outside", mudado([&](QJsonObject& o) { primeiro(o, "indice", 7); }), folha},
        {"negative index", mudado([&](QJsonObject& o) { primeiro(o, "indice", -1); }), folha},
        {"kind of another drawing", mudado([&](QJsonObject& o) { primeiro(o, "tipo", 2); }), folha},
        {"a point of three numbers", mudado([&](QJsonObject& o) {
             primeiro(o, "nos", QJsonArray{QJsonArray{1, 2, 3}});
         }),
         folha},
        {"a text for a number", mudado([&](QJsonObject& o) {
             // Four entries are present, but a "4" written as text is not converted to a number.
             primeiro(o, "nos", QJsonArray{QJsonArray{1, 2, 3, QStringLiteral("4")}});
         }),
         folha},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        // Fresh drawings without points, of the same kinds and order as the sheet, so any point
        // found afterwards came from the side file. The pointers own them and the list merely
        // borrows.
        std::unique_ptr<CDesenho> a(comNos(1, {})), b(comNos(2, {})), c(comNos(16, {}));
        QList<CDesenho*> itens{a.get(), b.get(), c.get()};
        EXPECT_FALSE(aplicarNosDesenho(k.lado, k.folha, itens));
        // A refusal must leave every drawing untouched, including those whose entries were in
        // order.
        for (const CDesenho* d : itens) EXPECT_TRUE(d->filhos.empty());
    }
    // The unchanged side file on its own sheet does apply (the table's
    // rows fail for their own reason).
    std::unique_ptr<CDesenho> a(comNos(1, {})), b(comNos(2, {})), c(comNos(16, {}));
    QList<CDesenho*> itens{a.get(), b.get(), c.get()};
    EXPECT_TRUE(aplicarNosDesenho(QJsonDocument(bom).toJson(), folha, itens));
    EXPECT_EQ(a->filhos.size(), 2u);

    // A side file without its sheet is not read.
    QFile::remove(f.pt);
    // Only the sheet was removed, so the side file is still on disk when loading is refused.
    QList<CDesenho*> vazios;
    EXPECT_FALSE(carregarNosDesenho(f.pt, vazios));
}
