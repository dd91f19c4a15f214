// The treatment-plan file "paciente.plan": the whole document against a
// hand-written one, the round trip field by field, damaged documents and
// the sections' reading rules.
#include "app/CInteracaoUsuarioRoteiro.h"
#include "app/CPosicao.h"
#include "stores/CAtor.h"
#include "stores/CFases.h"
#include "stores/CListaCortes.h"
#include "stores/CPlanoTratamento.h"
#include "stores/Template.h"
#include "views/slices/CCorte2d.h"
#include "views/slices/CCortesMPR.h"
#include "views/slices/CFatiaCTR.h"
#include "views/volume3d/CVolume3d.h"
#include "volume/caso/PlanoTratamentoArquivo.h"

#include "ApoioArmazens.h"
#include "ApoioCasoEstudo.h"
#include "support/AmbienteTeste.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using ozra::teste::gravarArquivo;
using ozra::teste::lerArquivo;

namespace {

/// Frees what a plan read from a file holds (phases, their elements and
/// curves, implants) and what a study was given.
void liberar(CPlanoTratamento& plano) {
    // The elements are reached through their phases, so they are deleted before the phases are.
    // Curves are held by shared_ptr and go with the element that holds them.
    for (CFases* f : plano.fases) {
        qDeleteAll(f->atores);
    }
    qDeleteAll(plano.fases);
    qDeleteAll(plano.implantes);
    plano.fases.clear();
    // This list points at phases that are also in plano.fases, as the round-trip test shows. It is
    // cleared and not deleted from, since a second delete would free the same phases twice.
    plano.fasesArquivo.clear();
    plano.implantes.clear();
}

/// The scene elements, phases, curves and settings of the hand-written
/// plan, owned for the test.
struct CenaPlano {
    // Owns what ator() makes. The study's scene list receives the same pointers but not the duty
    // to free them, so a test must not delete the scene's elements as well.
    ListaDona<CAtor> atores;
    CPosicao posicao;
    CCortesMPR cortes;
    CCorte2d axial;
    CVolume3d volume3d;

    // Makes an element and records it in atores without placing it in a scene; montar or the test
    // copies the pointers over. With comCurva the element gets an empty curve, which differs from
    // having no curve at all.
    CAtor* ator(const QString& nome, int fase, int lado, int tipo, bool comCurva) {
        auto* a = new CAtor();
        a->nome = nome;
        a->fase = fase;
        a->lado = lado;
        a->tipo = tipo;
        if (comCurva) a->curva = std::make_shared<Template>();
        atores.append(a);
        return a;
    }

    // Builds the study whose saved plan must equal the stored document byte for byte. A change to
    // a value or to the order of an append here also needs a change in that document and in the
    // field checks of the round-trip test.
    void montar(EstudoCasoTeste& e) {
        CPlanoTratamento& plano = *e.dados.fases();
        auto* f1 = new CFases();
        f1->numero = 10;
        f1->setDescricao(QString::fromUtf8("Planejamento ç"));
        f1->ordem = 1;
        f1->ferramentaPadrao = 3;
        f1->cor = 255;
        f1->setAjuda(QStringLiteral("Ajuda <x>"));
        textoParaStd(f1, QStringLiteral("Ponto=1;2\nLegenda1=L"));
        // Set to true on purpose: the reading side must give false again, so this shows that the
        // flag is not restored.
        f1->concluido = true;
        f1->setIcone(QStringLiteral("laudo.png"));
        auto* f2 = new CFases();
        f2->numero = 11;
        f2->mostrar = false;
        f2->setDescricao(QStringLiteral("Modelo"));
        f2->ordem = 2;
        f2->tipoElemento = 5;
        f2->elemento = 1;
        // The parent is added to the plan before this phase. The reader looks for a parent among
        // the phases already read, so the opposite order would lose the link.
        f2->pai = f1;
        // A full path inside the study's folder. The plan keeps the bare name, and the reader
        // gives back "modelo.stl".
        f2->setArquivo(e.arquivo(QStringLiteral("modelo.stl")));
        f2->destacar = true;
        f2->relatorio = 4;
        f2->variaveis = QStringLiteral("A=1");
        f2->achado = QStringLiteral("carie");
        f2->regiao = QStringLiteral("11");
        f2->posicao = &posicao;
        f2->indexPosicao = 7;  // the file holds its place in the study's list
        adicionarFasePlano(&plano, f1);
        adicionarFasePlano(&plano, f2);
        e.dados.posicoes()->append(&posicao);

        // The one element of phase 10 that is expected in the file. It has a side, a kind and a
        // curve with two points.
        CAtor* curva = ator(QStringLiteral("Curva A"), 10, 1, 3, true);
        curva->espessura = 2.5;
        curva->cor = 0xFF0000;
        curva->regiao = QStringLiteral("36");
        curva->marcas = {1.5, 2.5};
        curva->curva->adicionarPonto(0, 1.5, 2, 3.25);
        curva->curva->adicionarPonto(0, 4, 5, 6.125);
        // Elements that the plan never holds.
        ator(QStringLiteral("segmento"), 10, 1, 14, true);
        // This element and the next two are of the same phase, side and kind as "Curva A", so
        // their names alone keep them out. They vary in language, letter case, accents and a
        // trailing space.
        ator(QStringLiteral("Canal Mandibular (IA) direito"), 10, 1, 3, true);
        ator(QString::fromUtf8("SEGMENTAÇÃO DO CANAL MANDIBULAR"), 10, 1, 3, true);
        ator(QStringLiteral("Mandibular Canal Segmentation "), 10, 1, 3, true);
        // Kind 0 and no curve leave nothing to write for this one. The next has a curve, but its
        // phase 12 is not in the plan.
        ator(QStringLiteral("solto"), 10, 0, 0, false);
        ator(QStringLiteral("de outra fase"), 12, 1, 3, true);
        // An element without a curve that is written all the same, as kind 11. Its side is 4
        // because the reader takes orientation and scale for that side, and both are checked after
        // the round trip.
        CAtor* modelo = ator(QStringLiteral("Modelo"), 11, 4, 11, false);
        modelo->status = 1;
        modelo->contorno = true;
        modelo->cor = 0x00FF00;
        modelo->opacidade = 0.5;
        // Has more digits than a phase element keeps: with six significant digits it comes back as
        // 1234.57.
        modelo->volumeCubico = 1234.5678;
        modelo->tamanhoLegenda = 12;
        modelo->respeitaAngular = false;
        modelo->medida = true;
        modelo->posicao[0] = 10;
        modelo->posicao[1] = -20;
        modelo->posicao[2] = 30.5;
        modelo->orientacao[1] = 90;
        modelo->escala[2] = 2;
        for (int i = 0; i < 2; ++i) {  // the same implant twice: written once
            CAtor* implante = ator(QStringLiteral("Implante 36"), 11, 0, 10, false);
            implante->arquivoModelo = QStringLiteral("C:/implantes/i.stl");
            implante->cor = 255;
            // Implants do not follow the six-digit rule of the phase elements, so this value must
            // come back as exactly the same double.
            implante->opacidade = 0.8;
            implante->centroLocal[0] = 0.5;
            implante->centroLocal[1] = 1;
            implante->centroLocal[2] = 1.5;
            // The matrix is stored row by row, so indices 3, 7 and 11 are the last column of the
            // first three rows, which holds the translation. The other values keep the identity.
            implante->matriz[3] = 10.5;
            implante->matriz[7] = 20;
            implante->matriz[11] = -30;
        }
        // The scene gets the elements in the order they were made, including those the plan must
        // leave out, so the choice is made by the save.
        for (CAtor* a : atores) e.elementos.elementos.append(a);

        e.elementos.reposicao.giroCirurgicoSup = 2.5;
        e.elementos.anguloSuperior = 1.25;
        e.elementos.anguloInferior = -3;
        e.pontos.posicoes[0] = 10.5;
        e.pontos.posicoes[1] = 20;
        e.pontos.quantidadePosicoes = 2;

        auto* obq = new CListaCortes();
        obq->angx = 1;
        obq->angy = 2;
        obq->angz = 3;
        obq->alturaCorte = 50;
        obq->meioArco = 0.5;
        // The name goes into a fixed Latin-1 field, where the accented letter takes one byte.
        // Reading it back through nomeCurva must restore that letter.
        ozra::binario::definirCampo(obq->nome, QString::fromUtf8("Mandíbula"), ozra::binario::Codificacao::Latin1);
        obq->adicionarPosicao(5);
        // The study frees its positions and their records.
        auto* noObliquo = new CAtor();
        // This record has no curve and is not in atores. It belongs to the oblique position, which
        // the study frees, so adding it to the scene's owner too would free it twice.
        noObliquo->nome = QStringLiteral("Implante");
        noObliquo->posicao[0] = 1;
        noObliquo->posicao[1] = 2;
        noObliquo->posicao[2] = 3;
        noObliquo->orientacao[2] = 90;
        noObliquo->opacidade = 0.5;
        obq->elementos.append(noObliquo);
        e.estudo.posicoes.append(obq);

        cortes.propriedade = vtkSmartPointer<vtkImageProperty>::New();
        cortes.propriedade->SetColorWindow(4000);
        cortes.propriedade->SetColorLevel(1000);
        cortes.propriedade->SetAmbient(0.5);
        cortes.propriedade->SetDiffuse(0.8);
        cortes.propriedade->SetOpacity(1);
        // These three reach the file as the filter settings of the slices and return in the
        // study's configuration as filtrompr 1, qtdfiltrompr 3 and raiofiltrompr 1.5.
        axial.nitidezLigada = 1;
        axial.nitidez = 3;
        axial.raio = 1.5;
        cortes.axial = &axial;
        e.estudo.cortes = &cortes;
        volume3d.faixaPaciente = 2;
        e.estudo.volume3d = &volume3d;

        RegistroCaso::definirTexto(e.caso.nome, QStringLiteral("Caso"));
        // Sets the patient's name, a field apart from caso.nome above. The ampersand and the
        // accent test the escaping and the encoding of the case header.
        e.caso.setNome(QStringLiteral("João & Maria"));
        RegistroCaso::definirTexto(e.caso.dataNasc, QStringLiteral("25/12/1980"));
        e.caso.sexo = 'F';
        RegistroCaso::definirTexto(e.caso.indicacao, QStringLiteral("Dr. X"));
        RegistroCaso::definirTexto(e.caso.dataAtend, QStringLiteral("03/04/2024"));
        e.caso.idRaca = 1;
        e.caso.seqAtend = 99;
        RegistroCaso::definirTexto(e.caso.aparelho, QStringLiteral("Scanner"));
        e.caso.centrox = 100;
        e.caso.centroy = 120.5;
        e.caso.centroz = 80;
        RegistroCaso::definirTexto(e.caso.clinica, QString::fromUtf8("Clínica"));
        RegistroCaso::definirTexto(e.caso.idclinica, QStringLiteral("42"));
        RegistroCaso::definirTexto(e.caso.uuid, QStringLiteral("u-1"));
        // The two summary rows carry an apostrophe, a caret, an ampersand and angle brackets, so a
        // missing escape would show in the comparison or break the document.
        e.dados.resumoDicom()->append(
            {QStringLiteral("0010,0010"), QStringLiteral("Patient's Name"), QStringLiteral("DOE^JOHN")});
        e.dados.resumoDicom()->append(
            {QStringLiteral("0008,0060"), QStringLiteral("Modality"), QStringLiteral("CT & <X>")});
    }

    ~CenaPlano() = default;
};

/// A study into which a plan is read: a fresh data store holding one saved
/// view state, fresh lists.
struct EstudoLeitura {
    EstudoCasoTeste e;
    CPosicao posicao;
    CVolume3d volume3d;
    // Runs before the members are destroyed, while the data store still exists. What the load
    // created is freed here and the lists are emptied, so the store is left with no pointers to
    // deleted phases.
    ~EstudoLeitura() { liberar(*e.dados.fases()); }
    EstudoLeitura() {
        // Gives index 0 a meaning when a plan is read: a phase with IndexPosicao 0 gets this
        // object, and one with a higher index gets none unless a test adds more.
        e.dados.posicoes()->append(&posicao);
        e.estudo.volume3d = &volume3d;
    }
    void ler(const QString& caminho) { carregarPlano(e.dados.fases(), caminho, &e.elementos, &e.estudo); }
};

/// Reads a document given as text into a fresh study.
QString gravarPlano(const QByteArray& xml) {
    // The same path is used at each call, so a second document replaces the first. The tests pass
    // the result straight to ler, which reads it before another one is written.
    const QString arquivo = QDir::home().filePath(QStringLiteral("lido.plan"));
    gravarArquivo(arquivo, xml);
    return arquivo;
}

// Wraps a fragment in the root element alone. There is no XML declaration, so the tests that use
// it also show that the reader does not need one.
QByteArray documento(const QByteArray& corpo) {
    return "<ArrayOfFase>" + corpo + "</ArrayOfFase>";
}

// Counts the messages that contain the excerpt, whatever the letter case. A message counts once
// even if it repeats the excerpt. Callers add up a Portuguese and an English excerpt, so the count
// does not depend on the language shown.
int avisos(const CInteracaoUsuarioRoteiro& r, const char* trecho) {
    int n = 0;
    for (const auto& m : r.mostradas)
        if (m.texto.contains(QLatin1String(trecho), Qt::CaseInsensitive)) ++n;
    return n;
}

struct Roteiro {
    CInteracaoUsuarioRoteiro r;
    CInteracaoUsuario* antes;
    // Installing returns the handler that was active, which the destructor puts back. r is
    // declared before antes, so it is already built when its address is passed here.
    Roteiro() : antes(CInteracaoUsuario::instalar(&r)) {}
    ~Roteiro() { CInteracaoUsuario::instalar(antes); }
};

}  // namespace

TEST(PlanoTratamento, WritesTheHandWrittenDocumentAndReadsItBackFieldByField) {
    QString caminho;
    {
        EstudoCasoTeste e;
        CenaPlano cena;
        cena.montar(e);
        caminho = e.arquivo(QStringLiteral("paciente.plan"));
        QString erro;
        ASSERT_TRUE(salvarPlano(e.dados.fases(), caminho, &e.elementos, &e.estudo, &erro)) << erro.toStdString();
        EXPECT_EQ(lerArquivo(caminho), lerArquivo(dadosTeste(QStringLiteral("plano/paciente.plan"))));
        EXPECT_TRUE(xmllintAceita(caminho));
        // The phases were added to the plan but not handed to the store with adotarFase, so the
        // test deletes them. Their elements belong to cena and must not be deleted here.
        qDeleteAll(e.dados.fases()->fases);
    }
    // Installed before the read so that messages land in a list instead of a dialog. An empty list
    // afterwards proves that a sound plan is read without a warning.
    Roteiro roteiro;
    EstudoLeitura l;
    l.e.pontos.posicoes[0] = 99;  // the file's selection replaces the study's
    l.e.pontos.quantidadePosicoes = 1;
    l.ler(caminho);
    EXPECT_TRUE(roteiro.r.mostradas.isEmpty());

    const CPlanoTratamento& plano = *l.e.dados.fases();
    ASSERT_EQ(plano.fases.size(), 2);
    const CFases& f1 = *plano.fases[0];
    const CFases& f2 = *plano.fases[1];
    EXPECT_EQ(f1.numero, 10);
    EXPECT_TRUE(f1.mostrar);
    EXPECT_EQ(f1.textoDescricao(), QString::fromUtf8("Planejamento ç"));
    EXPECT_EQ(std::make_tuple(f1.ordem, f1.ferramentaPadrao, f1.cor), std::make_tuple(1, 3, 255));
    EXPECT_EQ(f1.textoAjuda(), QStringLiteral("Ajuda <x>"));
    EXPECT_EQ(f1.textoAnotacao(), QStringLiteral("Ponto=1;2\nLegenda1=L"));
    EXPECT_FALSE(f1.concluido) << "a phase read from the file is not done";
    EXPECT_EQ(f1.textoIcone(), QStringLiteral("laudo.png"));
    EXPECT_EQ(f1.pai, nullptr);
    EXPECT_TRUE(f1.textoArquivo().isEmpty());
    EXPECT_EQ(f1.posicao, nullptr);
    // The first phase was saved without variables being set, and "Nada=0" is what it then reads
    // back as.
    EXPECT_EQ(f1.variaveis, QStringLiteral("Nada=0"));
    EXPECT_FALSE(f2.mostrar);
    EXPECT_EQ(f2.pai, &f1);
    EXPECT_EQ(f2.textoArquivo(), QStringLiteral("modelo.stl"));
    EXPECT_EQ(std::make_tuple(f2.tipoElemento, f2.elemento, f2.relatorio), std::make_tuple(5, 1, 4));
    EXPECT_TRUE(f2.destacar);
    EXPECT_EQ(f2.variaveis, QStringLiteral("A=1"));
    EXPECT_EQ(f2.achado, QStringLiteral("carie"));
    EXPECT_EQ(f2.regiao, QStringLiteral("11"));
    // The study had 7 stored in this phase, but the file carries the place of its view state in
    // the list. That list had one entry, so the index is 0.
    EXPECT_EQ(f2.indexPosicao, 0);
    // The link is made again with the reader's own list: index 0 gives the object of this study,
    // not the one that was saved.
    EXPECT_EQ(f2.posicao, &l.posicao);
    // Holds the phases that name a file. The first phase has none, so just the second is listed.
    EXPECT_EQ(plano.fasesArquivo, QList<CFases*>({plano.fases[1]}));

    ASSERT_EQ(f1.atores.size(), 1);
    const CAtor& c = *f1.atores[0];
    EXPECT_EQ(c.nome, QStringLiteral("Curva A"));
    EXPECT_EQ(std::make_tuple(c.fase, c.lado, c.tipo, c.cor), std::make_tuple(10, 1, 3, 0xFF0000));
    EXPECT_EQ(c.espessura, 2.5);
    EXPECT_EQ(c.regiao, QStringLiteral("36"));
    EXPECT_EQ(c.marcas, QList<double>({1.5, 2.5}));
    ASSERT_NE(c.curva, nullptr);
    EXPECT_FALSE(c.curva->fechada);
    ASSERT_EQ(c.curva->itens.size(), 2);
    EXPECT_EQ(std::make_tuple(c.curva->itens[1].x, c.curva->itens[1].y, c.curva->itens[1].z),
              std::make_tuple(4.0, 5.0, 6.125));
    ASSERT_EQ(f2.atores.size(), 1);
    const CAtor& m = *f2.atores[0];
    EXPECT_EQ(std::make_tuple(m.lado, m.status, m.tipo, m.cor), std::make_tuple(4, 1, 11, 0x00FF00));
    EXPECT_TRUE(m.contorno && m.medida);
    EXPECT_FALSE(m.respeitaAngular);
    EXPECT_EQ(m.opacidade, 0.5);
    EXPECT_EQ(m.volumeCubico, 1234.57) << "reals keep six significant digits";
    EXPECT_EQ(m.tamanhoLegenda, 12.0);
    EXPECT_EQ(std::make_tuple(m.posicao[0], m.posicao[1], m.posicao[2]), std::make_tuple(10.0, -20.0, 30.5));
    EXPECT_EQ(m.orientacao[1], 90.0);
    EXPECT_EQ(m.escala[2], 2.0);
    // The element was saved with no curve and comes back with an empty one, so code that handles
    // elements read from a plan finds a curve object here.
    EXPECT_TRUE(m.curva && m.curva->itens.isEmpty());

    // Two equal implants were in the scene, and one is read back. It is also absent from the
    // second phase's elements, which hold the model alone.
    ASSERT_EQ(plano.implantes.size(), 1);
    const CAtor& i = *plano.implantes[0];
    EXPECT_EQ(i.tipo, 10);
    EXPECT_EQ(i.nome, QStringLiteral("Implante 36"));
    EXPECT_EQ(i.arquivoModelo, QStringLiteral("C:/implantes/i.stl"));
    EXPECT_EQ(std::make_tuple(i.fase, i.cor), std::make_tuple(11, 255));
    EXPECT_EQ(i.opacidade, 0.8) << "implants keep every digit";
    EXPECT_EQ(std::make_tuple(i.centroLocal[0], i.centroLocal[1], i.centroLocal[2]), std::make_tuple(0.5, 1.0, 1.5));
    // The identity with the translation 10.5, 20, -30 in the last column, in the same row order as
    // the file. All 16 values are compared, so a transposed matrix would fail.
    const double matriz[16] = {1, 0, 0, 10.5, 0, 1, 0, 20, 0, 0, 1, -30, 0, 0, 0, 1};
    for (int k = 0; k < 16; ++k) EXPECT_EQ(i.matriz[k], matriz[k]) << k;

    EXPECT_EQ(l.e.elementos.reposicao.giroCirurgicoSup, 2.5);
    EXPECT_EQ(l.e.elementos.anguloSuperior, 1.25);
    EXPECT_EQ(l.e.elementos.anguloInferior, -3.0);
    ASSERT_EQ(l.e.pontos.quantidadePosicoes, 2);
    EXPECT_EQ(l.e.pontos.posicoes[0], 10.5);
    EXPECT_EQ(l.e.pontos.posicoes[1], 20.0);

    ASSERT_EQ(l.e.estudo.posicoes.size(), 1);
    const CListaCortes& o = *l.e.estudo.posicoes[0];
    // montar gives the position no number of its own, so it is known by its place in the list,
    // counted from 0.
    EXPECT_EQ(o.idobq, 0);
    EXPECT_EQ(std::make_tuple(o.angx, o.angy, o.angz, o.alturaCorte, o.meioArco),
              std::make_tuple(1.0, 2.0, 3.0, 50.0, 0.5));
    EXPECT_EQ(nomeCurva(&o), QString::fromUtf8("Mandíbula"));
    EXPECT_EQ(QString::fromLatin1(o.legenda2), QStringLiteral("D"));
    EXPECT_TRUE(o.espelharAntes);
    EXPECT_FALSE(o.espelharDepois);
    EXPECT_EQ(o.selecao, QList<double>({5.0}));
    ASSERT_EQ(o.elementos.size(), 1);
    EXPECT_EQ(o.elementos[0]->nome, QStringLiteral("Implante"));
    EXPECT_EQ(o.elementos[0]->orientacao[2], 90.0);
    EXPECT_EQ(o.elementos[0]->posicao[1], 2.0);

    EXPECT_EQ(std::make_tuple(l.e.estudo.planoHSel, l.e.estudo.planoVSel), std::make_tuple(24, 36));
    // The reading study has no slice-view set, so the window, level and filter values are looked
    // for in its configuration.
    EXPECT_EQ(l.e.config.colorWindow, 4000.0);
    EXPECT_EQ(l.e.config.colorLevel, 1000.0);
    EXPECT_EQ(l.e.config.difuso, 0.8);
    EXPECT_EQ(std::make_tuple(l.e.config.filtrompr, l.e.config.qtdfiltrompr, l.e.config.raiofiltrompr),
              std::make_tuple(1, 3, 1.5));

    EXPECT_EQ(RegistroCaso::texto(l.e.caso.paciente), QStringLiteral("João & Maria"));
    EXPECT_EQ(RegistroCaso::texto(l.e.caso.clinica), QString::fromUtf8("Clínica"));
    EXPECT_EQ(l.e.caso.sexo, 'F');
    EXPECT_EQ(std::make_tuple(l.e.caso.idRaca, l.e.caso.seqAtend), std::make_tuple(1, 99));
    EXPECT_EQ(l.e.caso.centroy, 120.5);
    EXPECT_EQ(RegistroCaso::texto(l.e.caso.uuid), QStringLiteral("u-1"));
    EXPECT_EQ(l.volume3d.faixaPaciente, 2);
    ASSERT_EQ(l.e.dados.resumoDicom()->size(), 2);
    EXPECT_EQ(l.e.dados.resumoDicom()->at(1).valor, QStringLiteral("CT & <X>"));
    EXPECT_EQ(l.e.dados.resumoDicom()->at(0).nome, QStringLiteral("Patient's Name"));
}

// Cuts the stored plan at steps of 37 bytes and reads what is left. The expected number of phases
// and warnings is worked out from the place of the cut relative to the tags.
TEST(PlanoTratamento, ADocumentCutAnywhereGivesThePhasesBeforeTheCutAndWarnsAtMostOnce) {
    const QByteArray inteiro = lerArquivo(dadosTeste(QStringLiteral("plano/paciente.plan")));
    // The 7 is the length of "</Fase>", so the value points just past the tag. A cut at that very
    // byte leaves the phase complete.
    const int fimFase1 = inteiro.indexOf("</Fase>") + 7;
    const int fimFase2 = inteiro.indexOf("</Fase>", fimFase1) + 7;
    const int inicioFase2 = inteiro.indexOf("<Fase>", fimFase1);
    const int inicioDicom = inteiro.indexOf("<DicomInfo>");
    const int fimDicom = inteiro.indexOf("</DicomInfo>") + 12;
    for (int corte = 0; corte < inteiro.size(); corte += 37) {
        SCOPED_TRACE(corte);
        Roteiro roteiro;
        EstudoLeitura l;
        l.ler(gravarPlano(inteiro.left(corte)));
        const int fases = l.e.dados.fases()->fases.size();
        // A phase counts from the moment its opening tag is whole. If the first "<Fase>" began at
        // byte 100, a cut at 105 would leave "<Fase" and give no phase, while a cut at 106 would
        // give one.
        const int esperadas = corte < inteiro.indexOf("<Fase>") + 6 ? 0 : corte < inicioFase2 + 6 ? 1 : 2;
        EXPECT_EQ(fases, esperadas);
        const int avisosFase = avisos(roteiro.r, "Paciente.plan com erro") + avisos(roteiro.r, "contains errors");
        // The range starts after the opening tag and ends before the closing one is complete. A
        // cut there leaves a phase that was begun but not finished, and that gives exactly one
        // warning; a cut between phases gives none.
        const bool dentroDeFase = (corte >= inteiro.indexOf("<Fase>") + 6 && corte < fimFase1) ||
                                  (corte >= inicioFase2 + 6 && corte < fimFase2);
        EXPECT_EQ(avisosFase, dentroDeFase ? 1 : 0);
        const int avisosDicom = avisos(roteiro.r, "corrompido") + avisos(roteiro.r, "corrupted");
        // The summary section follows the same rule with a message of its own: 11 and 12 are the
        // lengths of its opening and closing tags.
        EXPECT_EQ(avisosDicom, corte >= inicioDicom + 11 && corte < fimDicom ? 1 : 0);
        if (corte > fimFase2) {
            // Once the second phase is closed, damage further on must not cost it the element it
            // already holds.
            EXPECT_EQ(l.e.dados.fases()->fases[1]->atores.size(), 1);
        }
    }
}

TEST(PlanoTratamento, TheSelectionIsReplacedAndNeverOverflows) {
    QByteArray muitos = "<selecao>";
    // Writes the values 0 to 599, more than the array can hold, so that the value at an index
    // equals the index.
    for (int i = 0; i < 600; ++i) muitos += "<corteSelecionado>" + QByteArray::number(i) + "</corteSelecionado>";
    muitos += "</selecao>";
    EstudoLeitura l;
    // Two positions are marked as in use beforehand. If the reader appended to them, the file's
    // values would be shifted by two and index 499 would not hold 499.
    l.e.pontos.quantidadePosicoes = 2;
    l.ler(gravarPlano(documento(muitos)));
    EXPECT_EQ(l.e.pontos.quantidadePosicoes, ListasPontos::MAX_POSICOES);
    // Shows which values are kept when there are too many: the first ones in the file stay, and
    // the later ones are dropped without overwriting them.
    EXPECT_EQ(l.e.pontos.posicoes[499], 499.0);

    // A count left out of range by someone else is not trusted either.
    EstudoLeitura m;
    // The count is far beyond the array. Were it used as the next place to write, the write would
    // land outside the array; starting again from zero gives a count of 1.
    m.e.pontos.quantidadePosicoes = 100000;
    m.ler(gravarPlano(documento("<selecao><corteSelecionado>3</corteSelecionado></selecao>")));
    EXPECT_EQ(m.e.pontos.quantidadePosicoes, 1);
    EXPECT_EQ(m.e.pontos.posicoes[0], 3.0);
}

TEST(PlanoTratamento, PhaseAndElementReadingRules) {
    EstudoLeitura l;
    // One document carries many small cases. The first phase has seven elements, each for its own
    // rule, and the later phases test the parent and the index of the view state. The checks below
    // follow the same order.
    l.ler(gravarPlano(documento(
        "<Fase><Id>1</Id><Pai>99</Pai><IndexPosicao>5</IndexPosicao><TipoImagem>3</TipoImagem><Concluido>1</Concluido>"
        "<Mostrar>2</Mostrar><Atores>"
        "<Ator><Nome>a</Nome><MostraMedida>1</MostraMedida></Ator>"
        "<Ator><Nome>b</Nome><MostraMedida>0</MostraMedida></Ator>"
        "<Ator><Nome>MM</Nome></Ator>"
        "<Ator><Nome>c</Nome><Tipo>3</Tipo><MostraMedida>2</MostraMedida></Ator>"
        "<Ator><Comprimento>12.5</Comprimento><Itens><bz><ponto>9</ponto><x>1</x></bz><bz><x>2</x></bz>"
        "<bz><x>3</x></bz></Itens></Ator>"
        "<Ator><Lado>2</Lado><Orientacao0>45</Orientacao0><Escala1>3</Escala1><Posicao2>7</Posicao2>"
        "<RespeitaAngular>2</RespeitaAngular><Fechado>1</Fechado><Contorno>5</Contorno></Ator>"
        "<Ator><Lado>4</Lado><Orientacao0>45</Orientacao0><Escala1>3</Escala1></Ator>"
        "</Atores></Fase>"
        "<Fase><Id>2</Id><Pai>1</Pai><IndexPosicao>-1</IndexPosicao></Fase>"
        "<Fase><Id>3</Id><Pai>4</Pai></Fase><Fase><Id>4</Id></Fase>")));
    const QList<CFases*>& fases = l.e.dados.fases()->fases;
    ASSERT_EQ(fases.size(), 4);
    EXPECT_EQ(fases[0]->pai, nullptr) << "no phase 99 before it";
    // The index is kept as read even though it leads nowhere: the reader's list has one entry, so
    // index 5 gives no view state.
    EXPECT_EQ(fases[0]->indexPosicao, 5);
    EXPECT_EQ(fases[0]->posicao, nullptr) << "outside the saved view states";
    EXPECT_EQ(fases[0]->tipoImagem, 3);
    EXPECT_FALSE(fases[0]->concluido);
    // Mostrar is 2 in the file and counts as true. MostraMedida and RespeitaAngular are stricter,
    // since 2 gives false for them.
    EXPECT_TRUE(fases[0]->mostrar);
    EXPECT_EQ(fases[1]->pai, fases[0]);
    EXPECT_EQ(fases[1]->posicao, nullptr);
    // Phase 3 names phase 4, which exists but comes later in the file. The search looks back and
    // not ahead, so the link stays empty.
    EXPECT_EQ(fases[2]->pai, nullptr) << "a parent must come before its children";

    const QList<CAtor*>& a = fases[0]->atores;
    ASSERT_EQ(a.size(), 7);
    // None of the elements states a phase; they take the number of the phase that encloses them.
    for (const CAtor* e : a) EXPECT_EQ(e->fase, 1);
    // These two elements have no kind in the file. MostraMedida decides it: 1 gives kind 12 and 0
    // gives kind 11.
    EXPECT_EQ(a[0]->tipo, 12);
    EXPECT_EQ(a[1]->tipo, 11);
    EXPECT_TRUE(a[2]->medida) << "a name \"mm\" shows the measurement";
    EXPECT_FALSE(a[3]->medida) << "only 1 is true";
    // The file says kind 3, but the MostraMedida that follows replaces it. Its value 2 is not 1,
    // so the result is 11.
    EXPECT_EQ(a[3]->tipo, 11);
    // The element has a length, so it is limited to two points: the third, with x equal to 3, is
    // dropped.
    ASSERT_EQ(a[4]->curva->itens.size(), 2) << "a two-point segment of fixed length";
    EXPECT_EQ(a[4]->curva->itens[1].x, 2.0);
    // The file gives this point the number 9, and that number is not taken over.
    EXPECT_EQ(a[4]->curva->itens[0].idPonto, 0);
    EXPECT_EQ(a[5]->orientacao[0], 0.0) << "orientation only for lado 4";
    EXPECT_EQ(a[5]->escala[1], 1.0);
    // Side 2 loses its orientation and scale but keeps its position, so the rule on sides covers
    // the first two alone. The last element repeats them with side 4 and keeps both.
    EXPECT_EQ(a[5]->posicao[2], 7.0);
    EXPECT_FALSE(a[5]->respeitaAngular);
    EXPECT_TRUE(a[5]->curva->fechada);
    EXPECT_TRUE(a[5]->contorno);
    EXPECT_EQ(a[6]->orientacao[0], 45.0);
    EXPECT_EQ(a[6]->escala[1], 3.0);
}

TEST(PlanoTratamento, PhaseWritingRules) {
    EstudoCasoTeste e;
    CenaPlano cena;
    CPlanoTratamento& plano = *e.dados.fases();
    // A phase's view state is written as its place in the study's list of
    // saved view states (the list "posicao.dat" holds), whatever its stored
    // index and even when the list is not in plan order; a file outside the
    // plan's folder keeps its path.
    CPosicao p1, p2;
    // The order of these two appends sets the indices expected in the file: p1 is 0 and p2 is 1.
    e.dados.posicoes()->append(&p1);
    e.dados.posicoes()->append(&p2);
    for (int n = 0; n < 3; ++n) {
        auto* f = new CFases();
        f->numero = n;
        // A misleading value that must not reach the file. If the save wrote the stored index, 9
        // would appear in place of 0 and 1.
        f->indexPosicao = 9;
        plano.fases.append(f);
    }
    // The first phase uses the second view state and the last phase the first, so the indices run
    // against plan order. The middle phase has none and must be written without an index element.
    plano.fases[0]->posicao = &p2;
    plano.fases[2]->posicao = &p1;
    plano.fases[0]->setArquivo(QStringLiteral("/outro/lugar/m.stl"));
    // A Windows path with backslashes whose folder has the same name as the study's. It is cut to
    // "m.stl", while the path above, in another folder, is kept whole.
    plano.fases[1]->setArquivo(QStringLiteral("C:\\casos\\estudo_imagens\\m.stl"));
    // Both elements lack a curve and differ in kind: 0 is left out and 4 is written. They belong
    // to phase 0, which exists, so the phase number is not what decides.
    cena.ator(QStringLiteral("solto"), 0, 0, 0, false);
    cena.ator(QStringLiteral("canal"), 0, 0, 4, false);
    for (CAtor* a : cena.atores) e.elementos.elementos.append(a);
    const QString caminho = e.arquivo(QStringLiteral("paciente.plan"));
    ASSERT_TRUE(salvarPlano(&plano, caminho, &e.elementos, &e.estudo));
    const QByteArray xml = lerArquivo(caminho);
    // Everything needed is now in xml or on disk. The phases are freed here because this test
    // added them straight to the plan, and the list is cleared so that it keeps no pointers to
    // them.
    qDeleteAll(plano.fases);
    plano.fases.clear();
    {
        EstudoLeitura l;
        CPosicao q2;
        // Added after the view state that EstudoLeitura supplies, so index 1 is q2 and index 0 is
        // l.posicao. The first phase must then get q2 and the last l.posicao, as before the save.
        l.e.dados.posicoes()->append(&q2);  // the list as the case folder holds it
        l.ler(caminho);
        const QList<CFases*>& f = l.e.dados.fases()->fases;
        ASSERT_EQ(f.size(), 3);
        EXPECT_EQ(f[0]->posicao, &q2);
        EXPECT_EQ(f[1]->posicao, nullptr);
        EXPECT_EQ(f[2]->posicao, &l.posicao);
    }
    EXPECT_TRUE(xml.startsWith("<?xml version=\"1.0\"?>\r\n<ArrayOfFase xmlns:xsi=\"?\" xmlns:xsd=\"?\">\r\n"));
    EXPECT_EQ(xml.count("<IndexPosicao>0</IndexPosicao>"), 1);
    EXPECT_EQ(xml.count("<IndexPosicao>1</IndexPosicao>"), 1);
    // With one index of 0 and one of 1, a total of two proves that the phase without a view state
    // has no element, not even one with -1.
    EXPECT_EQ(xml.count("<IndexPosicao>"), 2);
    EXPECT_TRUE(xml.contains("<NomeArquivo>/outro/lugar/m.stl</NomeArquivo>"));
    EXPECT_TRUE(xml.contains("<NomeArquivo>m.stl</NomeArquivo>"));
    EXPECT_FALSE(xml.contains("<Pai>"));
    EXPECT_FALSE(xml.contains("<Nome>solto</Nome>"));
    EXPECT_TRUE(xml.contains("<Nome>canal</Nome>")) << "kind 4 is written without a curve";
    EXPECT_FALSE(xml.contains("<config>")) << "no slice-view set";
}

TEST(PlanoTratamento, ImplantsAreKeptAndReadByTheirRules) {
    EstudoCasoTeste e;
    CenaPlano cena;
    CPlanoTratamento& plano = *e.dados.fases();
    // An implant read before and not placed in the scene is written again.
    CAtor* guardado = cena.ator(QStringLiteral("Antigo"), 3, 0, 10, false);
    guardado->arquivoModelo = QStringLiteral("C:/m/a.stl");
    // Placed in the plan's list but not in the scene, as happens when a plan was read and its
    // implants were not loaded. A save that looked at the scene alone would lose it.
    plano.implantes.append(guardado);
    const QString caminho = e.arquivo(QStringLiteral("paciente.plan"));
    ASSERT_TRUE(salvarPlano(&plano, caminho, &e.elementos, &e.estudo));
    const QByteArray xml = lerArquivo(caminho);
    // The identifier joins phase number, model file and name. In the round-trip test, two implants
    // that agree in all three are written once.
    EXPECT_TRUE(xml.contains("<Id>3|C:/m/a.stl|Antigo</Id>"));
    EXPECT_TRUE(xml.contains("<Matriz>1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1</Matriz>"));
    // cena owns this element, so the list is emptied without deleting.
    plano.implantes.clear();

    EstudoLeitura l;
    // The first implant has no name, uneven spaces, a word among the matrix numbers, too few
    // values and an unknown element. The second has a name and an opacity of its own.
    l.ler(gravarPlano(
        documento("<Implantes><Implante><Arquivo>C:/m/Implante_4x10.v2.stl</Arquivo><CentroLocal> 1.5  2 </CentroLocal>"
                  "<Matriz>2 x 3</Matriz><Extra>ignorado</Extra></Implante>"
                  "<Implante><Nome>N</Nome><Arquivo>C:\\m\\b.stl</Arquivo><Opacidade>0.25</Opacidade></Implante>"
                  "</Implantes>")));
    const QList<CAtor*>& i = l.e.dados.fases()->implantes;
    ASSERT_EQ(i.size(), 2);
    // Without a name in the file, it is taken from the model's file name up to the first dot, so
    // "Implante_4x10.v2.stl" gives "Implante_4x10" and ".v2" is lost too.
    EXPECT_EQ(i[0]->nome, QStringLiteral("Implante_4x10"));
    EXPECT_EQ(i[0]->tipo, 10);
    EXPECT_EQ(i[0]->opacidade, 1.0);
    // Extra spaces do not produce empty values: 1.5 and 2 fill the first two places, and the
    // missing third stays 0.
    EXPECT_EQ(std::make_tuple(i[0]->centroLocal[0], i[0]->centroLocal[1], i[0]->centroLocal[2]),
              std::make_tuple(1.5, 2.0, 0.0));
    // From "2 x 3" the unreadable word becomes 0 but still uses up its place, so 3 lands at index
    // 2. Places with no value keep the identity, hence 1 at indices 5 and 15.
    EXPECT_EQ(std::make_tuple(i[0]->matriz[0], i[0]->matriz[1], i[0]->matriz[2], i[0]->matriz[5], i[0]->matriz[15]),
              std::make_tuple(2.0, 0.0, 3.0, 1.0, 1.0));
    EXPECT_EQ(i[1]->nome, QStringLiteral("N"));
    EXPECT_EQ(i[1]->opacidade, 0.25);
}

TEST(PlanoTratamento, ViewSettingsReadingRules) {
    EstudoLeitura l;
    // The study's positions before, with a record of the reader's: the
    // file's replace them, and they are freed.
    auto* anterior = new CListaCortes();
    auto* registro = new CAtor();
    registro->curva = std::make_shared<Template>();
    // Watches the curve without keeping it alive. The record holds the one shared_ptr, so the
    // pointer expires exactly when the record is destroyed.
    const std::weak_ptr<Template> curvaAnterior = registro->curva;
    anterior->elementos.append(registro);
    l.e.estudo.posicoes.append(anterior);
    l.e.estudo.planoHSel = 7;
    // Each section gives some values and omits others, to separate what is replaced from what is
    // kept. The first name is split into two literals because a letter b right after a hexadecimal
    // escape would be read as part of that escape.
    l.ler(gravarPlano(
        documento("<Reposicao><giroCirurgicoSup>2.5</giroCirurgicoSup></Reposicao>"
                  "<Angulo><inferior>4</inferior></Angulo>"
                  "<obliquo><curvaObq><nome>Mand\xc3\xaf\xc2\xbf\xc2\xbd"
                  "bula</nome><meioArco>nan</meioArco>"
                  "<legenda1>Xy</legenda1><legenda2></legenda2><espelharAntes>0</espelharAntes>"
                  "<selecao><corteSelecionado>3</corteSelecionado><corteSelecionado>1</corteSelecionado>"
                  "<corteSelecionado>3</corteSelecionado></selecao></curvaObq>"
                  "<curvaObq><nome>Posi\xc3\xaf\xc2\xbf\xc2\xbd\xc3\xaf\xc2\xbf\xc2\xbdo Natural</nome></curvaObq>"
                  "<curvaObq><idobq>7</idobq><nome>" +
                  QByteArray(80, 'n') +
                  "</nome></curvaObq></obliquo>"
                  "<varios><planovsel>40</planovsel></varios>"
                  "<config><colorLevel>300</colorLevel><filtrocts>1</filtrocts></config>")));
    EXPECT_TRUE(curvaAnterior.expired()) << "the earlier positions were not freed";
    const Reposicao& r = l.e.elementos.reposicao;
    EXPECT_EQ(r.giroCirurgicoSup, 2.5);
    // Adds up three fields the section did not mention; they are expected to be zero.
    EXPECT_EQ(r.cirurgicoSupX + r.giroTerapeuticoInf + r.terapeuticoInfY, 0.0);
    EXPECT_EQ(l.e.elementos.anguloSuperior, 0.0);
    EXPECT_EQ(l.e.elementos.anguloInferior, 4.0);
    const QList<CListaCortes*>& o = l.e.estudo.posicoes;
    ASSERT_EQ(o.size(), 3);
    // The first two curves have no number and get their place, 0 and 1. The third states 7 and
    // keeps it, although its place is 2.
    EXPECT_EQ(o[0]->idobq, 0);
    EXPECT_EQ(o[1]->idobq, 1);
    EXPECT_EQ(o[2]->idobq, 7);
    // The first two names arrive damaged in the document and must be read as these known names,
    // accents included.
    EXPECT_EQ(nomeCurva(o[0]), QString::fromUtf8("Mandíbula"));
    EXPECT_EQ(nomeCurva(o[1]), QString::fromUtf8("Posição Natural"));
    // Of the 80 letters in the file, 51 remain.
    EXPECT_EQ(nomeCurva(o[2]), QString(51, QLatin1Char('n'))) << "cut to the field";
    // The text "nan" must not enter the geometry as a number that spoils later sums; it is read as
    // 0.
    EXPECT_EQ(o[0]->meioArco, 0.0);
    // A legend holds one character, so "Xy" gives "X". An element that is present but empty clears
    // the legend, while one that is absent leaves the default, "E" for the third.
    EXPECT_EQ(QString::fromLatin1(o[0]->legenda1), QStringLiteral("X"));
    EXPECT_EQ(QString::fromLatin1(o[0]->legenda2), QString());
    EXPECT_EQ(QString::fromLatin1(o[0]->legenda3), QStringLiteral("E"));
    EXPECT_FALSE(o[0]->espelharAntes);
    EXPECT_EQ(o[0]->selecao, QList<double>({3.0, 1.0, 3.0})) << "in file order, repeats kept";
    // The file has a vertical plane but no horizontal one, so the 7 set before the read stays.
    EXPECT_EQ(l.e.estudo.planoHSel, 7);
    EXPECT_EQ(l.e.estudo.planoVSel, 40);
    EXPECT_EQ(l.e.config.colorLevel, 300.0);
    // The section gives a level without a window, and the window keeps its default of 5000 instead
    // of dropping to zero.
    EXPECT_EQ(l.e.config.colorWindow, 5000.0);
    EXPECT_EQ(l.e.config.filtrocts, 1);

    // An empty section is still a section: it replaces the earlier positions with none, and their
    // records must be freed just as when new ones arrive.
    EstudoLeitura vazio;
    vazio.e.estudo.posicoes.append(new CListaCortes());
    vazio.e.estudo.posicoes.first()->elementos.append(new CAtor());
    vazio.e.estudo.posicoes.first()->elementos.first()->curva = std::make_shared<Template>();
    const std::weak_ptr<Template> curvaVazia = vazio.e.estudo.posicoes.first()->elementos.first()->curva;
    vazio.ler(gravarPlano(documento("<obliquo/>")));
    EXPECT_TRUE(vazio.e.estudo.posicoes.isEmpty());
    EXPECT_TRUE(curvaVazia.expired());
}

TEST(PlanoTratamento, ConfigHoldsTheCrossSectionWindowsOnlyWhenTheyExist) {
    EstudoCasoTeste e;
    // This set has no image property, unlike the one montar builds. The save must cope with that
    // and writes the window as 5000.
    CCortesMPR cortes(&e.estudo);
    e.estudo.cortes = &cortes;
    const QString caminho = e.arquivo(QStringLiteral("paciente.plan"));
    ASSERT_TRUE(salvarPlano(e.dados.fases(), caminho, &e.elementos, &e.estudo));
    QByteArray xml = lerArquivo(caminho);
    EXPECT_TRUE(xml.contains("<colorWindow>5000</colorWindow>"));
    // The closing tag comes straight after the slice filter's radius, which shows that nothing
    // about the cross sections was written after it.
    EXPECT_TRUE(xml.contains("<raiofiltrompr>0</raiofiltrompr>\r\n    </config>"));
    CFatiaCTR fatias;
    fatias.panoramica.filtroLigado = 1;
    fatias.panoramica.quantidadeFiltro = 4;
    fatias.cortes.raioFiltro = 2.5;
    e.estudo.fatCTR = &fatias;
    // The same study is saved to the same path again, so the difference between the two texts
    // comes from the windows added in between.
    ASSERT_TRUE(salvarPlano(e.dados.fases(), caminho, &e.elementos, &e.estudo));
    xml = lerArquivo(caminho);
    EXPECT_TRUE(xml.contains("<filtropan>1</filtropan>\r\n        <qtdfiltropan>4</qtdfiltropan>"));
    EXPECT_TRUE(xml.contains("<raiofiltrocts>2.5</raiofiltrocts>\r\n    </config>"));
}

TEST(PlanoTratamento, CaseHeaderAndAttachments) {
    EstudoLeitura l;
    // Starts from an empty header. One field is then filled that the document does not mention, to
    // show that reading a header changes just the fields it contains.
    l.e.caso.limpar();
    RegistroCaso::definirTexto(l.e.caso.indicacao, QStringLiteral("fica"));
    l.e.dados.resumoDicom()->append({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    l.ler(gravarPlano(documento("<projeto><sexo>Masculino</sexo><paciente>" + QByteArray(60, 'p') +
                                "</paciente></projeto><DicomInfo/>")));
    // The field is a single character, so the word in the file is reduced to its first letter.
    EXPECT_EQ(l.e.caso.sexo, 'M');
    EXPECT_EQ(RegistroCaso::texto(l.e.caso.indicacao), QStringLiteral("fica"));
    // The file has 60 letters and the field keeps 49. A longer name is cut instead of running into
    // the next field.
    EXPECT_EQ(RegistroCaso::texto(l.e.caso.paciente), QString(49, QLatin1Char('p')));
    // An empty summary section still replaces the row added above. A reader that ignored it would
    // show the summary of another case.
    EXPECT_TRUE(l.e.dados.resumoDicom()->isEmpty());

    // The start picture is embedded as PNG in Base64; without it the
    // element is empty.
    EstudoCasoTeste e;
    const QString caminho = e.arquivo(QStringLiteral("paciente.plan"));
    ASSERT_TRUE(salvarPlano(e.dados.fases(), caminho, &e.elementos, &e.estudo));
    EXPECT_TRUE(lerArquivo(caminho).contains("    <imagens/>\r\n</ArrayOfFase>\r\n"));
    // The sides differ, 3 by 2, so a picture decoded with width and height exchanged would not
    // pass.
    QImage inicio(3, 2, QImage::Format_RGB32);
    inicio.fill(Qt::blue);
    ASSERT_TRUE(inicio.save(e.arquivo(QStringLiteral("inicio.png"))));
    ASSERT_TRUE(salvarPlano(e.dados.fases(), caminho, &e.elementos, &e.estudo));
    const QByteArray xml = lerArquivo(caminho);
    // The 7 is the length of "<bytes>", so the text from here to the closing tag is exactly the
    // Base64 data. Decoding it as PNG proves that the picture is whole and not merely present.
    const int a = xml.indexOf("<bytes>") + 7;
    const QImage lida = QImage::fromData(QByteArray::fromBase64(xml.mid(a, xml.indexOf("</bytes>") - a)), "PNG");
    EXPECT_EQ(lida.size(), QSize(3, 2));
    EXPECT_TRUE(xml.contains("<arq>inicio.png</arq>"));
}

TEST(PlanoTratamento, ProtocolsFollowAPlanWithPhasesOnly) {
    // The protocol file has to exist before the reads below, which should add its one protocol to
    // a plan with phases and leave a plan without phases empty.
    gravarArquivo(caminhoDados(QStringLiteral("protocolos.xml")),
                  "<ArrayOfProtocolo><Protocolo><Nome>Protocolo A</Nome></Protocolo></ArrayOfProtocolo>");
    EstudoLeitura semFases;
    semFases.ler(gravarPlano(documento("")));
    EXPECT_TRUE(semFases.e.dados.fases()->fases.isEmpty());

    EstudoLeitura comFases;
    comFases.ler(gravarPlano(documento("<Fase><Id>1</Id></Fase>")));
    const QList<CFases*>& f = comFases.e.dados.fases()->fases;
    // The document has one phase; the second comes from the protocol file and is known by kind 10
    // and number 7000.
    ASSERT_EQ(f.size(), 2);
    EXPECT_EQ(f[1]->tipoElemento, 10);
    EXPECT_EQ(f[1]->numero, 7000);

    // Saved and read again, the plan holds the protocol once: the saved
    // phase, with its own name, and no second copy from the protocol file.
    const QString caminho = QDir::home().filePath(QStringLiteral("com-protocolos.plan"));
    // The new name tells the saved phase from a fresh copy. If the reader built the protocol again
    // from its file, the old name would return.
    comFases.e.dados.fases()->fases[1]->setDescricao(QStringLiteral("Protocolo A do caso"));
    ASSERT_TRUE(salvarPlano(comFases.e.dados.fases(), caminho, &comFases.e.elementos, &comFases.e.estudo));
    EstudoLeitura reaberto;
    reaberto.ler(caminho);
    const QList<CFases*>& g = reaberto.e.dados.fases()->fases;
    // Two and not three: number 7000 is already in the plan, so the protocol is not added a second
    // time.
    ASSERT_EQ(g.size(), 2);
    EXPECT_EQ(g[1]->numero, 7000);
    EXPECT_EQ(g[1]->textoDescricao(), QStringLiteral("Protocolo A do caso"));
}

TEST(PlanoTratamento, AMissingFileLeavesThePlanEmptyAndAFailedWriteKeepsTheOldOne) {
    EstudoLeitura l;
    // The load empties the plan's list but does not delete what was in it. The test still owns
    // this phase and deletes it at the end, which would be a double delete if the load freed it.
    auto* velha = new CFases();
    l.e.dados.fases()->fases.append(velha);
    l.ler(QDir::home().filePath(QStringLiteral("nao-existe.plan")));
    EXPECT_TRUE(l.e.dados.fases()->fases.isEmpty());
    delete velha;

    EstudoCasoTeste e;
    CenaPlano cena;
    cena.montar(e);
    const QString caminho = e.arquivo(QStringLiteral("paciente.plan"));
    // A short, recognisable content stands in for the earlier plan. It is no valid plan, but the
    // save does not need to read it, and the comparison at the end is exact.
    gravarArquivo(caminho, "antigo");
    QString erro;
    bool salvo = true;
    {
        // The full plan of cena does not fit in this limit, so the write breaks off part of the
        // way. The limit ends with the block, before the test reads the file.
        ozra::teste::LimiteGravacao limite(1000);
        salvo = salvarPlano(e.dados.fases(), caminho, &e.elementos, &e.estudo, &erro);
    }
    // The phases are deleted before the checks, as montar did not hand them to the store. Their
    // elements are left to cena.
    qDeleteAll(e.dados.fases()->fases);
    EXPECT_FALSE(salvo);
    EXPECT_FALSE(erro.isEmpty());
    // The old content is intact, so a partly written plan never takes the place of the earlier
    // file. The caller learns of the failure from the result and the error text.
    EXPECT_EQ(lerArquivo(caminho), QByteArray("antigo"));
}
