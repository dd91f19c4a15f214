// ITK's reading of a DICOM series or a NIfTI file, for the cross-library
// check: the voxels as 32-bit floats into a raw file and, on the standard
// output, the geometry ITK gives them (size, origin, spacing, direction: the
// LPS physical space ITK works in).
//
//   ozra_leitor_itk serie PASTA SAIDA.raw
//   ozra_leitor_itk nifti ARQUIVO SAIDA.raw

#include <itkGDCMImageIO.h>
#include <itkGDCMSeriesFileNames.h>
#include <itkImage.h>
#include <itkImageFileReader.h>
#include <itkImageSeriesReader.h>
#include <itkNiftiImageIO.h>

#include <cstdio>
#include <exception>
#include <fstream>
#include <iostream>
#include <string>

using Imagem = itk::Image<float, 3>;

namespace {

void escrever(const Imagem* im, const char* saida) {
    const auto tamanho = im->GetLargestPossibleRegion().GetSize();
    std::ofstream f(saida, std::ios::binary);
    f.write(reinterpret_cast<const char*>(im->GetBufferPointer()),
            static_cast<std::streamsize>(tamanho[0] * tamanho[1] * tamanho[2] * sizeof(float)));
    std::printf("{\"tamanho\": [%lu, %lu, %lu], ", static_cast<unsigned long>(tamanho[0]),
                static_cast<unsigned long>(tamanho[1]), static_cast<unsigned long>(tamanho[2]));
    std::printf("\"origem\": [%.9g, %.9g, %.9g], ", im->GetOrigin()[0], im->GetOrigin()[1], im->GetOrigin()[2]);
    std::printf("\"espacamento\": [%.9g, %.9g, %.9g], ", im->GetSpacing()[0], im->GetSpacing()[1], im->GetSpacing()[2]);
    std::printf("\"direcao\": [");
    for (int r = 0; r < 3; ++r)
        std::printf("[%.9g, %.9g, %.9g]%s", im->GetDirection()[r][0], im->GetDirection()[r][1],
                    im->GetDirection()[r][2], r < 2 ? ", " : "");
    std::printf("]}\n");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "use: ozra_leitor_itk serie|nifti ENTRADA SAIDA.raw\n";
        return 2;
    }
    try {
        const std::string modo = argv[1];
        if (modo == "serie") {
            auto nomes = itk::GDCMSeriesFileNames::New();
            nomes->SetDirectory(argv[2]);
            const auto series = nomes->GetSeriesUIDs();
            if (series.empty()) throw std::runtime_error("no series");
            auto leitor = itk::ImageSeriesReader<Imagem>::New();
            leitor->SetImageIO(itk::GDCMImageIO::New());
            leitor->SetFileNames(nomes->GetFileNames(series.front()));
            leitor->Update();
            escrever(leitor->GetOutput(), argv[3]);
        } else if (modo == "nifti") {
            auto leitor = itk::ImageFileReader<Imagem>::New();
            leitor->SetImageIO(itk::NiftiImageIO::New());
            leitor->SetFileName(argv[2]);
            leitor->Update();
            escrever(leitor->GetOutput(), argv[3]);
        } else {
            std::cerr << "unknown mode " << modo << "\n";
            return 2;
        }
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
    return 0;
}
