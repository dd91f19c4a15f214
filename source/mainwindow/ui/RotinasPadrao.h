#pragma once
// The program's own routines and the label table of routine texts.
//
// Whenever a routine is opened, its file is written from the built-in
// definition when it is missing or carries a lower "versao" than the
// built-in one; a file at or above the built-in version (a user's own) is
// never overwritten. Files are written through a temporary file and a
// rename, so a failed write leaves the old file as it was.
//
// Routine texts (captions, button texts, choice items) are keys shown
// through traduzirRotulo: Portuguese under a language beginning with "pt",
// English otherwise; a text that is no key is shown unchanged.

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

/// One step with the five keys "condicao", "controle", "acao", "label", "botao".
QJsonObject montarPasso(const QString& condicao, const QString& acao, const QString& botao, const QString& label,
                        const QString& controle);
/// The same with an empty "controle" (a button step).
QJsonObject montarPassoBotao(const QString& condicao, const QString& acao, const QString& botao, const QString& label);

/// Writes one routine file {"nome": caminho, "passos", "versao"} as indented
/// JSON, creating the routines folder; false (the old file kept) on failure.
bool gravarRotina(const QJsonArray& passos, const QString& caminho, int versao);

/// Given the full path of a routine file, writes the built-in routine whose
/// file name the path contains when the stored version is lower than the
/// built-in one. A file that is there but cannot be read as a routine is
/// never replaced. Returns whether a file was written.
bool gravarRotinasPadrao(const QString& caminho);

/// The file names ("Gerar STL.rot" ...) of the built-in routines.
QStringList arquivosRotinasPadrao();
/// Every action name the built-in routines use.
QStringList acoesRotinasPadrao();

QString traduzirRotulo(const QString& chave);
/// The number of keys of the label table.
int numeroRotulos();
