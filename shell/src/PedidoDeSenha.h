#pragma once

#include <optional>
#include <string>

namespace shell {

// The login dialog of a server that asks for a password .pgpass does not hold: the database,
// the server and the user named, the password typed hidden. None when "Cancelar" is pressed.
std::optional<std::string> pedirSenhaNaTela(const std::string& banco, const std::string& usuario);

}  // namespace shell
