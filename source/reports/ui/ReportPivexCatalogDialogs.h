#pragma once
// The findings catalogue's editors as the findings view opens them: the
// descriptions list, one description, the odontogram regions and the
// findings view's settings. Each is a modal dialog the caller runs through
// the question seam (executarDialogo) and then reads back. Their editing
// comes later; until then each says so and changes nothing, so every
// "changed" answer is false and no setting or file is written.

#include "findings/ReportAttendanceContext.h"
#include "stores/CDescricao.h"

#include <QDialog>
#include <QString>

/// The descriptions catalogue's list.
class ReportPivexDescricoesListDialog : public QDialog {
    Q_OBJECT

public:
    explicit ReportPivexDescricoesListDialog(QWidget* parent = nullptr);
    /// True when a description was saved or deleted in the dialog.
    bool changed() const { return m_alterado; }

private:
    bool m_alterado = false;
};

/// One description, "Descrições de Laudo".
class ReportPivexDescriptionDialog : public QDialog {
    Q_OBJECT

public:
    ReportPivexDescriptionDialog(const CDescricao& descricao, QWidget* parent = nullptr);
    /// The edited description (the one it was opened with while nothing
    /// can be edited).
    const CDescricao& description() const { return m_descricao; }
    /// The reference the dialog was opened with.
    QString originalReference() const { return m_referenciaOriginal; }
    /// The stamp folder: the setting "CaminhoCarimbo", else that line of
    /// the findings program's INI file.
    QString stampFolder() const { return m_pastaCarimbo; }

private:
    CDescricao m_descricao;
    QString m_referenciaOriginal;
    QString m_pastaCarimbo;
};

/// The odontogram regions of the attendance's odontogram folder.
class ReportPivexRegioesDialog : public QDialog {
    Q_OBJECT

public:
    ReportPivexRegioesDialog(const ReportAttendanceContext& contexto, QWidget* parent = nullptr);
    /// True when a region or detail was saved or deleted, a drawing
    /// committed or an odontogram created.
    bool changed() const { return m_alterado; }

private:
    bool m_alterado = false;
};

/// "Configurações": the findings view's settings.
class ReportPivexSettingsDialog : public QDialog {
    Q_OBJECT

public:
    explicit ReportPivexSettingsDialog(QWidget* parent = nullptr);
};
