#pragma once
// An open study for the tests of the records and record stores, which must
// not know the study controller: it answers the stores' interface
// (IConsultaEstudo) from plain members named like the controller's, so a
// test sets `pastaCaso`, `caso`, `filtrosUsados` ... as it would on the
// controller. Marked points are found in the first list of `pontos`; a
// factor's value is the one set in `valoresFatores` (0 otherwise).
//
// Published with publicarEstudoTeste (the records then see it; code that
// reads the controller sees none).

#include "app/CConfiguracaoGlobal.h"
#include "app/ListasPontos.h"
#include "app/RegistroPonto.h"
#include "stores/BibliotecaFiltros.h"
#include "stores/CBuildPST.h"
#include "stores/CPontoCalculado.h"
#include "stores/IConsultaEstudo.h"

#include <QJsonArray>
#include <QList>
#include <QMap>
#include <QString>

#include <memory>

class IEventListener;
struct CDesenho;
struct ConfigImagem2d;
struct RegistroCaso;

class EstudoFalso : public IConsultaEstudo {
public:
    explicit EstudoFalso(CBuildPST* dadosEstudo = nullptr) : dados(dadosEstudo) {
        if (!dados) {
            m_dadosProprios = std::make_unique<CBuildPST>();
            dados = m_dadosProprios.get();
        }
    }
    ~EstudoFalso() override {
        if (configuracaoGlobal()->volumeAtual == this) configuracaoGlobal()->volumeAtual = nullptr;
    }
    EstudoFalso(const EstudoFalso&) = delete;
    EstudoFalso& operator=(const EstudoFalso&) = delete;

    double calcularFatores(const CPontoCalculado* definicao) override {
        return definicao ? valoresFatores.value(definicao->id, 0.0) : 0.0;
    }
    std::optional<RegistroPonto> buscarPonto(std::int32_t id) override {
        if (pontos)
            for (const RegistroPonto* r : pontos->lista1)
                if (r && r->id == id) return *r;
        return std::nullopt;
    }
    QString pastaEstudoConsulta() const override { return pastaEstudo; }
    QString pastaCasoConsulta() const override { return pastaCaso; }
    RegistroCaso* casoConsulta() override { return caso; }
    CBuildPST* dadosConsulta() override { return dados; }
    ListaFiltros& filtrosUsadosConsulta() override { return filtrosUsados; }
    const QList<CDesenho*>* desenhosConsulta() const override { return desenhos; }

    QJsonArray filtrosUsadosJson() const { return filtrosParaJson(filtrosUsados); }

    QString pastaEstudo;
    QString pastaCaso;
    RegistroCaso* caso = nullptr;
    ListasPontos* pontos = nullptr;
    CBuildPST* dados = nullptr;
    IEventListener* listener = nullptr;
    ConfigImagem2d* configImagem2d = nullptr;
    ListaFiltros filtrosUsados;
    /// The slice views' drawings; null for a study without slice views.
    QList<CDesenho*>* desenhos = nullptr;
    QMap<std::int32_t, double> valoresFatores;

private:
    std::unique_ptr<CBuildPST> m_dadosProprios;
};

inline void publicarEstudoTeste(EstudoFalso* estudo) {
    configuracaoGlobal()->volumeAtual.publicarConsulta(estudo);
}
