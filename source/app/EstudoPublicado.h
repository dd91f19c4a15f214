#pragma once
// The study that is open, as the settings object publishes it.
//
// The shell sits below the records and the study and must not know their
// types, so it holds the study as an `EstudoPublicavel`, the base every open
// study has (the records' `IConsultaEstudo` derives from it, and so the
// study controller). Each reader converts it to the type it knows, where
// that type is complete: the records to their `IConsultaEstudo`
// (estudoConsultado()), the study's own code to `CVolumeCTR*`; a conversion
// to a type the published study is not gives null.
//
// What remains of this global is the records' answer and the start-up; the
// window and the panels use the window's own study.

#include <cstddef>

/// What the shell knows of an open study: that it is one.
class EstudoPublicavel {
public:
    virtual ~EstudoPublicavel();
};

class EstudoPublicado {
public:
    /// Publishes a study (or none).
    EstudoPublicado& operator=(EstudoPublicavel* estudo) {
        m_estudo = estudo;
        return *this;
    }
    /// Publishes an open study that is not a controller (the records' tests
    /// answer for a study of their own): the records see it, the code that
    /// reads `CVolumeCTR*` sees none.
    void publicarConsulta(EstudoPublicavel* consulta) { m_estudo = consulta; }

    /// The published study as the type the reader knows
    /// (`CVolumeCTR* e = volumeAtual;`), null when none is open or the open
    /// one is not of that type. Comparing with a study pointer converts the
    /// same way.
    template <class Estudo>
    operator Estudo*() const {
        return dynamic_cast<Estudo*>(m_estudo);
    }
    /// The published study as the records see it (`consulta<IConsultaEstudo>()`).
    template <class Consulta>
    Consulta* consulta() const {
        return dynamic_cast<Consulta*>(m_estudo);
    }
    explicit operator bool() const { return m_estudo != nullptr; }
    friend bool operator==(const EstudoPublicado& p, std::nullptr_t) { return !p.m_estudo; }
    friend bool operator!=(const EstudoPublicado& p, std::nullptr_t) { return p.m_estudo != nullptr; }

private:
    EstudoPublicavel* m_estudo = nullptr;
};
