#pragma once
// One surface the AI dental segmentation delivers to the scene: a label's
// mesh (or the grey skull reference) with its element name, colour and
// opacity. Made on the UI thread after the worker is joined.

#include <QByteArray>
#include <QColor>

#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

struct SegmentoIA {
    vtkSmartPointer<vtkPolyData> malha;  ///< world millimetres, the study's space
    QByteArray nome;                     ///< 8-bit element name, "Maxilla IA" ...
    QColor cor;
    double opacidade = 1.0;
};
