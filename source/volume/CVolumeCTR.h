#pragma once
// The opened study: what the case files of a study read and write, and the
// cephalometric calculation over its marked points.
//
// A class whose data members other parts of the program read and write
// directly; exactly one is current at a time, published as the settings
// object's `volumeAtual`. This declaration holds the members that saving
// and opening a case use, in their declared order, and the calculation of
// landmarks, planes and factors; the image pipeline, the views'
// construction and the other operations of the study come with the volume
// subsystem. Pointer members may be null (a study without a slice-view set,
// without a 3D view, ...); every reader checks. The record stores reach the
// study (its folders, case record, filters, drawings and the calculation)
// through IConsultaEstudo.
//
// Folders: `pastaEstudo` is the folder that was opened (or the folder of
// the opened file); `pastaCaso` holds the case files ("paciente.cef",
// "paciente.plan", "desenhos.dat", the per-case catalogue copies ...): the
// opened folder followed by "_imagens" when a folder was opened, the study
// folder otherwise.
//
// Coordinates of points and planes are world millimetres.

#include "app/CPlano3Pontos.h"
#include "app/Ponto3d.h"
#include "stores/BibliotecaFiltros.h"
#include "stores/IConsultaEstudo.h"

#include <QJsonArray>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

class CBuildPST;
class CCortesMPR;
class CFatiaCTR;
class CListaElementos;
class CVolume3d;
class IEventListener;
struct CListaCortes;
struct CPontoCalculado;
struct ConfigImagem2d;
struct ListasPontos;
struct Ponto;
struct RegistroCaso;

class CVolumeCTR : public IConsultaEstudo {
public:
    /// The study works with `dados`, the main window's data store (not
    /// owned); without one it makes a store of its own.
    explicit CVolumeCTR(CBuildPST* dados = nullptr);
    ~CVolumeCTR() override;
    CVolumeCTR(const CVolumeCTR&) = delete;
    CVolumeCTR& operator=(const CVolumeCTR&) = delete;

    CVolume3d* volume3d = nullptr;  ///< the 3D view
    CCortesMPR* cortes = nullptr;   ///< the slice-view set (with the drawing editor)
    CFatiaCTR* fatCTR = nullptr;    ///< cross-section renderer; never created
    QString pastaEstudo;
    QString pastaCaso;
    RegistroCaso* caso = nullptr;              ///< the case record
    ListasPontos* pontos = nullptr;            ///< marked points, curve points, selected cross-sections
    CListaElementos* elementos = nullptr;      ///< the scene element list
    CBuildPST* dados = nullptr;                ///< the per-study data store (shared)
    IEventListener* listener = nullptr;        ///< the main window's call-back interface
    QList<CListaCortes*> posicoes;             ///< oblique curves (angulation positions)
    ConfigImagem2d* configImagem2d = nullptr;  ///< 2D display settings read from the plan
    int planoHSel = 24;                        ///< selected horizontal reference plane (a factor id)
    int planoVSel = 36;                        ///< selected vertical reference plane (a factor id)
    /// The 3D filters this study uses ("filtros.dat" of the case folder).
    ListaFiltros filtrosUsados;
    /// One line "Id: <id>   Nome: <name>\n" per landmark looked up but not
    /// marked, each line once.
    QString pontosAusentes;
    /// The occlusogram's movements in millimetres: upper jaw horizontal,
    /// upper jaw vertical, lower jaw horizontal, lower jaw vertical. A
    /// calculated point whose sx, sy or sz holds "[vsh]", "[vsv]", "[vih]"
    /// or "[viv]" is moved by that value along x, y or z.
    double movimentosOclusao[4] = {0, 0, 0, 0};

    /// The used filters as a JSON array, one object per filter in list
    /// order (Filtro::paraJson).
    QJsonArray filtrosUsadosJson() const { return filtrosParaJson(filtrosUsados); }

    // --- cephalometric calculation ----------------------------------------
    // Landmark and factor definitions come from the data store's point model
    // of the data folder (CBuildPST::pontos) and factor model
    // (CBuildPST::fatores); the marked points from the first list of
    // `pontos`, found by their id. Nothing is cached: every request
    // recomputes from the current marked points. Problems are reported
    // through the listener's log (type 0), or the program log without one;
    // a calculation that refers back to itself, directly or through other
    // points or factors, stops there with the failure result.

    /// See IConsultaEstudo. A calculated point (kind above 0) is computed
    /// (calcularPonto) and its definition's colour becomes blue.
    std::optional<RegistroPonto> buscarPonto(std::int32_t id) override;
    /// The position of a calculated point by its tipoCalculo: 0 (P1.x, P2.y,
    /// P3.z), 1 mid-point (of P1 and P2, and of P3 and P4 where given), 2
    /// meeting point of lines P1-P2 and P3-P4, 5 P3 projected onto segment
    /// P1-P2, 11 P1 projected onto the plane P2 P3 P4, 12 line P2-P1 meeting
    /// the plane of factor pontoF3, 13 P1 projected onto the plane of factor
    /// pontoF3; then moved by aux1..aux3 and the occlusion markers. Another
    /// kind or a missing input gives the origin plus the offsets; a point
    /// that refers to itself gives the origin without offsets.
    Ponto3d calcularPonto(const Ponto* definicao);
    /// The plane of a plane factor (kinds 19, 26, 27, 28, 40 to 44); nothing
    /// for another kind or when a required input is missing; three zero
    /// points for a null factor.
    std::optional<CPlano3Pontos> calcularPlano(const CPontoCalculado* fator);
    /// See IConsultaEstudo. Distances (4, 5, 20), angles (7, 8, 31 to 36,
    /// 39) and factors composed of other factors (9 to 12).
    double calcularFatores(const CPontoCalculado* definicao) override;

    // --- what the records read of the study (IConsultaEstudo) -------------
    QString pastaEstudoConsulta() const override { return pastaEstudo; }
    QString pastaCasoConsulta() const override { return pastaCaso; }
    RegistroCaso* casoConsulta() override { return caso; }
    CBuildPST* dadosConsulta() override { return dados; }
    ListaFiltros& filtrosUsadosConsulta() override { return filtrosUsados; }
    /// The drawing editor's list; null without a slice-view set or editor.
    const QList<CDesenho*>* desenhosConsulta() const override;

private:
    const Ponto* definicaoPonto(std::int32_t id) const;
    const CPontoCalculado* definicaoFator(std::int32_t id) const;
    std::optional<CPlano3Pontos> planoDoFator(std::int32_t idFator);
    std::optional<Ponto3d> posicao(std::int32_t id);
    double valorAngulo(const CPontoCalculado& f);
    double valorDistanciaPlano(const CPontoCalculado& f);
    /// The log line of the calculation (listener or program log).
    void registrar(const QString& mensagem) const;

    std::unique_ptr<CBuildPST> m_dadosProprios;
    /// Points and factors being calculated, to stop at a cycle.
    QList<std::int32_t> m_pontosEmCalculo;
    QList<std::int32_t> m_fatoresEmCalculo;
};
