#pragma once
// NIfTI read and write of 8-bit label masks and volumes, in a shared library
// of its own that exports exactly these two functions (the canal panel and
// tools outside the program load it by name).
//
// Geometry: a mask is a 3D image of one unsigned 8-bit component per voxel.
// Without a frame, spacing and origin (world millimetres, the position of
// the first voxel) are carried over and the orientation is the identity.
// With the study's frame (`paraLps`: world to the patient's LPS
// millimetres, 3 x 4 row by row, as EixosPaciente::paraLps holds it) the
// file holds the grid where it lies in the patient: the first voxel's LPS
// position, each axis's LPS direction and its step in LPS millimetres, so
// that any NIfTI reader puts it on the CT (ITK writes the qform and sform in
// RAS, codes 1; nibabel reads that affine); the header's auxiliary file
// name "OzraDx LPS" says so. Read back with the same frame it comes back into the world;
// a file without the note (a mask of an older case) is read as it stands.
//
// Paths are UTF-8 byte strings. Errors go to the standard error output
// ("Error loading NIfTI: ", "Error saving NIfTI: " and the reason), never
// to the caller as an exception.

#include <string>

#include <vtkImageData.h>
#include <vtkSmartPointer.h>

#define OZRA_NIFTI_EXPORT __attribute__((visibility("default")))

class OZRA_NIFTI_EXPORT NIfTIUtils {
public:
    /// The unsigned 8-bit 3D image of the NIfTI file `path` (".nii", or
    /// ".nii.gz"); an empty pointer when it cannot be read. The header is
    /// checked before ITK sees the file: 348 bytes with the "n+1" magic,
    /// three positive sizes (any further size 1), three finite spacings,
    /// unsigned 8-bit voxels, and
    /// the voxel offset plus the data inside the file (a ".nii.gz" is
    /// decompressed no further than that size, so a small file announcing a
    /// huge image is refused without the allocation).
    static vtkSmartPointer<vtkImageData> LoadNIfTI(const std::string& path);
    /// The same, brought from the patient's frame back into the world of
    /// `paraLps` when the file was written in it; empty also when its grid
    /// does not run along the world's axes there.
    static vtkSmartPointer<vtkImageData> LoadNIfTI(const std::string& path, const double paraLps[12]);
    /// Writes `image` to `path` as NIfTI of unsigned 8-bit voxels: with
    /// `label` < 0 the voxel values as they are, with `label` >= 0 the mask
    /// of the voxels equal to label's low byte (1 there, 0 elsewhere). False
    /// for a null or empty image, an image that is not one unsigned 8-bit
    /// component (a byte copy would take half of a 16-bit image), or a
    /// failed write; the file goes through a temporary file in its folder
    /// and a rename, so a failed write leaves an old file whole.
    static bool SaveNIfTI(const std::string& path, vtkImageData* image, int label);
    /// The same with the image's grid placed in the patient's frame by
    /// `paraLps`; false also for a degenerate frame.
    static bool SaveNIfTI(const std::string& path, vtkImageData* image, int label, const double paraLps[12]);
};
