// Implants copied into the study, placed, saved in the plan and opened
// again; the hostile stored paths and meshes; templates of the study and
// the curve commands (duplication, closing, occlusogram, Ctrl+D) and the
// recorder's lists, on the phantom study with its slice views and an
// offscreen 3D view.

#include "CenaContornos.h"

#include "app/CInteracaoUsuarioRoteiro.h"
#include "app/ListasPontos.h"
#include "app/RegistroPonto.h"
#include "app/Traducao.h"
#include "stores/CBuildPST.h"
#include "stores/CFases.h"
#include "stores/CPlanoTratamento.h"
#include "stores/CPontosPST.h"
#include "stores/CRelatorios.h"
#include "stores/Ponto.h"
#include "stores/Template.h"
#include "stores/TiposAtor.h"
#include "support/AmbienteTeste.h"
#include "views/volume3d/CListaElementos.h"
#include "views/volume3d/quzVideo.h"
#include "volume/ChaveImplante.h"
#include "volume/ContornosElementos.h"
#include "volume/caso/PlanoTratamentoArquivo.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <vtkCommand.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRendererCollection.h>
#include <vtkTubeFilter.h>

#include <cstdio>
#include <memory>
#include <tuple>
#include <utility>

using namespace ozra::teste;

namespace {

/// Keeps the text of every message the study shows.
class OuvinteImplantes : public OuvinteVistas {
public:
    // Only the first argument, the message text, is kept; the other two strings are dropped. Tests
    // compare the whole list, so both the order and the number of messages count.
    void showMessage(QString msg, QString, QString) override { textos << msg; }
    QStringList textos;
};

/// The phantom scene with a data store, a study folder and the scripted
/// question seam; the study's listener keeps the messages.
class CenaImplantes {
public:
    // The question seam is replaced before the study gets its folder and stores, and the one that
    // was in place is kept for the destructor. The study then receives plain pointers to members
    // of this scene, which the destructor has to take back.
    explicit CenaImplantes(const QString& pasta) {
        antes = CInteracaoUsuario::instalar(&roteiro);
        QDir().mkpath(pasta);
        estudo().pastaEstudo = pasta;
        estudo().dados = &dados;
        estudo().listener = &ouvinte;
        // A real study always has the crossing away from the origin.
        c.e.cortes->moverCortes(20, 30, 40);
    }
    // Members are destroyed in reverse order of declaration, so the listener and the store die
    // before the study inside `c`. Clearing the study's pointers here keeps it from reaching dead
    // objects while it is torn down.
    ~CenaImplantes() {
        estudo().dados = nullptr;
        estudo().listener = nullptr;
        // The earlier seam must be back before `roteiro` is destroyed, or the program-wide pointer
        // would be left on a dead object for the next test.
        CInteracaoUsuario::instalar(antes);
    }
    CVolumeCTR& estudo() { return c.e.estudo; }
    CListaElementos& lista() { return *c.e.estudo.elementos; }
    CPlanoTratamento& plano() { return *dados.fases(); }
    /// A phase of the plan with that number, colour and parent.
    CFases* fase(int numero, int cor = 0, CFases* pai = nullptr) {
        // The new phase goes to the end of the plan, so the line below can fetch it with last().
        // Nothing here makes it the current phase: a test that needs that sets `faseAtual` itself.
        plano().fases.append(new CFases());
        CFases* f = plano().fases.last();
        // Only the child's link to its parent is set. The parent gets no list of children, so a
        // test can build any shape of tree, even a cycle, by writing `pai`.
        std::tie(f->numero, f->cor, f->pai) = std::make_tuple(numero, cor, pai);
        return f;
    }
    /// The texts of the warnings shown since the last call.
    QStringList avisos() {
        // The exchange takes the list and leaves an empty one in the same step, so a test that
        // provokes two warnings in turn sees each in its own call.
        const QList<CInteracaoUsuario::Mensagem> mostradas = std::exchange(roteiro.mostradas, {});
        QStringList r;
        for (const auto& m : mostradas) r << m.texto;
        return r;
    }

    // Declared first so that it is built before and destroyed after the stores, listener and seam
    // below, which its study points to.
    CenaContornos c;
    CBuildPST dados;
    OuvinteImplantes ouvinte;
    CInteracaoUsuarioRoteiro roteiro;
    CInteracaoUsuario* antes = nullptr;
};

// Removes what an earlier run left but does not create the folder: the scene's constructor or
// `stlFora` does that. Each test needs a name of its own, since a shared one would wipe the other
// test's files.
QString pastaTeste(const char* nome) {
    const QString p = pastaPessoal() + QStringLiteral("/implantes-estudo-") + QString::fromLatin1(nome);
    QDir(p).removeRecursively();
    return p;
}

/// An STL post outside the study, under a name with spaces and brackets.
QString stlFora(const QString& pasta, const QString& nome, double comprimento = 10) {
    QDir().mkpath(pasta);
    const QString caminho = QDir(pasta).filePath(nome);
    // Calls without a length give meshes of the same shape, so tests tell such implants apart by
    // file name. The replacement test passes 14 to get a different mesh.
    escreverStl(poste(2, 1.5, comprimento), caminho);
    return caminho;
}

// Hidden files are listed too, so a temporary file with a leading dot would show up. A folder that
// does not exist gives an empty list, just like an empty one.
QStringList arquivosImplantes(const QString& pastaEstudo) {
    return QDir(QDir(pastaEstudo).filePath(QStringLiteral("implantes")))
        .entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

// Compares addresses and gives -1 for an element no longer in the list. An index goes stale as
// soon as an element before it is removed, so tests ask again before each call that takes one.
int indiceDe(CenaImplantes& c, const CAtor* a) {
    return static_cast<int>(c.lista().elementos.indexOf(const_cast<CAtor*>(a)));
}

// A null renderer or prop counts as not contained. A check that something is gone would therefore
// also pass on null, which is why the tests first assert that the same pair is present.
bool contem(vtkRenderer* r, vtkProp* p) {
    return r && p && r->HasViewProp(p);
}

}  // namespace

// --- implants -----------------------------------------------------------------

TEST(ImplantesEstudo, ACopyTakesAUuidAndTheSafeNameUnderImplantes) {
    const QString pasta = pastaTeste("copia");
    CenaImplantes c(pasta + "/estudo");
    const QString origem = stlFora(pasta + "/biblioteca", QStringLiteral("My Implant (4.1).stl"));
    QString caminho, guardado;
    ASSERT_TRUE(c.estudo().copiarImplante(origem, caminho, guardado));
    // A lower-case UUID without braces, an underscore, then the cleaned name: in "My Implant
    // (4.1).stl" the spaces become underscores and the brackets disappear, which gives
    // "My_Implant_4.1.stl".
    static const QRegularExpression forma(QStringLiteral(
        "^implantes/[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}_My_Implant_4\\.1\\.stl$"));
    EXPECT_TRUE(forma.match(guardado).hasMatch()) << guardado.toStdString();
    // The stored name is relative, with a forward slash, and the full path is that name under the
    // study folder, since this scene sets no case folder.
    EXPECT_EQ(caminho, QDir(pasta + "/estudo").filePath(guardado));
    EXPECT_EQ(lerArquivo(caminho), lerArquivo(origem));
    // Only the copy is left in the folder: no temporary file beside it.
    EXPECT_EQ(arquivosImplantes(pasta + "/estudo"), QStringList{QFileInfo(caminho).fileName()});
    // A second copy gets a fresh name.
    QString caminho2, guardado2;
    ASSERT_TRUE(c.estudo().copiarImplante(origem, caminho2, guardado2));
    // The UUID part differs on each copy, so importing the same library file twice cannot
    // overwrite the first copy.
    EXPECT_NE(guardado2, guardado);

    struct Caso {
        const char* nome;
        QString origem, pastaEstudo;
    };
    // Each case breaks one precondition and leaves the others in order, so a refusal can only come
    // from the one named.
    for (const Caso& k :
         {Caso{"empty name", QString(), pasta + "/estudo"},
          Caso{"missing file", pasta + "/nada.stl", pasta + "/estudo"}, Caso{"no study folder", origem, QString()}}) {
        SCOPED_TRACE(k.nome);
        c.estudo().pastaEstudo = k.pastaEstudo;
        // Both outputs start with text in them, which shows that a failed call empties them and
        // does not just leave them alone.
        caminho = guardado = QStringLiteral("old");
        EXPECT_FALSE(c.estudo().copiarImplante(k.origem, caminho, guardado));
        EXPECT_TRUE(caminho.isEmpty());
        EXPECT_TRUE(guardado.isEmpty());
    }
}

TEST(ImplantesEstudo, TheCopyGoesIntoTheCaseFolderAndTheSourceFolderIsLeftAlone) {
    const QString pasta = pastaTeste("caso");
    const QString fonte = pasta + "/serie", caso = pasta + "/serie_imagens";
    CenaImplantes c(fonte);
    c.estudo().pastaCaso = caso;
    gravarArquivo(fonte + "/IM0001.dcm", "DICM");
    // Listed after the slice file is written and before the copy, folders included, so even an
    // empty "implantes" folder created beside the series would be noticed.
    const QStringList antes = QDir(fonte).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    const QString origem = stlFora(pasta + "/biblioteca", QStringLiteral("Conico 4.0x10.stl"));
    QString caminho, guardado;
    ASSERT_TRUE(c.estudo().copiarImplante(origem, caminho, guardado));
    EXPECT_TRUE(guardado.startsWith(QLatin1String("implantes/"))) << guardado.toStdString();
    EXPECT_EQ(caminho, QDir(caso).filePath(guardado));
    EXPECT_EQ(lerArquivo(caminho), lerArquivo(origem));
    EXPECT_EQ(QDir(fonte).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), antes) << "the source folder changed";
    // The stored path names the copy in the case folder...
    EXPECT_EQ(c.estudo().caminhoImplanteGuardado(guardado), QDir::cleanPath(caminho));
    // ...also once the case is opened from its own folder.
    c.estudo().pastaEstudo = caso;
    EXPECT_EQ(c.estudo().caminhoImplanteGuardado(guardado), QDir::cleanPath(caminho));
    // A case saved before kept its copies in the study folder: still found there.
    c.estudo().pastaEstudo = fonte;
    // This file exists in the study folder only, while `pastaCaso` still names the case folder, so
    // the lookup has to consider both places.
    gravarArquivo(fonte + "/implantes/antigo.stl", lerArquivo(origem));
    EXPECT_EQ(c.estudo().caminhoImplanteGuardado(QStringLiteral("implantes/antigo.stl")),
              QDir::cleanPath(fonte + "/implantes/antigo.stl"));
    // Neither: the path in the case folder, which the caller reports missing.
    EXPECT_EQ(c.estudo().caminhoImplanteGuardado(QStringLiteral("implantes/nada.stl")),
              QDir::cleanPath(caso + "/implantes/nada.stl"));
}

TEST(ImplantesEstudo, TheSafeNameKeepsLettersDigitsDashUnderscoreAndDot) {
    struct Caso {
        const char* entrada;
        const char* saida;
    };
    // Spaces turn into underscores; brackets, both kinds of slash and accented letters are
    // dropped, so "ção" shrinks to "o". Two dots come back unchanged and an empty name stays
    // empty: the function invents no name.
    for (const Caso& k : {Caso{"My Implant (4.1).stl", "My_Implant_4.1.stl"}, Caso{"a/b\\c.stl", "abc.stl"},
                          Caso{"implante ção-3.stl", "implante_o-3.stl"}, Caso{"..", ".."}, Caso{"", ""}}) {
        // The literals hold UTF-8 bytes, and reading them as Latin-1 would turn each accented
        // letter into two other characters.
        EXPECT_EQ(nomeArquivoSeguroImplante(QString::fromUtf8(k.entrada)), QString::fromUtf8(k.saida)) << k.entrada;
    }
}

TEST(ImplantesEstudo, AnImportedImplantStandsAtTheCrossingInTheCurrentPhaseAndIsSelected) {
    const QString pasta = pastaTeste("importar");
    CenaImplantes c(pasta + "/estudo");
    // Two phases, one without a colour and one red, cover both sources of an implant's colour.
    // Phase 9 also has the larger number, which decides the case without a current phase further
    // down.
    CFases* semCor = c.fase(7);
    CFases* vermelha = c.fase(9, 0xff0000);
    c.estudo().faseAtual = semCor;
    const QString origem = stlFora(pasta, QStringLiteral("Implante 36.stl"));
    // Cleared right before the import, so that the flag found set afterwards comes from the import
    // and not from building the scene.
    c.estudo().alterado = false;
    CAtor* a = c.estudo().importarImplante(origem);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->tipo, kTipoAtorCaixa);
    EXPECT_EQ(a->fase, 7);
    EXPECT_EQ(a->nome, QStringLiteral("Implante 36"));
    // `arquivoModelo` holds the relative path, the form the plan's entries have in the other
    // tests, while `nomeModelo` holds the absolute path of the mesh on this machine.
    EXPECT_TRUE(a->arquivoModelo.startsWith(QStringLiteral("implantes/")));
    EXPECT_TRUE(QFileInfo(a->nomeModelo).isAbsolute());
    // Without angulation the crossing itself.
    EXPECT_DOUBLE_EQ(a->matriz[3], 20);
    // The matrix is a 4x4 stored row by row, so entries 3, 7 and 11 are the x, y and z of its
    // translation.
    EXPECT_DOUBLE_EQ(a->matriz[7], 30);
    EXPECT_DOUBLE_EQ(a->matriz[11], 40);
    // Colour 0 with a phase that has none: the default 255/204/0.
    EXPECT_EQ(a->cor, 0xffcc00);
    EXPECT_DOUBLE_EQ(a->opacidade, 1);
    EXPECT_EQ(c.estudo().elementoSelecionado, indiceDe(c, a));
    EXPECT_TRUE(c.estudo().alterado);
    // The key joins phase, stored path and name. As the path carries the copy's UUID, two imports
    // of one library file in the same phase still have different keys.
    EXPECT_EQ(chaveImplante(a), QStringLiteral("7|%1|Implante 36").arg(a->arquivoModelo));
    // The slices go through the new implant.
    const Ponto3d cruzamento = c.c.e.cortes->centroCortes();
    EXPECT_DOUBLE_EQ(cruzamento.x, 20);
    EXPECT_DOUBLE_EQ(cruzamento.y, 30);
    EXPECT_DOUBLE_EQ(cruzamento.z, 40);

    // A phase with a colour gives it; no current phase: the largest phase.
    c.estudo().faseAtual = nullptr;
    CAtor* b = c.estudo().importarImplante(origem);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->fase, 9);
    EXPECT_EQ(b->cor, vermelha->cor);

    // An angulated study: the crossing carried back by the angulation.
    auto giro = vtkSmartPointer<vtkTransform>::New();
    giro->RotateZ(90);
    // The study takes its angulation from the volume's user transform, so setting it here is
    // enough to make the study an angulated one.
    c.estudo().volume->SetUserTransform(giro);
    ASSERT_TRUE(c.estudo().transformacaoAngulacao());
    CAtor* g = c.estudo().importarImplante(origem);
    ASSERT_TRUE(g);
    double volta[3];
    // Undoing a quarter turn about z takes (x, y) to (y, -x), so the crossing (20, 30, 40) becomes
    // (30, -20, 40).
    giro->GetInverse()->TransformPoint(std::array<double, 3>{20, 30, 40}.data(), volta);
    EXPECT_NEAR(g->matriz[3], volta[0], 1e-9);
    EXPECT_NEAR(g->matriz[7], volta[1], 1e-9);
    EXPECT_NEAR(g->matriz[11], volta[2], 1e-9);
    // With the numbers above the sum is 10 + 50 = 60. An import that ignored the angulation would
    // give 0, so this rules out a match by chance.
    EXPECT_GT(std::abs(g->matriz[3] - 20) + std::abs(g->matriz[7] - 30), 1) << "the angulation was applied";
    c.estudo().volume->SetUserTransform(nullptr);
}

TEST(ImplantesEstudo, SavedAndOpenedTwiceTheImplantComesBackOnceWhereItWasLeft) {
    const QString pasta = pastaTeste("reabrir");
    const QString estudo = pasta + "/estudo";
    const QString plano = QDir(estudo).filePath(QStringLiteral("paciente.plan"));
    // These outlive the first scene and hold what the implant looked like when it was saved, to
    // compare with each reopening.
    std::array<double, 16> matriz{};
    int cor = 0;
    double opacidade = 0;
    QString chave;
    {
        // The scene lives in a block of its own, so the study is gone before the reopening starts
        // and only the plan file and the copied mesh carry the implant over.
        CenaImplantes c(estudo);
        c.fase(4);
        CAtor* a = c.estudo().importarImplante(stlFora(pasta, QStringLiteral("post.stl")));
        ASSERT_TRUE(a);
        const int i = indiceDe(c, a);
        c.estudo().moverImplante(i, Ponto3d{3, -2, 5});
        // The turn after the move makes the matrix more than a translation, so the rotation
        // entries are tested on the way through the file as well.
        c.estudo().girarImplante(i, 0, 30);
        a->cor = 0x3366cc;
        // The opacity is set on the actor and not in the element's own field, so the save has to
        // read it from the actor for 0.7 to come back.
        a->ator->GetProperty()->SetOpacity(0.7);
        std::copy(a->matriz, a->matriz + 16, matriz.begin());
        cor = a->cor;
        opacidade = 0.7;
        chave = chaveImplante(a);
        QString erro;
        ASSERT_TRUE(salvarPlano(&c.plano(), plano, &c.lista(), &c.estudo(), &erro)) << erro.toStdString();
    }
    // The second pass reads the plan that the first pass saved after opening it, so an implant
    // doubled by one open and save cycle would be counted there.
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez);
        CenaImplantes c(estudo);
        // The order matters: the plan is read first, the store then adopts its phases, and only
        // after that are the implants turned into scene elements.
        carregarPlano(&c.plano(), plano, &c.lista(), &c.estudo());
        c.dados.adotarFasesPlano();
        // Counted after the plan is loaded, so the single extra element comes from opening the
        // implants.
        const int antes = c.lista().elementos.size();
        c.estudo().abrirImplantes();
        // Opening again in the same scene adds nothing.
        c.estudo().abrirImplantes();
        ASSERT_EQ(c.lista().elementos.size(), antes + 1);
        const CAtor* a = c.lista().elementos.last();
        EXPECT_EQ(chaveImplante(a), chave);
        // The 16 values must agree to within a few units in the last place, so a plan file that
        // rounded them to a few decimals would fail here.
        for (int k = 0; k < 16; ++k) EXPECT_DOUBLE_EQ(a->matriz[k], matriz[k]) << k;
        EXPECT_EQ(a->cor, cor);
        EXPECT_DOUBLE_EQ(a->ator->GetProperty()->GetOpacity(), opacidade);
        EXPECT_TRUE(c.ouvinte.textos.isEmpty());
        QString erro;
        ASSERT_TRUE(salvarPlano(&c.plano(), plano, &c.lista(), &c.estudo(), &erro)) << erro.toStdString();
    }
}

TEST(ImplantesEstudo, AMissingOrOutsideFileIsReportedAndTheOthersOpen) {
    const QString pasta = pastaTeste("ausentes");
    // The depth is chosen for the relative paths below: from a/b/estudo, "../../etc/x.stl" climbs
    // to "a" and lands on a/etc/x.stl, a file that exists. Its refusal is thus due to where it
    // lies and not to its absence.
    const QString estudo = pasta + "/a/b/estudo";
    CenaImplantes c(estudo);
    // Files that exist, but outside the study folder.
    stlFora(pasta + "/a/etc", QStringLiteral("x.stl"));
    const QString absoluto = stlFora(pasta + "/abs", QStringLiteral("x.stl"));
    stlFora(estudo + "/implantes", QStringLiteral("bom.stl"));
    // The good entry comes last, so it can only open if the loop goes on after each of the four
    // refusals.
    const QStringList guardados{QStringLiteral("implantes/falta.stl"), QStringLiteral("../../etc/x.stl"), absoluto,
                                QStringLiteral("implantes/../../etc/x.stl"), QStringLiteral("implantes/bom.stl")};
    for (const QString& g : guardados) {
        auto* e = new CAtor();
        e->tipo = kTipoAtorCaixa;
        e->arquivoModelo = g;
        e->nome = QFileInfo(g).completeBaseName();
        c.plano().implantes.append(e);
    }
    // Gives the stored paths of the implants now in the scene. The box type tells them from the
    // other elements, such as the volume's own.
    const auto implantes = [&] {
        QStringList r;
        for (const CAtor* a : c.lista().elementos)
            if (a && a->tipo == kTipoAtorCaixa) r << a->arquivoModelo;
        return r;
    };
    c.estudo().abrirImplantes();
    QStringList esperadas;
    // One message for each of the first four entries, in plan order, showing the path as it is
    // stored and not as it was resolved.
    for (int k = 0; k < 4; ++k)
        esperadas << textoIdioma(QStringLiteral("Implante nao encontrado: %0"), QStringLiteral("Implant not found: %0"))
                         .replace(QStringLiteral("%0"), guardados.at(k));
    EXPECT_EQ(c.ouvinte.textos, esperadas);
    EXPECT_EQ(implantes(), QStringList{QStringLiteral("implantes/bom.stl")});
    // A stored path written with a backslash leads to the same file as one with a forward slash.
    EXPECT_EQ(c.estudo().caminhoImplanteGuardado(QStringLiteral("implantes\\bom.stl")),
              QDir::cleanPath(QDir(estudo).absoluteFilePath(QStringLiteral("implantes/bom.stl"))));
}

TEST(ImplantesEstudo, ADamagedLibraryFileWarnsAndLeavesNoCopy) {
    const QString pasta = pastaTeste("danificado");
    CenaImplantes c(pasta + "/estudo");
    const QString lixo = pasta + "/quebrado.stl";
    // A binary header promising a million triangles with none behind it.
    QByteArray d(80, 'x');
    // A binary STL has 80 header bytes, a 32-bit triangle count, then 50 bytes per triangle. This
    // count calls for 50 million bytes, while the file ends at byte 84.
    const quint32 n = 1000000;
    d.append(reinterpret_cast<const char*>(&n), 4);
    gravarArquivo(lixo, d);
    const int antes = c.lista().elementos.size();
    EXPECT_EQ(c.estudo().importarImplante(lixo), nullptr);
    // These warnings go through the question seam, not through the listener that collects the
    // messages about implants missing from a plan. The list must hold exactly this one.
    EXPECT_EQ(c.avisos(), QStringList{textoIdioma(QStringLiteral("Nao foi possivel abrir o STL do implante."),
                                                  QStringLiteral("Could not open implant STL."))});
    // The import must leave nothing behind, whether the copy is deleted after the failed read or
    // never made.
    EXPECT_TRUE(arquivosImplantes(pasta + "/estudo").isEmpty());
    EXPECT_EQ(c.lista().elementos.size(), antes);

    // A study folder whose "implantes" is a file: the copy fails, and the
    // file stays as it was.
    const QString fechada = pasta + "/fechada";
    // A plain file takes the name the folder needs, so the folder cannot be created and the copy
    // step itself fails, before any mesh is read.
    gravarArquivo(fechada + "/implantes", "not a folder");
    c.estudo().pastaEstudo = fechada;
    EXPECT_EQ(c.estudo().importarImplante(stlFora(pasta, QStringLiteral("ok.stl"))), nullptr);
    EXPECT_EQ(c.avisos(), QStringList{textoIdioma(QStringLiteral("Nao foi possivel copiar o STL do implante."),
                                                  QStringLiteral("Could not copy implant STL."))});
    EXPECT_EQ(lerArquivo(fechada + "/implantes"), QByteArray("not a folder"));
    EXPECT_EQ(c.lista().elementos.size(), antes);
}

TEST(ImplantesEstudo, ReplacingAHiddenImplantKeepsItHiddenSelectedAndPlaced) {
    const QString pasta = pastaTeste("substituir");
    CenaImplantes c(pasta + "/estudo");
    c.fase(3);
    CAtor* velho = c.estudo().importarImplante(stlFora(pasta, QStringLiteral("velho.stl")));
    ASSERT_TRUE(velho);
    c.estudo().moverImplante(indiceDe(c, velho), Ponto3d{4, 0, -3});
    // Colour and opacity are written to the element's own fields, as the replacement is expected
    // to take both over from the old implant.
    velho->cor = 0x00ff00;
    velho->opacidade = 0.5;
    std::array<double, 16> matriz{};
    std::copy(velho->matriz, velho->matriz + 16, matriz.begin());
    // The plan keeps an entry of the old one (as read from the file).
    const std::unique_ptr<CAtor> entrada(velho->copiar());
    // The plan only borrows this entry; the unique_ptr goes on owning it. The pointer is therefore
    // still valid when the test looks for it in the plan after the replacement.
    c.plano().implantes.append(entrada.get());
    c.lista().ocultar(indiceDe(c, velho));
    const int antes = c.lista().elementos.size();

    CAtor* novo = c.estudo().substituirImplante(indiceDe(c, velho), stlFora(pasta, QStringLiteral("novo.stl"), 14));
    ASSERT_TRUE(novo);
    // One element leaves and one arrives, so the count stays the same, but the new one goes to the
    // end and not into the old place. Indices taken before the call no longer hold.
    EXPECT_EQ(c.lista().elementos.size(), antes);
    EXPECT_EQ(c.lista().elementos.indexOf(velho), -1);
    EXPECT_EQ(c.lista().elementos.last(), novo);
    EXPECT_FALSE(c.lista().visivel(indiceDe(c, novo)));
    EXPECT_EQ(novo->status, 1);
    // The selection is an index, so it has to follow the implant to its new place at the end of
    // the list.
    EXPECT_EQ(c.estudo().elementoSelecionado, indiceDe(c, novo));
    for (int k = 0; k < 16; ++k) EXPECT_DOUBLE_EQ(novo->matriz[k], matriz[k]) << k;
    EXPECT_EQ(novo->fase, 3);
    EXPECT_EQ(novo->cor, 0x00ff00);
    EXPECT_DOUBLE_EQ(novo->opacidade, 0.5);
    // The name is the one property taken from the new file; placement, phase, colour, opacity and
    // visibility come from the old implant.
    EXPECT_EQ(novo->nome, QStringLiteral("novo"));
    EXPECT_FALSE(c.plano().implantes.contains(entrada.get())) << "the old plan entry goes";

    // Another kind, a bad index or a missing file: nothing.
    const int n = c.lista().elementos.size();
    // Index 0 is the volume's own element, which is no implant. The next two calls try an index
    // past the end and a mesh file that does not exist.
    EXPECT_EQ(c.estudo().substituirImplante(0, stlFora(pasta, QStringLiteral("x.stl"))), nullptr);
    EXPECT_EQ(c.estudo().substituirImplante(99, stlFora(pasta, QStringLiteral("x.stl"))), nullptr);
    EXPECT_EQ(c.estudo().substituirImplante(indiceDe(c, novo), pasta + "/nada.stl"), nullptr);
    EXPECT_EQ(c.lista().elementos.size(), n);
}

TEST(ImplantesEstudo, RemovingAnImplantTakesItOutOfEveryViewAndThePlan) {
    const QString pasta = pastaTeste("remover");
    CenaImplantes c(pasta + "/estudo");
    CAtor* fica = c.estudo().importarImplante(stlFora(pasta, QStringLiteral("fica.stl")));
    CAtor* a = c.estudo().importarImplante(stlFora(pasta, QStringLiteral("sai.stl")));
    ASSERT_TRUE(a && fica);
    // The plan's entries as read from its file, which the store then holds.
    c.plano().implantes.append(a->copiar());
    c.plano().implantes.append(fica->copiar());
    c.dados.adotarFasesPlano();
    vtkRenderer* r3d = c.c.vista3d.vista->renderizador;
    // `propsVista` is one flat array of props. A simple slot holds a single prop, here the axis in
    // the 3D view; a triple slot is the first of three neighbours, one for each slice view.
    vtkProp* eixo3d = a->propsVista[CAtor::slotSimples(kSimplesEixo3dImplante)];
    ASSERT_TRUE(contem(r3d, a->ator));
    ASSERT_TRUE(contem(r3d, eixo3d));
    // The renderer and prop pairs are noted before the removal, three views by three props, so the
    // checks afterwards do not depend on what the element's slots hold by then.
    std::vector<std::pair<vtkRenderer*, vtkProp*>> nasVistas;
    for (int v = 0; v < 3; ++v)
        for (int triplo : {kTriploSilhuetaImplante, kTriploAlcaImplante, kTriploEixoImplante}) {
            vtkProp* p = a->propsVista[CAtor::slotTriplo(triplo) + v];
            ASSERT_TRUE(contem(c.c.vista(v)->renderer, p)) << v << " " << triplo;
            nasVistas.emplace_back(c.c.vista(v)->renderer, p);
        }
    // The implant imported last is the selected one, so removing it also tests what happens to the
    // selection.
    ASSERT_EQ(c.estudo().elementoSelecionado, indiceDe(c, a));
    c.estudo().alterado = false;

    EXPECT_TRUE(c.estudo().removerImplante(indiceDe(c, a)));
    // The element is still read here after it has left the list, so this test relies on the
    // removal not freeing it at once.
    EXPECT_FALSE(contem(r3d, a->ator));
    EXPECT_FALSE(contem(r3d, eixo3d));
    for (const auto& [r, p] : nasVistas) EXPECT_FALSE(contem(r, p));
    EXPECT_EQ(c.lista().elementos.indexOf(a), -1);
    // One entry is left and its key is that of the other implant, so the plan entry is matched by
    // key: the entries are copies with addresses of their own.
    ASSERT_EQ(c.plano().implantes.size(), 1);
    EXPECT_EQ(chaveImplante(c.plano().implantes.first()), chaveImplante(fica));
    EXPECT_EQ(c.estudo().elementoSelecionado, -1);
    EXPECT_TRUE(c.estudo().alterado);
    // The one left is untouched and still drawn.
    EXPECT_TRUE(contem(r3d, fica->ator));
    EXPECT_FALSE(c.estudo().removerImplante(0)) << "the volume's own element is not an implant";
    EXPECT_FALSE(c.estudo().removerImplante(42));
}

// The slice views draw an imported implant (its silhouette in its colour)
// at the crossing, and draw nothing of it once it is removed.
TEST(ImplantesEstudo, TheSliceViewsDrawAnImportedImplantUntilItIsRemoved) {
    const QString pasta = pastaTeste("pixels");
    CenaImplantes c(pasta + "/estudo");
    // With the crossing at 32 on each axis, the 16 mm post reaches from 24 to 40 in z and its 4 mm
    // width from 30 to 34 in x, the box used below.
    c.c.e.cortes->moverCortes(32, 32, 32);
    CAtor* a = c.estudo().importarImplante(stlFora(pasta, QStringLiteral("poste.stl"), 16));
    ASSERT_TRUE(a);
    a->cor = 0xff00ff;
    // The colour was written straight into the element, so the contours are refreshed before the
    // picture is taken.
    c.estudo().atualizarContornos();
    // The limits leave room for edge pixels blended with the background: strong red and blue with
    // little green still count as magenta.
    const auto magenta = [](const unsigned char* p) { return p[0] > 150 && p[1] < 90 && p[2] > 150; };
    CCorte2d* coronal = c.c.vista(0);
    coronal->renderer->GetRenderWindow()->Render();
    auto q = quadro(coronal->renderer->GetRenderWindow());
    salvarCaptura(q, QStringLiteral("implante-importado-coronal.png"));
    const Mancha m = mancha(q, magenta);
    // The post is 16 mm long along z, 4 mm wide: its outline spans that.
    const double caixa[6] = {30, 34, 32, 32, 24, 40};
    // Projects the box from study millimetres to screen pixels with the view's own camera, so the
    // comparison does not depend on zoom or window size.
    const Mancha esperada = telaDaCaixa(coronal, caixa);
    // With too few matching pixels the extents compared below would mean nothing, so the test
    // stops here.
    ASSERT_GT(m.n, 20);
    EXPECT_NEAR(m.y1 - m.y0, esperada.y1 - esperada.y0, 4);
    EXPECT_NEAR((m.x0 + m.x1) / 2.0, (esperada.x0 + esperada.x1) / 2.0, 3);

    ASSERT_TRUE(c.estudo().removerImplante(indiceDe(c, a)));
    // Without a new render the window would still hold the picture from before the removal.
    coronal->renderer->GetRenderWindow()->Render();
    EXPECT_EQ(mancha(quadro(coronal->renderer->GetRenderWindow()), magenta).n, 0);
}

// --- templates ----------------------------------------------------------------------

namespace {

/// Landmark `id` defined in the store and marked at (x, y, z).
void marcar(CenaImplantes& c, int id, double x, double y, double z) {
    // Two objects share the id: the `Ponto` in the store defines the landmark, and the
    // `RegistroPonto` in the study's list says where it is marked.
    auto* p = new Ponto();
    p->id = id;
    c.dados.pontos()->lista << p;
    auto* r = new RegistroPonto();
    r->id = id;
    definirPonto(r, x, y, z);
    c.estudo().pontos->lista1 << r;
}

}  // namespace

TEST(TemplatesEstudo, AnInsertedTemplateIsACurveOfTheCurrentPhaseColouredLikeItsFirstElement) {
    CenaImplantes c(pastaTeste("template"));
    Template t;
    t.fechada = true;
    // A point with landmark id 0 holds absolute coordinates, so the curve comes out at these
    // positions although no landmark is marked in the scene.
    t.adicionarPonto(0, 10, 12, 30);
    t.adicionarPonto(0, 20, 25, 30);
    t.adicionarPonto(0, 30, 12, 30);
    ASSERT_TRUE(salvarTemplate(QStringLiteral("arco teste.tpt"), t, true));
    CFases* f = c.fase(12, 0x0000ff);
    auto* primeiro = new CAtor();
    // This colour differs from the phase's blue, which shows that the first element of a phase
    // goes before the phase's own colour.
    primeiro->cor = 0x00ff80;
    f->atores << primeiro;
    c.estudo().faseAtual = f;
    // The view clicked last decides where the curve goes; `lado` is checked against this view's
    // number below.
    c.c.e.cortes->corteClicado = c.c.e.cortes->axial;

    CAtor* a = c.estudo().inserirTemplate(QStringLiteral("arco teste"));
    ASSERT_TRUE(a);
    ASSERT_TRUE(a->curva);
    EXPECT_EQ(a->nome, QStringLiteral("arco teste"));
    EXPECT_EQ(a->fase, 12);
    EXPECT_EQ(a->lado, c.c.e.cortes->axial->idVista);
    EXPECT_EQ(a->marca, 1);
    EXPECT_EQ(a->tipo, kTipoAtorGenerico);
    EXPECT_EQ(a->cor, 0x00ff80);
    EXPECT_TRUE(a->curva->fechada);
    ASSERT_EQ(a->curva->itens.size(), 3);
    EXPECT_DOUBLE_EQ(a->curva->itens[1].y, 25);
    EXPECT_TRUE(contem(c.c.e.cortes->axial->renderer, a->ator));
    EXPECT_EQ(c.lista().elementos.last(), a);

    // A hidden phase hides the curve; a phase without elements gives its
    // own colour.
    CFases* oculta = c.fase(13, 0xff0000);
    oculta->mostrar = false;
    c.estudo().faseAtual = oculta;
    // The name is given with its extension here and without it above, and both find the same file.
    CAtor* b = c.estudo().inserirTemplate(QStringLiteral("arco teste.tpt"));
    ASSERT_TRUE(b);
    EXPECT_EQ(b->cor, 0xff0000);
    EXPECT_FALSE(b->ator->GetVisibility());
    EXPECT_EQ(b->status, 1);
    // A name that is not one file of the templates folder, or no file.
    EXPECT_EQ(c.estudo().inserirTemplate(QStringLiteral("../arco teste")), nullptr);
    EXPECT_EQ(c.estudo().inserirTemplate(QStringLiteral("nenhum")), nullptr);
    delete primeiro;
}

// A phase's curve record shown as a tube: a copy on the main view in the
// current phase, sharing the record's points, whose second actor in the 3D
// view draws a tube of the record's thickness.
TEST(TemplatesEstudo, APhaseCurveShowsAsATubeOfItsThicknessInThe3dView) {
    CenaImplantes c(pastaTeste("curva-fase"));
    CAtor registro;
    registro.nome = QStringLiteral("canal da fase");
    registro.cor = 0x00ff00;
    registro.espessura = 1.5;
    registro.opacidade = 0.8;
    // The record is not part of the scene's list. Its points are held by a shared pointer, which
    // lets the shown copy use the very same ones.
    registro.curva = std::make_shared<Template>();
    registro.curva->adicionarPonto(0, 20, 30, 30);
    registro.curva->adicionarPonto(0, 44, 30, 30);
    c.estudo().faseAtual = c.fase(31);
    c.c.e.cortes->corteClicado = c.c.e.cortes->axial;
    CAtor* a = c.estudo().adicionarCurvaFase(&registro);
    ASSERT_TRUE(a);
    EXPECT_EQ(c.lista().elementos.last(), a);
    EXPECT_EQ(a->nome, registro.nome);
    EXPECT_EQ(a->fase, 31);
    EXPECT_EQ(a->lado, c.c.e.cortes->axial->idVista);
    // Compares the pointers, not the points: a later change to the record's points is a change to
    // the shown curve too.
    EXPECT_EQ(a->curva, registro.curva) << "the copy shares the record's points";
    ASSERT_TRUE(a->tubo && a->ator2);
    EXPECT_DOUBLE_EQ(a->tubo->GetRadius(), 1.5);
    EXPECT_EQ(a->tubo->GetNumberOfSides(), 50);
    EXPECT_TRUE(contem(c.c.vista3d.vista->renderizador, a->ator2));
    EXPECT_DOUBLE_EQ(a->ator2->GetProperty()->GetOpacity(), 0.8);
    // Nothing has been rendered yet, so the filter has to be run by hand before its output can be
    // measured.
    a->tubo->Update();
    double b[6];
    a->tubo->GetOutput()->GetBounds(b);
    // The tube runs along the straight curve, its radius around it.
    EXPECT_GT(a->tubo->GetOutput()->GetNumberOfPoints(), 100);
    // The curve runs from x = 20 to x = 44, hence 24 mm; the ends add nothing beyond it.
    EXPECT_NEAR(b[1] - b[0], 24, 0.1);
    // The tube is a polygon of 50 sides, so its width may fall a little short of 3 mm: across the
    // flats it is 3 x cos(3.6°), about 2.994, well inside the tolerance.
    EXPECT_NEAR(b[3] - b[2], 2 * 1.5, 0.05);
    EXPECT_NEAR(b[5] - b[4], 2 * 1.5, 0.05);
    EXPECT_TRUE(a->ator2->GetVisibility());
    registro.curva.reset();
    CAtor semCurva;
    EXPECT_EQ(c.estudo().adicionarCurvaFase(&semCurva), nullptr);
}

TEST(TemplatesEstudo, ACurveSavedAsTemplateStoresOffsetsFromItsLandmarksOrAbsolutePoints) {
    CenaImplantes c(pastaTeste("salvar-template"));
    marcar(c, 5, 10, 20, 30);
    CAtor* curva = c.lista().adicionarCurva(QStringLiteral("curva"));
    ASSERT_TRUE(curva);
    curva->curva->fechada = true;
    curva->adicionarPonto(0, 11, 22, 33);
    curva->adicionarPonto(0, 14, 25, 36);
    const int i = indiceDe(c, curva);
    ASSERT_TRUE(c.estudo().salvarCurvaComoTemplate(i, QStringLiteral("zeros.tpt"), {0, 0}));
    // The id list is shorter than the curve on purpose: only the first point is tied to landmark
    // 5, and the second falls back to id 0 and absolute coordinates.
    ASSERT_TRUE(c.estudo().salvarCurvaComoTemplate(i, QStringLiteral("marco.tpt"), {5}));
    // Read back without the study's landmarks: what the file holds.
    configuracaoGlobal()->volumeAtual = nullptr;
    std::unique_ptr<Template> zeros(carregarTemplate(QStringLiteral("zeros.tpt"), true));
    std::unique_ptr<Template> marco(carregarTemplate(QStringLiteral("marco.tpt"), true));
    // The global pointer is put back before the first ASSERT, because a failed ASSERT leaves the
    // test at once and would leave the pointer null.
    configuracaoGlobal()->volumeAtual = &c.estudo();
    ASSERT_EQ(zeros->itens.size(), 2);
    EXPECT_TRUE(zeros->fechada);
    EXPECT_EQ(zeros->itens[0].idPonto, 0);
    EXPECT_DOUBLE_EQ(zeros->itens[0].x, 11);
    EXPECT_DOUBLE_EQ(zeros->itens[1].z, 36);
    ASSERT_EQ(marco->itens.size(), 2);
    EXPECT_EQ(marco->itens[0].idPonto, 5);
    // The offset is the point less its landmark: (11, 22, 33) - (10, 20, 30) = (1, 2, 3).
    EXPECT_DOUBLE_EQ(marco->itens[0].x, 1);
    EXPECT_DOUBLE_EQ(marco->itens[0].y, 2);
    EXPECT_DOUBLE_EQ(marco->itens[0].z, 3);
    EXPECT_EQ(marco->itens[1].idPonto, 0) << "the id list is shorter than the curve";
    EXPECT_DOUBLE_EQ(marco->itens[1].x, 14);
    EXPECT_FALSE(c.estudo().salvarCurvaComoTemplate(0, QStringLiteral("nada.tpt"), {})) << "no curve";
}

TEST(TemplatesEstudo, ThePanoramicLandmarksComeFromPanTptMadeWithItsEightItems) {
    CenaImplantes c(pastaTeste("pan"));
    // The file has to be absent so that loading the landmarks creates it. The test also ends with
    // a one-item pan.tpt on disk, which a later run could otherwise pick up.
    QFile::remove(caminhoDados(QStringLiteral("templates/pan.tpt")));
    marcar(c, 1, 10, 20, 5);
    marcar(c, 68, 3, -3, 7);  // x + y = 0: not marked
    marcar(c, 35, 5, 6, 7);
    marcar(c, 2, 40, 20, 5);
    c.estudo().pontos->lista2 << new RegistroPonto();  // an old list is replaced
    ASSERT_TRUE(c.estudo().carregarPontosPan());
    configuracaoGlobal()->volumeAtual = nullptr;
    std::unique_ptr<Template> pan(carregarTemplate(QStringLiteral("pan.tpt"), true));
    configuracaoGlobal()->volumeAtual = &c.estudo();
    QList<int> ids;
    for (const ItemTemplate& it : pan->itens) {
        ids << it.idPonto;
        EXPECT_DOUBLE_EQ(it.x + it.y + it.z, 0);
    }
    EXPECT_EQ(ids, (QList<int>{1, 68, 35, 24, 25, 39, 70, 2}));
    QList<int> lista;
    for (const RegistroPonto* r : c.estudo().pontos->lista2) lista << r->id;
    // Of the eight ids in the file, 24, 25, 39 and 70 have no mark in this study and 68 counts as
    // unmarked, which leaves three.
    EXPECT_EQ(lista, (QList<int>{1, 35, 2}));
    EXPECT_DOUBLE_EQ(c.estudo().pontos->lista2.first()->y, 20);

    // The file as it stands is used: a template naming one landmark.
    Template so;
    so.adicionarItem(35);
    ASSERT_TRUE(salvarTemplate(QStringLiteral("pan.tpt"), so, true));
    ASSERT_TRUE(c.estudo().carregarPontosPan());
    // The list shrinks from three landmarks to one, so each load replaces the earlier list and
    // does not add to it.
    ASSERT_EQ(c.estudo().pontos->lista2.size(), 1);
    EXPECT_EQ(c.estudo().pontos->lista2.first()->id, 35);
}

// --- curves -------------------------------------------------------------------------

namespace {

// The closed flag is written directly, without `fecharCurva`, and the curve is rebuilt after the
// points and the flag are in place so that what is drawn matches both.
CAtor* curvaDe(CenaImplantes& c, std::initializer_list<std::array<double, 3>> pontos, bool fechada = false) {
    CAtor* a = c.lista().adicionarCurva(QStringLiteral("arco"));
    for (const auto& p : pontos) a->adicionarPonto(0, p[0], p[1], p[2]);
    a->curva->fechada = fechada;
    c.lista().reconstruirCurva(indiceDe(c, a));
    return a;
}

}  // namespace

TEST(CurvasEstudo, DuplicationMirrorsAboutTheWholeMillimetreLineAndWidensTheArch) {
    CenaImplantes c(pastaTeste("duplicar"));
    CFases* f = c.fase(21);
    struct Caso {
        const char* nome;
        bool espelhar;
        double d;
        std::vector<std::array<double, 3>> entrada, saida;
    };
    // The mirror maps x to 2g - x: with g = 20, 10.7 becomes 40 - 10.7 = 29.3. With both options
    // the side is chosen from the original x: 2 mirrors to 38 and still takes the -5 of the left
    // side, giving 33, while 38 mirrors to 2 and takes +5, giving 7.
    const std::vector<Caso> casos{
        // 10.7 to 30.2: g = (10 + 30) / 2 = 20.
        {"mirror", true, 0, {{10.7, 1, 30}, {25, 8, 30}, {30.2, 2, 31}}, {{29.3, 1, 30}, {15, 8, 30}, {9.8, 2, 31}}},
        // g = 20: left of 10 and right of 30 move sideways, the middle along y.
        {"offset", false, 5, {{2, 0, 30}, {20, 10, 30}, {38, 0, 30}}, {{-3, 0, 30}, {20, 15, 30}, {43, 0, 30}}},
        {"both", true, 5, {{2, 0, 30}, {20, 10, 30}, {38, 0, 30}}, {{33, 0, 30}, {20, 15, 30}, {7, 0, 30}}},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        CAtor* origem = c.lista().adicionarCurva(QStringLiteral("fonte"));
        // The source points carry landmark id 7, while the copy must have id 0 throughout: its
        // points are absolute and no longer follow a landmark.
        for (const auto& p : k.entrada) origem->adicionarPonto(7, p[0], p[1], p[2]);
        origem->curva->fechada = true;
        // The duplication takes its source, the mirror option and the target phase from the
        // study's state; only the name and the distance are passed in. The three are therefore set
        // again for each case.
        c.estudo().elementoSelecionado = indiceDe(c, origem);
        c.estudo().espelharDuplicacao = k.espelhar;
        c.estudo().faseAtual = f;
        CAtor* novo = c.estudo().duplicarCurva(QString(), k.d);
        ASSERT_TRUE(novo);
        EXPECT_EQ(novo->nome, QStringLiteral("fonte"));
        EXPECT_EQ(novo->fase, 21);
        EXPECT_TRUE(novo->curva->fechada);
        ASSERT_EQ(novo->curva->itens.size(), static_cast<int>(k.saida.size()));
        for (size_t j = 0; j < k.saida.size(); ++j) {
            const ItemTemplate& p = novo->curva->itens.at(static_cast<int>(j));
            EXPECT_EQ(p.idPonto, 0);
            EXPECT_NEAR(p.x, k.saida[j][0], 1e-9) << j;
            EXPECT_NEAR(p.y, k.saida[j][1], 1e-9) << j;
            EXPECT_NEAR(p.z, k.saida[j][2], 1e-9) << j;
        }
        // The source is left as it was.
        EXPECT_DOUBLE_EQ(origem->curva->itens.first().x, k.entrada.front()[0]);
    }
    c.estudo().espelharDuplicacao = false;
    EXPECT_EQ(c.estudo().duplicarCurva(QStringLiteral("x"), 0)->nome, QStringLiteral("x"));
    c.estudo().elementoSelecionado = 0;
    EXPECT_EQ(c.estudo().duplicarCurva(QString(), 0), nullptr) << "the volume's element has no curve";
}

TEST(CurvasEstudo, ClosingAClosedCurveMarksNothing) {
    CenaImplantes c(pastaTeste("fechar"));
    CAtor* aberta = curvaDe(c, {{10, 10, 30}, {20, 20, 30}, {30, 10, 30}});
    CAtor* fechada = curvaDe(c, {{10, 10, 30}, {20, 20, 30}, {30, 10, 30}}, true);
    // Cleared once both curves exist, so that building them cannot be taken for a change made by
    // `fecharCurva`.
    c.estudo().alterado = false;
    c.estudo().fecharCurva(indiceDe(c, fechada));
    EXPECT_FALSE(c.estudo().alterado);
    EXPECT_TRUE(fechada->curva->fechada);
    c.estudo().fecharCurva(indiceDe(c, aberta));
    EXPECT_TRUE(c.estudo().alterado);
    EXPECT_TRUE(aberta->curva->fechada);
    c.estudo().alterado = false;
    c.estudo().fecharCurva(-1);
    // Index -1 names no element and index 0 is the volume's own, which has no curve; both calls
    // must return without marking a change.
    c.estudo().fecharCurva(0);
    EXPECT_FALSE(c.estudo().alterado);
}

TEST(CurvasEstudo, TheOcclusogramMovesThePhaseAndItsSubPhasesOnceEvenInACycle) {
    CenaImplantes c(pastaTeste("oclusograma"));
    CFases* sup = c.fase(128);
    CFases* filha = c.fase(300, 0, sup);
    CFases* outra = c.fase(129);
    // The three curves have the same points, so only their phase number can decide which of them
    // move.
    CAtor* a = curvaDe(c, {{10, 10, 30}, {30, 10, 30}});
    CAtor* b = curvaDe(c, {{10, 10, 30}, {30, 10, 30}});
    CAtor* d = curvaDe(c, {{10, 10, 30}, {30, 10, 30}});
    a->fase = 128;
    b->fase = 300;
    d->fase = 129;
    int renders = 0;
    AoRenderizar r(c.c.e.janelas.at(2), [&] { ++renders; });
    int renders3d = 0;
    AoRenderizar r3(c.c.vista3d.janela, [&] { ++renders3d; });
    c.estudo().moverOclusograma(128, 2.5, -1, 4);
    // Phase 300 is not named in the call; its curve moves because the phase's parent is 128.
    for (const CAtor* x : {a, b}) {
        EXPECT_DOUBLE_EQ(x->curva->deslocamentoX, 2.5);
        EXPECT_DOUBLE_EQ(x->curva->deslocamentoY, -1);
        EXPECT_DOUBLE_EQ(x->curva->giro, 4);
    }
    EXPECT_DOUBLE_EQ(d->curva->deslocamentoX, 0);
    EXPECT_GT(renders, 0);
    EXPECT_GT(renders3d, 0);

    // A damaged plan: two phases each the parent of the other.
    sup->pai = filha;
    // Going down from 300 leads to 128 and from there back to 300, so the walk has to remember the
    // phases it has visited or it would never end.
    c.estudo().moverOclusograma(300, 1, 1, 1);
    // The turn was 4 after the first call and is now 1, so a call sets the values and does not add
    // to the earlier ones.
    EXPECT_DOUBLE_EQ(a->curva->giro, 1);
    EXPECT_DOUBLE_EQ(b->curva->giro, 1);
    EXPECT_DOUBLE_EQ(d->curva->giro, 0);
    // The cycle is undone here, so the rest of the test works on a plain tree again.
    sup->pai = nullptr;

    // A phase without curves only renders.
    renders = 0;
    // Number 1129 belongs to no phase of the plan, so there is no curve to move, yet the views are
    // still rendered.
    c.estudo().moverOclusograma(outra->numero + 1000, 9, 9, 9);
    EXPECT_GT(renders, 0);
    for (const CAtor* x : {a, b, d}) EXPECT_NE(x->curva->deslocamentoX, 9);
}

// Ctrl+D pressed in the axial view (the interactor's own key event)
// duplicates the selected curve and shows it.
TEST(CurvasEstudo, CtrlDInASliceViewDuplicatesTheSelectedCurve) {
    CenaImplantes c(pastaTeste("ctrl-d"));
    CAtor* a = curvaDe(c, {{12, 12, 30}, {32, 40, 30}, {52, 12, 30}});
    c.estudo().elementoSelecionado = indiceDe(c, a);
    const int antes = c.lista().elementos.size();
    CCorte2d* axial = c.c.e.cortes->axial;
    ASSERT_TRUE(axial->interactor);
    int renders = 0;
    AoRenderizar r(c.c.e.janelas.at(2), [&] { ++renders; });
    // Toolkits report Ctrl+D as control character 4, with the key symbol still "d" and the first
    // argument saying that Ctrl is down.
    axial->interactor->SetKeyEventInformation(1, 0, 4, 1, "d");
    axial->interactor->InvokeEvent(vtkCommand::KeyPressEvent);
    // The interactor keeps the last key state, so it is cleared to stop Ctrl from counting as held
    // in what follows.
    axial->interactor->SetKeyEventInformation(0, 0, 0, 0, nullptr);
    ASSERT_EQ(c.lista().elementos.size(), antes + 1);
    const CAtor* copia = c.lista().elementos.last();
    ASSERT_TRUE(copia->curva);
    EXPECT_EQ(copia->nome, a->nome);
    ASSERT_EQ(copia->curva->itens.size(), 3);
    // The middle point keeps y = 40, so the copy lies exactly on its source, neither shifted nor
    // mirrored.
    EXPECT_DOUBLE_EQ(copia->curva->itens[1].y, 40);
    EXPECT_GT(renders, 0);
    // Without Ctrl, "d" duplicates nothing.
    axial->interactor->SetKeyEventInformation(0, 0, 'd', 1, "d");
    axial->interactor->InvokeEvent(vtkCommand::KeyPressEvent);
    EXPECT_EQ(c.lista().elementos.size(), antes + 1);
}

// --- the recorder's hand-over -------------------------------------------------------------

TEST(VideoEstudo, TheRecorderNeedsAWindowAndANameAndGetsTheSettingsInOrder) {
    CenaImplantes c(pastaTeste("video"));
    CVolumeCTR& e = c.estudo();
    struct Caso {
        const char* nome;
        bool janela;
        const char* arquivo;
        bool resultado;
        const char* linha;
    };
    const QString pasta = pastaTeste("video-saida");
    QDir().mkpath(pasta);
    // The cases below point into this buffer, so it has to stay alive and unchanged until the loop
    // ends.
    const QByteArray png = QFile::encodeName(pasta + "/giro.png");
    for (const Caso& k :
         {Caso{"no window", false, png.constData(), false, "quzVideo::Update: Please set render window"},
          Caso{"no name", true, "", false, "quzVideo::Update: Please set filename"},
          Caso{"null name", true, nullptr, false, "quzVideo::Update: Please set filename"},
          Caso{"both", true, png.constData(), true, ""}}) {
        SCOPED_TRACE(k.nome);
        // This second reference keeps the window alive while the view's own pointer is null, so it
        // can be put back after the call.
        vtkSmartPointer<vtkRenderWindow> janela = c.c.vista3d.vista->janela;
        if (!k.janela) c.c.vista3d.vista->janela = nullptr;
        testing::internal::CaptureStderr();
        const bool ok = e.gravarVideo(k.arquivo, 7, 33, 1, 3);
        const std::string erro = testing::internal::GetCapturedStderr();
        // Restored before the checks, so the next case starts with its window whatever happens in
        // this one.
        c.c.vista3d.vista->janela = janela;
        EXPECT_EQ(ok, k.resultado);
        // An empty line in the table means that the recorder must say nothing at all; otherwise
        // the message has to appear as a full line on the error stream.
        if (*k.linha)
            EXPECT_NE(erro.find(std::string(k.linha) + "\n"), std::string::npos) << erro;
        else
            EXPECT_EQ(erro.find("quzVideo::Update"), std::string::npos) << erro;
        // The settings reach the recorder even when it refuses to record, so they are checked in
        // all the cases: 7, 33, 1 and 3 are the four numbers passed to `gravarVideo`, in that
        // order.
        EXPECT_EQ(e.video->taxa(), 7);
        EXPECT_EQ(e.video->qualidade(), 33);
        EXPECT_EQ(e.video->eixoVertical(), 1);
        EXPECT_EQ(e.video->quadros(), 3);
        EXPECT_EQ(e.video->renderWindow(), k.janela ? c.c.vista3d.janela.Get() : nullptr);
    }
    EXPECT_EQ(e.video->escritor(), quzVideo::kEscritorPng);
    // The frames are written as separate pictures: a number goes between the name and its
    // extension.
    EXPECT_TRUE(QFileInfo::exists(pasta + "/giro_0001.png"));
}

TEST(VideoEstudo, AStandInSeesTheFiltersLoadedAndTheAnalysesAppliedInOrderUntilCleared) {
    CenaImplantes c(pastaTeste("video-listas"));
    CVolumeCTR& e = c.estudo();
    QStringList vistos;
    // The recorder's hooks stand in for the study's loaders; each notes the
    // frame it comes before (the recorder's frame counter).
    e.video->carregarFiltro = [&](const QString& f) {
        vistos << QStringLiteral("%1 filtro ").arg(e.video->quadroAtual()) + f;
    };
    // The analysis is noted by its id only. The study's list holds pointers to `r1` and `r2`,
    // which therefore have to live through each recording that uses them.
    e.video->aplicarRelatorio = [&](CRelatorios* r) {
        vistos << QStringLiteral("%1 relatorio %2").arg(e.video->quadroAtual()).arg(r->id);
    };
    CRelatorios r1{}, r2{};
    r1.id = 11;
    r2.id = 22;
    e.adicionarFiltroVideo("/f/a.flt");
    // Filters and analyses are added in turn, and analysis 22 before 11, so the result can tell
    // the grouping by kind and the order of adding from an order by id. The null entries at the
    // end must not take a share of the frames.
    e.adicionarRelatorioVideo(&r2);
    e.adicionarFiltroVideo("/f/b.flt");
    e.adicionarRelatorioVideo(&r1);
    e.adicionarFiltroVideo(nullptr);
    e.adicionarRelatorioVideo(nullptr);
    const QByteArray arquivo = QFile::encodeName(pastaTeste("video-listas-saida") + ".png");
    // Eight frames, four items: the filters first, then the analyses, two
    // frames each, in the order they were listed.
    ASSERT_TRUE(e.gravarVideo(arquivo.constData(), 10, 20, 0, 8));
    const QStringList ordem{"0 filtro /f/a.flt", "2 filtro /f/b.flt", "4 relatorio 22", "6 relatorio 11"};
    EXPECT_EQ(vistos, ordem);
    // The lists last from one recording to the next ...
    vistos.clear();
    ASSERT_TRUE(e.gravarVideo(arquivo.constData(), 10, 20, 0, 8));
    EXPECT_EQ(vistos, ordem);
    // ... until they are cleared, each on its own; the shares follow.
    e.limparFiltrosVideo();
    vistos.clear();
    ASSERT_TRUE(e.gravarVideo(arquivo.constData(), 10, 20, 0, 8));
    // Two items over the same eight frames get four each, so the second now starts at frame 4
    // instead of 6.
    EXPECT_EQ(vistos, (QStringList{"0 relatorio 22", "4 relatorio 11"}));
    e.limparRelatoriosVideo();
    vistos.clear();
    ASSERT_TRUE(e.gravarVideo(arquivo.constData(), 10, 20, 0, 8));
    EXPECT_TRUE(vistos.isEmpty());
    // Fewer frames than items: an item whose share starts past the last
    // frame is never shown.
    e.adicionarFiltroVideo("/f/a.flt");
    e.adicionarFiltroVideo("/f/b.flt");
    e.adicionarFiltroVideo("/f/c.flt");
    ASSERT_TRUE(e.gravarVideo(arquivo.constData(), 10, 20, 0, 2));
    // Each filter gets one frame, so the third would start at frame 2, while the last of two
    // frames is number 1.
    EXPECT_EQ(vistos, (QStringList{"0 filtro /f/a.flt", "1 filtro /f/b.flt"}));
}
