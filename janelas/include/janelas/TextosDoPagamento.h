#pragma once

#include <QString>
#include <string>

#include "dados/Pagamentos.h"

// How a recorded payment's fields read on screen and on paper.
namespace janelas {

QString textoDoValorPago(const dados::Pagamento& p);   // "R$ 1.234,56"
QString textoDoVencimento(const dados::Pagamento& p);  // "10/03/2025"
// A recorded time "yyyy-mm-dd hh:mm:ss" as "dd/mm/yyyy hh:mm", and its day "dd/mm/yyyy"; the
// text as it is when it is not one.
QString textoDoMomento(const std::string& registrado);
QString textoDoDia(const std::string& registrado);

}  // namespace janelas
