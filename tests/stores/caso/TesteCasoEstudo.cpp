// A whole case saved and opened again: "paciente.cef", "paciente.plan" and
// "desenhos.dat" of a study's case folder.
#include "drawings/CEditorDesenhos.h"
#include "stores/CAtor.h"
#include "stores/CDesenho.h"
#include "stores/CFases.h"
#include "stores/CPlanoTratamento.h"
#include "stores/Template.h"
#include "views/slices/CCortesMPR.h"
#include "volume/caso/CasoEstudo.h"

#include "ApoioArmazens.h"
#include "ApoioCasoEstudo.h"
#include "support/AmbienteTeste.h"

#include <gtest/gtest.h>

using ozra::teste::lerArquivo;

namespace {

/// A study with a slice-view set and its drawing editor (which owns the
/// drawings read into it); frees what it was given.
struct EstudoComVistas : EstudoCasoTeste {
    // The base class is built before these members, so the address of its study is already valid
    // here. The editor comes after the slice-view set, and the two are joined in the constructor
    // body.
    CCortesMPR cortes{&estudo};
    CEditorDesenhos editor{&estudo};
    EstudoComVistas() {
        cortes.editorDesenhos = &editor;
        cortes.propriedade = vtkSmartPointer<vtkImageProperty>::New();
        // The study holds a plain pointer to this member. Saving and loading reach the drawings
        // through it, by way of the set's editor.
        estudo.cortes = &cortes;
    }
    ~EstudoComVistas() {
        // The phases, the element records they hold and the plan's implant
        // entries are the store's (it frees them); the scene's elements not.
        qDeleteAll(elementos.elementos);
    }
};

// Fills a study with one or more records for each of the three files, using values the first test
// looks for again. The caller passes a fresh study, because the function appends to lists and the
// tests expect exact sizes.
void montarCaso(EstudoComVistas& e) {
    e.caso.setNome(QString::fromUtf8("Ana Conceição"));
    RegistroCaso::definirTexto(e.caso.dataAtend, QStringLiteral("01/02/2024"));
    e.caso.seqAtend = 31;
    e.caso.angz = 12.5;
    auto* p = new RegistroPonto();
    definirPonto(p, 1, 2, 3);
    // The first three numbers set the point's second end, apart from the end that definirPonto
    // sets. The 6 given here is what the first test reads back as z2.
    p->definir(4, 5, 6, 1);
    p->id = 11;
    p->setNome(QStringLiteral("Medida"));
    p->tamanhoFonteLegenda = 18;
    e.pontos.lista1.append(p);
    auto* q = new RegistroPonto();
    definirPonto(q, 7, 8, 9);
    q->lado = 4;
    e.pontos.lista2.append(q);

    auto* fase = new CFases();
    fase->numero = 11;
    fase->setDescricao(QStringLiteral("Guia"));
    adicionarFasePlano(e.dados.fases(), fase);
    // The phase is put in the plan and also handed to the store, which then frees it. The elements
    // below belong to it by number alone: their fase is 11, as its numero is.
    e.dados.adotarFase(fase);
    auto* curva = new CAtor();
    curva->nome = QStringLiteral("Canal");
    curva->fase = 11;
    curva->tipo = 4;
    curva->curva = std::make_shared<Template>();
    curva->curva->adicionarPonto(0, 1, 1, 1);
    curva->curva->adicionarPonto(0, 2, 2, 2);
    e.elementos.elementos.append(curva);
    auto* implante = new CAtor();
    implante->nome = QStringLiteral("Implante 46");
    // Kind 10 sends this element to the plan's list of implants and not to its phase. After
    // reopening, phase 11 therefore holds one element, the curve, and the implant is found in
    // plano.implantes.
    implante->tipo = 10;
    implante->fase = 11;
    implante->arquivoModelo = QStringLiteral("implantes/i46.stl");
    // 0.1 has no exact binary form, so the later comparison with == holds only if the matrix is
    // written with enough digits to give the same double back.
    implante->matriz[3] = 0.1;
    e.elementos.elementos.append(implante);
    e.elementos.anguloSuperior = 3;
    e.pontos.posicoes[0] = 42;
    // The count says how much of the array is in use, so it has to be set together with the value
    // at index 0.
    e.pontos.quantidadePosicoes = 1;
    e.estudo.planoVSel = 77;

    for (int i = 0; i < 3; ++i) {
        auto* d = new CDesenho();
        d->tipo = 3;
        d->x = i;
        // The texts run from "medida 0 <&>" to "medida 2 <&>". The characters <, & and > must be
        // escaped in the XML, or the file would not be well formed.
        d->texto = QStringLiteral("medida %1 <&>").arg(i);
        d->lado = 3;
        e.editor.desenhos.append(d);
    }
}

}  // namespace

TEST(CasoEstudo, ACaseSavedAndOpenedAgainHoldsEverything) {
    // Kept outside the block so that the path outlives the first study. That study is gone before
    // the second is built, so what the second holds must have come from the files.
    QString pasta;
    {
        EstudoComVistas e;
        montarCaso(e);
        QStringList falhas;
        ASSERT_TRUE(salvarCasoEstudo(&e.estudo, &falhas)) << falhas.join(QLatin1Char('\n')).toStdString();
        for (const char* xml : {"paciente.plan", "desenhos.dat"})
            EXPECT_TRUE(xmllintAceita(e.arquivo(QLatin1String(xml)))) << xml;
        pasta = e.estudo.pastaCaso;
    }
    EstudoComVistas r;
    // Both studies use the default folder name. If they did not resolve to the same folder, the
    // load below would read some other case, so the test stops here.
    ASSERT_EQ(r.estudo.pastaCaso, pasta);
    carregarCasoEstudo(&r.estudo);
    EXPECT_EQ(RegistroCaso::texto(r.caso.paciente), QString::fromUtf8("Ana Conceição"));
    EXPECT_EQ(r.caso.seqAtend, 31);
    EXPECT_EQ(r.caso.angz, 12.5);
    ASSERT_EQ(r.pontos.lista1.size(), 1);
    EXPECT_EQ(r.pontos.lista1[0]->textoNome(), QStringLiteral("Medida"));
    EXPECT_EQ(r.pontos.lista1[0]->z2, 6.0);
    EXPECT_EQ(r.pontos.lista1[0]->tamanhoFonteLegenda, 18.0);
    ASSERT_EQ(r.pontos.lista2.size(), 1);
    EXPECT_EQ(r.pontos.lista2[0]->lado, 4);
    EXPECT_EQ(r.pontos.quantidadePosicoes, 1);
    EXPECT_EQ(r.pontos.posicoes[0], 42.0);
    EXPECT_EQ(r.estudo.planoVSel, 77);
    EXPECT_EQ(r.elementos.anguloSuperior, 3.0);

    const CPlanoTratamento& plano = *r.dados.fases();
    ASSERT_EQ(plano.fases.size(), 1);
    EXPECT_EQ(plano.fases[0]->textoDescricao(), QStringLiteral("Guia"));
    // The implant has the same phase number but is not counted here; it is checked in the plan's
    // own list below.
    ASSERT_EQ(plano.fases[0]->atores.size(), 1);
    EXPECT_EQ(plano.fases[0]->atores[0]->curva->itens.size(), 2);
    ASSERT_EQ(plano.implantes.size(), 1);
    EXPECT_EQ(plano.implantes[0]->arquivoModelo, QStringLiteral("implantes/i46.stl"));
    EXPECT_EQ(plano.implantes[0]->matriz[3], 0.1);

    ASSERT_EQ(r.editor.desenhos.size(), 3);
    EXPECT_EQ(r.editor.desenhos[2]->texto, QStringLiteral("medida 2 <&>"));
    EXPECT_EQ(r.editor.desenhos[1]->x, 1.0);
}

// Three studies follow one another on the same folder: the first saves three drawings, the second
// loads and clears them, and the third shows that the old ones do not come back.
TEST(CasoEstudo, DeletingEveryDrawingAndSavingLeavesNoneOnReopening) {
    {
        EstudoComVistas e;
        montarCaso(e);
        ASSERT_TRUE(salvarCasoEstudo(&e.estudo));
    }
    {
        EstudoComVistas e;
        carregarCasoEstudo(&e.estudo);
        ASSERT_EQ(e.editor.desenhos.size(), 3);
        e.editor.limparDesenhos();
        ASSERT_TRUE(salvarCasoEstudo(&e.estudo));
        // Saving with no drawings must still rewrite the file. If it skipped an empty list, the
        // three drawings of the first save would stay on disk and fail this comparison.
        EXPECT_EQ(lerArquivo(e.arquivo(QStringLiteral("desenhos.dat"))),
                  lerArquivo(dadosTeste(QStringLiteral("desenhos/desenhos_vazio.xml"))));
    }
    EstudoComVistas r;
    carregarCasoEstudo(&r.estudo);
    EXPECT_TRUE(r.editor.desenhos.isEmpty());
}

TEST(CasoEstudo, FailuresAreReportedFileByFile) {
    EXPECT_FALSE(salvarCasoEstudo(nullptr)) << "no study open";
    EstudoComVistas e;
    montarCaso(e);
    // A save without a limit comes first, to put good files on disk. Their bytes are kept so that
    // the failed save can be shown to leave them alone.
    ASSERT_TRUE(salvarCasoEstudo(&e.estudo));
    const QByteArray plano = lerArquivo(e.arquivo(QStringLiteral("paciente.plan")));
    const QByteArray desenhos = lerArquivo(e.arquivo(QStringLiteral("desenhos.dat")));
    QStringList falhas;
    // Starts as true so that the false expected below can only come from the call. The inner block
    // ends the limit before the files are read and compared.
    bool salvo = true;
    {
        ozra::teste::LimiteGravacao limite(900);  // the case file fits, the others do not
        salvo = salvarCasoEstudo(&e.estudo, &falhas);
    }
    EXPECT_FALSE(salvo);
    // Two entries show that a failure in the plan does not stop the save: the drawings are still
    // tried and reported after it, in that order.
    ASSERT_EQ(falhas.size(), 2) << falhas.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(falhas[0].contains(QStringLiteral("paciente.plan")));
    EXPECT_TRUE(falhas[1].contains(QStringLiteral("desenhos.dat")));
    EXPECT_EQ(lerArquivo(e.arquivo(QStringLiteral("paciente.plan"))), plano);
    EXPECT_EQ(lerArquivo(e.arquivo(QStringLiteral("desenhos.dat"))), desenhos);
}
