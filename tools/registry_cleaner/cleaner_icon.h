// The registry cleaner's icon (its window and its About box): the skin's shape with a sweep
// across it.
#pragma once

#include <QtGui/QIcon>

namespace ztr::regclean {

QIcon RegistryCleanerIcon();

}  // namespace ztr::regclean
