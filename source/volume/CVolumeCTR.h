#pragma once
// The opened study: what the case files of a study read and write.
//
// A plain class whose members other parts of the program read and write
// directly; exactly one is current at a time, published as the settings
// object's `volumeAtual`. This declaration holds the members that saving
// and opening a case use, in their declared order; the image pipeline,
// the views' construction and the operations of the study come with the
// volume subsystem. Pointer members may be null (a study without a slice-
// view set, without a 3D view, ...); every reader checks.
//
// Folders: `pastaEstudo` is the folder that was opened (or the folder of
// the opened file); `pastaCaso` holds the case files ("paciente.cef",
// "paciente.plan", "desenhos.dat", ...): the opened folder followed by
// "_imagens" when a folder was opened, the study folder otherwise.

#include <QList>
#include <QString>

class CBuildPST;
class CCortesMPR;
class CFatiaCTR;
class CListaElementos;
class CVolume3d;
class IEventListener;
struct CListaCortes;
struct ConfigImagem2d;
struct ListasPontos;
struct RegistroCaso;

class CVolumeCTR {
public:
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
    int planoHSel = 24;                        ///< selected horizontal reference plane
    int planoVSel = 36;                        ///< selected vertical reference plane
};
