// The registrar's icon, on each of its windows: a folder with a strip of film in front of it.
#pragma once

#include <QtGui/QIcon>

namespace ztr::freeframe_registrar {

QIcon RegistrarIcon();

}  // namespace ztr::freeframe_registrar
