#pragma once
// Samples a volume on a curved surface and lays the result flat: the image
// of the panoramic pane. The probe surface (a sheet standing along the arch
// curve) carries two-component texture coordinates and point normals; the
// geometry (a plane) says where the flat image lies in the pane's scene;
// every texel of the plane's (s, t) texture square is the source volume
// sampled at the sheet's point of the same texture coordinates, blended
// along the sheet's normal over the blend width: the average or the maximum
// of the samples, one every smallest voxel spacing of the source.
//
// Coordinates: the sheet's points are world millimetres of the source
// image; the geometry is in the pane's scene (any units), a plane of
// constant z whose texture axes run along scene x and y (the geometry's
// points with texture coordinates (0, 0), (1, 0) and (0, 1) give its origin
// and its s and t axes). The output is a one-component float image lying on
// that rectangle, one pixel per texel.
//
// What runs when: the sheet is mapped to texels (position and normal of
// every texel) only when the sheet, the geometry or the texel count
// changes; the blend runs again when the source, the blend mode or the blend
// width changes; window and level only change the image property the
// display uses (getPropriedade), so nothing is sampled again for them.
// Where the sheet stands vertically (every texel of a column sampling the
// same x-y points along the same horizontal normal) a column's samples are
// made once per voxel slice and shared by its texels: for the average, one
// weighted sum of the slice's voxels with weights made once per column,
// neighbouring columns walking the slices together so that a slice's
// voxels are read from memory once for all of them; for the maximum, the
// bilinear value of every sample. Other sheets are sampled texel by texel.
// The blend runs on the processor's threads (VTK's SMP tools): on this
// platform's software OpenGL a shader would run on the processor as well,
// one pixel of the pane at a time, and measured slower for a volume of this
// size (see the panoramic benchmark).
//
// Bad input: without a source, sheet, texture coordinates or a usable
// geometry the output is one texel of 0 and the reason goes to
// vtkErrorMacro (a missing source or sheet is not an error: nothing was set
// yet). Texels that the sheet does not cover, and texels whose samples all
// lie outside the source, take the source's lowest value.

#include <vtkImageAlgorithm.h>
#include <vtkPolyData.h>  // held by a smart pointer member
#include <vtkSmartPointer.h>

#include <cstdint>
#include <vector>

class vtkAlgorithmOutput;
class vtkDataArray;
class vtkImageData;
class vtkImageProperty;

class CAmostradorSuperficie : public vtkImageAlgorithm {
public:
    static CAmostradorSuperficie* New();
    vtkTypeMacro(CAmostradorSuperficie, vtkImageAlgorithm);
    void PrintSelf(ostream& os, vtkIndent indent) override;

    CAmostradorSuperficie(const CAmostradorSuperficie&) = delete;
    void operator=(const CAmostradorSuperficie&) = delete;

    enum ModoMistura { MisturaMedia = 0, MisturaMaxima = 1 };

    //@{
    /// The flat geometry the image lies on (a vtkPlaneSource's output).
    void setGeometria(vtkAlgorithmOutput* saida);
    /// The probe surface: texture coordinates and point normals.
    void setSonda(vtkPolyData* sonda);
    vtkPolyData* getSonda() const { return sonda; }
    /// The volume sampled; its change (or replacement) blends again.
    void setFonte(vtkImageData* fonte);
    vtkImageData* getFonte() const { return fonte; }
    //@}

    //@{
    /// Average (default) or maximum of the samples along the normal.
    void setModoMistura(int modo);
    int getModoMistura() const { return modoMistura; }
    /// Extent of the samples along the normal, centred on the sheet
    /// (millimetres; <= 0 samples the sheet alone).
    void setLarguraMistura(double largura);
    double getLarguraMistura() const { return larguraMistura; }
    //@}

    //@{
    /// Window and level of the display (they touch only the property).
    void setJanela(double janela);
    void setNivel(double nivel);
    double getJanela() const;
    double getNivel() const;
    vtkImageProperty* getPropriedade() const { return propriedade; }
    //@}

    //@{
    /// Texels along s and along t; 0 (the default) chooses one texel per
    /// smallest voxel spacing of the source over the geometry's size.
    /// Each count is kept within 1..8192.
    void setDimensoes(int ns, int nt);
    int getDimensaoS() const { return dimensoes[0]; }
    int getDimensaoT() const { return dimensoes[1]; }
    //@}

    /// How many times the sheet was mapped to texels and how many times the
    /// samples were blended, so callers and tests can tell what a change
    /// cost.
    std::uint64_t getMapeamentos() const { return mapeamentos; }
    std::uint64_t getMisturas() const { return misturas; }

    /// Position (world) and unit normal of texel (is, it); false when the
    /// sheet does not cover it or the map was not built yet.
    bool texel(int is, int it, double posicao[3], double normal[3]) const;
    /// The offsets along the normal at which a texel is sampled.
    std::vector<double> deslocamentosMistura() const;

    vtkMTimeType GetMTime() override;

protected:
    CAmostradorSuperficie();
    ~CAmostradorSuperficie() override;

    int RequestInformation(vtkInformation*, vtkInformationVector**, vtkInformationVector*) override;
    int RequestData(vtkInformation*, vtkInformationVector**, vtkInformationVector*) override;

private:
    struct Plano {
        bool valido = false;
        double origem[3] = {0, 0, 0};
        double eixoS[3] = {0, 0, 0};
        double eixoT[3] = {0, 0, 0};
        bool sEmX = false;  ///< s runs along scene x (else along y)
    };
    Plano lerPlano();
    void dimensoesEfetivas(const Plano& p, int& ns, int& nt) const;
    void mapear(int ns, int nt);
    void resumirColunas();
    /// Texels of one height lie side by side (s fastest).
    size_t indiceTexel(int is, int it) const { return static_cast<size_t>(it) * mapaS + is; }
    void misturar(float* saida, int ns, int nt, bool sEmX);
    double valorFora();

    vtkSmartPointer<vtkAlgorithm> produtorGeometria;
    int portaGeometria = 0;
    vtkSmartPointer<vtkPolyData> sonda;
    vtkSmartPointer<vtkImageData> fonte;
    vtkSmartPointer<vtkImageProperty> propriedade;
    int modoMistura = MisturaMedia;
    double larguraMistura = 0;
    int dimensoes[2] = {0, 0};
    Plano plano;

    // The texel map: position and unit normal of every texel.
    std::vector<double> posicoes;
    std::vector<double> normais;
    std::vector<std::uint8_t> cobertos;
    // Its column summary: whether each column stands vertically (every
    // texel covered, at the same x-y point with the same horizontal
    // normal), that point and normal with the column's lowest and highest
    // texel, and every texel's height column by column. What the blend of
    // such a column reads, made once per map.
    std::vector<std::uint8_t> colunasEmPe;
    std::vector<double> linhasColunas;
    std::vector<double> alturasColunas;
    int mapaS = 0, mapaT = 0;
    vtkMTimeType tempoMapa = 0;
    double valorForaCache = 0;
    vtkDataArray* arrayFora = nullptr;  ///< only compared, never used
    vtkMTimeType tempoFora = 0;
    std::uint64_t mapeamentos = 0;
    std::uint64_t misturas = 0;
};
