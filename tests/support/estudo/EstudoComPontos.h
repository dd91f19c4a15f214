#pragma once
// An open study for the tests of the data store, the factor table and the
// cephalometric calculation: a study with its own data store, marked points
// and case record, published as the settings object's `volumeAtual` while
// it lives, and a listener that keeps the log lines.
//
// `Estudo` is the study controller (tests of the study's library:
// EstudoComPontos in EstudoControlador.h) or EstudoFalso (tests of the
// records, which must not link the study); publicarEstudoTeste(Estudo*)
// publishes it.

#include "app/CConfiguracaoGlobal.h"
#include "app/CamposFixos.h"
#include "app/ListasPontos.h"
#include "stores/CBuildPST.h"
#include "stores/CFatoresNormalidadePST.h"
#include "stores/CFatoresPST.h"
#include "stores/CPontosPST.h"
#include "stores/RegistroCaso.h"
#include "support/AmbienteTeste.h"
#include "support/OuvinteVazio.h"

#include <QColor>
#include <QStringList>

#include <array>

namespace ozra::teste {

/// Keeps every log line the study sends.
class OuvinteTeste : public OuvinteVazio {
public:
    void addLog(QString texto, int tipo) override {
        linhas << texto;
        tipos << tipo;
    }
    /// How many lines begin with `inicio`.
    int contar(const QString& inicio) const {
        int n = 0;
        for (const QString& l : linhas)
            if (l.startsWith(inicio)) ++n;
        return n;
    }
    QStringList linhas;
    QList<int> tipos;  ///< the type of each line, in the order of `linhas`
};

template <class Estudo>
class EstudoComPontosDe {
public:
    /// `pastaCaso` is the study's case folder (may be empty).
    explicit EstudoComPontosDe(const QString& pastaCaso = QString()) {
        aplicacao();  // the case's point model makes icons
        estudo.pontos = &pontos;
        estudo.caso = &caso;
        estudo.listener = &ouvinte;
        estudo.pastaCaso = pastaCaso;
        publicarEstudoTeste(&estudo);
    }
    ~EstudoComPontosDe() {
        configuracaoGlobal()->volumeAtual = nullptr;
        qDeleteAll(pontos.lista1);
    }
    EstudoComPontosDe(const EstudoComPontosDe&) = delete;
    EstudoComPontosDe& operator=(const EstudoComPontosDe&) = delete;

    CBuildPST& dados() { return *estudo.dados; }

    /// A marked landmark definition (kind 0) in the store's point model.
    Ponto* definirPonto(int id, const char* nome) {
        auto* p = new Ponto();
        p->id = id;
        ozra::binario::definirCampo(p->nome, QString::fromUtf8(nome), ozra::binario::Codificacao::Utf8);
        dados().pontos()->lista << p;
        return p;
    }
    /// A calculated landmark of `tipoCalculo` from the points f1..f4.
    Ponto* definirPontoCalculado(int id, int tipoCalculo, std::array<int, 4> refs) {
        Ponto* p = definirPonto(id, "calculado");
        p->tipo = 1;
        p->tipoCalculo = tipoCalculo;
        p->pontoF1 = refs[0];
        p->pontoF2 = refs[1];
        p->pontoF3 = refs[2];
        p->pontoF4 = refs[3];
        return p;
    }
    /// Marks landmark `id` (defining it when it is not yet) at (x, y, z).
    void marcar(int id, double x, double y, double z) {
        if (dados().pontos()->indicePorId(id) < 0) definirPonto(id, "marcado");
        auto* r = new RegistroPonto();
        r->id = id;
        ::definirPonto(r, x, y, z);
        r->x2 = x;
        r->y2 = y;
        r->z2 = z;
        pontos.lista1 << r;
    }
    /// A factor definition in the store's factor model.
    CPontoCalculado* definirFator(int id, int tipoCalculo, std::array<int, 4> pontosFator = {},
                                  std::array<int, 4> subFatores = {}, const QString& nome = QString()) {
        auto* f = new CPontoCalculado();
        f->id = id;
        f->tipoCalculo = tipoCalculo;
        ozra::binario::definirCampo(f->nome, nome.isEmpty() ? QStringLiteral("Fator %1").arg(id) : nome,
                                    ozra::binario::Codificacao::Utf8);
        f->ponto1 = pontosFator[0];
        f->ponto2 = pontosFator[1];
        f->ponto3 = pontosFator[2];
        f->ponto4 = pontosFator[3];
        f->fator1 = subFatores[0];
        f->fator2 = subFatores[1];
        f->fator3 = subFatores[2];
        f->fator4 = subFatores[3];
        dados().fatores()->lista << f;
        return f;
    }
    /// A normal range of `fator` for the case's race and sex.
    FatorNormalidade* definirFaixa(int id, int fator, double valorInicio, double valorFim, double idadeInicio,
                                   double idadeFim, const QString& descricao, QColor cor = QColor(10, 20, 30)) {
        auto* n = new FatorNormalidade();
        n->id = id;
        n->fator = fator;
        n->sexo[0] = caso.sexo;
        n->raca = caso.idRaca;
        n->cor = CorBinaria::deQColor(cor);
        n->valorInicio = valorInicio;
        n->valorFim = valorFim;
        n->idadeInicio = idadeInicio;
        n->idadeFim = idadeFim;
        ozra::binario::definirCampo(n->descricao, descricao, ozra::binario::Codificacao::Utf8);
        dados().fatoresNormalidade()->lista << n;
        return n;
    }
    /// The case header's dates ("dd/MM/yyyy"), race and sex.
    void definirPaciente(const QString& nascimento, const QString& atendimento, int raca = 1, char sexo = 'M') {
        RegistroCaso::definirTexto(caso.dataNasc, nascimento);
        RegistroCaso::definirTexto(caso.dataAtend, atendimento);
        caso.idRaca = raca;
        caso.sexo = sexo;
    }

    ListasPontos pontos;
    RegistroCaso caso;
    OuvinteTeste ouvinte;
    Estudo estudo;
};

}  // namespace ozra::teste
