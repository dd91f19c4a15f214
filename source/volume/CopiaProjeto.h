#pragma once
// What the project save writes of a study's points and elements, copied so
// that an angulated case can be written in its unangulated frame while the
// live study stays as it is.

class CListaElementos;
class CVolumeCTR;
class vtkAbstractTransform;
struct ListasPontos;

class CopiaProjeto {
public:
    /// Copies every marked point and panoramic-curve point with the selected
    /// cross-sections, and the element list (CListaElementos::copiar); when
    /// the case record's angles are not all 0, turns the copy back about the
    /// current image's centre: z by angz, then x by angy, then y by angx.
    /// Without a study, its points or its elements the copy stays empty.
    explicit CopiaProjeto(CVolumeCTR* estudo);
    /// Frees every copied point, element, name, id list and template.
    ~CopiaProjeto();
    CopiaProjeto(const CopiaProjeto&) = delete;
    CopiaProjeto& operator=(const CopiaProjeto&) = delete;

    /// Both positions of every copied point, and the template items of the
    /// copied elements that carry a template and follow the angulation, move
    /// by `t`.
    void transformar(vtkAbstractTransform* t);

    ListasPontos* pontos = nullptr;
    CListaElementos* elementos = nullptr;
};
