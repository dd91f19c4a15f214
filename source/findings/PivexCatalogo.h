#pragma once
// Where the findings view finds its descriptions catalogue and groups, and
// the two settings rules it shares with the voice findings and the case
// findings: a flag with the findings product's INI as fallback, and the
// stamp folder.
//
// The tomographic odontogram reads the data folder's "descricoes.json" and
// "grupos.json"; every other type reads the X-ray caches made from the older
// catalogue in "C:/quz/Pivex/descricao/Raio X" (under the installation's
// base folder here), and the data folder's catalogue as well where there is
// no older catalogue, so that a fresh install has descriptions to mark on
// every odontogram.

#include <QString>

/// True when the odontogram type (a name or a code, any case, padded or
/// not) is the tomographic one, whose code is "tom".
bool isTomographicType(const QString& tipo);

/// The X-ray caches of the older catalogue.
QString xRayDescriptionsFile();
QString xRayGroupsFile();

/// True at once when both X-ray caches exist; else the result of the
/// conversion from the older catalogue (findings/ConversaoLegado.h), which
/// is not tried again while the older folder stays as it was when it last
/// failed.
bool ensureXRayDescriptionCache(QString* mensagem = nullptr);

/// True when there is an X-ray catalogue: both caches, or the older
/// catalogue's folder they are converted from.
bool temCatalogoRaioXLegado();

/// The tomographic descriptions and groups files in the data folder.
QString tomographicDescriptionsFile();
QString tomographicGroupsFile();

/// A flag of the findings view: true for "S", "SIM", "TRUE" (any case) or
/// "1". The main setting decides; when it is blank the findings product's
/// INI file is asked.
bool readPivexIniFlag(const QString& chave);
/// True when the text, trimmed, is one of the flag's true values.
bool pivexFlagTrue(const QString& texto);

/// The stamp folder: `pasta` when not empty, else "CaminhoCarimbo" of the
/// findings product's INI file, mapped to this machine (`caminhoLocal`).
QString resolveStampFolder(const QString& pasta);

/// The stamp image of a reference in a stamp folder, "<reference>.png"
/// joined with QDir; empty when either is empty or the reference holds a
/// path separator or "..", so a catalogue entry never points outside it.
QString stampFile(const QString& pasta, const QString& referencia);
