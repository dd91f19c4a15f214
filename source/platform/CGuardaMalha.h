#pragma once
// The one way a surface model file from outside reaches VTK's readers (the
// command line, the open dialog, a drop, the models of a plan's phases and
// those of a case archive all import through it).
//
// VTK 9.1's mesh readers trust their input (PLATFORM.md, "Known hazards"):
// a PLY file cut short aborts the process, a header's count is allocated
// whatever the file holds, and a face index beyond the point count is kept
// and read past its points by the views. So before the reader the caller
// names sees a file, the guard checks it:
//  - STL, PLY and OBJ without material in this process, with the readers'
//    own grammar (VerificacaoMalha.h): counts against the file's size, every
//    index below the point count, finite coordinates;
//  - VTK XML poly data, VRML and OBJ with its material in the child program
//    ozra_malha_sonda, which runs the same reader or importer under an
//    address-space limit (a base of 1 GiB and 32 bytes per byte of the file)
//    and a time limit (default 60 s), and checks what came out the same way.
// A file that fails, or kills or hangs the child, is refused with the
// reason, named in the log (platform/LogPlataforma.h); the file itself is
// only read.
//
// Verdicts are remembered for the process's life by path, size and
// modification time (and the material's): a file asked about again, by the
// open and then by the import, is not checked twice; a file changed since
// is checked again.
//
// For those three kinds the child also hands back what it read (lerNoFilho),
// through a shared-memory file: the meshes, and for the importers each
// actor's colours, opacity, matrix and the texture file it read. So the
// program draws the child's result and never runs VTK's XML reader or
// importers itself; the handed-back data are checked again here (counts
// against the memory's size, every index below the point count, finite
// numbers), and a texture must lie inside the model's folder. An OBJ's
// material file is checked before the child sees it: a texture it names
// outside the model's folder refuses the model.
//
// The child is looked for beside the executable, unless a path was set with
// definirCaminhoSonda (tests do that). Without it those three kinds are
// refused.
//
// Thread-safe: calls take their turn.

#include <QString>

#include <vtkSmartPointer.h>

#include <memory>
#include <vector>

class vtkPolyData;

namespace ozra::plataforma {

/// Which reader will read the file, as the importer chose it.
enum class FormatoMalha { Stl, Ply, Obj, ObjMaterial, PolyDataXml, Vrml };

/// One mesh the child read, with what its actor carried.
struct AtorLido {
    vtkSmartPointer<vtkPolyData> malha;
    bool comAtor = false;   ///< made by an importer (an actor of its scene)
    bool definido = false;  ///< the VRML node named as asked (nomeDefinido)
    double corAmbiente[3] = {1, 1, 1};
    double corDifusa[3] = {1, 1, 1};
    double corEspecular[3] = {1, 1, 1};
    double coeficientes[4] = {0, 1, 0, 1};  ///< ambient, diffuse, specular, specular power
    double opacidade = 1;
    double matriz[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};  ///< rows
    /// The texture the importer read: an absolute path inside the model's
    /// folder, not yet decoded; empty without one.
    QString textura;
};

class CGuardaMalha {
public:
    CGuardaMalha();
    ~CGuardaMalha();
    CGuardaMalha(const CGuardaMalha&) = delete;
    CGuardaMalha& operator=(const CGuardaMalha&) = delete;

    /// Whether `caminho` may be handed to the reader of `formato`; false
    /// with the reason (without the file's name) in `motivo`. `material` is
    /// the ".mtl" file of ObjMaterial.
    bool verificar(const QString& caminho, FormatoMalha formato, QString* motivo = nullptr,
                   const QString& material = QString());

    /// Reads a model of the child's kinds (PolyDataXml, Vrml, ObjMaterial)
    /// in the child and hands back what it read, in the importer's order;
    /// false with the reason, and nothing in `lidos`, when the file is
    /// refused. `nomeDefinido` is the VRML node name to mark. A check by
    /// verificar just before keeps its result, so the file is read once.
    bool lerNoFilho(const QString& caminho, FormatoMalha formato, std::vector<AtorLido>& lidos,
                    QString* motivo = nullptr, const QString& material = QString(),
                    const QString& nomeDefinido = QString());

    /// How long the child may take on one file (default 60000 ms).
    void definirLimiteTempoMs(int ms);
    /// How many times this guard started its child.
    int processosIniciados() const;

    /// The guard the program shares.
    static CGuardaMalha& compartilhada();

    /// The child program to run; empty goes back to the one beside the
    /// executable.
    static void definirCaminhoSonda(const QString& caminho);
    static QString caminhoSonda();

private:
    struct Privado;
    std::unique_ptr<Privado> d;
};

}  // namespace ozra::plataforma
