#pragma once
// The gradients the CPU ray caster (vtkFixedPointVolumeRayCastMapper) needs
// for a shaded frame or for gradient opacity, computed by worker threads of
// our own instead of on the thread that renders.
//
// VTK computes them at the first such frame, inside the render: for a
// 512 x 512 x 500 study about a second of work (an encoded direction per
// voxel, through atan2 and asin) during which the window answers nothing.
// The numbers computed here are VTK's own, bit for bit, so that the frame
// drawn with them is the frame VTK draws: the same central differences
// divided by the spacing's aspect, one-sided differences on the edges, the
// same magnitude scale (255 per quarter of the scalar range) and the same
// direction encoder. VTK splits the slices into one block per thread of the
// mapper and takes the last slice of every block as an edge (a difference
// towards the slice before only); `blocos` reproduces that split, whatever
// the number of threads that compute here.
//
// Coordinates: voxel indices x, y, z of the image (x fastest), spacing in
// millimetres. Normals: the encoder's 16-bit code per voxel; magnitudes:
// 0 to 255 per voxel. Both arrays are one block for the whole volume,
// allocated with new[] (the mapper frees them with delete[]).
//
// Threads: `PreparoGradientes` reads the voxels only (it keeps a reference
// to their array, so they outlive a study that lets them go) and writes
// arrays of its own. Its workers run at a lower priority than the window's
// thread. `aoTerminar` runs on a worker thread when the workers ended; the
// owner brings the news back to the UI thread. `cancelar` stops the workers
// at their next slice and waits for them; the destructor cancels. A worker
// that fails (an exception) ends the work as failed, never the program.
//
// Bad input: scalar types other than char, unsigned char and the 16-bit
// integers (VTK computes signed char and float voxels by other rules, some
// of which were not reproduced: the normal it gives a voxel without
// gradient), more than one component, or fewer slices than twice the blocks (VTK then
// reads before the first slice) are not handled here (`gradientesSuportados`
// false): the mapper computes those itself.

#include <vtkSmartPointer.h>
#include <vtkType.h>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

class vtkDataArray;
class vtkDirectionEncoder;

namespace ozra::cena {

/// What the gradients are computed for.
struct GeometriaGradientes {
    int dimensoes[3] = {0, 0, 0};
    double espacamento[3] = {1, 1, 1};
    /// The voxels' scalar range (the mapper's: the array's range).
    double faixa[2] = {0, 0};
    /// The threads of the mapper: its blocks of slices.
    int blocos = 1;
    /// The volume property's independent components.
    bool independentes = true;
    /// Magnitudes wanted as well as normals (gradient opacity reads them).
    bool magnitudes = true;
};

/// True when voxels of this type and component count can be handled here.
bool gradientesSuportados(int tipoEscalar, int componentes, const GeometriaGradientes& g);

/// Computes slices [z0, z1) of the whole-volume arrays `normais` and
/// `magnitudes` (null: not wanted) from `voxels` (the whole volume). The
/// encoder is only read; a thread that calls this holds one of its own.
void calcularGradientes(const void* voxels, int tipoEscalar, const GeometriaGradientes& g, int z0, int z1,
                        vtkDirectionEncoder* codificador, unsigned short* normais, unsigned char* magnitudes);

class PreparoGradientes : public std::enable_shared_from_this<PreparoGradientes> {
public:
    /// Called by a worker before each slice it computes, with the work's
    /// cancel flag: tests hold or break the work there. May be replaced at
    /// any time; a worker inside the one replaced finishes that call (what
    /// it captured must outlive it).
    using GanchoFatia = std::function<void(const std::atomic<bool>& cancelado)>;
    static void definirGanchoFatia(GanchoFatia gancho);

    /// Keeps a reference to `escalares` until the workers end.
    PreparoGradientes(vtkDataArray* escalares, const GeometriaGradientes& g);
    ~PreparoGradientes();
    PreparoGradientes(const PreparoGradientes&) = delete;
    PreparoGradientes& operator=(const PreparoGradientes&) = delete;

    /// Starts the workers (`threads` 0: one per processor), on the thread
    /// that owns the object. `aoTerminar` runs once, on a worker, when the
    /// workers ended: with true when every slice was computed, false when a
    /// worker failed; never after a cancel. False (nothing started) when
    /// the work was started before or its arrays could not be allocated.
    bool iniciar(std::function<void(bool ok)> aoTerminar, int threads = 0);
    /// Stops the workers at their next slice and waits for them; the
    /// results go.
    void cancelar();
    /// Waits until the workers ended.
    void aguardar();
    /// Every slice was computed.
    bool concluido() const { return m_concluido.load(); }
    /// The workers ended without completing (a worker failed).
    bool falhou() const { return m_falhou.load(); }

    const GeometriaGradientes& geometria() const { return m_geometria; }
    vtkDataArray* escalares() const { return m_escalares; }
    /// The array's modification time when the work was asked for.
    vtkMTimeType versao() const { return m_versao; }

    /// The results, once, after `concluido`: arrays of one element per
    /// voxel made with new[]; the caller owns them. Null otherwise (and
    /// magnitudes when they were not wanted).
    unsigned short* tomarNormais();
    unsigned char* tomarMagnitudes();

    /// Objects alive in the process (tests: nothing of a study stays).
    static int ativos();

private:
    void trabalhar(vtkDirectionEncoder* codificador);

    vtkSmartPointer<vtkDataArray> m_escalares;
    GeometriaGradientes m_geometria;
    vtkMTimeType m_versao = 0;
    const void* m_voxels = nullptr;
    int m_tipo = 0;
    std::unique_ptr<unsigned short[]> m_normais;
    std::unique_ptr<unsigned char[]> m_magnitudes;
    std::vector<std::thread> m_threads;
    std::vector<vtkSmartPointer<vtkDirectionEncoder>> m_codificadores;
    std::function<void(bool)> m_aoTerminar;
    std::atomic<int> m_proximaFatia{0};
    std::atomic<int> m_fatiasFeitas{0};
    std::atomic<int> m_threadsAtivas{0};
    std::atomic<bool> m_cancelado{false};
    std::atomic<bool> m_concluido{false};
    std::atomic<bool> m_falhou{false};
};

}  // namespace ozra::cena
