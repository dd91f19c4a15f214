// The copy of the element list that the project save writes, and the
// property files beside the imported models.
#include "stores/Template.h"
#include "support/AmbienteTeste.h"
#include "views/volume3d/CCrop.h"
#include "views/volume3d/CListaElementos.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <vtkActor.h>
#include <vtkNew.h>

#include <memory>

TEST(CopiaElementos, TheCopyOwnsItsCurveAndCropAndLeavesTheListAsItIs) {
    CListaElementos lista;
    CAtor original;
    original.nome = QStringLiteral("Caminho 1");
    original.curva = new Template();
    original.curva->adicionarPonto(1, 2, 3, 4);
    original.caixaRecorte = new CCrop();
    original.caixaRecorte->xmax = 5;
    original.tipo = 11;
    lista.elementos.append(&original);
    lista.elementos.append(nullptr);
    lista.anguloSuperior = 12;

    CListaElementos* copia = lista.copiar();
    ASSERT_EQ(copia->elementos.size(), 2);
    CAtor* c = copia->elementos[0];
    ASSERT_TRUE(c && c != &original);
    EXPECT_EQ(copia->elementos[1], nullptr);
    EXPECT_EQ(c->nome, original.nome);
    EXPECT_EQ(c->tipo, 11);
    EXPECT_DOUBLE_EQ(copia->anguloSuperior, 12);
    ASSERT_TRUE(c->curva && c->curva != original.curva);
    ASSERT_TRUE(c->caixaRecorte && c->caixaRecorte != original.caixaRecorte);
    c->curva->itens[0].x = 99;
    c->caixaRecorte->xmax = 99;
    EXPECT_DOUBLE_EQ(original.curva->itens[0].x, 2);
    EXPECT_DOUBLE_EQ(original.caixaRecorte->xmax, 5);
    CListaElementos::liberarCopia(copia);
    delete original.curva;
    lista.elementos.clear();
}

TEST(CopiaElementos, OnlyImportedModelsGetAPropertyFile) {
    ozra::teste::aplicacao();
    const QString pasta = ozra::teste::pastaPessoal() + QStringLiteral("/props");
    QDir(pasta).removeRecursively();
    QDir().mkpath(pasta);
    const struct {
        const char* nome;
        bool arquivo;  // the model file exists
        int lado, tipo;
        bool curva, prop;
    } casos[] = {
        {"modelo.stl", true, 0, 0, false, true},  {"panoramico.stl", true, 4, 0, false, false},
        {"implante.stl", true, 0, 10, false, false}, {"curva.stl", true, 0, 11, true, false},
        {"ausente.stl", false, 0, 0, false, false},
    };
    CListaElementos lista;
    std::vector<std::unique_ptr<CAtor>> donos;
    std::vector<vtkSmartPointer<vtkActor>> atores;
    for (const auto& c : casos) {
        auto a = std::make_unique<CAtor>();
        a->nome = pasta + "/" + c.nome;
        if (c.arquivo) ozra::teste::gravarArquivo(a->nome, "solid x\nendsolid x\n");
        a->lado = c.lado;
        a->tipo = c.tipo;
        if (c.curva) a->curva = new Template();
        atores.push_back(vtkSmartPointer<vtkActor>::New());
        atores.back()->SetPosition(1.5, -2, 3);
        a->ator = atores.back();
        lista.elementos.append(a.get());
        donos.push_back(std::move(a));
    }
    // An element named by no path at all gets none either.
    CAtor semCaminho;
    semCaminho.nome = QStringLiteral("modelo");
    semCaminho.ator = atores.front();
    lista.elementos.append(&semCaminho);

    EXPECT_TRUE(salvarPropriedadesElementos(lista).isEmpty());
    for (const auto& c : casos)
        EXPECT_EQ(QFile::exists(pasta + "/" + c.nome + ".prop"), c.prop) << c.nome;
    EXPECT_FALSE(QFile::exists(QStringLiteral("modelo.prop")));
    const QByteArray prop = ozra::teste::lerArquivo(pasta + "/modelo.stl.prop");
    EXPECT_TRUE(prop.startsWith("1.500000 -2.000000 3.000000\n")) << prop.constData();
    for (auto& d : donos) delete d->curva;
    lista.elementos.clear();
}
