/*
 * Turns what three DICOM readers return into VolumeReferencia, so that a test can set it against
 * another volume byte by byte. Each read starts from a default volume and sets `lido` once there
 * is an image to copy, and compararVolumes looks at that flag first. The voxels are copied out, so
 * the result outlives the reader that held them.
 */
#include "ReferenciaDicom.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include <gdcmImageReader.h>

#include <itkGDCMImageIO.h>
#include <itkGDCMSeriesFileNames.h>
#include <itkImage.h>
#include <itkImageSeriesReader.h>

#include <vtkDICOMImageReader.h>
#include <vtkDataArray.h>
#include <vtkImageData.h>
#include <vtkMatrix3x3.h>
#include <vtkPointData.h>
#include <vtkSmartPointer.h>

#include <algorithm>

namespace ozra::teste {

VolumeReferencia deVtk(vtkImageData* im) {
    VolumeReferencia v;
    if (!im || !im->GetPointData()->GetScalars()) return v;
    v.lido = true;
    im->GetDimensions(v.dim);
    v.tipo = im->GetScalarType();
    v.componentes = im->GetNumberOfScalarComponents();
    im->GetSpacing(v.espacamento);
    im->GetOrigin(v.origem);
    // Row by row: element (i, j) lands at i * 3 + j, the layout referenciaItk also writes, so the
    // two can be compared index by index.
    for (int i = 0; i < 9; ++i) v.direcao[i] = im->GetDirectionMatrix()->GetData()[i];
    vtkDataArray* a = im->GetPointData()->GetScalars();
    // Values count every component, so 16 x 16 x 6 voxels of one 16-bit component give 1536 values
    // and 3072 bytes.
    v.voxels = QByteArray(static_cast<const char*>(a->GetVoidPointer(0)),
                          static_cast<int>(a->GetNumberOfValues() * a->GetDataTypeSize()));
    return v;
}

VolumeReferencia referenciaVtk(const QString& caminho) {
    auto r = vtkSmartPointer<vtkDICOMImageReader>::New();
    if (QFileInfo(caminho).isDir())
        r->SetDirectoryName(QFile::encodeName(caminho).constData());
    else
        r->SetFileName(QFile::encodeName(caminho).constData());
    r->Update();
    return deVtk(r->GetOutput());
}

using ImagemItk = itk::Image<float, 3>;

VolumeReferencia referenciaItk(const QString& pasta, bool detalhes, int indiceSerie, std::vector<std::string>* series) {
    VolumeReferencia v;
    auto nomes = itk::GDCMSeriesFileNames::New();
    if (detalhes) {
        // Set before SetDirectory, which scans and groups the files: with the Series Date as a
        // restriction, files of one series UID but different dates become separate series.
        nomes->SetUseSeriesDetails(true);
        nomes->AddSeriesRestriction("0008|0021");
    }
    nomes->SetDirectory(QFile::encodeName(pasta).toStdString());
    const std::vector<std::string> uids = nomes->GetSeriesUIDs();
    if (series) *series = uids;
    // The index counts from 0, so with two series 2 is already too far and the volume comes back
    // unread; `series` has been filled by then.
    if (int(uids.size()) <= indiceSerie) return v;
    auto r = itk::ImageSeriesReader<ImagemItk>::New();
    r->SetImageIO(itk::GDCMImageIO::New());
    r->SetFileNames(nomes->GetFileNames(uids[std::size_t(indiceSerie)]));
    r->Update();
    const ImagemItk* o = r->GetOutput();
    const auto t = o->GetLargestPossibleRegion().GetSize();
    v.lido = true;
    v.tipo = VTK_FLOAT;
    v.componentes = 1;
    for (int i = 0; i < 3; ++i) {
        v.dim[i] = int(t[i]);
        v.espacamento[i] = o->GetSpacing()[i];
        v.origem[i] = o->GetOrigin()[i];
        for (int j = 0; j < 3; ++j) v.direcao[i * 3 + j] = o->GetDirection()[i][j];
    }
    v.voxels = QByteArray(reinterpret_cast<const char*>(o->GetBufferPointer()),
                          int(o->GetLargestPossibleRegion().GetNumberOfPixels() * sizeof(float)));
    return v;
}

// Leaves `tipo`, `componentes` and `direcao` at their defaults, so compare the result with
// `geometriaCompleta` false.
VolumeReferencia referenciaGdcm(const QString& arquivo) {
    VolumeReferencia v;
    gdcm::ImageReader r;
    r.SetFileName(QFile::encodeName(arquivo).constData());
    if (!r.Read()) return v;
    const gdcm::Image& im = r.GetImage();
    v.lido = true;
    v.dim[0] = int(im.GetDimensions()[0]);
    v.dim[1] = int(im.GetDimensions()[1]);
    // An image of two dimensions has no third entry to read; it counts as one slice.
    v.dim[2] = im.GetNumberOfDimensions() > 2 ? int(im.GetDimensions()[2]) : 1;
    v.voxels.resize(int(im.GetBufferLength()));
    im.GetBuffer(v.voxels.data());
    for (int i = 0; i < 3; ++i) {
        v.espacamento[i] = im.GetSpacing()[i];
        v.origem[i] = im.GetOrigin()[i];
    }
    return v;
}

void compararVolumes(const VolumeReferencia& guarda, const VolumeReferencia& ref, bool geometriaCompleta) {
    ASSERT_TRUE(ref.lido) << "reference read failed";
    ASSERT_TRUE(guarda.lido);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(guarda.dim[i], ref.dim[i]) << "axis " << i;
        EXPECT_DOUBLE_EQ(guarda.espacamento[i], ref.espacamento[i]) << "axis " << i;
        EXPECT_DOUBLE_EQ(guarda.origem[i], ref.origem[i]) << "axis " << i;
    }
    if (geometriaCompleta) {
        EXPECT_EQ(guarda.tipo, ref.tipo);
        EXPECT_EQ(guarda.componentes, ref.componentes);
        for (int i = 0; i < 9; ++i) EXPECT_DOUBLE_EQ(guarda.direcao[i], ref.direcao[i]) << "direction " << i;
    }
    // Must stop here on unequal sizes: std::mismatch gets no end for the second range and could
    // read past it.
    ASSERT_EQ(guarda.voxels.size(), ref.voxels.size());
    const auto diferenca = std::mismatch(guarda.voxels.begin(), guarda.voxels.end(), ref.voxels.begin());
    EXPECT_TRUE(diferenca.first == guarda.voxels.end())
        << "voxels differ from byte " << (diferenca.first - guarda.voxels.begin());
}

}  // namespace ozra::teste
