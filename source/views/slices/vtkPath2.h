#pragma once
// A polyline used as a path: the panoramic arch curve, curve elements and
// canal curves. It copies the first line cell of its input into its own
// point list with the cumulative arc length of every point, then answers by
// arc-length parameter (millimetres along the path, 0 at the first point):
// the point and the tangent there, a reference normal and vectors made from
// it, equally spaced samples (optionally projected onto a plane), the
// nearest sample of the path to a point and a cross-section frame.
//
// Coordinates are those of the input points (world millimetres).
//
// Bad input: before `atualizar` built a path (or with an input without a
// line) the point and tangent queries answer null and leave their outputs
// alone; a parameter below 0 gives the first point, one beyond the length
// the last. The current parameter, tangent and direction are state shared by
// the queries, so one object is not queried from two threads at once.

#include <vtkObject.h>
#include <vtkSmartPointer.h>

#include <vector>

class vtkMatrix4x4;
class vtkPerspectiveTransform;
class vtkPoints;
class vtkPolyData;

class vtkPath2 : public vtkObject {
public:
    static vtkPath2* New();
    vtkTypeMacro(vtkPath2, vtkObject);
    void PrintSelf(ostream& os, vtkIndent indent) override;

    vtkPath2(const vtkPath2&) = delete;
    void operator=(const vtkPath2&) = delete;

    /// The input polyline (registered); nothing when unchanged.
    virtual void setEntrada(vtkPolyData* entrada);
    virtual vtkPolyData* entrada();

    /// Rebuilds the points and distances from the input's first line cell.
    /// With `semUltimo` the last point (the closing point of a closed line)
    /// is left out of the path.
    virtual void atualizar(bool semUltimo);

    /// Total arc length (0 before the path was built).
    virtual double getComprimento();
    /// The cumulative distance of every point (null for an empty path).
    virtual double* getDistancias();

    /// Least-squares plane z = A x + B y + C through the points: when its
    /// determinant is above 0.001 the normal becomes (A, B, -1) normalised
    /// and the length of (A, B, -1) is answered; otherwise the normal stays
    /// and the determinant is answered.
    virtual double ajustarNormal();

    //@{
    /// The reference normal; set marks modified only when it changes.
    virtual void setNormal(const double n[3]);
    virtual void setNormal(double x, double y, double z);
    virtual void getNormal(double n[3]);
    virtual void getNormal(double& x, double& y, double& z);
    virtual double* getNormal();
    //@}

    /// Tangent at `parametro` into `t`: the difference of the point at the
    /// parameter's index and the one before it (not normalised); the zero
    /// vector for a one-point path; `t` unchanged before the path was built.
    virtual void tangenteEm(double parametro, double t[3]);
    /// Tangent at the current parameter, kept as the stored tangent; null
    /// before the path was built.
    virtual double* calcularTangente();
    /// The normal becomes t x (normal x t), normalised (t: the tangent at
    /// the current parameter).
    virtual void ortogonalizarNormal();

    virtual vtkPoints* getPontos();

    /// Rotates the normal by `graus` degrees about the stored tangent.
    virtual void girarNormal(double graus);

    /// n samples, sample k at arc length k x passo (the last point beyond
    /// the path).
    virtual void reamostrar(int n, double passo);
    /// The samples of `reamostrar`, projected onto the plane through the
    /// point at the current parameter with normal vetorDirecao(tipo).
    virtual void reamostrarProjetado(int tipo, int n, double passo);
    virtual vtkPoints* getPontosReamostrados();
    virtual vtkPoints* getPontosProjetados();

    //@{
    /// The current arc-length parameter; set marks modified only when it
    /// changes.
    virtual void setParametro(double p);
    virtual double getParametro();
    //@}

    /// The point at the current parameter, interpolated linearly between
    /// the two points that bracket it; null before the path was built.
    virtual double* getPonto();

    /// tipo 0: reamostrar; 5: nothing; any other: reamostrarProjetado.
    virtual void gerarPontos(int tipo, int n, double passo);
    /// tipo 0: the samples; 5: null; any other: the projected samples.
    virtual vtkPoints* pontosPorTipo(int tipo);

    /// 0 the normal; 1, 2, 3 the stored tangent x the x, y or z axis,
    /// normalised; 4 normal x tangent (recomputed), normalised; 5 the
    /// recomputed tangent; other values: the previous vector.
    double* vetorDirecao(int tipo);
    /// setParametro, then the point there into `ponto`.
    void pontoNoParametro(double parametro, double ponto[3]);
    /// Sets the parameter; direcao = normalised (normal x tangent), ponto =
    /// the point there. Answers the length of normal x tangent.
    double pontoEDirecao(double parametro, double ponto[3], double direcao[3]);
    /// The frame of a largura x altura cross-section centred on the path at
    /// the current parameter: column 0 s = normal x tangent (normalised),
    /// column 1 the normal, column 2 the unit tangent, translation the lower
    /// corner c - largura/2 s - altura/2 normal. Owned by the path.
    vtkMatrix4x4* matrizCorte(double largura, double altura);
    /// The sample of inicio, inicio + passo, ... (< fim) nearest to
    /// `origem` in the x-y plane: resultado = (signed x-y distance, the
    /// side given by normal x tangent; referencia - origem z; parameter).
    /// (0, 0, 0) when no sample is nearer than 50000 mm or passo <= 0.
    void pontoMaisProximo(const double origem[3], double resultado[3], double inicio, double fim, double passo,
                          double referencia);

protected:
    vtkPath2();
    ~vtkPath2() override;

    /// The first index whose distance is at least p (the last one when p is
    /// beyond them all).
    int indiceDe(double p) const;

    double comprimento = 0;
    std::vector<double> distancias;
    vtkSmartPointer<vtkPoints> pontos;
    double normal[3] = {0, 0, 1};
    double tangente[3] = {0, 0, 0};
    vtkPolyData* m_entrada = nullptr;
    vtkSmartPointer<vtkPerspectiveTransform> transformada;
    vtkSmartPointer<vtkPoints> pontosReamostrados;
    vtkSmartPointer<vtkPoints> pontosProjetados;
    double parametro = 0;
    double ponto[3] = {0, 0, 0};
    double eixo[3] = {0, 1, 0};
    double direcao[3] = {0, 1, 0};
    vtkSmartPointer<vtkMatrix4x4> matriz;
};
