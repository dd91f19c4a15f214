#pragma once
// What the records and record stores ask of the study that is open.
//
// The stores sit below the study (the study's library links them, never the
// reverse), so they reach it through this interface, which they own: the
// study controller implements it and the settings object publishes it
// (`configuracaoGlobal()->volumeAtual`, see estudoConsultado()), which holds
// it as the shell's EstudoPublicavel.
// The stores' tests answer it with a study of their own.
//
// Pointers handed out stay valid while the study is open and unchanged.

#include "app/EstudoPublicado.h"
#include "app/RegistroPonto.h"
#include "stores/BibliotecaFiltros.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

class CBuildPST;
struct CDesenho;
struct CPontoCalculado;
struct RegistroCaso;

class IConsultaEstudo : public EstudoPublicavel {
public:
    ~IConsultaEstudo() override;

    /// The value of the factor definition for the open study (a distance in
    /// millimetres, an angle in degrees or a proportion in percent); 0 for a
    /// null definition and on every failure.
    virtual double calcularFatores(const CPontoCalculado* definicao) = 0;
    /// The position of landmark `id`: the study's record of a marked point,
    /// the calculated position of a calculated point; nothing for an id
    /// without definition, and nothing for a landmark the study has not
    /// marked (the id and name are then noted among the missing points).
    virtual std::optional<RegistroPonto> buscarPonto(std::int32_t id) = 0;

    /// The folder that was opened (or the folder of the opened file).
    virtual QString pastaEstudoConsulta() const = 0;
    /// The case folder: where "paciente.cef", the per-case copies and the
    /// results files are.
    virtual QString pastaCasoConsulta() const = 0;
    /// The case record; null when the study has none.
    virtual RegistroCaso* casoConsulta() = 0;
    /// The study's data store; null when it has none.
    virtual CBuildPST* dadosConsulta() = 0;
    /// The 3D filters the study uses ("filtros.dat" of the case folder).
    virtual ListaFiltros& filtrosUsadosConsulta() = 0;
    /// The drawings of the slice views in creation order; null when the
    /// study has no slice-view set.
    virtual const QList<CDesenho*>* desenhosConsulta() const = 0;
};

/// The open study as the records see it; null when none is open.
IConsultaEstudo* estudoConsultado();
