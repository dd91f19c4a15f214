#pragma once
// The state of the mandibular canal of the open study, as the canal panel
// keeps it: how far the work has got, where the canal's mask and appearance
// files lie, how the canal surface is drawn and the progress flags. A plain
// record, copied member by member; a fresh one is the reset state.
//
// etapa: 0 no canal; 1 an operation is running or a crop has begun; 3 a
// canal exists (in the scene or saved in the study folder).
// caminhoMascara: "canal_mandibular.nii" of the study folder (empty without
// a study); caminhoAparencia: the same folder and base name with ".json"
// (empty when caminhoMascara is), holding color, opacity and visible.

#include <QColor>
#include <QString>

#include <cstdint>

struct EstadoCanalMandibular {
    EstadoCanalMandibular();

    std::int32_t etapa;
    QString caminhoMascara;
    QString caminhoAparencia;
    QColor color;    ///< of the canal surface
    double opacity;  ///< 0 to 1
    bool possuiMascara;
    bool possuiCanal;
    bool alterado;
    bool visible;
    bool canalSalvo;
    bool recortando;
    bool ocupado;
};
