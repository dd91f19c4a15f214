#pragma once
// The study that is open, as the settings object publishes it.
//
// Code that knows the study controller (the study itself, its views, the
// window) reads it as a `CVolumeCTR*`: `configuracaoGlobal()->volumeAtual`
// converts to one and `->` reaches its members. The records and record
// stores sit below the study and must not know it: they ask the same object
// through the interface they own, `IConsultaEstudo` (consulta()). Both
// views are set by one assignment, so they never disagree.
//
// This header names both types without including them: the assignment is a
// template, so the conversion of a controller to its interface is compiled
// where the controller is known.

#include <cstddef>

class CVolumeCTR;
class IConsultaEstudo;

class EstudoPublicado {
public:
    /// Publishes a study controller (or none).
    template <class Estudo>
    EstudoPublicado& operator=(Estudo* estudo) {
        m_volume = estudo;
        m_consulta = estudo;
        return *this;
    }
    EstudoPublicado& operator=(std::nullptr_t) {
        m_volume = nullptr;
        m_consulta = nullptr;
        return *this;
    }
    /// Publishes an open study that is not a controller (the records' tests
    /// answer for a study of their own): the records see it, the code that
    /// reads `CVolumeCTR*` sees none.
    void publicarConsulta(IConsultaEstudo* consulta) {
        m_volume = nullptr;
        m_consulta = consulta;
    }

    operator CVolumeCTR*() const { return m_volume; }
    CVolumeCTR* operator->() const { return m_volume; }
    /// The open study as the records see it; null when none is open.
    IConsultaEstudo* consulta() const { return m_consulta; }

private:
    CVolumeCTR* m_volume = nullptr;
    IConsultaEstudo* m_consulta = nullptr;
};
