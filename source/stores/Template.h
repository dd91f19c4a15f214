#pragma once
// A template: a list of points placed in a study relative to its landmark
// points (the control points of a curve element, the points of an element
// saved as a template, the panoramic template "pan.tpt").
//
// Record part, 232 bytes in the file (little-endian):
//   0 int32 (no reader here) | 4 fechada (byte; 5-7 zero) | 8 the item list
//   in memory (8 bytes of no meaning in a file: zero) | 16 deslocamentoX |
//   24 deslocamentoY | 32 giro (degrees about z through landmark 2745) |
//   40 reserved (zero).
// Files "templates/<name>.tpt" of the data folder, see carregarTemplate.

#include "stores/ItemTemplate.h"

#include <QString>

#include <QByteArray>
#include <QList>

#include <cstddef>
#include <cstdint>

class Template {
public:
    static constexpr std::size_t TAMANHO = 232;

    Template() = default;

    /// Appends an item with that landmark id and coordinates 0.
    void adicionarItem(std::int32_t idPonto);
    /// Appends an item with that landmark id (or kind code) and coordinates.
    void adicionarPonto(std::int32_t idPonto, double x, double y, double z);

    /// The 232 bytes of the record part (bytes 8-15 and 40-231 zero).
    QByteArray paraBytes() const;
    /// Reads the first `n` bytes of a record part (at most 232); fields not
    /// covered keep their values. The item list is not touched.
    void lerBytes(const char* dados, std::size_t n);

    std::int32_t valorInicial = 0;
    /// The curve through the points is closed.
    bool fechada = false;
    double deslocamentoX = 0;
    double deslocamentoY = 0;
    double giro = 0;
    QList<ItemTemplate> itens;
};

namespace ozra::templates {
/// The marker at the start of a file of the current form ("novo" and a NUL).
constexpr char kMarcador[5] = {'n', 'o', 'v', 'o', '\0'};
}  // namespace ozra::templates

/// A new template read from `nome` ("templates/" of the data folder with
/// the flag, else a whole path; with the flag the name must be one safe file
/// name). A missing file gives an empty template; a damaged one the items it
/// really holds. Items with a landmark id get that landmark's position in
/// the open study added (ozra::estudo::buscarPontoEstudo; a landmark the
/// study does not have, or no open study, adds nothing). The caller owns
/// the result.
Template* carregarTemplate(const QString& nome, bool relativo);
/// Creates "templates/" when missing, then writes the file in the current
/// form: the marker, the 232 record bytes, the int32 item count and each
/// item's 240 bytes. False when it could not be written (the old file is
/// then left whole) or the name is refused.
bool salvarTemplate(const QString& nome, const Template& modelo, bool relativo);
/// Appends one template per "*.tpt" file of `pasta` (listing order).
void carregarTemplates(QList<Template*>& lista, const QString& pasta);
/// Every template of "templates/" of the data folder; the caller owns them.
QList<Template*> listaTemplates();
