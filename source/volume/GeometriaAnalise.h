#pragma once
// Collector of what an analysis draws in 3D, kept so that it can leave the
// program as STL: the planes (plane sources), the named points and the
// lines (algorithms whose output is poly data). The study's report drawing
// fills it (CVolumeCTR::geometriaAnalise); exportarDesenhosStl writes it
// with the study's curve elements.
//
// Coordinates: world millimetres of the scene; the STL files hold them in
// the patient's frame when the study knows it (ReferencialPaciente.h).

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

#include <vtkPlaneSource.h>
#include <vtkPolyDataAlgorithm.h>
#include <vtkSmartPointer.h>

class CVolumeCTR;

struct GeometriaAnalise {
    QList<vtkSmartPointer<vtkPlaneSource>> planos;
    QList<std::array<double, 3>> pontos;
    /// The name of each point, in the order of `pontos`.
    QStringList nomesPontos;
    QList<vtkSmartPointer<vtkPolyDataAlgorithm>> linhas;

    /// A new plane source through the given plane's point 1, point 2 and
    /// origin, at a resolution of 22 x 22, brought up to date. Nothing for
    /// a null plane.
    void adicionarPlano(vtkPlaneSource* plano);
    void adicionarPonto(double x, double y, double z, const QString& nome);
    /// Empties the lists (the sources themselves live on where else they
    /// are held). The names go with their points, so that a point added
    /// afterwards never takes the name of one cleared.
    void limpar();
};

/// Writes the analysis geometry of `estudo` and its shown curve elements as
/// STL, each file with its twin turned 180 degrees about X (b + "-Girado.stl"
/// for a file b + ".stl"): points as spheres of radius 1, lines as they are,
/// planes clipped to the study's bounds, curves as tubes of radius 0.3.
/// Not `separado`: all of it in `caminho`. `separado`, with b `caminho`
/// less its last four characters: b + "-Pontos.stl" always, b +
/// "-Linhas.stl", "-Planos.stl" and "-Curvas.stl" when there is at least one
/// of them. False with the reason in `erro` when a file was not written
/// (the files before it stay written).
bool exportarDesenhosStl(CVolumeCTR& estudo, const QString& caminho, bool separado, QString* erro = nullptr);
