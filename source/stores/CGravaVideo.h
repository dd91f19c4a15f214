#pragma once
// A video script: how the main window films the 3D or a slice view (which
// view, which camera turn, how long) and which analysis it shows meanwhile.
// Stored as one JSON object per file by CGravaVideoPST.

#include <QJsonObject>
#include <QString>

class CGravaVideo {
public:
    CGravaVideo() = default;

    /// Sets every field from its key; a missing key (or one of another
    /// type) gives 0, 0.0 or an empty text.
    void lerJson(const QJsonObject& o);
    /// The nine keys: "id", "nome", "inicio", "fim", "eixo", "avaliacao",
    /// "tempo", "complemento", "janela".
    QJsonObject paraJson() const;

    int id = 0;
    QString nome;
    /// Start and end angle of the camera turn, degrees.
    int inicio = 0;
    int fim = 0;
    /// Turn axis: 0 "X" (azimuth), 1 "Y" (elevation).
    int eixo = 0;
    /// Id of the analysis shown during the video; 0 none.
    int avaliacao = 0;
    /// Duration in seconds.
    double tempo = 0;
    QString complemento;
    /// View filmed: 0 "3D", 1 "Axial", 2 "Sagital", 3 "Coronal", 4 "Axial Inferior".
    int janela = 0;
};
