#pragma once
// A measurement profile: how a measurement is drawn and labelled on the
// slice views. Stored as one JSON object per file by CMedidaPropPST.

#include <QJsonObject>
#include <QList>
#include <QString>

class MedidaProp {
public:
    MedidaProp() = default;

    /// Sets every field from its key; a missing key gives 0, false or an
    /// empty text; the colours are read in array order.
    void lerJson(const QJsonObject& o);
    /// The keys "id", "nome", "haste", "espLinha", "casas", "tamFonte",
    /// "sufixo", "lincar" and "cores" (an array of {"cor": integer}).
    QJsonObject paraJson() const;

    int id = 0;
    QString nome;
    /// Length of the rods at the line's ends.
    double haste = 0;
    /// Line thickness.
    double espLinha = 0;
    /// Decimal places.
    int casas = 0;
    double tamFonte = 0;
    /// Suffix after the number.
    QString sufixo;
    /// Link the number to the line.
    bool lincar = false;
    /// Colours, 0xRRGGBB.
    QList<int> cores;
};
