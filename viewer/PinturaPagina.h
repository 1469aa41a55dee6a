#pragma once

#include "viewer/PaginacaoRelatorio.h"

class QPainter;

// Paints a laid-out page with its footer "Página N de M"; while the page count is not known yet
// (`paginas` 0, a preview still loading) the footer is left out. The painter's unit must be a
// point: the preview scales it by its zoom, the PDF and the printer by their resolution.
void PintarPagina(QPainter& pintor, const TPagina& pagina, int paginas);
