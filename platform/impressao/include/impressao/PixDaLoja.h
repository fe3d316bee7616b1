#pragma once

#include <QPainter>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <optional>
#include <string>

#include "engine/Moeda.h"
#include "impressao/DadosDaLoja.h"

// PIX charged to the shop's key: the BR Code of an amount, and its "Pix Copia e Cola" text set
// in lines that keep every character, as the booklet and the PIX window show it.
//
//   if (const auto pix = impressao::pixDaLoja(loja, parcela.valor, txid)) pintarQr(p, r, *pix);
namespace impressao {

// The shop's key, when it has a valid one (checked again: the settings may be edited by hand).
std::optional<std::string> chavePixDaLoja(const DadosDaLoja& loja);
bool temPix(const DadosDaLoja& loja);

// The static BR Code of `valor` with the shop's key, name and city and `txid`; nullopt when the
// shop has no valid key.
std::optional<std::string> pixDaLoja(const DadosDaLoja& loja, engine::Moeda valor,
                                     const std::string& txid);

// `texto` broken into lines no wider than `largura` in the painter's font, never at a space (a
// space at a line's end or start is lost to whoever copies the text): the lines joined give
// `texto` back.
QStringList linhasDoCodigo(const QPainter& painter, const QString& texto, double largura);

// The fixed-width face the code is printed and shown in, `pontos` in typographic points.
QFont fonteDoCodigo(double pontos);

}  // namespace impressao
