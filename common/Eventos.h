#pragma once

#include "common/UnMens.h"

#include <QString>

// Shows a text in the modal message dialog, arranged for the given kinds, and returns the code of
// the button that closed it: 1 OK, 2 cancel (also Esc and the close box), 6 yes, 7 no.
int Mensagem(const QString& Texto, TTiposMensagem TipoMensagem);
