#pragma once

#include "viewer/paginas/PaginasGravadas.h"

#include <QString>

// Writes `paginas` as the PDF file `arquivo` with cairo: the fonts embedded
// as subsets, every text extractable as written, the title `titulo`. Raises Exception
// "Erro ao gravar <arquivo>: <reason>" with the system's reason when the file cannot take it.
void EscreverPdf(const TPaginasGravadas& paginas, const QString& titulo, const QString& arquivo);
