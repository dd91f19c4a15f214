#pragma once
// The data store behind an open study: one object per main window that
// hands out the study's lists, each created the first time somebody asks
// for it and then kept. This declaration holds the members that the case
// files fill and read (the treatment-plan object, the saved view states,
// the DICOM summary); the catalogue models and the per-case copies come
// with the data store itself.

#include "stores/ElementoDicom.h"

#include <QList>

#include <memory>

struct CPlanoTratamento;
struct CPosicao;

class CBuildPST {
public:
    CBuildPST();
    ~CBuildPST();
    CBuildPST(const CBuildPST&) = delete;
    CBuildPST& operator=(const CBuildPST&) = delete;

    /// The treatment-plan object (its phase list is its first member).
    CPlanoTratamento* fases();
    /// The study's saved view states, in the order of "posicao.dat".
    QList<CPosicao*>* posicoes();
    /// The DICOM summary of the open study.
    ResumoDicom* resumoDicom();

private:
    std::unique_ptr<CPlanoTratamento> m_fases;
    std::unique_ptr<QList<CPosicao*>> m_posicoes;
    std::unique_ptr<ResumoDicom> m_resumoDicom;
};
