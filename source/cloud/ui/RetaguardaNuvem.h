#pragma once
// The hidden back end of the cloud workstation: the work-order list form,
// which lives in a layer above this one. The window installs how to make it
// (`instalarRetaguardaNuvem`); the workstation borrows its controls by
// object name ("txtUsuario", "txtSenha", "cmbClinica", ...) and drives it
// through these calls. Without an installed maker the workstation has no
// back end, and every feature that needs one does nothing.

#include <QJsonObject>
#include <QString>
#include <QWidget>

#include <functional>

/// One back end, as the workstation drives it. `formulario` is owned by the
/// workstation (a Qt child); the calls act on it.
struct RetaguardaNuvem {
    QWidget* formulario = nullptr;
    /// Posts the e-mail and password fields to the clinic list and fills the
    /// clinic selector; a failure leaves its text in `ultimoErro`.
    std::function<void()> carregarClinicasNuvem;
    /// The back end's last error text (empty after a success).
    std::function<QString()> ultimoErro;
    /// Selects entry `n` of the filters and loads the list (page 0).
    std::function<void(int n)> selecionarClinica;
    /// The back end's own copy of a successful sign-in; `lembrar` is the
    /// sign-in's remember box: without it no password is kept.
    std::function<void(bool lembrar)> salvarUsuario;
    /// Loads list page `n` (from 0) into the grid.
    std::function<void(int n)> irParaPagina;
    /// The count of the list as the filters stand; false on failure.
    std::function<bool(qint64* total)> consultarTotalProcessos;
    /// The rows of page `n` of the volume-filtered list (-1 on failure).
    std::function<int(int n)> contarItensPagina;
    /// The volume-state filter: -1 all, 0 no volume, 2 on the server, 3
    /// downloaded.
    std::function<int()> filtroVolume;
    std::function<void(int filtro)> definirFiltroVolume;
    /// Reloads page 0 with the filters as they stand (the form's sign-in
    /// button).
    std::function<void()> recarregarLista;
    /// The body of the list request for page `n`.
    std::function<QJsonObject(int n)> montarFiltroLista;
};

/// Makes a back end under `pai` for the main window `dono` (may be null),
/// with its two workstation flags set.
using FabricaRetaguardaNuvem = std::function<RetaguardaNuvem(QWidget* pai, QWidget* dono)>;

void instalarRetaguardaNuvem(FabricaRetaguardaNuvem fabrica);
const FabricaRetaguardaNuvem& fabricaRetaguardaNuvem();
